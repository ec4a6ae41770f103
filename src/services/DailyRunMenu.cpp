// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/DailyRunMenu.h"

#include "platform/services/LocalGameServices.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "run/DailyRun.h"
#include "services/LocalStore.h"

namespace bf {

void DailyRunMenu::onCreate() {
  // Uses findSystem so that a DailyRun not yet made is not made just to be ended.
  if (DailyRun* daily = engine().findSystem<DailyRun>()) daily->end();
}

void DailyRunMenu::StartDailyRun(const std::string& PlayScene) {
  // Checked before start(), since a run made active without its scene would seed whatever scene
  // change came next.
  if (!engine().sceneExists(PlayScene)) {
    engine().log().error("[daily] no scene \"" + PlayScene + "\" to run the daily course in");
    return;
  }
  engine().system<DailyRun>().start();
  engine().loadScene(PlayScene);
}

void DailyRunMenu::OpenDailyBoard() {
  // Online, today's board is everyone's; the board of this machine's days is what shows without a server.
  if (OnlineGameServices* online = engine().system<ServicesSystem>().online())
    return online->showBoard("daily/" + engine().system<DailyRun>().todayKey());
  ServiceStore* store = localServiceStore(engine());
  if (!store) return;
  const std::string today = engine().system<DailyRun>().todayKey();
  std::vector<std::pair<std::string, std::string>> rows;
  int todayRow = -1;
  for (const auto& [day, score] : store->dailyScores(kDaysShown)) {
    if (day == today) todayRow = int(rows.size());
    rows.emplace_back(day, std::to_string(score));
  }
  engine().system<ServicesSystem>().localGameServices().showTablePanel("DailyBoardPanel", "Daily runs", rows,
                                                                       "No daily run yet", todayRow);
}

void DailyRunMenu::describe(Describe<DailyRunMenu>& d) {
  d.op("StartDailyRun", &DailyRunMenu::StartDailyRun).op("OpenDailyBoard", &DailyRunMenu::OpenDailyBoard);
}

BF_COMPONENT(DailyRunMenu)

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
// Every run kept is sent to the services server when the game plays online: the server ranks only runs it has
// replayed, and it follows the points each one banked to check the upgrades the next one starts with, so a
// run left before its end goes too. The online client queues it first (OnlineGameServices.h): nothing is lost
// to a server that is down or a game that is killed.
#include <string>

#include "platform/core/InputRecording.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/services/ServicesSystem.h"
#include "player/RunEvents.h"

namespace bf {

namespace {

void submitKeptRuns(Engine& engine, RunEvents& events) {
  (void)events.kept.connect([&engine](const InputRecording& run) {
    OnlineGameServices* online = engine.system<ServicesSystem>().online();
    if (!online) return;
    const std::vector<uint8_t> bytes = encodeRecording(run);
    int64_t score = 0;
    try {
      score = std::stoll(run.value("score"));
    } catch (const std::exception&) {
    }
    online->submitRun(std::string(bytes.begin(), bytes.end()), score);
  });
}

}  // namespace

BF_RUN_LISTENER(submitKeptRuns)

}  // namespace bf

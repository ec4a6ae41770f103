// SPDX-License-Identifier: GPL-3.0-or-later
// services_shot: the menu fixture in the real window with the local client's panels opened over it by its
// buttons (and optionally closed again), or an ad or the banner shown over it, for a screenshot under Xvfb.
//   services_shot --screenshot shot.png [--panel achievements|leaderboard|none] [--close] [--ad PLACEMENT]
//   services_shot --screenshot shot.png --scene MainMenu [--click PATH]... [--key KEY]...   a game scene, its
//                                                                           buttons clicked in turn, then the
//                                                                           keys pressed in turn (the data
//                                                                           folder's own progress is shown)
//   [--language fr]                                                          the texts in a translation
//   [--size 1366x768]                                                        the window's size
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Clickable.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Translation.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServicesSystem.h"

int main(int argc, char** argv) {
  CLI::App cli{"The services' panels over a running menu, in the desktop window."};
  bf::DesktopOptions opts;
  std::string dataDir, panel = "achievements", ad;
  std::string scene, language;
  std::vector<std::string> clicks, keys;
  bool close = false;
  cli.add_option("--screenshot", opts.screenshotFile, "Write a PNG of frame N and exit")->required();
  cli.add_option("--after-frames", opts.screenshotFrame, "Frame to take the screenshot of");
  cli.add_option("--data-dir", dataDir, "Data folder (default: the XDG data folder)");
  cli.add_option("--panel", panel, "The panel to open")
      ->check(CLI::IsMember({"achievements", "leaderboard", "none"}));
  cli.add_flag("--close", close, "Close the panel again before the window opens");
  cli.add_option("--ad", ad, "Show this placement (a video or the banner) over the menu");
  cli.add_option("--scene", scene, "A game scene to show in place of the menu fixture");
  cli.add_option("--click", clicks, "Buttons of the scene to click, in turn");
  cli.add_option("--key", keys, "Keys to press after the clicks, in turn (Up, Down, Enter, Escape...)");
  cli.add_option("--language", language, "Show the texts in this language (a catalog of po/)");
  std::string size;
  cli.add_option("--size", size, "The window's size, WIDTHxHEIGHT (default 540x960)");
  CLI11_PARSE(cli, argc, argv);
  if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &opts.width, &opts.height) != 2) {
    std::cerr << "services_shot: --size takes WIDTHxHEIGHT, as 1366x768\n";
    return 2;
  }
  bf::useLanguage(language, bf::defaultLocaleDir());
  opts.sound = false;

  bf::EngineConfig config;
  config.dataDir = dataDir;
  bf::Engine engine(config);
  if (auto s = scene.empty() ? engine.loadSceneFileNow(std::string(BITFALL_SOURCE_DIR) +
                                                       "/tests/fixtures/services/panel_shot.json")
                             : engine.loadSceneNow(scene);
      !s) {
    std::cerr << "services_shot: " << s.error() << "\n";
    return 1;
  }
  engine.frame();
  auto click = [&](const std::string& path) {
    if (bf::Object* o = engine.resolvePath(path))
      for (const auto& c : o->components())
        if (auto* b = dynamic_cast<bf::Clickable*>(c.get())) return b->click();
    std::cerr << "services_shot: no button at " << path << "\n";
  };
  auto call = [&](const char* type, const char* op, const bf::json& arg) {
    std::string err = bf::callOperation(*engine.resolvePath("Services"), type, op, arg);
    if (!err.empty()) std::cerr << "services_shot: " << err << "\n";
  };
  if (!scene.empty()) {
    for (const std::string& path : clicks) {
      click(path);
      for (int i = 0; i < 30; ++i) engine.frame();
    }
    for (const std::string& name : keys) {
      if (engine.input().actions().forKey(name) == 0) {
        std::cerr << "services_shot: no action is bound to the key " << name << "\n";
        return 2;
      }
      // Down in one frame, up in the next, then time for the panels' animations.
      for (bool held : {true, false}) {
        engine.input().beginFrame();
        engine.input().setKey(name, held);
        engine.frame();
      }
      for (int i = 0; i < 45; ++i) {
        engine.input().beginFrame();
        engine.frame();
      }
    }
    return bf::runDesktop(bf::desktopHost(), engine, opts);
  }
  // Some progress to show: a few deaths' worth of points and breaks, one unlock and three scores.
  for (int i = 0; i < 12; ++i) call("Achievements", "UpdatePoints", 40);
  call("Achievements", "UpdateBreakables", 12);
  call("Achievements", "UnlockLearnTheTruth", nullptr);
  for (int score : {480, 1250, 2210}) call("Leaderboards", "UpdateScore", score);
  if (panel == "achievements") click("Menu/AchievementsButton");
  if (panel == "leaderboard") click("Menu/LeaderboardButton");
  if (close && panel != "none")
    click(panel == "achievements" ? "AchievementsPanel/Window/Close" : "LeaderboardPanel/Window/Close");
  if (!ad.empty()) {
    bf::LocalAds& ads = engine.system<bf::ServicesSystem>().localAds();
    ads.initialize("panel-shot", true);
    ads.scriptReady(ad, true);
    const bf::AdPlacement* p = ads.settings().placement(ad);
    if (p && p->kind == bf::AdPlacement::Kind::Banner)
      ads.showBanner(ad);
    else
      ads.show(ad);
  }
  engine.frame();
  return bf::runDesktop(bf::desktopHost(), engine, opts);
}

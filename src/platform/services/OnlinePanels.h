// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The online client's screens, drawn with our widgets like the local client's panels: the sign-in prompt
// ("SignInPanel": a name field, OK, "Play offline", and why the last name was refused) and the online board
// ("OnlineBoardPanel": tabs for the global, daily, character and around-me boards, a row per entry with a
// WATCH button, the player's runs still being verified, and one line of trouble at the bottom).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class Engine;
class Object;

class SignInPrompt : public Component {
 public:
  void Submit();  // registers with the name in the field
  void Later();   // plays on without signing in
  void onFirstActivation() override;
  static void describe(Describe<SignInPrompt>& d);
};

class OnlineBoardPanel : public Component {
 public:
  void ShowGlobal();
  void ShowDaily();
  void ShowCharacter();  // the next character's board each time
  void ShowAroundMe();
  void Watch(int row);  // the row's run, from 1 at the top
  static void describe(Describe<OnlineBoardPanel>& d);

  std::vector<int64_t> runs;  // each row's run; 0 for a pending one
  int character = 0;

 private:
  static std::string dayKeyToday();
};

struct BoardRow {
  std::string rank, player, score;
  int64_t run = 0;  // 0: the player's own run, still being verified
  bool mine = false;
};

struct BoardView {
  std::string title, tab;  // tab: "global", "daily", "character", "around"
  std::vector<BoardRow> rows;
  std::string empty;   // shown when there are no rows
  std::string notice;  // one line of trouble, or ""
  int character = 0;
};

inline constexpr int kBoardRows = 12;

// `name`: the name last tried, which the field starts with.
Object& openSignInPrompt(Engine& engine, const std::string& problem, const std::string& name = "");
Object& openOnlineBoardPanel(Engine& engine, const BoardView& view);

}  // namespace bf

// SPDX-License-Identifier: GPL-3.0-or-later
// The state machine on its own, with states that record what happens to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/Player.h"
#include "player/PlayerStateMachine.h"

namespace bf::test {
namespace {

struct Journal {
  std::vector<std::string> lines;
};

class NoteState : public IState {
 public:
  NoteState(Player& p, PlayerStateMachine& m, Journal& j, std::string n)
      : IState(p), machine(m), journal(j), label(std::move(n)) {}
  ~NoteState() override { journal.lines.push_back(label + " freed"); }

  void Enter() override { journal.lines.push_back(label + " enter, machine says " + machine.curState); }
  void Execute() override {
    journal.lines.push_back(label + " execute");
    if (next) {
      machine.ChangeState(std::move(next));
      // Still running on this object after it has been replaced.
      journal.lines.push_back(label + " goes on after the change");
    }
  }
  void Exit() override { journal.lines.push_back(label + " exit, machine says " + machine.curState); }
  const char* name() const override { return label.c_str(); }

  PlayerStateMachine& machine;
  Journal& journal;
  std::string label;
  std::shared_ptr<IState> next;
};

TEST(PlayerStateMachine, DoesNothingBeforeTheFirstChange) {
  PlayerStateMachine m;
  m.Update();
  EXPECT_EQ(m.curState, "");
  EXPECT_EQ(m.current(), nullptr);
}

TEST(PlayerStateMachine, ExitsTheOldStateNamesTheNewOneThenEntersIt) {
  Journal j;  // outlives the machine, whose last state notes its own end in it
  Player p;
  PlayerStateMachine m;
  m.ChangeState(std::make_shared<NoteState>(p, m, j, "A"));
  m.ChangeState(std::make_shared<NoteState>(p, m, j, "B"));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"A enter, machine says A", "A exit, machine says A",
                                               "B enter, machine says B", "A freed"}));
  EXPECT_EQ(m.curState, "B");
}

TEST(PlayerStateMachine, AStateReplacedDuringItsOwnExecuteLivesUntilItReturns) {
  Journal j;  // outlives the machine, whose last state notes its own end in it
  Player p;
  PlayerStateMachine m;
  auto a = std::make_shared<NoteState>(p, m, j, "A");
  a->next = std::make_shared<NoteState>(p, m, j, "B");
  m.ChangeState(std::move(a));
  j.lines.clear();
  m.Update();
  EXPECT_EQ(j.lines,
            (std::vector<std::string>{"A execute", "A exit, machine says A", "B enter, machine says B",
                                      "A goes on after the change", "A freed"}));
  EXPECT_EQ(m.curState, "B");
}

}  // namespace
}  // namespace bf::test

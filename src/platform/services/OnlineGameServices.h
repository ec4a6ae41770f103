// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game-services client for playing online, through a bitfall-server (its API: docs/server-api.md of the
// server). Everything the local client does still happens locally (LocalGameServices keeps this machine's
// achievements and scores, and is what shows when the server cannot be reached); on top of that:
//
// - Sign-in: the player's token lives in the data folder ("online-token": the token, then the name, a line
// each;
//   mode 0600, written crash-safely; the token never logged). With none,
//   the player chooses a display name in the sign-in prompt (or the headless run's --player-name) and
//   registers; with one, sign-in is silent; a token the server no longer knows asks for a name again.
// - Runs: every kept run (submitRun) and every achievement unlock goes to the Outbox first and is sent from
//   there once signed in, in order, each exactly once (a run's key lets the server count a resent run once).
//   Increments are not sent: the server counts them itself from the runs it verifies.
// - Runs sent are followed until the server has verified or refused them; a refusal's reason is shown once.
// - Boards and achievements are read from the server for the panels (OnlinePanels.h).
//
// Nothing here waits: requests go through HttpClient and their answers come back between frames. Trouble is
// one short line for the panels (notice()), the details in the log.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Outbox.h"

namespace bf {

class Engine;
class LocalGameServices;
class Object;
class Social;

class OnlineGameServices : public GameServicesClient {
 public:
  enum class SignIn { NotYet, Checking, NeedsName, Registering, SignedIn, Unreachable };

  // `server`: the server's base URL ("http://127.0.0.1:8080"); `playerName`: the name to register with when
  // no token is kept, without asking ("" asks with the prompt).
  OnlineGameServices(Engine& engine, Social& social, LocalGameServices& local, std::string server,
                     std::string playerName, std::unique_ptr<HttpClient> http);

  void initialize(const GameServicesConfig& config) override;
  void setDebugLogging(bool on) override;
  void activate() override;
  void authenticate(std::function<void(bool success)> done) override;
  void reportProgress(const std::string& achievementId, double percent) override;
  void incrementAchievement(const std::string& achievementId, int steps) override;
  void reportScore(int64_t score, const std::string& leaderboardId) override;
  void showAchievementsPanel() override;
  void showLeaderboardPanel() override;

  // A kept run's replay and the score it claims: queued, then sent.
  void submitRun(const std::string& replay, int64_t score);
  // The board panel on `board` ("all", "daily/YYYY-MM-DD", "character/K"; `aroundMe` for the rows around the
  // player's own entry).
  void showBoard(const std::string& board, bool aroundMe = false);
  // Downloads a board entry's run and plays it with the replay player, in a window of its own.
  void watch(int64_t run);
  // The first entry of `board` and its run's replay, downloaded to race it: `done` gets them, or an error
  // line in `error` (no such board, nobody on it yet, the server unreachable).
  struct BoardRun {
    std::string error, player;
    int64_t run = 0, score = 0;
    std::string replay;
  };
  void fetchLeader(const std::string& board, std::function<void(const BoardRun&)> done);
  // Whether watching opens the replay player's window (the desktop game); headless, a run is only downloaded.
  void playInWindow(bool on) { window_ = on; }
  // A name chosen in the sign-in prompt.
  void chooseName(const std::string& name);

  // Between frames: answers, retries that are due, the runs being verified.
  void frameStart(double realSeconds);
  // Waits up to `seconds` of real time for every request under way, their answers included (the headless
  // driver).
  bool settle(double seconds);

  SignIn signInState() const { return signIn_; }
  const std::string& playerName() const { return name_; }
  int64_t playerId() const { return playerId_; }
  // The line the panels show: what went wrong last, or "" when all is well. Taken once by the panel that
  // shows it.
  const std::string& notice() const { return notice_; }
  std::string takeNotice();
  // The sign-in prompt's line: why the last name was refused.
  const std::string& nameProblem() const { return nameProblem_; }
  // Runs not yet verified: in the outbox or sent and being verified (their claimed scores).
  std::vector<int64_t> pendingScores();
  int queuedEntries();
  std::string tokenPath() const;
  const std::string& server() const { return server_; }
  // The last board read: its answer, as the panel shows it.
  const nlohmann::json& lastBoard() const { return board_; }

 private:
  struct Sent {
    int64_t run = 0, score = 0;
  };
  void startSignIn();
  void needName(const std::string& why);
  void signedIn(int64_t id, std::string name);
  void signedOut(const std::string& why);
  void request(HttpRequest r, std::function<void(const HttpResponse&)> done);
  void pump();
  void answered(const OutboxEntry& e, const HttpResponse& r);
  void followSent();
  void loadSent();
  void saveSent();
  void trouble(const HttpResponse& r, const std::string& what);
  void setNotice(std::string line);
  void openPrompt();
  void closePrompt();
  HttpRequest call(const std::string& method, const std::string& path, bool withToken = true);

  Engine& engine_;
  Social& social_;
  LocalGameServices& local_;
  std::string server_, wantedName_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Outbox> outbox_;
  bool debug_ = false, window_ = false;
  SignIn signIn_ = SignIn::NotYet;
  std::string token_, name_;
  int64_t playerId_ = 0;
  std::string notice_, nameProblem_, triedName_;
  bool sending_ = false;
  double retryIn_ = 0, backoff_ = 0, followIn_ = 0, signInRetryIn_ = -1;
  std::vector<Sent> sent_;
  bool following_ = false;
  nlohmann::json board_;
  std::string boardName_;
  bool boardAroundMe_ = false;
  Ref<Object> prompt_, panel_;
};

}  // namespace bf

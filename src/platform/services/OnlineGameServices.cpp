// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/OnlineGameServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/OnlinePanels.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/Social.h"

extern char** environ;

namespace bf {
namespace {

using nlohmann::json;

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The server's own sentence from an error answer, else what the status says.
std::string reasonOf(const HttpResponse& r) {
  json j = json::parse(r.body, nullptr, false);
  if (j.is_object() && j.contains("error") && j["error"].is_string()) return j["error"].get<std::string>();
  return "the server answered " + std::to_string(r.status);
}

// Why a request got no good answer, in a line.
std::string problemOf(const HttpResponse& r) {
  return r.status == 0 ? "the server cannot be reached (" + r.error + ")" : reasonOf(r);
}

json bodyOf(const HttpResponse& r) {
  return json::parse(r.body, nullptr, false);
}

bool isAnswer(const HttpResponse& r) {
  return r.status >= 200 && r.status < 300;
}

// Waits between sends to a server that is down or busy: from 2 s, doubled, at most a minute.
constexpr double kFirstBackoff = 2, kMaxBackoff = 60;
constexpr double kFollowEvery = 3;  // seconds between looks at the runs being verified
constexpr size_t kFollowedAtOnce = 5;

}  // namespace

OnlineGameServices::OnlineGameServices(Engine& engine, Social& social, LocalGameServices& local,
                                       std::string server, std::string playerName,
                                       std::unique_ptr<HttpClient> http)
    : engine_(engine),
      social_(social),
      local_(local),
      server_(std::move(server)),
      wantedName_(std::move(playerName)),
      http_(std::move(http)),
      // From the game's first start, whether or not anything has signed in yet: every run is kept for
      // sending.
      outbox_(std::make_unique<Outbox>(engine.log(), engine.app().dataFolder() + "/Outbox")) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  loadSent();
}

void OnlineGameServices::initialize(const GameServicesConfig& config) {
  if (!local_.initialized()) local_.initialize(config);
  engine_.log().info("[online] playing online through " + server_ + " (" +
                     std::to_string(outbox_->entries().size()) + " waiting to be sent)");
}

void OnlineGameServices::setDebugLogging(bool on) {
  debug_ = on;
  local_.setDebugLogging(on);
}

void OnlineGameServices::activate() {
  social_.setActive(this);
}

std::string OnlineGameServices::tokenPath() const {
  return engine_.app().dataFolder() + "/online-token";
}

HttpRequest OnlineGameServices::call(const std::string& method, const std::string& path, bool withToken) {
  HttpRequest r;
  r.method = method;
  r.url = server_ + path;
  if (withToken && !token_.empty()) r.headers["Authorization"] = "Bearer " + token_;
  if (method != "GET") r.headers["Content-Type"] = "application/json";
  return r;
}

void OnlineGameServices::request(HttpRequest r, std::function<void(const HttpResponse&)> done) {
  const std::string what = r.method + " " + r.url.substr(server_.size());
  http_->send(std::move(r), [this, what, done = std::move(done)](const HttpResponse& answer) {
    if (debug_)
      engine_.log().info("[online] " + what + ": " +
                         (answer.status ? std::to_string(answer.status) : answer.error));
    done(answer);
  });
}

void OnlineGameServices::authenticate(std::function<void(bool success)> done) {
  // The local player is who plays: sign-in to the server goes on beside it and never holds the game up.
  local_.authenticate(std::move(done));
  if (signIn_ == SignIn::NotYet && !engine_.app().offline()) startSignIn();
}

void OnlineGameServices::startSignIn() {
  std::ifstream in(tokenPath());
  std::string token, name;
  std::getline(in, token);
  std::getline(in, name);
  if (token.empty()) return needName("");
  token_ = token;
  name_ = name;  // until the server says otherwise: the boards show it while the server is away
  signIn_ = SignIn::Checking;
  request(call("GET", "/v1/players/me"), [this](const HttpResponse& r) {
    if (r.status == 200) {
      json j = bodyOf(r);
      if (j.is_object() && j["id"].is_number_integer() && j["name"].is_string())
        return signedIn(j["id"].get<int64_t>(), j["name"].get<std::string>());
    }
    if (r.status == 401) {
      engine_.log().warning("[online] the server no longer knows this game's sign-in: " + reasonOf(r));
      std::error_code ec;
      std::filesystem::remove(tokenPath(), ec);
      token_.clear();
      return needName("Your sign-in has expired: choose a name again");
    }
    signIn_ = SignIn::Unreachable;
    signInRetryIn_ = 30;
    trouble(r, "sign-in");
  });
}

void OnlineGameServices::needName(const std::string& why) {
  signIn_ = SignIn::NeedsName;
  nameProblem_ = why;
  if (!wantedName_.empty()) return chooseName(wantedName_);
  engine_.log().info("[online] no sign-in yet: the player is asked for a display name");
  openPrompt();
}

void OnlineGameServices::chooseName(const std::string& name) {
  if (signIn_ != SignIn::NeedsName) return;
  signIn_ = SignIn::Registering;
  triedName_ = name;
  HttpRequest r = call("POST", "/v1/players", false);
  r.body = json{{"name", name}}.dump();
  // Never sent twice: a registration whose answer was lost may have taken the name already.
  r.attempts = 1;
  request(std::move(r), [this, name](const HttpResponse& a) {
    json j = bodyOf(a);
    if (a.status == 201 && j.is_object() && j["token"].is_string() && j["id"].is_number_integer()) {
      const std::string token = j["token"].get<std::string>() + "\n" + j.value("name", name) + "\n";
      if (Status s = replaceFile(tokenPath(), bytesOf(token), FileOps::ownerOnly()); !s)
        engine_.log().error("[online] the sign-in cannot be kept (" + s.error() +
                            "): it lasts until the game quits");
      token_ = j["token"].get<std::string>();
      engine_.log().info("[online] registered as \"" + j.value("name", name) + "\"");
      closePrompt();
      return signedIn(j["id"].get<int64_t>(), j.value("name", name));
    }
    signIn_ = SignIn::NeedsName;
    wantedName_.clear();  // a refused --player-name is not tried again
    if (a.status == 0 || a.status >= 500) {
      nameProblem_ = "The server cannot be reached: try again later";
      trouble(a, "registration");
    } else {
      nameProblem_ = a.status == 409 ? "That name is taken" : reasonOf(a);
      engine_.log().warning("[online] the name \"" + name + "\" was refused: " + reasonOf(a));
    }
    if (prompt_) openPrompt();
  });
}

void OnlineGameServices::signedIn(int64_t id, std::string name) {
  signIn_ = SignIn::SignedIn;
  playerId_ = id;
  name_ = std::move(name);
  nameProblem_.clear();
  if (notice_.starts_with("Server unreachable")) notice_.clear();
  engine_.log().info("[online] signed in as \"" + name_ + "\"");
  retryIn_ = 0;
  pump();
  followSent();
}

void OnlineGameServices::signedOut(const std::string& why) {
  engine_.log().warning("[online] " + why);
  std::error_code ec;
  std::filesystem::remove(tokenPath(), ec);
  token_.clear();
  needName("Your sign-in has expired: choose a name again");
}

void OnlineGameServices::setNotice(std::string line) {
  if (line != notice_) engine_.log().info("[online] shown: " + line);
  notice_ = std::move(line);
}

std::string OnlineGameServices::takeNotice() {
  std::string n = notice_;
  // Lasting trouble stays on show; a refused run's reason is shown once.
  if (notice_.starts_with("Run refused")) notice_.clear();
  return n;
}

void OnlineGameServices::trouble(const HttpResponse& r, const std::string& what) {
  if (r.status == 0) {
    engine_.log().warning("[online] " + what + ": the server " + server_ + " cannot be reached (" + r.error +
                          ")");
    setNotice("Server unreachable: runs kept to send later");
  } else if (r.status == 429) {
    engine_.log().warning("[online] " + what + ": rate-limited (" + reasonOf(r) + ")");
    setNotice("The server is busy: runs will be sent shortly");
  } else if (r.status == 404 && reasonOf(r).starts_with("no route")) {
    engine_.log().error("[online] " + what + ": the server does not know this game's requests (" +
                        reasonOf(r) + ")");
    setNotice("The server runs another version: playing offline");
  } else {
    engine_.log().warning("[online] " + what + ": " + reasonOf(r));
    setNotice("The server has trouble: runs kept to send later");
  }
}

// --- reports
// ---------------------------------------------------------------------------------------------------

void OnlineGameServices::reportProgress(const std::string& achievementId, double percent) {
  // Each unlock is told once: the game reports an unlocked achievement again on every death that meets it.
  const AchievementDef* def = local_.definitions().achievement(achievementId);
  ServiceStore* store = local_.store();
  const bool already = def && store && store->allSteps()[achievementId] >= def->steps;
  local_.reportProgress(achievementId, percent);
  if (percent < 100 || !def || already) return;
  OutboxEntry e;
  e.kind = OutboxEntry::Kind::Unlock;
  e.key = achievementId;
  if (Status s = outbox_->add(std::move(e)); !s)
    engine_.log().error("[online] the unlock cannot be queued: " + s.error());
  pump();
}

void OnlineGameServices::incrementAchievement(const std::string& achievementId, int steps) {
  local_.incrementAchievement(achievementId, steps);
}

void OnlineGameServices::reportScore(int64_t score, const std::string& leaderboardId) {
  local_.reportScore(score, leaderboardId);
}

void OnlineGameServices::submitRun(const std::string& replay, int64_t score) {
  if (!outbox_) return;
  OutboxEntry e;
  e.kind = OutboxEntry::Kind::Run;
  e.key = Outbox::newKey();
  e.score = score;
  e.body = replay;
  if (Status s = outbox_->add(std::move(e)); !s) {
    engine_.log().error("[online] the run cannot be queued for the server: " + s.error());
    return;
  }
  engine_.log().info("[online] run of " + std::to_string(score) + " points queued for the server");
  pump();
}

int OnlineGameServices::queuedEntries() {
  return outbox_ ? int(outbox_->entries().size()) : 0;
}

std::vector<int64_t> OnlineGameServices::pendingScores() {
  std::vector<int64_t> out;
  if (outbox_)
    for (const OutboxEntry& e : outbox_->entries())
      if (e.kind == OutboxEntry::Kind::Run) out.push_back(e.score);
  for (const Sent& s : sent_) out.push_back(s.score);
  return out;
}

// --- the outbox
// ------------------------------------------------------------------------------------------------

void OnlineGameServices::pump() {
  if (sending_ || signIn_ != SignIn::SignedIn || retryIn_ > 0 || !outbox_) return;
  std::vector<OutboxEntry> entries = outbox_->entries();
  if (entries.empty()) return;
  OutboxEntry e = std::move(entries.front());
  HttpRequest r;
  if (e.kind == OutboxEntry::Kind::Run) {
    r = call("POST", "/v1/runs");
    r.headers["Content-Type"] = "application/octet-stream";
    r.headers["X-Bitfall-Score"] = std::to_string(e.score);
    r.headers["X-Bitfall-Run-Key"] = e.key;
    r.body = e.body;
  } else {
    r = call("POST", "/v1/players/me/achievements");
    r.body = json{{"id", e.key}}.dump();
  }
  sending_ = true;
  request(std::move(r), [this, e = std::move(e)](const HttpResponse& a) {
    sending_ = false;
    answered(e, a);
  });
}

void OnlineGameServices::answered(const OutboxEntry& e, const HttpResponse& a) {
  const bool run = e.kind == OutboxEntry::Kind::Run;
  if (isAnswer(a)) {
    if (run) {
      json j = bodyOf(a);
      const int64_t id = j.is_object() && j["id"].is_number_integer() ? j["id"].get<int64_t>() : 0;
      engine_.log().info("[online] run of " + std::to_string(e.score) + " points sent: run " +
                         std::to_string(id) + (a.status == 200 ? " (the server had it already)" : ""));
      if (id > 0 && std::none_of(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.run == id; })) {
        sent_.push_back({id, e.score});
        saveSent();
      }
    }
    outbox_->remove(e);
    backoff_ = 0;
    if (notice_.starts_with("Server unreachable") || notice_.starts_with("The server")) notice_.clear();
    followIn_ = std::min(followIn_, 1.0);
    return pump();
  }
  if (a.status == 401) return signedOut("the server refused this game's sign-in: " + reasonOf(a));
  if (a.status == 0 || a.status == 429 || a.status >= 500) {
    backoff_ = backoff_ == 0 ? kFirstBackoff : std::min(backoff_ * 2, kMaxBackoff);
    retryIn_ = backoff_;
    if (auto it = a.headers.find("retry-after"); it != a.headers.end())
      retryIn_ = std::max(retryIn_, std::atof(it->second.c_str()));
    return trouble(a, run ? "sending a run" : "sending an unlock");
  }
  // Refused for good: it would be refused again, so it leaves the queue.
  engine_.log().warning(std::string("[online] the server refused ") +
                        (run ? "a run" : "the unlock of " + e.key) + ": " + reasonOf(a));
  if (run) setNotice("Run refused: " + reasonOf(a));
  outbox_->remove(e);
  pump();
}

void OnlineGameServices::loadSent() {
  std::ifstream in(outbox_->folder() + "/sent.json");
  json j = json::parse(in, nullptr, false);
  if (!j.is_array()) return;
  for (const json& s : j)
    if (s.is_object() && s["run"].is_number_integer() && s["score"].is_number_integer())
      sent_.push_back({s["run"].get<int64_t>(), s["score"].get<int64_t>()});
}

void OnlineGameServices::saveSent() {
  json j = json::array();
  for (const Sent& s : sent_) j.push_back({{"run", s.run}, {"score", s.score}});
  const std::string bytes = j.dump();
  Status s = ensureFolder(outbox_->folder());
  if (s) s = replaceFile(outbox_->folder() + "/sent.json", bytesOf(bytes));
  if (!s) engine_.log().warning("[online] the runs being verified cannot be noted: " + s.error());
}

void OnlineGameServices::followSent() {
  if (following_ || sent_.empty()) return;
  const size_t n = std::min(sent_.size(), kFollowedAtOnce);
  auto left = std::make_shared<size_t>(n);
  following_ = true;
  for (size_t i = 0; i < n; ++i) {
    const int64_t id = sent_[i].run;
    request(call("GET", "/v1/runs/" + std::to_string(id)), [this, id, left](const HttpResponse& a) {
      json j = bodyOf(a);
      const std::string status = isAnswer(a) && j.is_object() ? j.value("status", "") : "";
      if (status == "verified" || status == "refused" || a.status == 404) {
        if (status == "refused") {
          const std::string reason = j.value("reason", "");
          engine_.log().warning("[online] run " + std::to_string(id) + " was refused: " + reason);
          setNotice(reason.starts_with("unverifiable")
                        ? "Run refused: this game's version is not the server's"
                        : "Run refused: " + (reason.starts_with("refused: ") ? reason.substr(9) : reason));
        } else if (status == "verified") {
          engine_.log().info("[online] run " + std::to_string(id) + " verified: " + j["score"].dump() +
                             " points");
        }
        std::erase_if(sent_, [id](const Sent& s) { return s.run == id; });
        saveSent();
      }
      if (--*left == 0) {
        following_ = false;
        followIn_ = kFollowEvery;
      }
    });
  }
}

void OnlineGameServices::frameStart(double realSeconds) {
  http_->deliver();
  if (retryIn_ > 0 && (retryIn_ -= realSeconds) <= 0) {
    retryIn_ = 0;
    pump();
  }
  if (signInRetryIn_ > 0 && (signInRetryIn_ -= realSeconds) <= 0) {
    signInRetryIn_ = -1;
    startSignIn();
  }
  if (signIn_ == SignIn::SignedIn && !sent_.empty() && (followIn_ -= realSeconds) <= 0) followSent();
}

bool OnlineGameServices::settle(double seconds) {
  // The headless driver's frames do not run in real time: the waits of a retry pass here instead.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto left = [&] { return std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count(); };
  while (left() > 0) {
    http_->settle(left());
    if (retryIn_ > 0 && signIn_ == SignIn::SignedIn) {
      const double wait = std::min(retryIn_, std::max(0.0, left()));
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      frameStart(wait);
      continue;
    }
    if (signIn_ == SignIn::SignedIn && !sent_.empty()) {
      // Verification takes the server a moment: look again until every sent run has its verdict.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      followIn_ = 0;
      frameStart(0.1);
      continue;
    }
    if (http_->inFlight() == 0) break;
  }
  return http_->inFlight() == 0;
}

// --- panels
// ----------------------------------------------------------------------------------------------------

void OnlineGameServices::openPrompt() {
  if (prompt_) engine_.remove(*prompt_);
  prompt_ = &openSignInPrompt(engine_, nameProblem_, triedName_);
}

void OnlineGameServices::closePrompt() {
  if (prompt_) engine_.remove(*prompt_);
  prompt_ = {};
}

void OnlineGameServices::showAchievementsPanel() {
  if (signIn_ != SignIn::SignedIn || !local_.store()) return local_.showAchievementsPanel();
  request(call("GET", "/v1/players/" + std::to_string(playerId_) + "/achievements"),
          [this](const HttpResponse& a) {
            ServiceStore* store = local_.store();
            if (!store) return;
            std::map<std::string, int64_t> steps = store->allSteps();
            json j = bodyOf(a);
            if (isAnswer(a) && j.is_object() && j["achievements"].is_array()) {
              // The server's count wins where it is ahead: it holds what runs verified elsewhere unlocked.
              for (const json& s : j["achievements"]) {
                const AchievementDef* def = local_.definitions().achievement(s.value("id", ""));
                if (!def) continue;
                const int64_t server = s.value("unlocked", false) ? def->steps : s.value("steps", int64_t(0));
                steps[def->id] = std::max(steps[def->id], server);
              }
            } else {
              trouble(a, "reading the achievements");
            }
            if (panel_) engine_.remove(*panel_);
            panel_ = &openAchievementsPanel(engine_, local_.definitions(), steps);
          });
}

void OnlineGameServices::showLeaderboardPanel() {
  showBoard("all");
}

void OnlineGameServices::showBoard(const std::string& board, bool aroundMe) {
  boardName_ = board;
  boardAroundMe_ = aroundMe;
  auto open = [this](const json& answer) {
    BoardView view;
    const bool daily = boardName_.starts_with("daily/"), character = boardName_.starts_with("character/");
    view.tab = boardAroundMe_ ? "around" : daily ? "daily" : character ? "character" : "global";
    view.title = boardAroundMe_ ? "Around you"
                 : daily        ? "Daily " + boardName_.substr(6)
                 : character    ? "Character " + std::to_string(std::atoi(boardName_.c_str() + 10) + 1)
                                : "Global board";
    if (character) view.character = std::atoi(boardName_.c_str() + 10);
    view.empty = "No verified run yet";
    const json* list = nullptr;
    if (answer.is_object()) {
      if (boardAroundMe_) {
        if (answer["me"].is_object())
          list = &answer["me"]["around"];
        else
          view.empty = "You have no verified run on this board yet";
      } else {
        list = &answer["entries"];
      }
    }
    if (list && list->is_array())
      for (const json& e : *list) {
        BoardRow r;
        r.rank = "#" + e["rank"].dump();
        r.player = e.value("player", "");
        r.score = e["score"].dump();
        r.run = e.value("run", int64_t(0));
        r.mine = r.player == name_;
        view.rows.push_back(std::move(r));
      }
    // The player's runs not yet verified are shown as such, not ranked.
    for (int64_t score : pendingScores())
      view.rows.push_back(
          {"...", name_.empty() ? "you" : name_, std::to_string(score) + "  verifying", 0, true});
    view.notice = takeNotice();
    if (panel_) engine_.remove(*panel_);
    panel_ = &openOnlineBoardPanel(engine_, view);
  };
  if (signIn_ != SignIn::SignedIn && signIn_ != SignIn::Unreachable && signIn_ != SignIn::Checking) {
    if (notice_.empty()) setNotice("Not signed in: boards need a display name");
    return open(json());
  }
  HttpRequest r = call("GET", "/v1/boards/" + board + "?limit=" + std::to_string(kBoardRows));
  request(std::move(r), [this, open](const HttpResponse& a) {
    json j = bodyOf(a);
    if (!isAnswer(a) || !j.is_object()) {
      trouble(a, "reading the board");
      j = json();
    }
    board_ = j;
    open(j);
  });
}

void OnlineGameServices::watch(int64_t run) {
  request(call("GET", "/v1/runs/" + std::to_string(run) + "/replay"), [this, run](const HttpResponse& a) {
    if (!isAnswer(a)) {
      trouble(a, "downloading run " + std::to_string(run));
      if (a.status == 404) setNotice("That run cannot be watched");
      return;
    }
    const std::string folder = engine_.app().dataFolder() + "/Downloads";
    const std::string file = folder + "/run-" + std::to_string(run) + ".bfr";
    Status s = ensureFolder(folder);
    if (s) s = replaceFile(file, bytesOf(a.body));
    if (!s) {
      engine_.log().error("[online] the run cannot be kept to watch: " + s.error());
      return setNotice("The run cannot be watched: see the log");
    }
    engine_.log().info("[online] watching run " + std::to_string(run) + " (" + file + ")");
    if (!window_) return;
    // The replay player is the game itself in a window of its own, so that watching never touches this game's
    // state; argv is passed as is, no shell in between.
    std::vector<std::string> args{"/proc/self/exe", "--replay", file, "--assets", engine_.assetsDir()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      engine_.log().error("[online] the replay player cannot be started");
      setNotice("The run cannot be watched: see the log");
    }
  });
}

void OnlineGameServices::fetchLeader(const std::string& board, std::function<void(const BoardRun&)> done) {
  auto fail = [done](std::string why) {
    BoardRun r;
    r.error = std::move(why);
    done(r);
  };
  request(call("GET", "/v1/boards/" + board + "?limit=1", false),
          [this, board, done, fail](const HttpResponse& a) {
            const json j = bodyOf(a);
            if (!isAnswer(a) || !j.is_object())
              return fail("the board " + board + " cannot be read: " + problemOf(a));
            const json& entries = j["entries"];
            if (!entries.is_array() || entries.empty() || !entries[0].is_object())
              return fail("nobody is on the board " + board + " yet");
            const json& first = entries[0];
            BoardRun leader;
            leader.player = first.value("player", "");
            leader.run = first["run"].is_number_integer() ? first["run"].get<int64_t>() : 0;
            leader.score = first["score"].is_number_integer() ? first["score"].get<int64_t>() : 0;
            if (leader.run <= 0) return fail("the board " + board + " names no run for its leader");
            request(call("GET", "/v1/runs/" + std::to_string(leader.run) + "/replay", false),
                    [leader, done, fail](const HttpResponse& r) mutable {
                      if (!isAnswer(r))
                        return fail("the leader's run " + std::to_string(leader.run) +
                                    " cannot be downloaded: " + problemOf(r));
                      leader.replay = r.body;
                      done(leader);
                    });
          });
}

}  // namespace bf

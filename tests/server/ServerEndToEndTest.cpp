// SPDX-License-Identifier: GPL-3.0-or-later
// The whole server, end to end, on loopback: the real game binary plays scripted runs headless, and a
// bitfall-server that the test starts verifies them with its worker processes. Verified runs reach the
// boards; tampered replays are refused with their reason; bad requests get a clear 4xx and the server goes
// on; a job whose worker died is done once by another.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "EngineFixture.h"
#include "Processes.h"
#include "TestDatabases.h"
#include "platform/core/InputRecording.h"
#include "progression/ProgressionData.h"
#include "server/Store.h"

namespace bf::server {
namespace {

using nlohmann::json;
using test::Db;
using namespace std::chrono_literals;
using bf::test::readAll;

// The runs the real game plays: two in one data folder (the second starts with what the first banked), and
// one of another player.
struct PlayedRuns {
  std::string first, second, other;
};
const PlayedRuns& playedRuns() {
  static bf::test::TempDir dir;
  static PlayedRuns runs = [] {
    auto play = [](const std::string& data, int seed, const std::string& script = "run.json") {
      pid_t pid = bf::test::spawnInto(
          {BITFALL_GAME_BINARY, "--headless", "--data-dir", data, "--seed", std::to_string(seed), "--script",
           BITFALL_SOURCE_DIR "/tests/fixtures/server/" + script},
          data + ".log", data + ".log");
      EXPECT_EQ(bf::test::exitCodeOf(pid), 0) << readAll(data + ".log");
    };
    play(dir.str() + "/a", 1);
    play(dir.str() + "/a", 2);
    play(dir.str() + "/b", 3, "run-cube.json");
    return PlayedRuns{readAll(dir.str() + "/a/Replays/run-000001.bfr"),
                      readAll(dir.str() + "/a/Replays/run-000002.bfr"),
                      readAll(dir.str() + "/b/Replays/run-000001.bfr")};
  }();
  return runs;
}

int64_t scoreOf(const std::string& replay) {
  auto rec = decodeRecording(std::vector<uint8_t>(replay.begin(), replay.end()));
  return rec ? std::stoll(rec->value("score")) : -1;
}

std::string edited(const std::string& replay, const std::function<void(InputRecording&)>& edit) {
  auto rec = decodeRecording(std::vector<uint8_t>(replay.begin(), replay.end()));
  edit(rec.value());
  auto bytes = encodeRecording(rec.value());
  return std::string(bytes.begin(), bytes.end());
}

// A bitfall-server on a free loopback port, stopped (SIGTERM) when the test ends.
class Server {
 public:
  Server(const std::string& db, const bf::test::TempDir& dir, std::vector<std::string> extra = {})
      : log_(dir.str() + "/server.log") {
    const std::string portFile = dir.str() + "/port";
    std::filesystem::remove(portFile);  // an earlier server's, in the same folder
    std::vector<std::string> args{
        BITFALL_SERVER_BINARY, "--listen", "127.0.0.1:0", "--port-file", portFile, "--db", db};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = bf::test::spawnInto(args, log_, log_);
    for (int i = 0; i < 200 && port_ == 0; ++i) {
      std::this_thread::sleep_for(25ms);
      std::ifstream in(portFile);
      in >> port_;
    }
    EXPECT_NE(port_, 0) << log();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  ~Server() {
    if (pid_ > 0) stop();
  }
  int stop() {
    kill(pid_, SIGTERM);
    int rc = bf::test::exitCodeOf(pid_);
    pid_ = 0;
    return rc;
  }
  std::string log() const { return readAll(log_); }
  httplib::Client& http() { return *client_; }

  // Registers a player: its id and token.
  std::pair<int64_t, std::string> registerPlayer(const std::string& name) {
    auto res = http().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(res && res->status == 201) << (res ? res->body : "no answer");
    json j = json::parse(res->body);
    return {j["id"], j["token"]};
  }
  httplib::Headers auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
  int64_t submit(const std::string& token, const std::string& replay, int64_t claimed) {
    auto h = auth(token);
    h.emplace("X-Bitfall-Score", std::to_string(claimed));
    auto res = http().Post("/v1/runs", h, replay, "application/octet-stream");
    EXPECT_TRUE(res && res->status == 202) << (res ? res->body : "no answer");
    EXPECT_EQ(json::parse(res->body)["status"], "queued");
    return json::parse(res->body)["id"];
  }
  // The run's status once it is verified or refused.
  json outcome(int64_t run) {
    for (int i = 0; i < 400; ++i) {
      auto res = http().Get(("/v1/runs/" + std::to_string(run)).c_str());
      if (res && res->status == 200) {
        json j = json::parse(res->body);
        if (j["status"] != "queued") return j;
      }
      std::this_thread::sleep_for(25ms);
    }
    ADD_FAILURE() << "run " << run << " was never verified nor refused\n" << log();
    return {};
  }
  json get(const std::string& path, const httplib::Headers& h = {}) {
    auto res = http().Get(path.c_str(), h);
    EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
    return res ? json::parse(res->body) : json();
  }

 private:
  std::string log_;
  pid_t pid_ = 0;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

class ServerEndToEnd : public testing::TestWithParam<Db> {
 protected:
  void SetUp() override { BF_SKIP_WITHOUT_POSTGRES(GetParam()); }
  std::string db() { return test::freshTarget(GetParam(), dir); }
  bf::test::TempDir dir;
};

TEST_P(ServerEndToEnd, TwoPlayersRunsAreVerifiedAndReachTheBoards) {
  const PlayedRuns& runs = playedRuns();
  Server server(db(), dir, {"--workers", "2"});
  auto [ana, anaToken] = server.registerPlayer("Ana");
  auto [bo, boToken] = server.registerPlayer("Bob");
  const int64_t first = server.submit(anaToken, runs.first, scoreOf(runs.first));
  // Her second run starts with the points her first one banked: paid for, so verified too.
  const int64_t second = server.submit(anaToken, runs.second, scoreOf(runs.second));
  const int64_t other = server.submit(boToken, runs.other, scoreOf(runs.other));
  for (int64_t run : {first, second, other}) {
    json j = server.outcome(run);
    EXPECT_EQ(j["status"], "verified") << j.dump() << server.log();
    EXPECT_EQ(j["reason"], "");
  }
  EXPECT_EQ(server.outcome(first)["score"], scoreOf(runs.first));

  json board = server.get("/v1/boards/all", server.auth(boToken));
  ASSERT_EQ(board["entries"].size(), 2u) << board.dump();
  const int64_t anaBest = std::max(scoreOf(runs.first), scoreOf(runs.second));
  for (const json& e : board["entries"])
    EXPECT_EQ(e["score"], e["player"] == "Ana" ? anaBest : scoreOf(runs.other));
  EXPECT_EQ(board["me"]["player"], "Bob");
  EXPECT_EQ(board["me"]["around"].size(), 2u);
  EXPECT_EQ(server.get("/v1/boards/all?offset=1&limit=1")["entries"].size(), 1u);
  EXPECT_EQ(server.get("/v1/boards/character/0")["entries"].at(0)["player"], "Ana");  // the starting shape
  EXPECT_EQ(server.get("/v1/boards/character/2")["entries"].at(0)["player"], "Bob");  // the cube
  EXPECT_TRUE(server.get("/v1/boards/daily/2027-01-03")["entries"].empty());          // none was a daily run
  // The replay of a board entry, byte for byte.
  auto replay = server.http().Get(("/v1/runs/" + std::to_string(other) + "/replay").c_str());
  ASSERT_TRUE(replay && replay->status == 200);
  EXPECT_EQ(replay->body, runs.other);
  EXPECT_EQ(server.stop(), 0);
  EXPECT_NE(server.log().find("stopped answering"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Databases, ServerEndToEnd, testing::Values(Db::Sqlite, Db::Postgres), test::dbName);

class ServerOnSqlite : public testing::Test {
 protected:
  bf::test::TempDir dir;
};

std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) s += {d[b >> 4], d[b & 15]};
  return s;
}

TEST_F(ServerOnSqlite, TamperedReplaysAreRefusedWithTheirReason) {
  const std::string& run = playedRuns().other;
  const int64_t score = scoreOf(run);
  Server server(dir.str() + "/s.db", dir, {"--workers", "2", "--submissions-per-minute", "600"});
  auto [id, token] = server.registerPlayer("Mallory");
  struct Case {
    const char* what;
    std::string replay;
    int64_t claimed;
    std::string reason;
  } cases[] = {
      {"the claimed score raised", run, score + 100,
       "refused: the claimed score " + std::to_string(score + 100)},
      {"one input changed (the launch never pressed)",
       edited(run,
              [](InputRecording& r) {
                for (InputFrame& f : r.frames)
                  if (f.input.keysDown) {
                    f.input = {};
                    break;
                  }
              }),
       score, "refused: the claimed score " + std::to_string(score) + " is not the replayed score 0"},
      {"its recorded end's fingerprint rewritten",
       edited(run, [](InputRecording& r) { r.values["state"] = "0123456789abcdef"; }), score,
       "refused: the replay does not reach the run's recorded end"},
      {"its recorded end rewritten to match a raised claim",
       edited(run, [&](InputRecording& r) { r.values["score"] = std::to_string(score + 100); }), score + 100,
       "refused: the claimed score"},
      {"another game build", edited(run, [](InputRecording& r) { r.values["build"] = "0.0+elsewhere"; }),
       score, "unverifiable: the replay was played on game build 0.0+elsewhere"},
      {"other assets", edited(run, [](InputRecording& r) { r.values["assets"] = "0123456789abcdef"; }), score,
       "unverifiable: the replay was played with other assets"},
      {"an older file that names neither", edited(run, [](InputRecording& r) { r.values.erase("build"); }),
       score, "unverifiable: the replay does not say"},
      {"another format version",
       [&] {
         std::string r = run;
         r[4] = 9;
         return r;
       }(),
       score, "unverifiable: the replay is of format version 9"},
      {"damaged bytes",
       [&] {
         std::string r = run;
         r[r.size() / 2] ^= 0x55;
         return r;
       }(),
       score, "unreadable: the replay is damaged"},
      {"a character the game does not offer (the cube with four lives)",
       edited(run,
              [](InputRecording& r) {
                json c = json::parse(r.values["choices"]);
                c["Lives"] = 4;
                r.values["choices"] = c.dump();
              }),
       score, "refused: the run is played with a character the game does not offer"},
      {"upgrades no run paid for",
       edited(run,
              [](InputRecording& r) {
                ProgressionData rich;
                rich.Speed = 3;
                rich.UpgradePoints = 500;
                r.values["prog.data"] = hexOf(encodeRecord(rich));
              }),
       score, "refused: upgrades not earned"},
  };
  std::vector<int64_t> ids;
  for (const Case& c : cases) ids.push_back(server.submit(token, c.replay, c.claimed));
  for (size_t i = 0; i < ids.size(); ++i) {
    json j = server.outcome(ids[i]);
    EXPECT_EQ(j["status"], "refused") << cases[i].what;
    EXPECT_EQ(j["reason"].get<std::string>().rfind(cases[i].reason, 0), 0u)
        << cases[i].what << ": " << j["reason"].get<std::string>();
    EXPECT_TRUE(j["score"].is_null());
  }
  EXPECT_TRUE(server.get("/v1/boards/all")["entries"].empty());
  // The untouched run still verifies.
  EXPECT_EQ(server.outcome(server.submit(token, run, score))["status"], "verified");
}

// A hostile replay cannot hold a worker: a run longer than the server verifies is refused before it is
// played, and one that takes more CPU time than allowed is stopped mid-way.
TEST_F(ServerOnSqlite, VerificationIsCappedInGameTimeAndCpuTime) {
  const std::string& run = playedRuns().other;
  for (auto [option, value, reason] :
       {std::tuple{"--max-game-seconds", "20", "refused: the run is longer than 20 s"},
        {"--max-cpu-seconds", "0.001", "refused: the replay took more than 0.001 s"}}) {
    bf::test::TempDir here;
    Server server(here.str() + "/s.db", here, {"--workers", "1", option, value});
    auto [id, token] = server.registerPlayer("Ana");
    json j = server.outcome(server.submit(token, run, scoreOf(run)));
    EXPECT_EQ(j["status"], "refused");
    EXPECT_EQ(j["reason"].get<std::string>().rfind(reason, 0), 0u) << j.dump();
    EXPECT_EQ(server.get("/healthz")["status"], "ok");
  }
}

TEST_F(ServerOnSqlite, BadRequestsGetAClearAnswerAndTheServerGoesOn) {
  Server server(dir.str() + "/s.db", dir, {"--workers", "0", "--max-replay-bytes", "4096"});
  auto [id, token] = server.registerPlayer("Ana");
  const std::string replay = "BFRP" + std::string(20, '\1');
  struct Case {
    std::string method, path, body;
    httplib::Headers headers;
    int status;
    std::string error;
  } cases[] = {
      {"POST", "/v1/players", "{\"name\": \"ana\"}", {}, 409, "the name \"ana\" is taken"},
      {"POST", "/v1/players", "not json", {}, 400, "the body is not a JSON object"},
      {"POST", "/v1/players", "{\"name\": \"a b\"}", {}, 400, "a name has"},
      {"GET", "/v1/players/me", "", {}, 401, "a valid token is needed"},
      {"GET",
       "/v1/players/me",
       "",
       {{"Authorization", "Bearer " + token + "0"}},
       401,
       "a valid token is needed"},
      {"GET",
       "/v1/players/me",
       "",
       {{"Authorization", "Bearer 99." + std::string(64, 'a')}},
       401,
       "a valid token"},
      {"POST", "/v1/runs", replay, {}, 401, "a valid token is needed"},
      {"POST",
       "/v1/runs",
       replay,
       {{"Authorization", "Bearer " + token}},
       400,
       "the claimed score is missing"},
      {"POST",
       "/v1/runs",
       replay,
       {{"Authorization", "Bearer " + token}, {"X-Bitfall-Score", "-5"}},
       400,
       "X-Bitfall-Score is"},
      {"POST",
       "/v1/runs",
       "hello",
       {{"Authorization", "Bearer " + token}, {"X-Bitfall-Score", "5"}},
       400,
       "the body is not a Bitfall replay"},
      {"POST",
       "/v1/runs",
       "BFRP" + std::string(5000, 'x'),
       {{"Authorization", "Bearer " + token}, {"X-Bitfall-Score", "5"}},
       413,
       "the body is larger"},
      {"POST",
       "/v1/runs",
       "BFRP" + std::string(9000, 'x'),
       {{"Authorization", "Bearer " + token},
        {"X-Bitfall-Score", "5"},
        {"Content-Type", "application/x-www-form-urlencoded"}},
       413,
       "send a replay as Content-Type: application/octet-stream"},
      {"GET", "/v1/runs/abc", "", {}, 400, "\"abc\" is not an id"},
      {"GET", "/v1/runs/12345", "", {}, 404, "no run 12345"},
      {"GET", "/v1/runs/12345/replay", "", {}, 404, "no verified run"},
      {"GET", "/v1/boards/weekly", "", {}, 400, "the boards are"},
      {"GET", "/v1/boards/all?limit=1000", "", {}, 400, "limit is"},
      {"GET", "/v1/boards/all", "", {{"Authorization", "Bearer nonsense"}}, 401, "a valid token"},
      {"GET", "/v1/players/7/achievements", "", {}, 404, "no player 7"},
      {"POST",
       "/v1/players/me/achievements",
       "{\"id\": \"bf_ach_nope\"}",
       {{"Authorization", "Bearer " + token}},
       404,
       "no achievement"},
      {"GET", "/v2/anything", "", {}, 404, "no such route"},
      {"DELETE", "/v1/players/me", "", {}, 404, "no such route"},
  };
  for (const Case& c : cases) {
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.body = c.body;
    req.headers = c.headers;
    auto res = server.http().send(req);
    ASSERT_TRUE(res) << c.method << " " << c.path;
    EXPECT_EQ(res->status, c.status) << c.method << " " << c.path << ": " << res->body;
    json j = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(j.is_object()) << res->body;
    EXPECT_EQ(j.value("error", "").rfind(c.error, 0), 0u) << c.method << " " << c.path << ": " << res->body;
    EXPECT_FALSE(res->get_header_value("X-Request-Id").empty());
  }
  EXPECT_EQ(server.get("/healthz")["status"], "ok");
  // Renaming: to a free name, then back under another case of it.
  auto bob = server.registerPlayer("Bob");
  auto renamed =
      server.http().Patch("/v1/players/me", server.auth(token), R"({"name": "Ada_L"})", "application/json");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->status, 200) << renamed->body;
  EXPECT_EQ(server.get("/v1/players/me", server.auth(token))["name"], "Ada_L");
  auto taken = server.http().Patch("/v1/players/me", server.auth(bob.second), R"({"name": "ada_l"})",
                                   "application/json");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->status, 409);
  // The token is never written to the log.
  EXPECT_EQ(server.log().find(token.substr(token.find('.') + 1)), std::string::npos);
  auto metrics = server.http().Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("bitfall_http_requests_total{route=\"/v1/runs\",status=\"400\"} 3"),
            std::string::npos)
      << metrics->body;
  EXPECT_NE(metrics->body.find("bitfall_verifications_queued 0"), std::string::npos);
}

TEST_F(ServerOnSqlite, BrowsersOfConfiguredOriginsOnlyAndCallersWithinTheirRate) {
  Server server(
      dir.str() + "/s.db", dir,
      {"--workers", "0", "--cors-origin", "https://play.bitfall.example", "--requests-per-second", "5"});
  bf::test::TempDir proxied;
  Server behindProxy(proxied.str() + "/s.db", proxied,
                     {"--workers", "0", "--requests-per-second", "5", "--trusted-proxy", "127.0.0.1"});
  auto res = server.http().Get("/healthz", {{"Origin", "https://play.bitfall.example"}});
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "https://play.bitfall.example");
  res = server.http().Get("/healthz", {{"Origin", "https://evil.example"}});
  EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
  res = server.http().Options("/v1/runs", {{"Origin", "https://evil.example"}});
  EXPECT_EQ(res->status, 403);
  res = server.http().Options("/v1/runs", {{"Origin", "https://play.bitfall.example"}});
  EXPECT_EQ(res->status, 204);
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("X-Bitfall-Score"), std::string::npos);
  // Five a second, bursts of ten, for one address: the eleventh at once is turned away.
  int limited = 0;
  for (int i = 0; i < 11; ++i) limited += server.http().Get("/v1/boards/all")->status == 429;
  EXPECT_GE(limited, 1);
  // The caller's own word for its address counts for nothing unless it comes through a trusted proxy.
  EXPECT_EQ(server.http().Get("/v1/boards/all", {{"X-Forwarded-For", "198.51.100.7"}})->status, 429);
  EXPECT_EQ(server.http().Get("/healthz")->status, 200) << "the health check is never limited";
  // Behind a trusted proxy, each caller it names has a bucket of its own.
  for (int i = 0; i < 10; ++i)
    behindProxy.http().Get("/v1/boards/all", {{"X-Forwarded-For", "198.51.100.7"}});
  EXPECT_EQ(behindProxy.http().Get("/v1/boards/all", {{"X-Forwarded-For", "198.51.100.7"}})->status, 429);
  EXPECT_EQ(behindProxy.http().Get("/v1/boards/all", {{"X-Forwarded-For", "10.1.1.1, 203.0.113.9"}})->status,
            200);
}

// A worker that died mid-job: here the test is that worker (it claims the job through the store and never
// finishes it); once the lease runs out the server's own worker does the job, and the late one records
// nothing. Then a real worker process is killed, and the server starts another that verifies the next run.
TEST_F(ServerOnSqlite, AJobWhoseWorkerDiedIsDoneOnceByAnother) {
  const std::string& run = playedRuns().other;
  const std::string db = dir.str() + "/s.db";
  Server server(db, dir, {"--workers", "0"});
  auto [id, token] = server.registerPlayer("Ana");
  const int64_t runId = server.submit(token, run, scoreOf(run));
  auto store = Store::open(db, 1);
  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  auto dead = store->claimJob("dead-worker", now(), 1000, 2);
  ASSERT_TRUE(dead);
  server.stop();

  Server withWorkers(db, dir, {"--workers", "1", "--lease-seconds", "1"});
  json j = withWorkers.outcome(runId);
  EXPECT_EQ(j["status"], "verified") << j.dump();
  Verdict late;
  late.verified = true;
  late.score = 1'000'000;
  EXPECT_FALSE(store->finishJob(*dead, "dead-worker", late, now()));
  EXPECT_EQ(withWorkers.get("/v1/boards/all")["entries"].at(0)["score"], scoreOf(run));

  std::smatch m;
  const std::string log = withWorkers.log();
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(\[[^\]:]+:(\d+)\] verifier ready)"))) << log;
  kill(pid_t(std::stoi(m[1])), SIGKILL);
  const int64_t next = withWorkers.submit(token, run, scoreOf(run));
  EXPECT_EQ(withWorkers.outcome(next)["status"], "verified");
  EXPECT_NE(withWorkers.log().find("stopped (Killed); starting another"), std::string::npos)
      << withWorkers.log();
}

}  // namespace
}  // namespace bf::server

// SPDX-License-Identifier: GPL-3.0-or-later
// The game online, end to end on loopback: the real game binary plays scripted runs headless against a
// bitfall-server that the test starts, and the board panel is read as the player would see it. Runs reach the
// board once whatever happens between them and the server (the server down, an answer lost, a queue of runs
// made offline); sign-in refuses taken and bad names and asks again when its token is revoked; the token is
// the owner's alone. A small fake server answers fixed boards for the panel's layout.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "Processes.h"
#include "platform/core/InputRecording.h"

namespace bf {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using test::readAll;

int run(std::vector<std::string> args, const std::string& out) {
  return test::exitCodeOf(test::spawnInto(std::move(args), out, out + ".err", false));
}

// A bitfall-server on loopback, on a port of its choosing the first time and on the same one when started
// again.
class Server {
 public:
  explicit Server(std::string dir) : dir_(std::move(dir)) { start(); }
  ~Server() { stop(); }
  void start() {
    const std::string portFile = dir_ + "/port";
    std::remove(portFile.c_str());
    std::vector<std::string> args{BITFALL_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(port_),
                                  "--port-file",         portFile,   "--db",
                                  dir_ + "/server.db"};
    const std::string log = dir_ + "/server.log";
    pid_ = test::spawnInto(args, log, log);
    int port = 0;
    for (int i = 0; i < 400 && port == 0; ++i) {
      std::this_thread::sleep_for(25ms);
      std::ifstream in(portFile);
      in >> port;
    }
    ASSERT_NE(port, 0) << readAll(log);
    port_ = port;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  json get(const std::string& path) {
    httplib::Client c("127.0.0.1", port_);
    auto res = c.Get(path.c_str());
    return res && res->status == 200 ? json::parse(res->body) : json();
  }

 private:
  std::string dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

// The headless game with a data folder of its own, online through `server`.
class Game {
 public:
  Game(std::string data, std::string server) : data_(std::move(data)), server_(std::move(server)) {}
  // Runs `steps` (a scenario) and gives its output lines, parsed.
  std::vector<json> play(const json& steps, const std::string& name = "", int seed = 1) {
    const std::string script = data_ + ".script.json", out = data_ + ".out";
    std::ofstream(script) << steps.dump();
    std::vector<std::string> args{BITFALL_GAME_BINARY,  "--headless", "--data-dir", data_,      "--seed",
                                  std::to_string(seed), "--services", server_,      "--script", script};
    if (!name.empty()) args.insert(args.end(), {"--player-name", name});
    EXPECT_EQ(run(args, out), 0) << readAll(out) << readAll(out + ".err");
    std::vector<json> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
      if (auto j = json::parse(line, nullptr, false); j.is_object()) lines.push_back(j);
    return lines;
  }
  void setServer(std::string s) { server_ = std::move(s); }
  const std::string& data() const { return data_; }
  std::string log() const { return readAll(data_ + "/bitfall.log"); }

 private:
  std::string data_, server_;
};

json scriptOf(const std::string& file) {
  return json::parse(readAll(BITFALL_SOURCE_DIR "/tests/fixtures/" + file));
}

// A played run (tests/fixtures/server/run.json), then `after`.
json aRunThen(json after = json::array()) {
  json steps = scriptOf("server/run.json");
  for (const json& s : after) steps.push_back(s);
  return steps;
}

// The last "online" step's state.
json onlineState(const std::vector<json>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->contains("signIn")) return *it;
  return json();
}

// The board panel's rows as shown: "player score" each.
std::vector<std::string> boardRows(const std::vector<json>& lines) {
  std::vector<std::string> rows;
  for (const json& l : lines)
    if (l.contains("get") && l["value"].is_string()) rows.push_back(l["value"].get<std::string>());
  return rows;
}

json readRows(int n) {
  json steps = json::array();
  for (int i = 1; i <= n; ++i)
    for (const char* cell : {"Player", "Score"})
      steps.push_back(
          {{"get", "OnlineBoardPanel/Window/Row" + std::to_string(i) + "/" + cell}, {"field", "Text.text"}});
  return steps;
}

int64_t scoreOf(const std::string& file) {
  auto rec = readRecordingFile(file);
  return rec ? std::stoll(rec.value().value("score")) : -1;
}

class OnlineGame : public testing::Test {
 protected:
  test::TempDir dir;
  std::string at(const std::string& name) { return dir.str() + "/" + name; }
};

TEST_F(OnlineGame, AScriptedRunIsSubmittedAndShownVerifiedOnTheBoard) {
  Server server(dir.str());
  Game ana(at("ana"), server.url());
  json steps = aRunThen({{{"online", {{"settle", 60}}}}, {{"online", {{"board", "all"}}}}});
  for (const json& s : readRows(1)) steps.push_back(s);
  auto lines = ana.play(steps, "Ana");
  const int64_t score = scoreOf(at("ana/Replays/run-000001.bfr"));
  EXPECT_EQ(onlineState(lines)["signIn"], "signedIn") << ana.log();
  EXPECT_EQ(onlineState(lines)["pending"], json::array());
  EXPECT_EQ(boardRows(lines), (std::vector<std::string>{"Ana", std::to_string(score)})) << ana.log();
  EXPECT_EQ(server.get("/v1/boards/all")["entries"].size(), 1u);
}

// The server goes down after sign-in; a run played then waits in the queue, shown as being verified, and goes
// once the server is back.
TEST_F(OnlineGame, ARunMadeWhileTheServerIsDownIsSentOnceItIsBack) {
  Server server(dir.str());
  Game bo(at("bo"), server.url());
  EXPECT_EQ(onlineState(bo.play(scriptOf("online/menu.json"), "Boris"))["signIn"], "signedIn");
  server.stop();
  json steps = aRunThen({{{"online", {{"settle", 3}}}}, {{"online", {{"board", "all"}}}}});
  for (const json& s : readRows(1)) steps.push_back(s);
  auto lines = bo.play(steps);
  json state = onlineState(lines);
  EXPECT_EQ(state["queued"], 1) << bo.log();
  EXPECT_NE(state["notice"].get<std::string>().find("unreachable"), std::string::npos) << state;
  const int64_t score = scoreOf(at("bo/Replays/run-000001.bfr"));
  EXPECT_EQ(boardRows(lines), (std::vector<std::string>{"Boris", std::to_string(score) + "  verifying"}));

  server.start();
  json later = scriptOf("online/menu.json");
  later.push_back({{"online", {{"settle", 60}}}});
  state = onlineState(bo.play(later));
  EXPECT_EQ(state["queued"], 0) << bo.log();
  EXPECT_EQ(state["pending"], json::array());
  json board = server.get("/v1/boards/all");
  ASSERT_EQ(board["entries"].size(), 1u) << board;
  EXPECT_EQ(board["entries"][0]["score"], score);
  EXPECT_EQ(server.get("/v1/runs/2"), json()) << "one run, not two";
}

// A proxy passes the run to the server but loses its answer (a 503 in its place), as a game killed between
// sending and the answer would: the run stays queued, is sent again on the next start, and counts once.
TEST_F(OnlineGame, ARunWhoseAnswerWasLostCountsOnceWhenSentAgain) {
  Server server(dir.str());
  httplib::Server proxy;
  int forwarded = 0;
  auto pass = [&](const httplib::Request& req, httplib::Response& res) {
    httplib::Client to("127.0.0.1", server.port());
    httplib::Headers h;
    for (const char* name : {"Authorization", "X-Bitfall-Score", "X-Bitfall-Run-Key"})
      if (req.has_header(name)) h.emplace(name, req.get_header_value(name));
    auto a = req.method == "GET"
                 ? to.Get(req.target.c_str(), h)
                 : to.Post(req.target.c_str(), h, req.body, req.get_header_value("Content-Type").c_str());
    if (!a) return void(res.status = 502);
    if (req.method == "POST" && req.path == "/v1/runs") {
      ++forwarded;
      res.status = 503;
      return;
    }
    res.status = a->status;
    res.set_content(a->body, a->get_header_value("Content-Type").c_str());
  };
  proxy.Get(".*", pass);
  proxy.Post(".*", pass);
  const int proxyPort = proxy.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { proxy.listen_after_bind(); });
  Game cy(at("cy"), "http://127.0.0.1:" + std::to_string(proxyPort));
  json state = onlineState(cy.play(aRunThen({{{"online", {{"settle", 4}}}}}), "Cyril"));
  proxy.stop();
  serving.join();
  EXPECT_EQ(state["queued"], 1) << cy.log();
  EXPECT_GE(forwarded, 1);

  cy.setServer(server.url());
  json later = scriptOf("online/menu.json");
  later.push_back({{"online", {{"settle", 60}}}});
  state = onlineState(cy.play(later));
  EXPECT_EQ(state["queued"], 0) << cy.log();
  EXPECT_NE(cy.log().find("the server had it already"), std::string::npos) << cy.log();
  EXPECT_EQ(server.get("/v1/boards/all")["entries"].size(), 1u);
  EXPECT_EQ(server.get("/v1/runs/1")["status"], "verified");
  EXPECT_EQ(server.get("/v1/runs/2"), json()) << "one run, not " << forwarded + 1;
}

// Ten runs played with no server at all wait in the queue and reach the server in the order they were played.
TEST_F(OnlineGame, TenOfflineRunsDrainInOrder) {
  Server server(dir.str());
  Game di(at("di"), "http://127.0.0.1:9");  // nothing listens there
  for (int seed = 1; seed <= 10; ++seed) di.play(scriptOf("server/run.json"), "", seed);
  di.setServer(server.url());
  json later = scriptOf("online/menu.json");
  later.push_back({{"online", {{"settle", 120}}}});
  json state = onlineState(di.play(later, "Dinah"));
  EXPECT_EQ(state["queued"], 0) << di.log();
  EXPECT_EQ(state["pending"], json::array()) << di.log();
  for (int i = 1; i <= 10; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "di/Replays/run-%06d.bfr", i);
    json r = server.get("/v1/runs/" + std::to_string(i));
    EXPECT_EQ(r["claimed"], scoreOf(at(file))) << "run " << i;
    EXPECT_EQ(r["status"], "verified") << r;
  }
}

// An unlock reported while the server is away is queued like a run and reaches the server once it is back.
TEST_F(OnlineGame, AnUnlockReportedOfflineReachesTheServerLater) {
  Server server(dir.str());
  Game ivy(at("ivy"), server.url());
  json state = onlineState(ivy.play(scriptOf("online/menu.json"), "Ivy"));
  ASSERT_EQ(state["signIn"], "signedIn");
  server.stop();
  json unlock = scriptOf("online/menu.json");
  unlock.push_back({{"call", "@Achievements"}, {"op", "Achievements.UnlockBrandYourself"}});
  unlock.push_back({{"call", "@Achievements"}, {"op", "Achievements.UnlockBrandYourself"}});
  unlock.push_back({{"online", {{"settle", 2}}}});
  EXPECT_EQ(onlineState(ivy.play(unlock))["queued"], 1) << "one unlock queued, however often it is reported";
  server.start();
  EXPECT_EQ(onlineState(ivy.play(scriptOf("online/menu.json")))["queued"], 0) << ivy.log();
  json got = server.get("/v1/players/1/achievements");
  ASSERT_EQ(got["achievements"].size(), 1u) << got;
  EXPECT_EQ(got["achievements"][0]["id"], "bf_ach_brand_yourself");
  EXPECT_EQ(got["achievements"][0]["unlocked"], true);
}

// Sign-in: a taken name and a bad one are refused with the server's reason and nothing is kept; the token is
// the owner's alone; a token the server does not know asks for a name again.
TEST_F(OnlineGame, SignInRefusesTakenAndBadNamesAndAsksAgainForARevokedToken) {
  Server server(dir.str());
  Game first(at("first"), server.url());
  EXPECT_EQ(onlineState(first.play(scriptOf("online/menu.json"), "Eve"))["signIn"], "signedIn");
  struct stat st {};
  ASSERT_EQ(stat(at("first/online-token").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(first.log().find(readAll(at("first/online-token")).substr(0, 20)), std::string::npos)
      << "the token is never logged";

  const struct {
    const char* name;
    const char* problem;
  } refused[] = {{"eve", "That name is taken"}, {"ab", "3 to 16"}, {"bad name!", "letters, digits"}};
  for (const auto& c : refused) {
    Game g(at(std::string("g-") + c.name), server.url());
    json state = onlineState(g.play(scriptOf("online/menu.json"), c.name));
    EXPECT_EQ(state["signIn"], "needsName") << c.name;
    EXPECT_NE(state["nameProblem"].get<std::string>().find(c.problem), std::string::npos) << state;
    EXPECT_FALSE(std::ifstream(at(std::string("g-") + c.name + "/online-token")).good());
  }

  // A token of a player the server never had: asked again, then registered under the name given.
  Game revoked(at("revoked"), server.url());
  std::filesystem::create_directories(at("revoked"));
  std::ofstream(at("revoked/online-token")) << "99." << std::string(64, 'a') << "\n";
  json state = onlineState(revoked.play(scriptOf("online/menu.json"), "Fay"));
  EXPECT_EQ(state["signIn"], "signedIn") << revoked.log();
  EXPECT_EQ(state["player"], "Fay");
  EXPECT_NE(revoked.log().find("no longer knows"), std::string::npos);
}

// The day a daily run kept in `data` was played on.
std::string dayOf(const std::string& data) {
  auto rec = readRecordingFile(data + "/Replays/run-000001.bfr");
  return rec ? rec.value().value("daily") : "";
}

// The day's leader is downloaded as the daily run starts and falls beside the player as a ghost, named.
TEST_F(OnlineGame, ADailyRunRacesTheDaysLeaderDownloadedFromTheServer) {
  Server server(dir.str());
  Game ana(at("ana"), server.url()), boris(at("boris"), server.url());
  json steps = scriptOf("online/daily.json");
  steps.push_back({{"online", {{"settle", 60}}}});
  ana.play(steps, "Ana");
  ASSERT_EQ(server.get("/v1/boards/daily/" + dayOf(at("ana")))["entries"].size(), 1u) << ana.log();
  // Ana's own game asked for the day's leader as her run began: that empty page lives a second.
  std::this_thread::sleep_for(1100ms);
  json race = scriptOf("online/menu.json");
  race.push_back({{"call", "Services"}, {"op", "DailyRunMenu.StartDailyRun"}, {"arg", "Play"}});
  race.push_back({{"frames", 3}});
  race.push_back({{"online", {{"settle", 10}}}});
  race.push_back({{"frames", 2}});
  race.push_back({{"ghost", true}});
  json ghosts;
  for (const json& l : boris.play(race, "Boris"))
    if (l.contains("ghosts")) ghosts = l["ghosts"];
  ASSERT_EQ(ghosts.size(), 2u) << boris.log();
  EXPECT_EQ(ghosts[1]["slot"], 1);
  EXPECT_EQ(ghosts[1]["racing"], true) << boris.log();
  EXPECT_EQ(ghosts[1]["name"], "Ana");
}

// The panel's three boards from fixed answers: two players, the player's own entry marked, a pending run.
TEST_F(OnlineGame, TheBoardPanelShowsGlobalDailyAndAroundMe) {
  httplib::Server fake;
  fake.Get("/v1/players/me", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"id": 2, "name": "Gil"})", "application/json");
  });
  fake.Get(R"(/v1/boards/(.+))", [](const httplib::Request& req, httplib::Response& res) {
    const bool daily = req.matches[1].str().starts_with("daily/");
    json entries = json::array({{{"rank", 1}, {"player", "Hal"}, {"score", daily ? 90 : 420}, {"run", 7}},
                                {{"rank", 2}, {"player", "Gil"}, {"score", daily ? 80 : 300}, {"run", 9}}});
    json me = {{"rank", 2}, {"player", "Gil"}, {"score", 300}, {"run", 9}, {"around", entries}};
    res.set_content(json{{"board", req.matches[1].str()}, {"entries", entries}, {"me", me}}.dump(),
                    "application/json");
  });
  const int port = fake.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { fake.listen_after_bind(); });
  Game gil(at("gil"), "http://127.0.0.1:" + std::to_string(port));
  std::filesystem::create_directories(at("gil"));
  std::ofstream(at("gil/online-token")) << "2." << std::string(64, 'b') << "\n";
  json steps = scriptOf("online/menu.json");
  for (json board : {json{{"board", "all"}}, json{{"board", "daily/2027-01-03"}},
                     json{{"board", "all"}, {"aroundMe", true}}}) {
    steps.push_back({{"online", board}});
    for (const json& s : readRows(2)) steps.push_back(s);
    steps.push_back({{"get", "OnlineBoardPanel/Window/Title"}, {"field", "Text.text"}});
  }
  auto rows = boardRows(gil.play(steps));
  fake.stop();
  serving.join();
  EXPECT_EQ(rows, (std::vector<std::string>{"Hal", "420", "Gil", "300", "Global board",    //
                                            "Hal", "90", "Gil", "80", "Daily 2027-01-03",  //
                                            "Hal", "420", "Gil", "300", "Around you"}))
      << gil.log();
}

}  // namespace
}  // namespace bf

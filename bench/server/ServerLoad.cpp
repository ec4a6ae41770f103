// SPDX-License-Identifier: GPL-3.0-or-later
// bench_server_load: the services server's load generator, loopback only, bounded in count and time.
//   fill DB PLAYERS              a board of PLAYERS verified entries, written through the store
//   boards PORT CLIENTS SECONDS [RATE]
//                                CLIENTS keep-alive clients reading /v1/boards/all for SECONDS, as fast as
//                                they are answered or, given a RATE, at RATE requests a second in all:
//                                requests/s, p50, p99 (a request's time counts from when it was due, so a
//                                late answer delays none)
//   submit PORT SUBMITTERS REPLAY [WAIT_SECONDS]
//                                SUBMITTERS new players each submit REPLAY (its claimed score read from it)
//                                at once, then every run is polled until verified: lost, refused and the time
//                                taken
//   record DATA SECONDS          a run of active play recorded into DATA/Replays: the launch, then the tests'
//                                autopilot steering (and launching again after a lost life) for SECONDS of
//                                game time or until the run's last death
//   verify REPLAY [TIMES]        the replay verified in this process TIMES times: seconds each, and × real
//   time rss PID...                   resident memory of these processes, summed (MB)
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/InputRecording.h"
#include "platform/core/InstallLayout.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "run/RunRecorder.h"
#include "server/Store.h"
#include "server/Verifier.h"

using namespace bf::server;
using nlohmann::json;
using Steady = std::chrono::steady_clock;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bf::InputRecording decoded(const std::string& replay) {
  auto r = bf::decodeRecording(std::vector<uint8_t>(replay.begin(), replay.end()));
  if (!r) throw std::runtime_error("the replay " + r.error());
  return r.value();
}

int fill(const std::string& db, int players) {
  auto store = Store::open(db, 1);
  for (int i = 0; i < players; ++i) {
    const std::string name = "load" + std::to_string(i);
    const int64_t id = *store->createPlayer(name, name, "-", 1);
    store->submitRun(id, i, "BFRP", 1);
    auto job = store->claimJob("fill", 2, 1000, 2);
    Verdict v;
    v.verified = true;
    v.score = (i * 7919) % 100000;
    v.character = i % 3;
    store->finishJob(*job, "fill", v, 3);
  }
  std::printf("fill: %d players on the board\n", players);
  return 0;
}

int boards(int port, int clients, double seconds, double rate) {
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::atomic<int64_t> failures{0};
  const auto end = Steady::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const std::string path = "/v1/boards/all?offset=" + std::to_string((c * 37) % 500) + "&limit=20";
      const auto period = std::chrono::duration<double>(rate > 0 ? clients / rate : 0);
      // Clients start spread over one period, so that a paced load comes evenly.
      auto due = Steady::now() + std::chrono::duration_cast<Steady::duration>(period * c / clients);
      while (Steady::now() < end) {
        if (rate > 0) std::this_thread::sleep_until(due);
        const auto t = rate > 0 ? due : Steady::now();
        due += std::chrono::duration_cast<Steady::duration>(period);
        auto res = client.Get(path.c_str());
        if (!res || res->status != 200) ++failures;
        latencies[size_t(c)].push_back(std::chrono::duration<double>(Steady::now() - t).count());
      }
    });
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto at = [&](double q) { return all.empty() ? 0 : all[size_t(q * double(all.size() - 1))] * 1000; };
  std::printf(
      "boards: %d clients%s, %.0f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, failures "
      "%lld\n",
      clients, rate > 0 ? (" paced at " + std::to_string(int(rate)) + "/s").c_str() : "", seconds, all.size(),
      double(all.size()) / seconds, at(0.5), at(0.99), static_cast<long long>(failures.load()));
  return failures == 0 ? 0 : 1;
}

int submit(int port, int submitters, const std::string& replayFile, double waitSeconds) {
  const std::string replay = readAll(replayFile);
  const std::string claimed = decoded(replay).value("score");
  const int64_t tag = std::chrono::system_clock::now().time_since_epoch().count() % 100000;
  std::vector<int64_t> runs(static_cast<size_t>(submitters), 0);
  const auto start = Steady::now();
  std::vector<std::thread> threads;
  for (int s = 0; s < submitters; ++s)
    threads.emplace_back([&, s] {
      httplib::Client client("127.0.0.1", port);
      auto reg = client.Post("/v1/players",
                             json{{"name", "s" + std::to_string(tag) + "_" + std::to_string(s)}}.dump(),
                             "application/json");
      if (!reg || reg->status != 201) {
        std::fprintf(stderr, "submit: registering failed: %s\n",
                     reg ? reg->body.c_str() : httplib::to_string(reg.error()).c_str());
        return;
      }
      const std::string token = json::parse(reg->body)["token"];
      auto res = client.Post("/v1/runs", {{"Authorization", "Bearer " + token}, {"X-Bitfall-Score", claimed}},
                             replay, "application/octet-stream");
      if (res && res->status == 202)
        runs[size_t(s)] = json::parse(res->body)["id"];
      else
        std::fprintf(stderr, "submit: submitting failed: %s\n",
                     res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
    });
  for (auto& t : threads) t.join();
  const double submitted = std::chrono::duration<double>(Steady::now() - start).count();
  httplib::Client client("127.0.0.1", port);
  int verified = 0, refused = 0, lost = int(std::count(runs.begin(), runs.end(), 0));
  for (int64_t run : runs) {
    if (!run) continue;
    for (;;) {
      auto res = client.Get(("/v1/runs/" + std::to_string(run)).c_str());
      std::string status =
          res && res->status == 200 ? json::parse(res->body)["status"].get<std::string>() : "";
      if (status == "verified" || status == "refused") {
        (status == "verified" ? verified : refused)++;
        break;
      }
      if (std::chrono::duration<double>(Steady::now() - start).count() > waitSeconds) {
        ++lost;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const double all = std::chrono::duration<double>(Steady::now() - start).count();
  std::printf(
      "submit: %d submitters: accepted in %.2f s, all done in %.2f s: %d verified, %d refused, %d lost\n",
      submitters, submitted, all, verified, refused, lost);
  return verified == submitters ? 0 : 1;
}

int record(const std::string& dataDir, double seconds) {
  bf::EngineConfig cfg;
  cfg.dataDir = dataDir;
  bf::Engine e(cfg);
  e.log().setConsole(false);
  if (!e.loadSceneNow("Play").ok()) throw std::runtime_error("the play scene does not load");
  for (int i = 0; i < 240; ++i) e.frame();  // the opening
  for (bool held : {true, true, false}) {
    e.input().beginFrame();
    e.input().setKey("Space", held);
    e.frame();
  }
  bf::Player* p = e.findFirst<bf::Player>(true);
  bf::Autopilot pilot(e, p->object());
  bf::RunRecorder* recorder = e.findFirst<bf::RunRecorder>();
  const double start = e.time().time();
  bool relaunch = false;
  while (e.time().time() - start < seconds && !recorder->finishedRun()) {
    pilot.beforeFrame();
    // After a lost life the player hangs at its checkpoint until launched again, as a player would at once.
    relaunch = p->curState == bf::kIdleName && !relaunch;
    e.input().setKey("Space", relaunch);
    e.frame();
  }
  if (!recorder->finishedRun()) recorder->EndRun();
  std::printf("record: %.1f s of play, ending %s, in %s/run-000001.bfr\n", e.time().time() - start,
              p->curState.c_str(), bf::RunRecorder::folderPath(e).c_str());
  return 0;
}

int verify(const std::string& replayFile, int times) {
  const std::string replay = readAll(replayFile);
  const bf::InputRecording rec = decoded(replay);
  double gameSeconds = 0;
  for (const auto& f : rec.frames) gameSeconds += f.delta;
  Verifier verifier(bf::defaultAssetsDir().string(), VerifierLimits{});
  double best = 1e9;
  for (int i = 0; i < times; ++i) {
    const auto t = Steady::now();
    auto v = verifier.verify(replay, std::stoll(rec.value("score")), 1'000'000);
    const double s = std::chrono::duration<double>(Steady::now() - t).count();
    if (!v || !v->verified) {
      std::printf("verify: refused: %s\n", v ? v->reason.c_str() : "abandoned");
      return 1;
    }
    best = std::min(best, s);
  }
  std::printf(
      "verify: a %.1f s run (%zu frames) verified in %.3f s at best of %d: %.0f x real time on one core\n",
      gameSeconds, rec.frames.size(), best, times, gameSeconds / best);
  return 0;
}

int rss(int argc, char** argv) {
  double total = 0;
  for (int i = 0; i < argc; ++i) {
    std::ifstream in(std::string("/proc/") + argv[i] + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) {
        const double mb = std::stod(line.substr(6)) / 1024;
        std::printf("rss: %s %.1f MB\n", argv[i], mb);
        total += mb;
      }
  }
  std::printf("rss: %d processes, %.1f MB in all\n", argc, total);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "fill" && argc == 4) return fill(argv[2], std::min(100000, std::stoi(argv[3])));
    if (mode == "boards" && (argc == 5 || argc == 6))
      return boards(std::stoi(argv[2]), std::clamp(std::stoi(argv[3]), 1, 1000),
                    std::min(60.0, std::stod(argv[4])), argc == 6 ? std::stod(argv[5]) : 0);
    if (mode == "submit" && argc >= 5)
      return submit(std::stoi(argv[2]), std::clamp(std::stoi(argv[3]), 1, 1000), argv[4],
                    argc > 5 ? std::min(600.0, std::stod(argv[5])) : 120);
    if (mode == "record" && argc == 4) return record(argv[2], std::min(600.0, std::stod(argv[3])));
    if (mode == "verify" && argc >= 3)
      return verify(argv[2], argc > 3 ? std::clamp(std::stoi(argv[3]), 1, 100) : 3);
    if (mode == "rss" && argc >= 3) return rss(argc - 2, argv + 2);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_server_load: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: see the top of bench/server/ServerLoad.cpp\n");
  return 2;
}

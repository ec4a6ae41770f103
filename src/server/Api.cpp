// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Api.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "server/Requests.h"
#include "server/ServerLog.h"
#include "server/Tokens.h"
#include "server/WebFiles.h"

namespace bf::server {
namespace {

using nlohmann::json;
using Steady = std::chrono::steady_clock;

// What the logger needs of the request being answered on this thread: httplib calls the pre-routing handler,
// the route's handler and the logger one after another on the thread that reads the request.
thread_local const char* tRoute = "unknown";
thread_local Steady::time_point tStart;
std::atomic<uint64_t> gRequests{0};

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void fail(httplib::Response& res, int status, const std::string& why) {
  answer(res, status, {{"error", why}});
}

template <class T>
bool take(const Parsed<T>& p, T& out, httplib::Response& res) {
  if (!p.ok()) {
    fail(res, 400, p.error());
    return false;
  }
  out = p.value();
  return true;
}

// The caller's address: the connection's, or, from a proxy the configuration trusts, the last address that
// proxy put in X-Forwarded-For (the one it saw; earlier entries are the caller's own word).
std::string callerOf(const httplib::Request& req, const std::vector<std::string>& trusted) {
  if (std::find(trusted.begin(), trusted.end(), req.remote_addr) == trusted.end()) return req.remote_addr;
  const std::string forwarded = req.get_header_value("X-Forwarded-For");
  const size_t comma = forwarded.rfind(',');
  std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
  last.erase(0, last.find_first_not_of(' '));
  last.erase(last.find_last_not_of(' ') + 1);
  return last.empty() || last.size() > 64 ? req.remote_addr : last;
}

json entryJson(const BoardEntry& e) {
  return {{"rank", e.rank}, {"player", e.player}, {"score", e.score}, {"run", e.run}};
}

}  // namespace

Api::Api(Store& store, const ServerConfig& config, std::map<std::string, int64_t> achievementSteps,
         const WebFiles* web)
    : store_(store),
      config_(config),
      web_(web),
      achievementSteps_(std::move(achievementSteps)),
      perAddress_(config.requestsPerSecond, config.requestsPerSecond * 2),
      submissions_(config.submissionsPerMinute / 60, std::max(1.0, config.submissionsPerMinute / 2)),
      registrations_(config.registrationsPerHour / 3600, std::max(1.0, config.registrationsPerHour / 6)) {}

json Api::boardPage(const std::string& board, int64_t offset, int64_t limit) {
  const std::string key = board + "?" + std::to_string(offset) + "&" + std::to_string(limit);
  const auto now = Steady::now();
  {
    std::lock_guard lock(pagesMutex_);
    auto it = pages_.find(key);
    if (it != pages_.end() && now - it->second.first < std::chrono::seconds(1)) return it->second.second;
  }
  json entries = json::array();
  for (const BoardEntry& e : store_.board(board, offset, limit)) entries.push_back(entryJson(e));
  std::lock_guard lock(pagesMutex_);
  if (pages_.size() > 10'000) pages_.clear();
  pages_[key] = {now, entries};
  return entries;
}

void Api::mount(httplib::Server& server) {
  using httplib::Request;
  using httplib::Response;
  auto authenticate = [this](const Request& req, Response& res) -> std::optional<PlayerRecord> {
    auto creds = parseBearer(req.get_header_value("Authorization"));
    std::optional<PlayerRecord> p;
    if (creds) p = store_.player(creds->playerId);
    // A player that does not exist is answered exactly as a wrong secret is.
    if (!creds || !p || !secretMatches(creds->secret, p->tokenHash)) {
      res.set_header("WWW-Authenticate", "Bearer");
      fail(res, 401, "a valid token is needed: Authorization: Bearer <token>");
      return std::nullopt;
    }
    return p;
  };
  auto route = [](const char* name, auto fn) {
    return [name, fn](const Request& req, Response& res) {
      tRoute = name;
      fn(req, res);
    };
  };

  server.set_payload_max_length(size_t(config_.maxReplayBytes));
  server.set_pre_routing_handler([this](const Request& req, Response& res) {
    tStart = Steady::now();
    tRoute = "unknown";
    res.set_header("X-Request-Id", "r" + std::to_string(++gRequests));
    const std::string origin = req.get_header_value("Origin");
    const bool allowed = !origin.empty() && std::find(config_.corsOrigins.begin(), config_.corsOrigins.end(),
                                                      origin) != config_.corsOrigins.end();
    if (allowed) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
    }
    if (req.method == "OPTIONS") {
      tRoute = "preflight";
      if (!allowed) {
        fail(res, 403, "this origin may not call the API from a browser");
      } else {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, OPTIONS");
        res.set_header("Access-Control-Allow-Headers",
                       "Authorization, Content-Type, X-Bitfall-Score, X-Bitfall-Run-Key");
        res.set_header("Access-Control-Max-Age", "600");
        res.status = 204;
      }
      return httplib::Server::HandlerResponse::Handled;
    }
    const std::string caller = callerOf(req, config_.trustedProxies);
    if (req.path != "/healthz" && req.path != "/metrics" && !perAddress_.allow(caller)) {
      tRoute = "limited";
      res.set_header("Retry-After", std::to_string(int(perAddress_.retryAfter(caller)) + 1));
      fail(res, 429, "too many requests from this address; try again shortly");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_logger([this](const Request& req, const Response& res) {
    const double seconds = std::chrono::duration<double>(Steady::now() - tStart).count();
    metrics_.observe(tRoute, res.status, seconds);
    serverLog().line(fmt::format("[{}] {} {} {} {} {:.1f} ms", res.get_header_value("X-Request-Id"),
                                 callerOf(req, config_.trustedProxies), req.method, req.path, res.status,
                                 seconds * 1000));
  });
  server.set_error_handler([](const Request& req, Response& res) {
    // The answers httplib makes itself (no such route, a body over the cap) get a message of ours.
    if (!res.body.empty()) return;
    // httplib takes form bodies (curl's default type) up to 8 KB only, whatever the cap.
    if (res.status == 413 && req.get_header_value("Content-Type") == "application/x-www-form-urlencoded")
      fail(res, 413, "send a replay as Content-Type: application/octet-stream");
    else if (res.status == 404)
      fail(res, 404, "no such route; see docs/server-api.md");
    else if (res.status == 413)
      fail(res, 413, "the body is larger than this server takes");
    else
      fail(res, res.status, "the request cannot be answered");
  });
  server.set_exception_handler([](const Request& req, Response& res, std::exception_ptr e) {
    std::string what = "unknown";
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what = x.what();
    } catch (...) {
    }
    serverLog().line(fmt::format("[{}] {} {} failed: {}", res.get_header_value("X-Request-Id"), req.method,
                                 req.path, what));
    fail(res, 503, "the server cannot answer now (its store failed); try again");
  });

  server.Get("/healthz", route("/healthz", [this](const Request&, Response& res) {
               answer(res, 200, {{"status", "ok"}, {"schema", store_.schemaVersion()}});
             }));
  server.Get(
      "/metrics", route("/metrics", [this](const Request&, Response& res) {
        std::string extra =
            "# HELP bitfall_verifications_queued Runs waiting for verification.\n"
            "# TYPE bitfall_verifications_queued gauge\n"
            "bitfall_verifications_queued " +
            std::to_string(store_.queuedJobs()) + "\n";
        auto runs = store_.runsByStatus();
        extra +=
            "# HELP bitfall_verifications_total Runs verified or refused, by every worker of the store.\n"
            "# TYPE bitfall_verifications_total counter\n";
        for (const char* s : {"verified", "refused"})
          extra += fmt::format("bitfall_verifications_total{{result=\"{}\"}} {}\n", s, runs[s]);
        res.set_content(metrics_.text(extra), "text/plain; version=0.0.4");
      }));

  server.Post("/v1/players", route("/v1/players", [this](const Request& req, Response& res) {
                std::string name;
                if (!take(parseNameBody(req.body), name, res)) return;
                if (!registrations_.allow(callerOf(req, config_.trustedProxies)))
                  return fail(res, 429, "too many players registered from this address; try again later");
                NewToken t = makeToken();
                auto id = store_.createPlayer(name, nameKey(name), t.hash, nowMs());
                if (!id) return fail(res, 409, "the name \"" + name + "\" is taken");
                answer(res, 201, {{"id", *id}, {"name", name}, {"token", tokenText(*id, t.secret)}});
              }));
  server.Get("/v1/players/me", route("/v1/players/me", [authenticate](const Request& req, Response& res) {
               if (auto p = authenticate(req, res)) answer(res, 200, {{"id", p->id}, {"name", p->name}});
             }));
  server.Patch("/v1/players/me",
               route("/v1/players/me", [this, authenticate](const Request& req, Response& res) {
                 auto p = authenticate(req, res);
                 if (!p) return;
                 std::string name;
                 if (!take(parseNameBody(req.body), name, res)) return;
                 if (!store_.renamePlayer(p->id, name, nameKey(name)))
                   return fail(res, 409, "the name \"" + name + "\" is taken");
                 answer(res, 200, {{"id", p->id}, {"name", name}});
               }));
  server.Post("/v1/players/me/achievements",
              route("/v1/players/me/achievements", [this, authenticate](const Request& req, Response& res) {
                auto p = authenticate(req, res);
                if (!p) return;
                AchievementReport a;
                if (!take(parseAchievementBody(req.body), a, res)) return;
                auto need = achievementSteps_.find(a.id);
                if (need == achievementSteps_.end()) return fail(res, 404, "no achievement \"" + a.id + "\"");
                if (a.steps > 0 && need->second == 0)
                  return fail(res, 400, "\"" + a.id + "\" is unlocked whole; it has no steps");
                store_.recordAchievement(p->id, a.id, a.steps, need->second, "report", nowMs());
                answer(res, 200, {{"id", a.id}, {"recorded", true}});
              }));
  server.Get(
      R"(/v1/players/([^/]+)/achievements)",
      route("/v1/players/:id/achievements", [this](const Request& req, Response& res) {
        int64_t id = 0;
        if (!take(parseId(req.matches[1]), id, res)) return;
        if (!store_.player(id)) return fail(res, 404, "no player " + std::to_string(id));
        json list = json::array();
        for (const AchievementRecord& a : store_.achievements(id))
          list.push_back({{"id", a.id}, {"steps", a.steps}, {"unlocked", a.unlocked}, {"source", a.source}});
        answer(res, 200, {{"player", id}, {"achievements", list}});
      }));

  server.Post("/v1/runs", route("/v1/runs", [this, authenticate](const Request& req, Response& res) {
                auto p = authenticate(req, res);
                if (!p) return;
                int64_t claimed = 0;
                if (!take(parseScore(req.get_header_value("X-Bitfall-Score")), claimed, res)) return;
                std::string key;
                if (!take(parseRunKey(req.get_header_value("X-Bitfall-Run-Key")), key, res)) return;
                if (req.body.size() < 6 || req.body.compare(0, 4, "BFRP") != 0)
                  return fail(res, 400, "the body is not a Bitfall replay");
                // A run sent again (its first answer lost) is answered with the run it made, and costs no
                // submission of the player's allowance.
                if (!key.empty())
                  if (auto known = store_.runWithKey(p->id, key)) {
                    res.set_header("Location", "/v1/runs/" + std::to_string(*known));
                    return answer(res, 200, {{"id", *known}, {"status", store_.run(*known)->status}});
                  }
                if (!submissions_.allow(std::to_string(p->id))) {
                  res.set_header("Retry-After",
                                 std::to_string(int(submissions_.retryAfter(std::to_string(p->id))) + 1));
                  return fail(res, 429, "too many runs submitted; try again shortly");
                }
                const int64_t id = store_.submitRun(p->id, claimed, req.body, nowMs(), key);
                res.set_header("Location", "/v1/runs/" + std::to_string(id));
                answer(res, 202, {{"id", id}, {"status", "queued"}});
              }));
  server.Get(R"(/v1/runs/([^/]+))", route("/v1/runs/:id", [this](const Request& req, Response& res) {
               int64_t id = 0;
               if (!take(parseId(req.matches[1]), id, res)) return;
               auto run = store_.run(id);
               if (!run) return fail(res, 404, "no run " + std::to_string(id));
               answer(res, 200,
                      {{"id", run->id},
                       {"status", run->status},
                       {"reason", run->reason},
                       {"claimed", run->claimedScore},
                       {"score", run->score ? json(*run->score) : json()}});
             }));
  server.Get(
      R"(/v1/runs/([^/]+)/replay)", route("/v1/runs/:id/replay", [this](const Request& req, Response& res) {
        int64_t id = 0;
        if (!take(parseId(req.matches[1]), id, res)) return;
        auto replay = store_.verifiedReplay(id);
        if (!replay) return fail(res, 404, "no verified run " + std::to_string(id));
        res.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(id) + ".bfr\"");
        res.set_content(std::move(*replay), "application/octet-stream");
      }));
  server.Get(
      R"(/v1/boards/(.+))",
      route("/v1/boards/:name", [this, authenticate](const Request& req, Response& res) {
        std::string board;
        Paging paging;
        if (!take(parseBoardName(req.matches[1]), board, res)) return;
        if (!take(parsePaging(req.get_param_value("offset"), req.get_param_value("limit")), paging, res))
          return;
        json me = nullptr;
        if (req.has_header("Authorization")) {
          auto p = authenticate(req, res);
          if (!p) return;
          if (auto mine = store_.rankOf(board, p->id)) {
            json around = json::array();
            for (const BoardEntry& e : store_.board(board, std::max<int64_t>(0, mine->rank - 3), 5))
              around.push_back(entryJson(e));
            me = entryJson(*mine);
            me["around"] = around;
          }
        }
        answer(res, 200,
               {{"board", board},
                {"offset", paging.offset},
                {"limit", paging.limit},
                {"entries", boardPage(board, paging.offset, paging.limit)},
                {"me", me}});
      }));
  if (!web_) return;
  // The web build asks for this beside its page to learn that it is served by the services themselves: "./"
  // is this server, wherever a proxy puts it (docs/web.md).
  server.Get("/services.json", route("/services.json", [](const Request&, Response& res) {
               res.set_header("Cache-Control", "no-store");
               answer(res, 200, {{"services", "./"}});
             }));
  // Last, so that every route above is matched first; what is under /v1/ is never a file.
  server.Get(".*", route("web", [this](const Request& req, Response& res) {
               if (req.path.rfind("/v1/", 0) == 0)
                 return fail(res, 404, "no such route; see docs/server-api.md");
               web_->serve(req, res);
             }));
}

}  // namespace bf::server

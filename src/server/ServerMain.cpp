// SPDX-License-Identifier: GPL-3.0-or-later
// bitfall-server: the online services of Bitfall, where every score on a board is a run this server replayed
// with the game's own code. One process answers HTTP and starts its verifier worker processes (copies of
// itself started with --worker), which it starts again should one die.
#include <httplib.h>
#include <CLI/CLI.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/core/InstallLayout.h"
#include "server/Api.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/Verifier.h"
#include "server/WebFiles.h"
#include "server/Worker.h"

extern char** environ;

namespace bf::server {
namespace {

std::atomic<bool> gStop{false}, gAbandon{false};

// "127.0.0.1:8029", "[::1]:8029", "0.0.0.0:80": the host and the port (0: any free one).
bool splitListen(const std::string& listen, std::string& host, int& port) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = listen.substr(0, colon);
  if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  try {
    size_t used = 0;
    port = std::stoi(listen.substr(colon + 1), &used);
    return used == listen.size() - colon - 1 && port >= 0 && port <= 65535 && !host.empty();
  } catch (const std::exception&) {
    return false;
  }
}

// The first stop signal stops taking work (jobs in hand are finished); a second one gives them back at once.
void watchSignals(sigset_t signals, std::string who, std::function<void()> onStop) {
  std::thread([signals, who, onStop] {
    for (;;) {
      int sig = 0;
      if (sigwait(&signals, &sig) != 0) continue;
      if (!gStop.exchange(true)) {
        serverLog().line(who + "stopping (" + strsignal(sig) + "): jobs in hand are finished first");
        onStop();
      } else {
        gAbandon = true;
        onStop();
      }
    }
  }).detach();
}

std::string workerId() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return std::string(host) + ":" + std::to_string(getpid());
}

int runWorker(const ServerConfig& c) {
  auto store = Store::open(c.db, 1);
  Verifier verifier(c.assets, c.limits);
  store->setAchievementSteps(verifier.achievementSteps());
  Worker worker(*store, verifier, workerId(), c.leaseSeconds * 1000);
  serverLog().line("[" + worker.id() + "] verifier ready: assets " + verifier.assetsHash());
  worker.run(gStop, gAbandon);
  serverLog().line("[" + worker.id() + "] verifier stopped");
  return 0;
}

// The worker processes: copies of this program with --worker, started again when one dies (a crash, a kill),
// until the server stops; then each is told to stop and waited for.
class Workers {
 public:
  Workers(std::vector<std::string> args, int count) : args_(std::move(args)) {
    args_.push_back("--worker");
    for (int i = 0; i < count; ++i) spawn();
    if (count > 0) watcher_ = std::thread([this] { watch(); });
  }
  ~Workers() {
    signalAll(SIGTERM);
    if (watcher_.joinable()) watcher_.join();
  }
  void signalAll(int sig) {
    std::lock_guard lock(mutex_);
    for (pid_t p : pids_) kill(p, sig);
  }

 private:
  void spawn() {
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
      serverLog().line("a verifier worker cannot be started: " + std::string(strerror(errno)));
      return;
    }
    std::lock_guard lock(mutex_);
    pids_.push_back(pid);
  }
  void watch() {
    for (;;) {
      int status = 0;
      pid_t pid = waitpid(-1, &status, 0);
      if (pid < 0) return;  // no child left
      {
        std::lock_guard lock(mutex_);
        std::erase(pids_, pid);
      }
      if (gStop) continue;
      serverLog().line("verifier worker " + std::to_string(pid) + " stopped (" +
                       (WIFSIGNALED(status) ? std::string(strsignal(WTERMSIG(status)))
                                            : "exit " + std::to_string(WEXITSTATUS(status))) +
                       "); starting another");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (!gStop) spawn();
    }
  }
  std::vector<std::string> args_;
  std::mutex mutex_;
  std::vector<pid_t> pids_;
  std::thread watcher_;
};

std::atomic<Workers*> gWorkers{nullptr};

int runServer(const ServerConfig& c, const std::vector<std::string>& args) {
  std::string host;
  int port = 0;
  if (!splitListen(c.listen, host, port)) {
    std::cerr << "bitfall-server: --listen " << c.listen << " is not ADDRESS:PORT (e.g. 127.0.0.1:8029)\n";
    return 2;
  }
  if (c.tlsCert.empty() != c.tlsKey.empty()) {
    std::cerr << "bitfall-server: --tls-cert and --tls-key go together\n";
    return 2;
  }
  std::unique_ptr<WebFiles> web;
  if (!c.web.empty() && !c.verifyOnly) {
    web = std::make_unique<WebFiles>(c.web);
    serverLog().line("serving the web build " + c.web + ": " + web->summary());
  }
  auto store = Store::open(c.db, c.connections);
  serverLog().line("store " +
                   std::string(store->dialect() == Dialect::Postgres ? "PostgreSQL" : "SQLite " + c.db) +
                   ", schema version " + std::to_string(store->schemaVersion()));
  Workers workers(args, c.workers);
  gWorkers = &workers;
  if (c.verifyOnly) {
    serverLog().line("verifying only, with " + std::to_string(c.workers) + " workers");
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gWorkers = nullptr;
    return 0;
  }
  Verifier definitions(c.assets, c.limits);
  Api api(*store, c, definitions.achievementSteps(), web.get());
  std::unique_ptr<httplib::Server> server;
  if (!c.tlsCert.empty())
    server = std::make_unique<httplib::SSLServer>(c.tlsCert.c_str(), c.tlsKey.c_str());
  else
    server = std::make_unique<httplib::Server>();
  if (!server->is_valid()) {
    std::cerr << "bitfall-server: the TLS certificate " << c.tlsCert << " or key " << c.tlsKey
              << " cannot be used\n";
    return 2;
  }
  const int threads = c.httpThreads;
  server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  server->set_keep_alive_max_count(1000);
  api.mount(*server);
  int listening = -1;
  server->set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    // An answer goes out in two writes (head, body): without this, Nagle's algorithm holds the body until the
    // client's delayed acknowledgement, some 40 ms. Accepted connections take it from the listening socket.
    int on = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    listening = sock;
  });
  const int bound =
      port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "bitfall-server: cannot listen on " << c.listen
              << " (in use, or not an address of this machine)\n";
    return 1;
  }
  // httplib listens with a backlog of 5, which a hundred clients connecting at once overflow (the kernel then
  // drops their requests): the socket listens again with the system's longest.
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  if (!c.portFile.empty()) std::ofstream(c.portFile) << bound << "\n";
  serverLog().line("listening on " + host + ":" + std::to_string(bound) +
                   (c.tlsCert.empty() ? "" : " (TLS)") + " with " + std::to_string(c.workers) +
                   " verifier workers");
  std::thread stopper([&] {
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server->stop();
  });
  server->listen_after_bind();
  gStop = true;
  stopper.join();
  serverLog().line("stopped answering; waiting for the verifier workers");
  gWorkers = nullptr;
  return 0;
}

}  // namespace
}  // namespace bf::server

int main(int argc, char** argv) {
  using namespace bf::server;
  ServerConfig c;
  c.assets = bf::defaultAssetsDir().string();
  bool worker = false;
  CLI::App cli{"bitfall-server: Bitfall's online services; every score on a board is a run it replayed."};
  cli.set_version_flag("--version", "bitfall-server " BITFALL_VERSION);
  cli.set_config("--config", "", "Read options from this file (INI or TOML: listen = \"...\", db = \"...\")");
  cli.add_option("--listen", c.listen,
                 "ADDRESS:PORT to answer on (default 127.0.0.1:8029; port 0: any free one)");
  cli.add_option("--db", c.db,
                 "A SQLite file (default bitfall-server.db) or postgresql://... for PostgreSQL");
  cli.add_option("--assets", c.assets, "The game's assets that runs are verified with")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--workers", c.workers, "Verifier worker processes to start (default 2)")
      ->check(CLI::Range(0, 64));
  cli.add_flag("--verify-only", c.verifyOnly, "Run the verifier workers only, without answering HTTP");
  cli.add_option("--http-threads", c.httpThreads, "Requests answered at once (default 32)")
      ->check(CLI::Range(1, 1024));
  cli.add_option("--connections", c.connections, "Database connections for requests (default 8)")
      ->check(CLI::Range(1, 256));
  cli.add_option("--tls-cert", c.tlsCert, "PEM certificate: answer HTTPS (otherwise run behind a TLS proxy)");
  cli.add_option("--tls-key", c.tlsKey, "PEM private key of --tls-cert");
  cli.add_option("--cors-origin", c.corsOrigins,
                 "An origin whose web pages may call the API (repeat for more)");
  cli.add_option("--trusted-proxy", c.trustedProxies,
                 "Address of a reverse proxy whose X-Forwarded-For names the caller, for the rate limits "
                 "(repeat for more)");
  cli.add_option("--max-replay-bytes", c.maxReplayBytes, "Largest request body taken (default 1048576)")
      ->check(CLI::Range(1024, 1 << 28));
  cli.add_option("--requests-per-second", c.requestsPerSecond,
                 "Per address, bursts of twice that (default 50)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--submissions-per-minute", c.submissionsPerMinute, "Runs per player (default 12)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--registrations-per-hour", c.registrationsPerHour, "New players per address (default 30)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--lease-seconds", c.leaseSeconds,
                 "How long a worker holds a job before another may take it (default 120)")
      ->check(CLI::Range(1, 86400));
  cli.add_option("--max-game-seconds", c.limits.maxGameSeconds,
                 "Longest run verified, in game time (default 3600)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--max-cpu-seconds", c.limits.maxCpuSeconds, "CPU time a verification may take (default 30)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--web", c.web, "Serve the web build in this folder (build/web) beside the API, at /")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--port-file", c.portFile, "Write the port listened on to this file");
  cli.add_flag("--worker", worker, "(started by the server itself) be one verifier worker")->group("");
  cli.footer(
      "Logs go to standard error, one line per event, with UTC times and request ids.\n"
      "See the manual page bitfall-server(6) and docs/server-api.md for the API.");
  CLI11_PARSE(cli, argc, argv);

  // Stop signals are taken by one thread (watchSignals), so they must be blocked before any other starts.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  try {
    if (worker) {
      watchSignals(signals, "[" + workerId() + "] ", [] {});
      return runWorker(c);
    }
    // A worker is told to stop (or, the second time, to give its job back) as the server is.
    watchSignals(signals, "", [] {
      if (Workers* w = gWorkers) w->signalAll(SIGTERM);
    });
    return runServer(c, std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "bitfall-server: " << e.what() << "\n";
    return 1;
  }
}

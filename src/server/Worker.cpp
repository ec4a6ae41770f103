// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/Worker.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "server/ServerLog.h"

namespace bf::server {
namespace {

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A job is claimed at most this often: a second claim is a worker's death mid-job, a third would be a replay
// that takes workers down.
constexpr int kMaxAttempts = 2;

}  // namespace

Worker::Worker(Store& store, const Verifier& verifier, std::string id, int64_t leaseMs)
    : store_(store), verifier_(verifier), id_(std::move(id)), leaseMs_(leaseMs) {}

bool Worker::runOnce(const std::atomic<bool>* abandon) {
  auto job = store_.claimJob(id_, nowMs(), leaseMs_, kMaxAttempts);
  if (!job) return false;
  const auto start = std::chrono::steady_clock::now();
  Verdict v;
  try {
    auto verdict = verifier_.verify(job->replay, job->claimedScore,
                                    store_.bankedBefore(job->playerId, job->runId), abandon);
    if (!verdict) {
      store_.returnJob(*job, id_);
      serverLog().line(fmt::format("[{}] run {} given back to the queue unverified", id_, job->runId));
      return true;
    }
    v = std::move(*verdict);
  } catch (const SqlError&) {
    throw;
  } catch (const std::exception& e) {
    v.verified = false;
    v.reason = std::string("unverifiable: the replay could not be played (") + e.what() + ")";
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (store_.finishJob(*job, id_, v, nowMs()))
    serverLog().line(fmt::format("[{}] run {} {} in {:.0f} ms{}", id_, job->runId,
                                 v.verified ? "verified, score " + std::to_string(v.score) : "refused", ms,
                                 v.verified ? "" : ": " + v.reason));
  else
    serverLog().line(fmt::format("[{}] run {}: its lease ran out before it was done; another worker has it",
                                 id_, job->runId));
  return true;
}

void Worker::run(const std::atomic<bool>& stop, const std::atomic<bool>& abandon, int idleMs) {
  while (!stop) {
    bool worked = false;
    try {
      worked = runOnce(&abandon);
    } catch (const SqlError& e) {
      serverLog().line(fmt::format("[{}] the store failed: {}; trying again", id_, e.what()));
    }
    if (!worked)
      for (int waited = 0; waited < idleMs && !stop; waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace bf::server

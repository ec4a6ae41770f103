// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A verifier worker: claims jobs from the store's queue, verifies each and records the verdict, until told to
// stop; a job in hand is finished first (its CPU cap bounds how long that takes) or, told to stop at once,
// given back. Any number of workers, in any
// number of processes and machines, share one store.
#include <atomic>
#include <string>

#include "server/Store.h"
#include "server/Verifier.h"

namespace bf::server {

class Worker {
 public:
  Worker(Store& store, const Verifier& verifier, std::string id, int64_t leaseMs);
  // Verifies the next job, if any: false when the queue had none. A job whose verification `abandon` stops is
  // given back to the queue as it was.
  bool runOnce(const std::atomic<bool>* abandon = nullptr);
  // Runs jobs until `stop` is set, polling an empty queue every `idleMs`; the job in hand is finished, unless
  // `abandon` is set too.
  void run(const std::atomic<bool>& stop, const std::atomic<bool>& abandon, int idleMs = 200);
  const std::string& id() const { return id_; }

 private:
  Store& store_;
  const Verifier& verifier_;
  std::string id_;
  int64_t leaseMs_;
};

}  // namespace bf::server

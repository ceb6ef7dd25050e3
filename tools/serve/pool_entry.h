#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "picks/submission.h"
#include "pool/posix_file_system.h"
#include "serve/served_store.h"

namespace scorvane::serve {

// Served picks into the pool, once it exists: each accepted change enters it in one step under
// the pool's lock (weekops::EnterPicks, the one stored-pool path), and while another program (the
// module) holds the pool, the change waits, stored, and a thread of its own enters it as soon as
// the pool is free, blocked until then on the pool's lock.
class PoolEntry {
 public:
  enum class Outcome { kNoPool, kEntered, kWaiting, kRefused };
  struct Entered {
    Outcome outcome = Outcome::kNoPool;
    std::string why;  // for kRefused
  };

  // The pool is found in poolFolder (its path poolPath) by findPool, as for the week's page.
  PoolEntry(ServedStore& store, std::string poolPath,
            std::function<std::optional<std::string>()> findPool);
  ~PoolEntry();

  // Starts the waiting thread, and queues the stored picks that the pool does not hold yet (those
  // of a service stopped while they waited).
  void Start();
  // Enters the participant's stored picks now, or queues them while the pool is in use.
  Entered Enter(const picks::WeekParticipant& participant, std::int64_t now);
  // How many changes wait for the pool, and whether the participant's does.
  size_t Waiting() const;
  bool Waits(const picks::WeekParticipant& participant) const;
  // Stops waiting; changes still queued enter at the service's next start.
  void Stop();

 private:
  Entered TryEnter(size_t participant, std::int64_t now);
  void Wait();

  ServedStore& store_;
  std::string poolPath_;
  std::function<std::optional<std::string>()> findPool_;
  std::mutex entering_;  // one entry at a time: the pool's lock would refuse a second
  mutable std::mutex held_;
  std::condition_variable changed_;
  std::set<size_t> waiting_;  // participants, by their index in the week
  bool stopping_ = false;
  std::thread waiter_;
};

}  // namespace scorvane::serve

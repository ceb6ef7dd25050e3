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
#include <vector>

#include "picks/submission.h"
#include "pool/posix_file_system.h"
#include "serve/served_store.h"

namespace scorvane::serve {

// Served picks into the pool, once it exists. The changes accepted while one group of them is
// being written queue, and enter together as the next group: one step of the pool's files under
// its lock (weekops::EnterPicksTogether, the one stored-pool path) with a journal line for each
// participant, on a thread of its own. While another program (the module) holds the pool, the
// changes wait, stored, and a thread blocked on the pool's lock until it is free queues them again.
class PoolEntry {
 public:
  enum class Outcome {
    kNoPool,   // there is no pool yet
    kEntered,  // in the pool, on the disk
    kWaiting,  // the pool is open in another program: entered once it is free
    kRefused,  // the pool will not take them (why says why)
    kFailed,   // the step failed on the disk (why): none of the group entered; tried again with
               // the next group
  };
  struct Entered {
    Outcome outcome = Outcome::kNoPool;
    std::string why;  // for kRefused and kFailed
  };
  // Hears what became of a queued change, on the entering thread once its group's step is done:
  // it hands the outcome on and does no more.
  using Told = std::function<void(const Entered&)>;

  // The pool is found in poolFolder (its path poolPath) by findPool, as for the week's page.
  PoolEntry(ServedStore& store, std::string poolPath,
            std::function<std::optional<std::string>()> findPool);
  ~PoolEntry();

  // Starts the entering and waiting threads, and queues the stored picks that the pool does not
  // hold yet (those of a service stopped while they waited).
  void Start();
  // Queues the participant's stored picks to enter the pool with the next group; `told` hears
  // what became of them. False, with nothing queued and nothing told, when there is no pool yet.
  bool Enter(const picks::WeekParticipant& participant, Told told);
  // How many changes wait for the pool, and whether the participant's waits for another program
  // to let the pool go.
  size_t Waiting() const;
  bool Waits(const picks::WeekParticipant& participant) const;
  // Enters what is queued, then stops; changes still waiting for the pool enter at the service's
  // next start.
  void Stop();

 private:
  struct Queued {
    size_t participant;  // by index in the week
    Told told;           // nothing for a change queued again after waiting
  };
  // What became of the group's participants, each once, with the picks stored now (the latest of
  // their saves), and of those whose step failed before.
  std::vector<Entered> EnterGroup(const std::vector<size_t>& participants);
  void Commit();
  void Wait();

  ServedStore& store_;
  std::string poolPath_;
  std::function<std::optional<std::string>()> findPool_;
  mutable std::mutex held_;
  std::condition_variable queued_;   // to the entering thread: a group forms
  std::condition_variable changed_;  // to the waiting thread: changes wait, or stop
  std::vector<Queued> queue_;
  std::set<size_t> waiting_;  // for another program to let the pool go
  std::set<size_t> failed_;   // their step failed: they go again with the next group
  bool stopping_ = false;
  std::thread committer_;
  std::thread waiter_;
};

}  // namespace scorvane::serve

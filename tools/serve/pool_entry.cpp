#include "serve/pool_entry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iostream>

#include "base/error.h"
#include "base/refusal.h"
#include "pool/pool_lock.h"
#include "serve/served_save.h"
#include "weekops/pick_change.h"

namespace scorvane::serve {

namespace {

std::vector<weekops::GivenPick> GivenPicks(const picks::Submission& submission) {
  std::vector<weekops::GivenPick> given;
  for (const picks::SubmittedPick& pick : submission.picks) {
    given.push_back({pick.game, pick.team, pick.points});
  }
  return given;
}

}  // namespace

PoolEntry::PoolEntry(ServedStore& store, std::string poolPath,
                     std::function<std::optional<std::string>()> findPool)
    : store_(store), poolPath_(std::move(poolPath)), findPool_(std::move(findPool)) {}

PoolEntry::~PoolEntry() { Stop(); }

void PoolEntry::Start() {
  const std::vector<picks::WeekParticipant>& participants = store_.week().participants;
  if (std::optional<std::string> pool = findPool_()) {
    PosixFileSystem folder(poolPath_);
    for (size_t p = 0; p < participants.size(); ++p) {
      std::optional<picks::Submission> stored = store_.Stored(participants[p]);
      try {
        if (stored &&
            !weekops::PoolHoldsPicks(folder, *pool, participants[p].name, GivenPicks(*stored))) {
          waiting_.insert(p);
        }
      } catch (const std::exception&) {
        // A pool that does not load now is tried again when the picks wait no longer.
        waiting_.insert(p);
      }
    }
  }
  committer_ = std::thread([this] { Commit(); });
  waiter_ = std::thread([this] { Wait(); });
}

void PoolEntry::Stop() {
  {
    std::lock_guard<std::mutex> held(held_);
    if (stopping_) return;
    stopping_ = true;
  }
  queued_.notify_all();
  changed_.notify_all();
  // What is queued enters first; the pool's lock is only tried there, so this ends.
  if (committer_.joinable()) committer_.join();
  // The waiter may be blocked on the pool's lock for as long as the module has it: it is left to
  // end with the process.
  if (waiter_.joinable()) waiter_.detach();
}

size_t PoolEntry::Waiting() const {
  std::lock_guard<std::mutex> held(held_);
  std::set<size_t> all = waiting_;
  all.insert(failed_.begin(), failed_.end());
  for (const Queued& queued : queue_) all.insert(queued.participant);
  return all.size();
}

bool PoolEntry::Waits(const picks::WeekParticipant& participant) const {
  std::lock_guard<std::mutex> held(held_);
  return waiting_.count(static_cast<size_t>(&participant - store_.week().participants.data())) > 0;
}

bool PoolEntry::Enter(const picks::WeekParticipant& participant, Told told) {
  if (!findPool_()) return false;
  {
    std::lock_guard<std::mutex> held(held_);
    queue_.push_back(
        {static_cast<size_t>(&participant - store_.week().participants.data()), std::move(told)});
  }
  queued_.notify_one();
  return true;
}

// Takes what has queued as one group, enters it, tells each change's save what became of it, and
// takes the group that queued meanwhile; it sleeps while nothing is queued.
void PoolEntry::Commit() {
  std::unique_lock<std::mutex> held(held_);
  for (;;) {
    queued_.wait(held, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::vector<Queued> group;
    group.swap(queue_);
    std::vector<size_t> participants(failed_.begin(), failed_.end());
    failed_.clear();
    for (const Queued& queued : group) {
      if (std::find(participants.begin(), participants.end(), queued.participant) ==
          participants.end()) {
        participants.push_back(queued.participant);
      }
    }
    held.unlock();
    std::vector<Entered> outcomes = EnterGroup(participants);
    held.lock();
    for (size_t n = 0; n < participants.size(); ++n) {
      if (outcomes[n].outcome == Outcome::kWaiting) waiting_.insert(participants[n]);
      if (outcomes[n].outcome == Outcome::kFailed) failed_.insert(participants[n]);
    }
    if (!waiting_.empty()) changed_.notify_all();
    held.unlock();
    for (const Queued& queued : group) {
      const size_t n = static_cast<size_t>(
          std::find(participants.begin(), participants.end(), queued.participant) -
          participants.begin());
      if (queued.told) queued.told(outcomes[n]);
    }
    held.lock();
  }
}

std::vector<PoolEntry::Entered> PoolEntry::EnterGroup(const std::vector<size_t>& participants) {
  std::vector<Entered> outcomes(participants.size(), Entered{Outcome::kEntered, ""});
  std::optional<std::string> pool = findPool_();
  if (!pool) return std::vector<Entered>(participants.size(), Entered{Outcome::kNoPool, ""});
  const picks::Week& week = store_.week();
  std::vector<weekops::ParticipantPicks> given;
  std::vector<size_t> givenAt;  // the place in `participants` of each given
  for (size_t n = 0; n < participants.size(); ++n) {
    std::optional<picks::Submission> stored = store_.Stored(week.participants[participants[n]]);
    if (!stored) continue;
    given.push_back({week.participants[participants[n]].name, GivenPicks(*stored)});
    givenAt.push_back(n);
  }
  // Later than every save of the group: a game started by the time its step is made keeps the
  // pool's pick.
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  try {
    PosixFileSystem folder(poolPath_);
    std::vector<weekops::PicksOutcome> entered = weekops::EnterPicksTogether(
        folder, *pool, given, [&week, now](int game) { return GameStarted(week, game, now); });
    for (size_t g = 0; g < given.size(); ++g) {
      if (entered[g].refused.empty()) continue;
      std::cerr << "serve: the picks of " << given[g].participant
                << " did not enter the pool: " << entered[g].refused << std::endl;
      outcomes[givenAt[g]] = {Outcome::kRefused, entered[g].refused};
    }
    return outcomes;
  } catch (const PoolInUse&) {
    return std::vector<Entered>(participants.size(), Entered{Outcome::kWaiting, ""});
  } catch (const Refusal& refused) {
    std::cerr << "serve: " << participants.size()
              << " participants' picks did not enter the pool: " << refused.what() << std::endl;
    return std::vector<Entered>(participants.size(), Entered{Outcome::kRefused, refused.what()});
  } catch (const NumberedError& failure) {
    std::cerr << "serve: " << participants.size()
              << " participants' picks did not enter the pool: " << failure.what() << std::endl;
    return std::vector<Entered>(participants.size(), Entered{Outcome::kFailed, failure.what()});
  }
}

// Blocks until there is something waiting, then until the pool's lock is free (a shared lock of
// the folder, which the holder's exclusive one keeps out), then queues what waits to enter.
void PoolEntry::Wait() {
  for (;;) {
    {
      std::unique_lock<std::mutex> held(held_);
      changed_.wait(held, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
    }
    int folder = open(poolPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      while (flock(folder, LOCK_SH) != 0 && errno == EINTR) {
      }
      flock(folder, LOCK_UN);
      close(folder);
    }
    {
      std::lock_guard<std::mutex> held(held_);
      if (stopping_) return;
      for (size_t p : waiting_) queue_.push_back({p, nullptr});
      waiting_.clear();
      // No folder to wait on: the group finds no pool and leaves them to the next start.
    }
    queued_.notify_one();
  }
}

}  // namespace scorvane::serve

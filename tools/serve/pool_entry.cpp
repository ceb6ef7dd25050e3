#include "serve/pool_entry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
  waiter_ = std::thread([this] { Wait(); });
}

void PoolEntry::Stop() {
  {
    std::lock_guard<std::mutex> held(held_);
    if (stopping_) return;
    stopping_ = true;
  }
  changed_.notify_all();
  // The waiter may be blocked on the pool's lock for as long as the module has it: it is left to
  // end with the process.
  if (waiter_.joinable()) waiter_.detach();
}

size_t PoolEntry::Waiting() const {
  std::lock_guard<std::mutex> held(held_);
  return waiting_.size();
}

bool PoolEntry::Waits(const picks::WeekParticipant& participant) const {
  std::lock_guard<std::mutex> held(held_);
  return waiting_.count(static_cast<size_t>(&participant - store_.week().participants.data())) > 0;
}

PoolEntry::Entered PoolEntry::TryEnter(size_t p, std::int64_t now) {
  std::optional<std::string> pool = findPool_();
  if (!pool) return {Outcome::kNoPool, ""};
  const picks::WeekParticipant& participant = store_.week().participants[p];
  std::optional<picks::Submission> stored = store_.Stored(participant);
  if (!stored) return {Outcome::kEntered, ""};
  std::lock_guard<std::mutex> entering(entering_);
  try {
    PosixFileSystem folder(poolPath_);
    const picks::Week& week = store_.week();
    weekops::EnterPicks(folder, *pool, participant.name, GivenPicks(*stored),
                        [&week, now](int game) { return GameStarted(week, game, now); });
    return {Outcome::kEntered, ""};
  } catch (const PoolInUse&) {
    return {Outcome::kWaiting, ""};
  } catch (const Refusal& refused) {
    std::cerr << "serve: the picks of " << participant.name
              << " did not enter the pool: " << refused.what() << std::endl;
    return {Outcome::kRefused, refused.what()};
  } catch (const NumberedError& failure) {
    std::cerr << "serve: the picks of " << participant.name
              << " did not enter the pool: " << failure.what() << std::endl;
    return {Outcome::kRefused, failure.what()};
  }
}

PoolEntry::Entered PoolEntry::Enter(const picks::WeekParticipant& participant, std::int64_t now) {
  const size_t p = static_cast<size_t>(&participant - store_.week().participants.data());
  Entered entered = TryEnter(p, now);
  if (entered.outcome == Outcome::kWaiting) {
    {
      std::lock_guard<std::mutex> held(held_);
      waiting_.insert(p);
    }
    changed_.notify_all();
  }
  return entered;
}

// Blocks until there is something waiting, then until the pool's lock is free (a shared lock of
// the folder, which the holder's exclusive one keeps out), then enters what waits.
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
    std::set<size_t> waiting;
    {
      std::lock_guard<std::mutex> held(held_);
      if (stopping_) return;
      waiting.swap(waiting_);
    }
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::set<size_t> still;
    for (size_t p : waiting) {
      if (TryEnter(p, now).outcome == Outcome::kWaiting) still.insert(p);
    }
    std::lock_guard<std::mutex> held(held_);
    waiting_.insert(still.begin(), still.end());
    if (!still.empty() && folder < 0) return;  // no folder to wait on: the next start enters them
  }
}

}  // namespace scorvane::serve

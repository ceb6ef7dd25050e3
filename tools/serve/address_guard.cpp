/*
 * Keeps a tally of wrong tokens for each address under one mutex, and turns it into an immediate
 * answer, a wait in seconds or a refusal.
 */
#include "serve/address_guard.h"

namespace scorvane::serve {

std::int64_t AddressGuard::Admit(const std::string& address, std::int64_t now) {
  std::lock_guard<std::mutex> held(held_);
  auto found = tries_.find(address);
  if (found == tries_.end()) return 0;
  return found->second.refusedUntil > now ? -1 : 0;
}

std::int64_t AddressGuard::WrongToken(const std::string& address, std::int64_t now) {
  std::lock_guard<std::mutex> held(held_);
  if (tries_.size() >= kMostAddresses) Forget(now);
  Tries& tries = tries_[address];
  if (tries.refusedUntil > now) return -1;
  // A new entry has since at 0, so with ordinary clock times its first window starts here.
  if (now - tries.since > kWindow) tries = Tries{0, now, 0};
  ++tries.wrong;
  if (tries.wrong <= kFreeTries) return 0;
  // The 4th wrong token waits 1 second and the 13th 10; the 14th is refused, for 900 seconds.
  if (tries.wrong <= kFreeTries + kSlowedTries) return tries.wrong - kFreeTries;
  tries.refusedUntil = now + kRefusal;
  return -1;
}

void AddressGuard::Forget(std::int64_t now) {
  for (auto it = tries_.begin(); it != tries_.end();) {
    bool stale = it->second.refusedUntil <= now && now - it->second.since > kWindow;
    it = stale ? tries_.erase(it) : std::next(it);
  }
  // Still full: the oldest go, so that a flood of addresses cannot grow the table.
  while (tries_.size() >= kMostAddresses) tries_.erase(tries_.begin());
}

}  // namespace scorvane::serve

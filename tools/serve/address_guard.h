#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace scorvane::serve {

// Wrong tokens from one address: the first few are answered at once, the next ones each later
// than the one before, and past that the address is refused for a while, so that guessing a
// token of 128 bits is slowed to a few tries an hour. Times are seconds, given by the caller.
class AddressGuard {
 public:
  static constexpr int kFreeTries = 3;           // wrong tokens answered at once
  static constexpr int kSlowedTries = 10;        // then each answered a second later than the last
  static constexpr std::int64_t kWindow = 600;   // wrong tokens count for this long
  static constexpr std::int64_t kRefusal = 900;  // then the address is refused this long
  static constexpr size_t kMostAddresses = 10000;

  // What to do with a request from the address: 0 answer it now, a positive number of seconds
  // to wait before answering, or -1 refuse it (429).
  std::int64_t Admit(const std::string& address, std::int64_t now);
  // Counts a wrong token from the address; returns the wait before it is answered (as Admit).
  std::int64_t WrongToken(const std::string& address, std::int64_t now);

 private:
  struct Tries {
    int wrong = 0;
    std::int64_t since = 0;
    std::int64_t refusedUntil = 0;
  };
  void Forget(std::int64_t now);

  std::mutex held_;
  std::map<std::string, Tries> tries_;
};

}  // namespace scorvane::serve

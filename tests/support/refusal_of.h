#pragma once

#include <optional>
#include <utility>

#include "base/refusal.h"

namespace scorvane::testing {

// The refusal that `call` makes, or nothing when it returns. Any other failure passes through, for
// the test to fail with.
template <typename Call>
std::optional<Refusal> RefusalOf(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const Refusal& refusal) {
    return refusal;
  }
  return std::nullopt;
}

}  // namespace scorvane::testing

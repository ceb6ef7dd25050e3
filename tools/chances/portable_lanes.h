#pragma once

// The lane kernel in plain C++: loops over fixed-size arrays, which compilers vectorize for
// whatever the target machine offers.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chances/outcome_space.h"

namespace scorvane::chances::detail {

// One bit per lane, 32 lanes to a word.
using LaneMask = std::array<std::uint32_t, kLanes / 32>;

// The highest totals of an outcome, from the highest down, until three participants are placed:
// level r holds count[r] lanes (mask[r]) with the r-th highest value, value[r].
struct TopLevels {
  int levels = 0;
  std::array<LaneMask, 3> mask{};
  std::array<int, 3> count{};
  std::array<int, 3> value{};

  // The third highest value, counting equal values apart (0 for fewer than three participants):
  // a total below it has at least three ahead.
  int Third() const {
    int placed = 0;
    for (int r = 0; r < levels; ++r) {
      placed += count[static_cast<size_t>(r)];
      if (placed >= 3) return value[static_cast<size_t>(r)];
    }
    return 0;
  }
};

// Bits set in a word, without a processor instruction for it.
inline int PortablePopCount(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}

template <typename Value>
struct PortableLanes {
  using Lane = Value;
  struct alignas(32) Values {
    std::array<Lane, kLanes> lane{};
    Lane operator[](int i) const { return lane[static_cast<size_t>(i)]; }
    Lane& operator[](int i) { return lane[static_cast<size_t>(i)]; }
  };

  // Lane arithmetic wraps; values stay in range because every true total does.
  static void Add(Values& totals, const Values& change) {
    for (int i = 0; i < kLanes; ++i) totals[i] = static_cast<Lane>(totals[i] + change[i]);
  }
  static void Subtract(Values& totals, const Values& change) {
    for (int i = 0; i < kLanes; ++i) totals[i] = static_cast<Lane>(totals[i] - change[i]);
  }
  static Values Sum(const Values& a, const Values& b) {
    Values sum = a;
    Add(sum, b);
    return sum;
  }

  static Lane Highest(const Values& totals) {
    Lane highest = 0;
    for (int i = 0; i < kLanes; ++i) highest = std::max(highest, totals[i]);
    return highest;
  }

  static TopLevels TopThree(const Values& totals) {
    TopLevels top;
    Values rest = totals;
    int placed = 0;
    for (; top.levels < 3 && placed < 3; ++top.levels) {
      const Lane level = Highest(rest);
      if (level == 0) break;
      auto r = static_cast<size_t>(top.levels);
      top.value[r] = level;
      top.count[r] = Equal(rest, level, top.mask[r]);
      placed += top.count[r];
      // The lanes placed drop to 0, below every participant.
      for (int i = 0; i < kLanes; ++i) rest[i] = rest[i] == level ? Lane{0} : rest[i];
    }
    return top;
  }

  // Walks count outcomes from `start`, outcome s > 0 adding changes[steps[s].change] to the
  // totals of the one before, and calls visit(steps[s], mask, lanes, placed) for each of the
  // levels of TopThree of each outcome in turn, as ForTopThree does.
  template <typename Step, typename Changes, typename Visit>
  static void WalkTopThree(const Values& start, const Changes& changes, const Step* steps,
                           size_t count, Visit visit) {
    Values totals = start;
    for (size_t s = 0; s < count; ++s) {
      if (s > 0) Add(totals, changes[steps[s].change]);
      const Step& step = steps[s];
      ForTopThree(totals, [&](const LaneMask& mask, int lanes, int placed) {
        visit(step, mask, lanes, placed);
      });
    }
  }

  // Calls visit(mask, count, placed) for each of the levels of TopThree in turn, highest first,
  // `placed` the number of lanes on the levels before.
  template <typename Visit>
  static void ForTopThree(const Values& totals, Visit visit) {
    const TopLevels top = TopThree(totals);
    int placed = 0;
    for (int level = 0; level < top.levels; ++level) {
      const auto r = static_cast<size_t>(level);
      visit(top.mask[r], top.count[r], placed);
      placed += top.count[r];
    }
  }

  // The lanes holding more than `value`.
  static int CountAbove(const Values& totals, Lane value) {
    int count = 0;
    for (int i = 0; i < kLanes; ++i) count += totals[i] > value ? 1 : 0;
    return count;
  }

  // Sets the mask of the lanes equal to value; returns how many there are.
  static int Equal(const Values& totals, Lane value, LaneMask& mask) {
    mask = {};
    int count = 0;
    if constexpr (sizeof(Lane) == 1) {
      // Eight lanes to a 64-bit word: a lane equal to value becomes a zero byte, and each zero
      // byte sets its top bit; multiplications gather the eight top bits and add them up.
      constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
      const std::uint64_t pattern = 0x0101010101010101ull * value;
      for (int word = 0; word < kLanes / 8; ++word) {
        std::uint64_t bytes;
        std::memcpy(&bytes, totals.lane.data() + 8 * word, 8);
        if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
        std::uint64_t x = bytes ^ pattern;
        std::uint64_t zero = (~(((x & kLow7) + kLow7) | x | kLow7)) >> 7;
        if (zero == 0) continue;  // most words hold none of a level
        auto bits = static_cast<std::uint32_t>((zero * 0x0102040810204080ull) >> 56);
        mask[static_cast<size_t>(word / 4)] |= bits << (8 * (word % 4));
        count += static_cast<int>((zero * 0x0101010101010101ull) >> 56);
      }
    } else {
      for (int i = 0; i < kLanes; ++i) {
        if (totals[i] == value) {
          mask[static_cast<size_t>(i / 32)] |= 1u << (i % 32);
          ++count;
        }
      }
    }
    return count;
  }
};

// The lane of a mask with one bit set; both words counted and one chosen, without a branch on
// which (that is as good as random, and a branch on it would often be mispredicted).
inline int OnlyLane(const LaneMask& mask) {
  const std::uint64_t low = mask[0] | (std::uint64_t{mask[1]} << 32);
  const int inLow = std::countr_zero(low);
  const int inHigh = 64 + std::countr_zero(mask[2]);
  return low != 0 ? inLow : inHigh;
}

// Calls f(lane) for each of the `count` lanes of the mask, lowest first, in as many turns as
// lanes, each taking the lowest lane left as OnlyLane does.
template <typename F>
void ForEachLaneOf(const LaneMask& mask, int count, F f) {
  std::uint64_t low = mask[0] | (std::uint64_t{mask[1]} << 32);
  std::uint64_t high = mask[2];
  for (int turn = 0; turn < count; ++turn) {
    const bool inLow = low != 0;
    const int lane = inLow ? std::countr_zero(low) : 64 + std::countr_zero(high);
    low = inLow ? low & (low - 1) : low;
    high = inLow ? high : high & (high - 1);
    f(lane);
  }
}

// Calls f(lane) for every lane in the mask, lowest first.
template <typename F>
void ForEachLane(const LaneMask& mask, F f) {
  for (size_t word = 0; word < mask.size(); ++word) {
    for (std::uint32_t bits = mask[word]; bits != 0; bits &= bits - 1) {
      f(static_cast<int>(32 * word) + std::countr_zero(bits));
    }
  }
}

}  // namespace scorvane::chances::detail

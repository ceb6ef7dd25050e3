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

// The slot kernel in plain C++: a vector holds one participant's totals in kSlots outcomes; a
// mask holds all ones in a slot where it is true. Counters count up by masks and stay below 256.
template <typename Value>
struct PortableSlots {
  using Lane = Value;
  struct alignas(32) Vector {
    std::array<Lane, kSlots> slot;
  };

  static Vector Zero() { return Vector{}; }
  static Vector Broadcast(Lane x) {
    Vector v;
    v.slot.fill(x);
    return v;
  }
  static Vector Load(const Lane* lanes) {
    Vector v;
    std::memcpy(v.slot.data(), lanes, sizeof v.slot);
    return v;
  }
  template <typename Op>
  static Vector Each(const Vector& a, const Vector& b, Op op) {
    Vector v;
    for (size_t s = 0; s < kSlots; ++s) v.slot[s] = static_cast<Lane>(op(a.slot[s], b.slot[s]));
    return v;
  }
  static Vector Add(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return x + y; });
  }
  static Vector Max(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return std::max(x, y); });
  }
  static Vector Min(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return std::min(x, y); });
  }
  static Vector Equal(const Vector& a, const Vector& b) {
    return Each(a, b,
                [](Lane x, Lane y) { return x == y ? static_cast<Lane>(~Lane{0}) : Lane{0}; });
  }
  static Vector And(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return x & y; });
  }
  static Vector Or(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return x | y; });
  }
  // Where a is false, b.
  static Vector AndNot(const Vector& a, const Vector& b) {
    return Each(a, b, [](Lane x, Lane y) { return ~x & y; });
  }
  // The counter one up where the mask is true.
  static Vector CountIn(const Vector& counter, const Vector& mask) {
    return Each(counter, mask, [](Lane x, Lane y) { return x - y; });
  }
  static bool None(const Vector& mask) {
    Lane any = 0;
    for (Lane x : mask.slot) any = static_cast<Lane>(any | x);
    return any == 0;
  }
  // One bit per slot, slot s at bit s.
  static std::uint32_t Bits(const Vector& mask) {
    std::uint32_t bits = 0;
    for (size_t s = 0; s < kSlots; ++s) bits |= static_cast<std::uint32_t>(mask.slot[s] & 1u) << s;
    return bits;
  }
  static int Sum(const Vector& counter) {
    int sum = 0;
    for (Lane x : counter.slot) sum += x;
    return sum;
  }
};

}  // namespace scorvane::chances::detail

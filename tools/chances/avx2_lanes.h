#pragma once

// The lane kernel for x86-64 processors with AVX2: byte lanes, 32 to a vector. Include only in a
// translation unit that compiles its functions for AVX2 (kernel_avx2.cpp).

#include <immintrin.h>

#include "chances/portable_lanes.h"

namespace scorvane::chances::detail {

struct Avx2Lanes {
  using Lane = std::uint8_t;
  using Values = PortableLanes<std::uint8_t>::Values;
  static constexpr int kVectors = kLanes / 32;

  static __m256i Load(const Values& values, int v) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(values.lane.data()) + v);
  }
  static void Store(Values& values, int v, __m256i x) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(values.lane.data()) + v, x);
  }
  static std::uint8_t HighestOf(__m256i x) {
    __m128i y = _mm_max_epu8(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
    // The highest of each pair of bytes in the low byte of its 16 bits, taken from 255 (the high
    // byte left 0), so that the one instruction that finds the least of eight 16-bit values
    // finds 255 less the highest.
    y = _mm_max_epu8(y, _mm_srli_epi16(y, 8));
    y = _mm_andnot_si128(y, _mm_set1_epi16(0x00FF));
    return static_cast<std::uint8_t>(255 - (_mm_cvtsi128_si32(_mm_minpos_epu16(y)) & 0xFFFF));
  }

  static void Add(Values& totals, const Values& change) {
    for (int v = 0; v < kVectors; ++v) {
      Store(totals, v, _mm256_add_epi8(Load(totals, v), Load(change, v)));
    }
  }
  static void Subtract(Values& totals, const Values& change) {
    for (int v = 0; v < kVectors; ++v) {
      Store(totals, v, _mm256_sub_epi8(Load(totals, v), Load(change, v)));
    }
  }
  static Values Sum(const Values& a, const Values& b) {
    Values sum;
    for (int v = 0; v < kVectors; ++v) Store(sum, v, _mm256_add_epi8(Load(a, v), Load(b, v)));
    return sum;
  }

  static Lane Highest(const Values& totals) {
    __m256i highest =
        _mm256_max_epu8(_mm256_max_epu8(Load(totals, 0), Load(totals, 1)), Load(totals, 2));
    return HighestOf(highest);
  }

  static TopLevels TopThree(const Values& totals) {
    TopLevels top;
    __m256i rest[kVectors] = {Load(totals, 0), Load(totals, 1), Load(totals, 2)};
    int placed = 0;
    for (; top.levels < 3 && placed < 3; ++top.levels) {
      const Lane level = HighestOf(_mm256_max_epu8(_mm256_max_epu8(rest[0], rest[1]), rest[2]));
      if (level == 0) break;
      const __m256i pattern = _mm256_set1_epi8(static_cast<char>(level));
      auto r = static_cast<size_t>(top.levels);
      top.value[r] = level;
      for (int v = 0; v < kVectors; ++v) {
        __m256i equal = _mm256_cmpeq_epi8(rest[v], pattern);
        auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(equal));
        top.mask[r][static_cast<size_t>(v)] = bits;
        top.count[r] += std::popcount(bits);
        rest[v] = _mm256_andnot_si256(equal, rest[v]);
      }
      placed += top.count[r];
    }
    return top;
  }

  // Calls visit(mask, count, placed) for each of the levels of TopThree in turn, highest first,
  // `placed` the number of lanes on the levels before; the levels stay in registers.
  template <typename Visit>
  static void ForTopThree(const Values& totals, Visit visit) {
    const __m256i loaded[kVectors] = {Load(totals, 0), Load(totals, 1), Load(totals, 2)};
    TopThreeOf(loaded, visit);
  }

  template <typename Visit>
  static void TopThreeOf(const __m256i (&totals)[kVectors], Visit visit) {
    __m256i rest[kVectors] = {totals[0], totals[1], totals[2]};
    int placed = 0;
    for (int level = 0; level < 3 && placed < 3; ++level) {
      const Lane value = HighestOf(_mm256_max_epu8(_mm256_max_epu8(rest[0], rest[1]), rest[2]));
      if (value == 0) return;
      const __m256i pattern = _mm256_set1_epi8(static_cast<char>(value));
      LaneMask mask;
      int count = 0;
      for (int v = 0; v < kVectors; ++v) {
        __m256i equal = _mm256_cmpeq_epi8(rest[v], pattern);
        mask[static_cast<size_t>(v)] = static_cast<std::uint32_t>(_mm256_movemask_epi8(equal));
        count += std::popcount(mask[static_cast<size_t>(v)]);
        rest[v] = _mm256_andnot_si256(equal, rest[v]);
      }
      visit(mask, count, placed);
      placed += count;
    }
  }

  static int CountAbove(const Values& totals, Lane value) {
    if (value == 255) return 0;
    // A lane above `value` is one that the maximum with value + 1 leaves as it is.
    const __m256i floor = _mm256_set1_epi8(static_cast<char>(value + 1));
    int count = 0;
    for (int v = 0; v < kVectors; ++v) {
      __m256i x = Load(totals, v);
      count += std::popcount(static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(x, floor), x))));
    }
    return count;
  }
};

// The slot kernel for AVX2: 32 byte slots to a vector, as PortableSlots<std::uint8_t>.
struct Avx2Slots {
  using Lane = std::uint8_t;
  using Vector = __m256i;

  static Vector Zero() { return _mm256_setzero_si256(); }
  static Vector Broadcast(Lane x) { return _mm256_set1_epi8(static_cast<char>(x)); }
  static Vector Load(const Lane* lanes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
  }
  static Vector Add(Vector a, Vector b) { return _mm256_add_epi8(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm256_max_epu8(a, b); }
  static Vector Min(Vector a, Vector b) { return _mm256_min_epu8(a, b); }
  static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
  static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
  static Vector AndNot(Vector a, Vector b) { return _mm256_andnot_si256(a, b); }
  static Vector CountIn(Vector counter, Vector mask) { return _mm256_sub_epi8(counter, mask); }
  static bool None(Vector mask) { return _mm256_testz_si256(mask, mask) != 0; }
  static std::uint32_t Bits(Vector mask) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask));
  }
  static int Sum(Vector counter) {
    const __m256i sums = _mm256_sad_epu8(counter, _mm256_setzero_si256());
    const __m128i pair =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<int>(_mm_cvtsi128_si64(pair) + _mm_extract_epi64(pair, 1));
  }
};

}  // namespace scorvane::chances::detail

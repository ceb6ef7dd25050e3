#include "scoring/standings_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace scorvane {

namespace {

// The gaps for n keys, largest first: the first is 1.5 n rounded half to even, halved (rounded
// down) before the first pass and after every pass until it is 0.
struct Gaps {
  std::array<int, 32> gap{};
  int count = 0;
};

Gaps GapsFor(int participantCount) {
  Gaps gaps;
  int gap = RoundHalfEven(1.5f * static_cast<float>(participantCount)) / 2;
  for (; gap > 0; gap /= 2) gaps.gap[static_cast<size_t>(gaps.count++)] = gap;
  return gaps;
}

// The diminishing-gap insertion sort of entries 1 to n into descending order: for each gap, every
// entry sinks past the entries gap, 2 gap, ... above it that are smaller.
template <typename Key, size_t Size, typename AtLeast>
void SortByGaps(std::array<Key, Size>& keys, int n, const Gaps& gaps, AtLeast atLeast) {
  for (int pass = 0; pass < gaps.count; ++pass) {
    const int gap = gaps.gap[static_cast<size_t>(pass)];
    const int last = n - gap;
    for (int i = 1; i <= last; ++i) {
      for (int j = i; j > 0; j -= gap) {
        auto lower = static_cast<size_t>(j);
        auto upper = static_cast<size_t>(j + gap);
        if (atLeast(keys[lower], keys[upper])) break;
        std::swap(keys[lower], keys[upper]);
      }
    }
  }
}

// Keys compare byte by byte as unsigned codes; a key that begins another is the smaller.
bool KeyAtLeast(const std::string& left, const std::string& right) {
  size_t common = left.size() < right.size() ? left.size() : right.size();
  for (size_t i = 0; i < common; ++i) {
    auto a = static_cast<unsigned char>(left[i]);
    auto b = static_cast<unsigned char>(right[i]);
    if (a != b) return a > b;
  }
  return left.size() >= right.size();
}

// A key of up to 14 bytes as two numbers that order exactly as the text: the bytes from the
// first, padded with zeros, then the length (so that a key that begins another is the smaller),
// then the entry it came from (which decides only between equal texts, whose order nobody sees).
struct PackedKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};
constexpr size_t kMaxPackedLength = 14;

bool PackedAtLeast(const PackedKey& left, const PackedKey& right) {
  return left.high != right.high ? left.high > right.high : left.low >= right.low;
}

std::uint64_t BigEndian(std::uint64_t word) {
  return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}
std::uint64_t BigEndian(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return BigEndian(word);
}

PackedKey Pack(const std::string& key, int entry) {
  const std::uint64_t tail = (key.size() & 0xFF) << 8 | static_cast<std::uint64_t>(entry);
  if (key.size() == kMaxPackedLength) {
    // Bytes 0 to 7, and 6 to 13 of which 6 and 7 are shifted out: read straight from the text.
    return {BigEndian(key.data()), BigEndian(key.data() + 6) << 16 | tail};
  }
  std::array<char, 16> bytes{};
  std::copy(key.begin(), key.end(), bytes.begin());
  return {BigEndian(bytes.data()), (BigEndian(bytes.data() + 6) << 16) | tail};
}

// Writes the bytes of a packed key of the full length into a text of that length.
void Unpack(const PackedKey& packed, std::string& key) {
  std::uint64_t first = BigEndian(packed.high);
  std::uint64_t last = BigEndian(packed.high << 48 | packed.low >> 16);
  std::memcpy(key.data(), &first, sizeof first);
  std::memcpy(key.data() + 6, &last, sizeof last);
}

int PackedEntry(const PackedKey& packed) { return static_cast<int>(packed.low & 0xFF); }

}  // namespace

void SortStandings(StandingsTable& standings, int participantCount) {
  auto& keys = standings.standingsKey;
  const int n = std::min(participantCount, kMaxParticipants);
  const Gaps gaps = GapsFor(n);
  bool packable = true;
  for (int r = 1; r <= n; ++r)
    packable = packable && keys[static_cast<size_t>(r)].size() <= kMaxPackedLength;
  if (!packable) {
    SortByGaps(keys, n, gaps, KeyAtLeast);
    return;
  }
  // The same sort on numbers instead of texts; the texts then take their places.
  std::array<PackedKey, kMaxParticipants + 1> packed;
  bool usualLength = true;
  for (int r = 1; r <= n; ++r) {
    const std::string& key = keys[static_cast<size_t>(r)];
    packed[static_cast<size_t>(r)] = Pack(key, r);
    usualLength = usualLength && key.size() == kMaxPackedLength;
  }
  SortByGaps(packed, n, gaps, PackedAtLeast);
  if (usualLength) {
    // Each packed key holds all the bytes of its text: the texts are written back where they
    // stand, with no text moved.
    for (int r = 1; r <= n; ++r)
      Unpack(packed[static_cast<size_t>(r)], keys[static_cast<size_t>(r)]);
    return;
  }
  std::array<std::string, kMaxParticipants + 1> sorted;
  for (int r = 1; r <= n; ++r) {
    sorted[static_cast<size_t>(r)] =
        std::move(keys[static_cast<size_t>(PackedEntry(packed[static_cast<size_t>(r)]))]);
  }
  for (int r = 1; r <= n; ++r) {
    keys[static_cast<size_t>(r)] = std::move(sorted[static_cast<size_t>(r)]);
  }
}

std::vector<int> SortGaps(int participantCount) {
  const Gaps gaps = GapsFor(participantCount);
  return std::vector<int>(gaps.gap.begin(), gaps.gap.begin() + gaps.count);
}

int ParticipantAtPosition(const StandingsTable& standings, int position) {
  if (position < 1 || position > kMaxParticipants) return 0;
  const std::string& key = standings.standingsKey[static_cast<size_t>(position)];
  // The last three characters read as a decimal number; they are digits in every key built.
  size_t i = key.size() > 3 ? key.size() - 3 : 0;
  while (i < key.size() && key[i] == ' ') ++i;
  int number = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i)
    number = number * 10 + (key[i] - '0');
  return number - 100;
}

bool SetStandingsOrderFromKeys(StandingsTable& standings, int participantCount) {
  bool allNamed = true;
  for (int position = 1; position <= participantCount && position <= kMaxParticipants; ++position) {
    int p = ParticipantAtPosition(standings, position);
    if (p < 1 || p > participantCount) allNamed = false;
    standings.standingsOrder[static_cast<size_t>(position)] = static_cast<std::int16_t>(p);
  }
  return allNamed;
}

}  // namespace scorvane

#include "scoring/standings_order.h"

#include <utility>

namespace scorvane {

namespace {

// The first gap is 1.5 n rounded half to even; each pass halves it, rounded down, until 0.
int StartGap(int participantCount) {
  return RoundHalfEven(1.5f * static_cast<float>(participantCount));
}
int NextGap(int gap) { return gap / 2; }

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

}  // namespace

void SortStandings(StandingsTable& standings, int participantCount) {
  auto& keys = standings.standingsKey;
  for (int gap = NextGap(StartGap(participantCount)); gap > 0; gap = NextGap(gap)) {
    const int last = participantCount - gap;
    for (int i = 1; i <= last; ++i) {
      for (int j = i; j > 0; j -= gap) {
        auto lower = static_cast<size_t>(j);
        auto upper = static_cast<size_t>(j + gap);
        if (KeyAtLeast(keys[lower], keys[upper])) break;
        std::swap(keys[lower], keys[upper]);
      }
    }
  }
}

std::vector<int> SortGaps(int participantCount) {
  std::vector<int> gaps;
  for (int gap = NextGap(StartGap(participantCount)); gap > 0; gap = NextGap(gap)) {
    gaps.push_back(gap);
  }
  return gaps;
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

}  // namespace scorvane

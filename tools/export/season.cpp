#include "export/season.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "export/season_files.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

// Code page 437's capital letters with a small form elsewhere in the page.
unsigned char SmallLetter(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  switch (c) {
    case 0x80:
      return 0x87;  // C cedilla
    case 0x9a:
      return 0x81;  // U diaeresis
    case 0x90:
      return 0x82;  // E acute
    case 0x8e:
      return 0x84;  // A diaeresis
    case 0x8f:
      return 0x86;  // A ring
    case 0x92:
      return 0x91;  // AE
    case 0x99:
      return 0x94;  // O diaeresis
    case 0xa5:
      return 0xa4;  // N tilde
    default:
      return c;
  }
}

std::int64_t PrizeOf(const Week& week, int participant) {
  for (const Place& place : week.places) {
    if (place.participant == participant) return place.prizeCents;
  }
  return 0;
}

// The one way of writing money of all the weeks with prizes, or nothing when there is none or the
// weeks name different currencies.
std::optional<MoneyStyle> SeasonMoney(const std::vector<const Week*>& weeks) {
  std::optional<MoneyStyle> money;
  for (const Week* week : weeks) {
    if (!week->prizes) continue;
    if (money && money->sign != week->prizes->style.sign) return std::nullopt;
    if (!money) money = week->prizes->style;
  }
  return money;
}

void DropWorstWeeks(const Season& season, SeasonRow& row) {
  std::vector<size_t> finished;
  for (size_t w = 0; w < season.weeks.size(); ++w) {
    if (season.weeks[w]->finished()) finished.push_back(w);
  }
  // Worst first; a missed week counts 0; among equals the earlier week goes.
  std::stable_sort(finished.begin(), finished.end(), [&](size_t a, size_t b) {
    return row.points[a].value_or(0) < row.points[b].value_or(0);
  });
  for (size_t i = 0; i < finished.size() && i < static_cast<size_t>(season.dropped); ++i) {
    row.dropped[finished[i]] = true;
  }
}

}  // namespace

std::string SeasonNameKey(std::string_view cp437Name) {
  std::string key;
  bool blank = false;
  for (char byte : cp437Name) {
    auto c = static_cast<unsigned char>(byte);
    if (c == ' ') {
      blank = !key.empty();
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += static_cast<char>(SmallLetter(c));
  }
  return key;
}

Season BuildSeason(const std::vector<const Week*>& weeks, int dropWorst) {
  Season season;
  season.weeks = weeks;
  season.dropped = std::max(0, dropWorst);
  season.money = SeasonMoney(weeks);
  std::map<std::string, size_t> rowOfKey;
  for (size_t w = 0; w < weeks.size(); ++w) {
    const Week& week = *weeks[w];
    std::map<std::string, int> seen;
    for (int p = 1; p <= week.pool.participantCount; ++p) {
      std::string base = SeasonNameKey(week.pool.participantName[static_cast<size_t>(p)]);
      std::string key = base + '\0' + std::to_string(seen[base]++);
      auto [found, isNew] = rowOfKey.emplace(key, season.rows.size());
      if (isNew) {
        SeasonRow row;
        row.name = ParticipantText(week, p);
        row.points.resize(weeks.size());
        row.dropped.resize(weeks.size());
        season.rows.push_back(std::move(row));
      }
      SeasonRow& row = season.rows[found->second];
      row.points[w] = week.standings.pointsScored[static_cast<size_t>(p)];
      ++row.weeksPlayed;
      if (week.decided() && week.winners.Has(p)) ++row.weeksWon;
      row.winningsCents += PrizeOf(week, p);
    }
  }
  for (SeasonRow& row : season.rows) {
    DropWorstWeeks(season, row);
    for (size_t w = 0; w < weeks.size(); ++w) {
      if (!row.dropped[w]) row.total += row.points[w].value_or(0);
    }
  }
  std::stable_sort(season.rows.begin(), season.rows.end(),
                   [](const SeasonRow& a, const SeasonRow& b) {
                     if (a.total != b.total) return a.total > b.total;
                     if (a.weeksWon != b.weeksWon) return a.weeksWon > b.weeksWon;
                     return a.name < b.name;
                   });
  for (SeasonRow& row : season.rows) {
    row.place = 1 + static_cast<int>(std::count_if(
                        season.rows.begin(), season.rows.end(),
                        [&](const SeasonRow& other) { return other.total > row.total; }));
  }
  for (size_t i = 0; i < season.rows.size(); ++i) {
    const int place = season.rows[i].place;
    season.rows[i].sharedPlace = (i > 0 && season.rows[i - 1].place == place) ||
                                 (i + 1 < season.rows.size() && season.rows[i + 1].place == place);
  }
  return season;
}

std::string WeekHeading(const Season& season, size_t w) {
  return "Week " + std::to_string(w + 1) + (season.weeks[w]->finished() ? "" : " (in play)");
}

}  // namespace scorvane::exporting

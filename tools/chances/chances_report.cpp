#include "chances/chances_report.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "common/utf8.h"

namespace scorvane::chances {

namespace {

const char* const kPlaceNames[3] = {"1st", "2nd", "3rd"};
const char* const kCsvPlaceNames[3] = {"first", "second", "third"};

std::string Percent(double chance, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, 100.0 * chance);
  return text;
}

// Below 0.1 % but not nothing: with equal outcomes told by the counts, so that the figure does not
// hang on the rounding of a division.
bool BelowATenthPercent(const ChancesResult& result, std::uint64_t count, double chance) {
  if (!result.weighted) return count > 0 && 1000 * count < result.outcomes;
  return chance > 0 && chance < 0.001;
}

std::string Padded(const std::string& text, size_t width, bool right) {
  size_t length = common::CharacterCount(text);
  std::string blanks(width > length ? width - length : 0, ' ');
  return right ? blanks + text : text + blanks;
}

std::string TeamName(const ChancesPool& pool, int team) {
  return team >= 1 && team <= pool.pool.teamCount
             ? Cp437TextToUtf8(pool.pool.teamName[static_cast<size_t>(team)])
             : "team " + std::to_string(team);
}

std::string GameText(const ChancesPool& pool, int game) {
  return "game " + std::to_string(game) + " (" + TeamName(pool, 2 * game - 1) + " v " +
         TeamName(pool, 2 * game) + ")";
}

std::string NeedsText(const ChancesPool& pool, const ParticipantChances& chances) {
  std::string text;
  for (size_t g = 0; g < pool.openGames.size(); ++g) {
    int game = pool.openGames[g];
    std::string item;
    switch (chances.needs[g]) {
      case Needed::kNothing:
        continue;
      case Needed::kFirstTeamWins:
        item = TeamName(pool, 2 * game - 1) + " to beat " + TeamName(pool, 2 * game);
        break;
      case Needed::kSecondTeamWins:
        item = TeamName(pool, 2 * game) + " to beat " + TeamName(pool, 2 * game - 1);
        break;
      case Needed::kTie:
        item = "a tie in " + GameText(pool, game);
        break;
    }
    if (chances.needs[g] != Needed::kTie) item += " (game " + std::to_string(game) + ")";
    text += (text.empty() ? "" : "; ") + item;
  }
  return text;
}

std::string NotMatteringText(const ChancesPool& pool, const ParticipantChances& chances) {
  std::string text;
  for (size_t g = 0; g < pool.openGames.size(); ++g) {
    if (!chances.matters[g]) text += (text.empty() ? "" : "; ") + GameText(pool, pool.openGames[g]);
  }
  return text;
}

std::string Name(const ChancesPool& pool, size_t participant) {
  return Cp437TextToUtf8(pool.pool.participantName[participant + 1]);
}

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", ..., "21st".
std::string Ordinal(int place) {
  const char* suffix = "th";
  if (place % 100 < 11 || place % 100 > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
    }
  }
  return std::to_string(place) + suffix;
}

// The participants' rows, best chances first.
std::vector<size_t> BestChancesFirst(const ChancesResult& result) {
  std::vector<size_t> rows(result.participants.size());
  std::iota(rows.begin(), rows.end(), size_t{0});
  std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    const ParticipantChances& x = result.participants[a];
    const ParticipantChances& y = result.participants[b];
    if (x.first() != y.first()) return x.first() > y.first();
    return x.bestPlace < y.bestPlace;
  });
  return rows;
}

size_t NameWidth(const ChancesPool& pool, size_t participants) {
  size_t width = std::string("Participant").size();
  for (size_t p = 0; p < participants; ++p)
    width = std::max(width, common::CharacterCount(Name(pool, p)));
  return width;
}

// With no game left the one outcome is the final standings: who finished where.
void WriteFinalPlaces(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                      size_t games) {
  out << Cp437TextToUtf8(pool.pool.poolTitle) << ": every one of the " << games
      << " games has its result; the places are final.\n\n";
  std::vector<size_t> rows(result.participants.size());
  std::iota(rows.begin(), rows.end(), size_t{0});
  std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    return result.participants[a].bestPlace < result.participants[b].bestPlace;
  });
  size_t nameWidth = NameWidth(pool, rows.size());
  out << "Place  " << Padded("Participant", nameWidth, false) << "  Points\n";
  for (size_t p : rows) {
    int place = result.participants[p].bestPlace;
    bool shared = std::count_if(result.participants.begin(), result.participants.end(),
                                [&](const ParticipantChances& other) {
                                  return other.bestPlace == place;
                                }) > 1;
    out << Padded(Ordinal(place), 5, true) << "  " << Padded(Name(pool, p), nameWidth, false)
        << "  " << Padded(std::to_string(pool.input.pointsScored[p]), 6, true)
        << (shared ? "  shared" : "") << '\n';
  }
}

// The first line: the games left, the outcomes, and where the chances come from.
void WriteHeading(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                  size_t games, const std::string& oddsName) {
  out << Cp437TextToUtf8(pool.pool.poolTitle) << ": " << pool.openGames.size() << " of " << games
      << " games without a result; " << result.outcomes
      << (result.outcomes == 1 ? " outcome" : " outcomes")
      << (result.withTies ? ", each game won by either team or tied"
                          : ", each game won by either team");
  if (result.weighted) {
    out << "; each outcome weighs the product of its games' odds"
        << (oddsName.empty() ? "" : " from " + oddsName) << ".\n\n";
  } else {
    out << "; every outcome counts as equally likely.\n\n";
  }
}

// A row per participant: points, the outcomes and chances of each of the first three places
// alone and shared, the best and the worst place.
void WritePlaceCounts(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                      const std::vector<size_t>& rows) {
  size_t nameWidth = NameWidth(pool, rows.size());
  size_t countWidth = std::max<size_t>(std::to_string(result.outcomes).size(), 5);
  size_t cellWidth = countWidth + 7;

  out << Padded("Participant", nameWidth, false) << "  Points";
  for (const char* place : kPlaceNames) {
    out << "  " << Padded(std::string(place) + " alone", cellWidth, false) << "  "
        << Padded(std::string(place) + " shared", cellWidth, false);
  }
  out << "  Best  Worst\n";
  for (size_t p : rows) {
    const ParticipantChances& chances = result.participants[p];
    out << Padded(Name(pool, p), nameWidth, false) << "  "
        << Padded(std::to_string(pool.input.pointsScored[p]), 6, true);
    for (size_t place = 0; place < 3; ++place) {
      for (bool alone : {true, false}) {
        std::uint64_t count = (alone ? chances.alone : chances.shared)[place];
        double chance = (alone ? chances.aloneChance : chances.sharedChance)[place];
        std::string percent = BelowATenthPercent(result, count, chance)
                                  ? std::string(" <0.1%")
                                  : Percent(chance, "%5.1f%%");
        out << "  " << Padded(std::to_string(count), countWidth, true) << " " << percent;
      }
    }
    out << "  " << Padded(std::to_string(chances.bestPlace), 4, true) << "  "
        << Padded(std::to_string(chances.worstPlace), 5, true)
        << (chances.eliminated() ? "  out" : "") << '\n';
  }
}

// For each participant who can still finish first: clinched, or the results they need and the
// games that do not matter to them.
void WriteStillAbleToFinishFirst(std::ostream& out, const ChancesPool& pool,
                                 const ChancesResult& result, const std::vector<size_t>& rows) {
  // Somebody finishes first in every outcome, so this list is never empty.
  out << "\nStill able to finish first:\n";
  for (size_t p : rows) {
    const ParticipantChances& chances = result.participants[p];
    if (chances.eliminated()) continue;
    if (chances.first() == result.outcomes) {
      out << "  " << Name(pool, p) << '\n'
          << "    clinched:        first in every outcome"
          << (chances.alone[0] == result.outcomes ? "" : ", in some of them sharing the place")
          << '\n';
      continue;
    }
    std::string needs = NeedsText(pool, chances);
    std::string notMattering = NotMatteringText(pool, chances);
    out << "  " << Name(pool, p) << '\n'
        << "    needs:           " << (needs.empty() ? "no single result" : needs) << '\n'
        << "    does not matter: " << (notMattering.empty() ? "every game matters" : notMattering)
        << '\n';
  }
}

}  // namespace

std::string ChancesTable(const ChancesPool& pool, const ChancesResult& result,
                         const std::string& oddsName, const std::vector<std::string>& oddsAsRead) {
  std::ostringstream out;
  size_t games = static_cast<size_t>(GameCount(pool.pool.teamCount));
  if (pool.openGames.empty()) {
    WriteFinalPlaces(out, pool, result, games);
    return out.str();
  }
  WriteHeading(out, pool, result, games, oddsName);
  if (!oddsAsRead.empty()) {
    for (const std::string& line : oddsAsRead) out << line << '\n';
    out << '\n';
  }
  std::vector<size_t> rows = BestChancesFirst(result);
  WritePlaceCounts(out, pool, result, rows);
  WriteStillAbleToFinishFirst(out, pool, result, rows);
  return out.str();
}

std::string ChancesCsv(const ChancesPool& pool, const ChancesResult& result,
                       const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  std::vector<std::string> header = {"participant", "name", "points"};
  for (const char* place : kCsvPlaceNames) {
    for (const char* column : {"_alone", "_alone_percent", "_shared", "_shared_percent"}) {
      header.push_back(place + std::string(column));
    }
  }
  for (const char* column :
       {"best_place", "worst_place", "eliminated", "needs", "does_not_matter"}) {
    header.emplace_back(column);
  }
  csv.TextRow(header);
  for (size_t p = 0; p < result.participants.size(); ++p) {
    const ParticipantChances& chances = result.participants[p];
    csv.Number(p + 1).Text(Name(pool, p)).Number(pool.input.pointsScored[p]);
    for (size_t place = 0; place < 3; ++place) {
      for (bool alone : {true, false}) {
        csv.Number((alone ? chances.alone : chances.shared)[place])
            .Number(Percent((alone ? chances.aloneChance : chances.sharedChance)[place], "%.4f"));
      }
    }
    csv.Number(chances.bestPlace)
        .Number(chances.worstPlace)
        .Text(chances.eliminated() ? "yes" : "no")
        .Text(chances.eliminated() ? "" : NeedsText(pool, chances))
        .Text(chances.eliminated() ? "" : NotMatteringText(pool, chances))
        .EndRow();
  }
  return csv.bytes();
}

}  // namespace scorvane::chances

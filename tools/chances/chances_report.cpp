/*
 * Turns computed chances into text, either a table for the terminal or a CSV file, without working
 * out any chance itself. The table takes one of two paths: with no open game it writes the final
 * places and the winner, otherwise a heading, the odds lines, the table of places and the list of
 * those still able to finish first. The last two share one order of rows, best chances first,
 * while the CSV keeps participant order. Both formats take their wording of needed and indifferent
 * results from the same helpers. Per-game arrays in the result run parallel to the pool's list of
 * open games, so their index is a position in that list and not a game number.
 */
#include "chances/chances_report.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/pool_data.h"

namespace scorvane::chances {

namespace {

// Index 0 is first place, the same indexing as the alone and shared arrays of a participant's
// chances.
const char* const kPlaceNames[3] = {"1st", "2nd", "3rd"};
const char* const kCsvPlaceNames[3] = {"first", "second", "third"};

// Takes a chance from 0 to 1 and a printf format for exactly one double. A chance of 0.125 gives "
// 12.5%" with the table's "%5.1f%%" and "12.5000" with the CSV's "%.4f".
std::string Percent(double chance, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, 100.0 * chance);
  return text;
}

// Below 0.1 % but not nothing: with equal outcomes told by the counts, so that the figure does not
// hang on the rounding of a division.
bool BelowATenthPercent(const ChancesResult& result, std::uint64_t count, double chance) {
  // count / outcomes < 0.001, multiplied out to stay in whole numbers. Of 2187 outcomes, a count
  // of 2 is below (2000 < 2187) and a count of 3 is not (3000), which then prints as 0.1%.
  if (!result.weighted) return count > 0 && 1000 * count < result.outcomes;
  // With odds the outcomes weigh differently, so the count says nothing about the size of the
  // chance and the chance itself is compared.
  return chance > 0 && chance < 0.001;
}

// Widths are counted in characters and not bytes, because a UTF-8 name can hold more bytes than it
// shows characters. Text that is already too wide comes back uncut, so callers that need a firm
// width shorten it first. The comparison before the subtraction keeps the unsigned difference from
// wrapping round.
std::string Padded(const std::string& text, size_t width, bool right) {
  size_t length = common::CharacterCount(text);
  std::string blanks(width > length ? width - length : 0, ' ');
  return right ? blanks + text : text + blanks;
}

// Only the blanks in front are worked out here; Padded fills up the rest. An odd blank goes to the
// right: three characters in a width of 6 get one blank before and two after.
std::string Centred(const std::string& text, size_t width) {
  size_t length = common::CharacterCount(text);
  size_t before = width > length ? (width - length) / 2 : 0;
  return Padded(std::string(before, ' ') + text, width, false);
}

// A number outside 1 to teamCount has no name to look up and is shown as "team 0" or the like.
std::string TeamName(const ChancesPool& pool, int team) {
  return team >= 1 && team <= pool.pool.teamCount ? pool.names.Team(team)
                                                  : "team " + std::to_string(team);
}

std::string GameText(const ChancesPool& pool, int game) {
  return "game " + std::to_string(game) + " (" + TeamName(pool, FirstTeamOf(game)) + " v " +
         TeamName(pool, SecondTeamOf(game)) + ")";
}

// Joins with "; " the results this participant cannot do without. An empty text means that no
// single game has one required result, not that the participant has clinched or is out.
std::string NeedsText(const ChancesPool& pool, const ParticipantChances& chances) {
  std::string text;
  for (size_t g = 0; g < pool.openGames.size(); ++g) {
    // g indexes needs, while game is the number shown to the reader; the two differ as soon as an
    // earlier game already has its result.
    int game = pool.openGames[g];
    std::string item;
    switch (chances.needs[g]) {
      case Needed::kNothing:
        // This continues the loop over the games, not just the switch, so a game without a
        // required result adds neither text nor separator.
        continue;
      case Needed::kFirstTeamWins:
        item = TeamName(pool, FirstTeamOf(game)) + " to beat " + TeamName(pool, SecondTeamOf(game));
        break;
      case Needed::kSecondTeamWins:
        item = TeamName(pool, SecondTeamOf(game)) + " to beat " + TeamName(pool, FirstTeamOf(game));
        break;
      case Needed::kTie:
        item = "a tie in " + GameText(pool, game);
        break;
    }
    // The wording for a tie comes from GameText and already carries the game number.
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

// Rows count from 0 and participant numbers from 1.
std::string Name(const ChancesPool& pool, size_t participant) {
  return pool.names.Participant(static_cast<int>(participant + 1));
}

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", ..., "21st".
std::string Ordinal(int place) {
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in every hundred: 112 leaves 12 and stays "112th", while 21 leaves 21
  // and goes on to its last digit for "21st".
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
    // Equal values of first() fall back on the better best place, which puts those with no way to
    // first place in a useful order too. Whoever is still equal stays in participant order,
    // because the sort is stable.
    if (x.first() != y.first()) return x.first() > y.first();
    return x.bestPlace < y.bestPlace;
  });
  return rows;
}

// Starts from the length of the column's heading, so that short names do not leave the heading
// wider than its column.
size_t NameWidth(const ChancesPool& pool, size_t participants) {
  size_t width = std::string("Participant").size();
  for (size_t p = 0; p < participants; ++p)
    width = std::max(width, common::CharacterCount(Name(pool, p)));
  return width;
}

// "Ann", "Ann and Bea", "Ann, Bea and Cal".
std::string NamesOf(const ChancesPool& pool, const std::vector<int>& participants) {
  std::string text;
  for (size_t i = 0; i < participants.size(); ++i) {
    if (i > 0) text += i + 1 == participants.size() ? " and " : ", ";
    // These are participant numbers from 1; Name takes a row from 0 and adds the 1 back.
    text += Name(pool, static_cast<size_t>(participants[i] - 1));
  }
  return text;
}

// Who won and by which rule, in the words of the week's page.
std::string WinnerWords(const ChancesPool& pool, const common::Winners& winners) {
  const std::string names = NamesOf(pool, winners.participants);
  switch (winners.rule) {
    case common::WinnerRule::kPoints:
      return "Winner: " + names + ".";
    case common::WinnerRule::kTiebreaker:
      return "Winner: " + names + ", on the tiebreaker.";
    case common::WinnerRule::kCorrectPicks:
      return "Winner: " + names + ", on correct picks.";
    case common::WinnerRule::kShared:
      return "Shared first place: " + names + ", equal on points, guesses and correct picks.";
    case common::WinnerRule::kNoTiebreaker:
      return "Shared first place: " + names + "; this pool has no tiebreaker.";
    // Any other rule has no winner to announce. The caller takes the empty text as a sign to leave
    // the line out.
    default:
      return "";
  }
}

// With no game left the one outcome is the final standings: who finished where, and who won.
void WriteFinalPlaces(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                      size_t games, const common::Winners& winners, size_t width) {
  std::string heading = Cp437TextToUtf8(pool.pool.poolTitle) + ": every one of the " +
                        std::to_string(games) + " games has its result";
  // Points alone have not settled first place here, so the heading names those tied on points and
  // no winner line follows.
  if (winners.rule == common::WinnerRule::kAwaitingTotal) {
    heading += ". " + NamesOf(pool, winners.tiedOnPoints) +
               " are equal on points; the tiebreaker decides once the total points of the last "
               "game are recorded (scorvane-pool tiebreak).";
    out << common::Wrapped(heading, width) << "\n\n";
  } else {
    out << common::Wrapped(heading + "; the places are final.", width) << '\n';
    const std::string words = WinnerWords(pool, winners);
    // Either way one blank line separates this from the table, whether or not there is a winner
    // line.
    out << (words.empty() ? "" : common::Wrapped(words, width) + "\n") << '\n';
  }
  std::vector<size_t> rows(result.participants.size());
  std::iota(rows.begin(), rows.end(), size_t{0});
  // With a single outcome the best place is the place itself. Equal places keep participant order.
  std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) {
    return result.participants[a].bestPlace < result.participants[b].bestPlace;
  });
  size_t nameWidth = NameWidth(pool, rows.size());
  out << "Place  " << Padded("Participant", nameWidth, false) << "  Points\n";
  for (size_t p : rows) {
    int place = result.participants[p].bestPlace;
    // The count includes the participant, so more than one means company. Points of 10, 10 and 5
    // give places 1, 1 and 3, the first two marked as shared.
    bool shared = std::count_if(result.participants.begin(), result.participants.end(),
                                [&](const ParticipantChances& other) {
                                  return other.bestPlace == place;
                                }) > 1;
    // The widths 5 and 6 are those of the headings "Place" and "Points".
    out << Padded(Ordinal(place), 5, true) << "  " << Padded(Name(pool, p), nameWidth, false)
        << "  " << Padded(std::to_string(pool.input.pointsScored[p]), 6, true)
        << (shared ? "  shared" : "") << '\n';
  }
}

// The first lines: the games left, the outcomes, and where the chances come from.
void WriteHeading(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                  size_t games, const std::string& oddsName, size_t width) {
  std::string heading = Cp437TextToUtf8(pool.pool.poolTitle) + ": " +
                        std::to_string(pool.openGames.size()) + " of " + std::to_string(games) +
                        " games without a result; " + common::Grouped(result.outcomes) +
                        (result.outcomes == 1 ? " outcome" : " outcomes") +
                        (result.withTies ? ", each game won by either team or tied"
                                         : ", each game won by either team");
  // An empty oddsName only drops the source from the sentence; the weighting is still stated.
  if (result.weighted) {
    heading += "; each outcome weighs the product of its games' odds" +
               (oddsName.empty() ? "" : " from " + oddsName) + ".";
  } else {
    heading += "; every outcome counts as equally likely.";
  }
  out << common::Wrapped(heading, width) << "\n\n";
}

// The columns of the table of places, as wide as the figures and the width allow.
struct PlaceColumns {
  static constexpr size_t kPercentWidth = 6;  // "100.0%", " <0.1%"
  static constexpr size_t kPointsWidth = 6;   // "Points"
  static constexpr size_t kPlacesWidth = 6;   // "Places", "90-90"

  size_t nameWidth = 0;
  size_t countWidth = 0;  // 0: the percentages alone
  // With counts shown, a cell is the count, one blank and the percentage.
  size_t cellWidth() const { return (countWidth > 0 ? countWidth + 1 : 0) + kPercentWidth; }
  // Must agree with what WritePlaceCounts prints: two blanks before Points and before Places, then
  // for each of three places two cells with one blank before each. Names of 11 characters give 69
  // without counts (11 + 16 + 42), and 105 with counts 5 wide (11 + 16 + 78).
  size_t rowWidth() const {
    return nameWidth + 2 + kPointsWidth + 2 + kPlacesWidth + 3 * (2 * cellWidth() + 2);
  }
};

// The counts of outcomes beside the percentages when the width has room for them; else the
// percentages alone, and the names shortened only when even those do not fit.
PlaceColumns FitColumns(const ChancesPool& pool, const ChancesResult& result, size_t rows,
                        size_t width) {
  PlaceColumns columns;
  columns.nameWidth = NameWidth(pool, rows);
  // No single count exceeds the number of all outcomes, so its grouped form is the widest that can
  // occur.
  columns.countWidth = std::max<size_t>(common::Grouped(result.outcomes).size(), 5);
  if (columns.rowWidth() <= width) return columns;
  columns.countWidth = 0;
  // Taken after the counts are dropped, so it is the width of everything but the name in the
  // narrow layout, 58 characters.
  const size_t rest = columns.rowWidth() - columns.nameWidth;
  constexpr size_t kShortestName = 8;
  if (columns.rowWidth() > width) {
    // A width of 70 leaves 12 characters for names. At 60 only 2 would be left, so the floor of 8
    // applies. The comparison guards the unsigned subtraction when the width is smaller than the
    // rest.
    columns.nameWidth = std::max(kShortestName, width > rest ? width - rest : 0);
  }
  return columns;
}

// "1-20", or "1" when the place is settled.
std::string PlacesText(const ParticipantChances& chances) {
  return std::to_string(chances.bestPlace) +
         (chances.worstPlace == chances.bestPlace ? "" : "-" + std::to_string(chances.worstPlace));
}

std::string PlaceCell(const ChancesResult& result, const PlaceColumns& columns, std::uint64_t count,
                      double chance) {
  // Both forms are 6 characters wide, which keeps the column straight. A chance of exactly zero is
  // not caught by the test and prints as 0.0%, so "<0.1%" always tells of something still
  // possible.
  std::string percent = BelowATenthPercent(result, count, chance) ? std::string(" <0.1%")
                                                                  : Percent(chance, "%5.1f%%");
  if (columns.countWidth == 0) return percent;
  return Padded(common::Grouped(count), columns.countWidth, true) + " " + percent;
}

// A row per participant: points, the best and the worst place, and the chances (with the counts
// of outcomes where the width has room) of each of the first three places alone and shared.
void WritePlaceCounts(std::ostream& out, const ChancesPool& pool, const ChancesResult& result,
                      const std::vector<size_t>& rows, size_t width) {
  const PlaceColumns columns = FitColumns(pool, result, rows.size(), width);
  const size_t cell = columns.cellWidth();
  // Two cells and the blank between them, the span over which "1st", "2nd" or "3rd" is centred.
  const size_t group = 2 * cell + 1;
  // Blank as far as the end of the Places column, so that the place names stand above their own
  // pairs of cells.
  std::string over(
      columns.nameWidth + 2 + PlaceColumns::kPointsWidth + 2 + PlaceColumns::kPlacesWidth, ' ');
  // The heading is shortened like the names, since "Participant" has 11 characters and the column
  // may have only 8.
  std::string heads =
      Padded(common::Shortened("Participant", columns.nameWidth), columns.nameWidth, false) +
      "  Points  Places";
  for (const char* place : kPlaceNames) {
    over += " " + Centred(place, group);
    heads += " " + Padded("alone", cell, true) + " " + Padded("shared", cell, true);
  }
  // Cuts the blanks that centring leaves at the end of the line. The place names guarantee that a
  // character other than a blank is found.
  out << over.substr(0, over.find_last_not_of(' ') + 1) << '\n' << heads << '\n';
  for (size_t p : rows) {
    const ParticipantChances& chances = result.participants[p];
    out << Padded(common::Shortened(Name(pool, p), columns.nameWidth), columns.nameWidth, false)
        << "  "
        << Padded(std::to_string(pool.input.pointsScored[p]), PlaceColumns::kPointsWidth, true)
        << "  " << Padded(PlacesText(chances), PlaceColumns::kPlacesWidth, true);
    for (size_t place = 0; place < 3; ++place) {
      out << " " << PlaceCell(result, columns, chances.alone[place], chances.aloneChance[place])
          << " " << PlaceCell(result, columns, chances.shared[place], chances.sharedChance[place]);
    }
    out << '\n';
  }
  out << common::Wrapped(
             "Places: the best and the worst place each can still reach. Alone, shared: the "
             "chance of finishing in that place alone or sharing it with others" +
                 std::string(columns.countWidth > 0 ? ", after the number of outcomes that give it."
                                                    : " (the numbers of outcomes: --csv)."),
             width)
      << '\n';
}

// For each participant who can still finish first: clinched, or the results they need and the
// games whose result makes no difference to whether they do.
void WriteStillAbleToFinishFirst(std::ostream& out, const ChancesPool& pool,
                                 const ChancesResult& result, const std::vector<size_t>& rows,
                                 size_t width) {
  // Both labels and the one for "clinched" are equally long, so the texts after them line up. The
  // label's length is passed to Wrapped because the text starts behind it.
  const std::string kNeeds = "    needs:               ";
  const std::string kNotMattering = "    makes no difference: ";
  // Somebody finishes first in every outcome, so this list is never empty.
  out << "\nStill able to finish first:\n";
  for (size_t p : rows) {
    const ParticipantChances& chances = result.participants[p];
    if (chances.eliminated()) continue;
    out << "  " << Name(pool, p) << '\n';
    // first() takes in shared first places, so this also holds for someone who is level with a
    // rival in some outcomes. Six outcomes alone and two shared, of 8, are clinched, with the
    // remark about sharing.
    if (chances.first() == result.outcomes) {
      out << "    clinched:            first in every outcome"
          << (chances.alone[0] == result.outcomes ? "" : ", in some of them sharing the place")
          << '\n';
      // Nothing is left to need once first place is certain, so the lines on needs and indifferent
      // games are skipped.
      continue;
    }
    std::string needs = NeedsText(pool, chances);
    std::string notMattering = NotMatteringText(pool, chances);
    // Someone who has not clinched can still need no particular result, for example when either a
    // win or a tie in the same game will do.
    out << kNeeds
        << common::Wrapped(needs.empty() ? "no one result in particular" : needs, width,
                           kNeeds.size())
        << '\n';
    if (notMattering.empty()) {
      out << "    every game left makes a difference\n";
    } else {
      out << kNotMattering << common::Wrapped(notMattering, width, kNotMattering.size()) << '\n';
    }
  }
}

}  // namespace

std::string ChancesTable(const ChancesPool& pool, const ChancesResult& result,
                         const std::string& oddsName, const std::vector<std::string>& oddsAsRead,
                         size_t width, const common::Winners& winners) {
  std::ostringstream out;
  size_t games = static_cast<size_t>(GameCount(pool.pool.teamCount));
  // Decided before anything is written: the ordinary heading speaks of games left and of odds, and
  // neither applies any more.
  if (pool.openGames.empty()) {
    WriteFinalPlaces(out, pool, result, games, winners, width);
    return out.str();
  }
  WriteHeading(out, pool, result, games, oddsName, width);
  if (!oddsAsRead.empty()) {
    // These lines go out as they were passed in, without wrapping.
    for (const std::string& line : oddsAsRead) out << line << '\n';
    out << '\n';
  }
  // Sorted once and handed to both sections, so that participants appear in the same order in
  // each.
  std::vector<size_t> rows = BestChancesFirst(result);
  WritePlaceCounts(out, pool, result, rows, width);
  WriteStillAbleToFinishFirst(out, pool, result, rows, width);
  return out.str();
}

// Header and rows are built by separate loops that must keep the same column order: three leading
// columns, four for each of three places, then five closing ones. A column added to one has to be
// added to the other at the same position.
std::string ChancesCsv(const ChancesPool& pool, const ChancesResult& result,
                       const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  std::vector<std::string> header = {"participant", "name", "points"};
  for (const char* place : kCsvPlaceNames) {
    for (const char* column : {"_alone", "_alone_percent", "_shared", "_shared_percent"}) {
      // One side has to be a std::string, since two character pointers cannot be added.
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
      // Alone before shared, as in the header.
      for (bool alone : {true, false}) {
        // The percentage is a plain figure without a sign, and small chances are not replaced by
        // "<0.1%", so a spreadsheet can calculate with it: a chance of 0.0001 is written as
        // 0.0100.
        csv.Number((alone ? chances.alone : chances.shared)[place])
            .Number(Percent((alone ? chances.aloneChance : chances.sharedChance)[place], "%.4f"));
      }
    }
    // For the eliminated both text columns stay empty, since no result can help them. An empty
    // needs column alone therefore does not tell someone who is out from someone who needs nothing
    // in particular; the eliminated column does.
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

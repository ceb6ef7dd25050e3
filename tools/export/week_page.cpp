/*
 * Builds a week's pool as one HTML string: heading, standings, last game, charts, pick grid,
 * results and a footer. WeekPage joins the strings its section builders return; they share only
 * the const Week, from which they read ranking, outcome counts, needs and prizes already worked
 * out. How far the week has gone decides what appears: results stored, winner decided, total
 * recorded, and locks that still hide picks or guesses. Helpers such as Name and Team return text
 * already escaped for HTML, so their callers must not escape it again.
 */
#include <algorithm>
#include <cstdlib>

#include "common/kickoff_text.h"
#include "common/utf8.h"
#include "export/page_parts.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

// How many leaders the line chart follows, and how many bars the chances chart shows at most.
constexpr size_t kChartLeaders = 5;
constexpr size_t kChartBars = 12;

// Only casts, without shifting from 1 to 0, so the caller has to know the vector: results and
// standings.pointsScored take the number as it is, while picks, guesses, hidden, locks->times and
// scoredAfter take the number minus 1. A negative number would become a huge index.
size_t Index(int number) { return static_cast<size_t>(number); }

// What a chart has room for beside its lines and bars.
constexpr size_t kChartName = 12;

std::string Name(const Week& week, int participant) {
  return HtmlEscaped(ParticipantText(week, participant));
}

std::string Strong(const Week& week, int participant) {
  return "<strong>" + Name(week, participant) + "</strong>";
}

// The name is shortened before it is escaped; the other way round, the cut could fall inside an
// entity such as &amp; and the entity's letters would count towards the limit.
std::string ChartName(const Week& week, int participant) {
  return HtmlEscaped(common::Shortened(ParticipantText(week, participant), kChartName));
}

std::string Team(const Week& week, int team) { return HtmlEscaped(TeamText(week, team)); }

std::string Points(int points) { return Counted(points, "point", "points"); }

// "A", "A and B", "A, B and C", each name in bold.
std::string NameList(const Week& week, const std::vector<int>& participants) {
  std::vector<std::string> names;
  for (int p : participants) names.push_back(Strong(week, p));
  return Listed(names);
}

// A tie also stores its two teams as winningTeam and losingTeam, so the kind has to be tested
// before those fields are taken to mean who won.
std::string ResultText(const Week& week, const ResultEntry& entry) {
  return Team(week, entry.winningTeam) +
         (entry.resultKind == kResultTied ? " tied with " : " beat ") +
         Team(week, entry.losingTeam);
}

// Both teams follow from the game's number alone, so this works for games without a stored result
// too.
std::string GameText(const Week& week, int game) {
  return Team(week, FirstTeamOf(game)) + " \u2013 " + Team(week, SecondTeamOf(game));
}

// When a hidden game's picks are shown: "from its kickoff, Sun 10 Jan 2027, 13:00 (UTC-05:00)",
// or "from the deadline, ..." in a week that locks as one.
std::string FromLock(const Week& week, const Kickoff& lock) {
  // week.locks is read without a test, so callers come here only after finding that something is
  // still hidden. The std::string around the choice is needed because the operands of the first +
  // would otherwise include a plain character pointer and depend on what KickoffShown's escaped
  // text returns.
  return std::string(week.locks->atDeadline ? "from the deadline, " : "from its kickoff, ") +
         HtmlEscaped(common::KickoffShown(lock));
}

// Reads the currency style from week.prizes without a test; call it only for a week that has
// prizes.
std::string Money(const Week& week, std::int64_t cents) {
  return MoneyText(cents, week.prizes->style);
}

// The date and the subtitle are left out when empty, so no empty span stands among the facts.
std::string Heading(const Week& week) {
  const PoolData& pool = week.pool;
  std::string html = "<header>\n<h1>" + Html(pool.poolTitle) + "</h1>\n<p class=\"facts\">";
  if (!pool.poolDate.empty()) html += "<span>" + Html(pool.poolDate) + "</span>";
  if (!pool.sheetSubtitle.empty()) html += "<span>" + Html(pool.sheetSubtitle) + "</span>";
  html += "<span id=\"played\">" + std::to_string(pool.gamesPlayed) + " of " +
          std::to_string(week.gameCount) + " games played</span></p>\n";
  // Stored results are counted from 1, so the newest of three is results[3]. The test keeps a week
  // without results from reading index 0 as if it were one.
  if (pool.gamesPlayed > 0) {
    html += "<p id=\"last-result\">Last result: " +
            ResultText(week, pool.results[Index(pool.gamesPlayed)]) + "</p>\n";
  }
  return html + "</header>\n";
}

// How equal points are settled, in words: "the guess closest to ..., then the most correct picks".
std::string TiebreakWords(const Week& week) {
  return std::string(week.tiebreakRule == TiebreakRule::kNotOver
                         ? "the guess closest to the total points of the last game without going "
                           "over it"
                         : "the guess closest to the total points of the last game") +
         ", then the most correct picks";
}

// Needs a pool with a tiebreaker. The distance is added only once the total is recorded, so the
// same text serves while the total is awaited and when it has settled the week: "Ann guessed 41",
// then "Ann guessed 41 (3 off)" for a total of 44.
std::string Guesses(const Week& week, const std::vector<int>& participants) {
  const Tiebreaker& tiebreaker = *week.tiebreaker;
  std::vector<std::string> guesses;
  for (int p : participants) {
    const std::optional<int> guess = tiebreaker.guesses[Index(p - 1)];
    // A blank guess is told in words and skips the rest, because *guess may not be read when there
    // is none.
    if (!guess) {
      guesses.push_back(Name(week, p) + " gave no guess");
      continue;
    }
    std::string text = Name(week, p) + " guessed " + std::to_string(*guess);
    if (tiebreaker.actualTotal) text += " (" + OffByText(week, guess) + ")";
    guesses.push_back(text);
  }
  return Listed(guesses);
}

// Before the last result: who has clinched first place, or how the winner will be decided.
std::string NoWinnerYetText(const Week& week) {
  const int left = week.gameCount - week.pool.gamesPlayed;
  // The first clinched place found is enough: clinched means alone in front in every outcome,
  // which can be true of one participant at most.
  for (const Place& place : week.places) {
    if (place.first == FirstPlace::kClinched) {
      return Strong(week, place.participant) + " has clinched first place: no one can catch up " +
             "in the " + Counted(left, "game", "games") + " still to be played.";
    }
  }
  return "No winner yet: " + Counted(left, "game is", "games are") +
         " still to be played. The winner will be whoever scores the most points" +
         (week.tiebreaker ? "; equal points are settled by " + TiebreakWords(week) + "."
                          : "; equal points share the week.");
}

// The winner alone on points, and by how many ahead of the next.
std::string PointsWinnerText(const Week& week, int points) {
  // Expects a winner who is alone on points and so stands at places[0], which makes places[1] the
  // runner-up. With 97 points against 91 the text says 6 points ahead.
  std::string text =
      "Winner: " + NameList(week, week.winners.participants) + " with " + Points(points);
  // A pool with a single participant has no runner-up, and places[1] would then be past the end.
  if (week.places.size() > 1) {
    const Place& second = week.places[1];
    text += ", " + Points(points - second.pointsScored) + " ahead of " +
            Strong(week, second.participant);
  }
  return text + ".";
}

// Equal on points (`tied` says who, and with how many): the guesses by the rule, then the most
// correct picks.
std::string GuessesAndPicksText(const Week& week, const std::string& tied) {
  // Dereferences both the tiebreaker and its total, so it may be called only when both exist. The
  // explanation grows with the stage that settled the week: guesses alone, guesses and correct
  // picks, or both followed by a shared first place.
  const Winners& winners = week.winners;
  const std::string guesses =
      tied + "; the last game totalled " + Points(*week.tiebreaker->actualTotal) + ", and " +
      (week.tiebreakRule == TiebreakRule::kNotOver ? "the guess closest to it without going over"
                                                   : "the guess closest to it") +
      " wins: " + Guesses(week, winners.tiedOnPoints) + ".";
  if (winners.rule == WinnerRule::kTiebreaker) {
    return "Winner: " + NameList(week, winners.participants) + ", on the tiebreaker. " + guesses;
  }
  std::vector<std::string> picks;
  // Only those still level after the guesses are compared on correct picks; the others tied on
  // points are already out and are not listed.
  for (int p : winners.tiedOnGuesses) {
    picks.push_back(Name(week, p) + " " + std::to_string(week.PlaceOf(p).correctPicks));
  }
  // Equal list sizes are taken to mean that the guesses eliminated nobody, so "Their" is clear
  // enough. If three tied on points and two of them on guesses, the two are named.
  const std::string equalGuesses =
      (winners.tiedOnGuesses.size() == winners.tiedOnPoints.size()
           ? std::string("Their guesses were")
           : "The guesses of " + NameList(week, winners.tiedOnGuesses) + " were") +
      " equally good; then the most correct picks wins: " + Listed(picks) + ".";
  if (winners.rule == WinnerRule::kCorrectPicks) {
    return "Winner: " + NameList(week, winners.participants) + ", on correct picks. " + guesses +
           " " + equalGuesses;
  }
  return "Shared first place: " + NameList(week, winners.participants) +
         ", equal on points, guesses and correct picks. " + guesses + " " + equalGuesses;
}

std::string WinnerText(const Week& week) {
  const Winners& winners = week.winners;
  // This case has to return first, because the lines below take the front of tiedOnPoints, which
  // needs a list that is not empty.
  if (winners.rule == WinnerRule::kNotFinished) return NoWinnerYetText(week);
  // Those in tiedOnPoints have equal points, so the first one's score stands for all. It is read
  // for a winner on points alone as well, so the list must hold that winner too.
  const int points = week.standings.pointsScored[Index(winners.tiedOnPoints.front())];
  const std::string tied = NameList(week, winners.tiedOnPoints) + " tied with " + Points(points);
  switch (winners.rule) {
    case WinnerRule::kPoints:
      return PointsWinnerText(week, points);
    case WinnerRule::kNoTiebreaker:
      return "Shared first place: " + tied + "; this pool has no tiebreaker.";
    case WinnerRule::kAwaitingTotal:
      return tied +
             ". The tiebreaker decides once the total points of the last game are "
             "recorded: " +
             Guesses(week, winners.tiedOnPoints) + ".";
    // Reached by the rules that look at guesses or correct picks and by the tie that survives
    // both. A new WinnerRule without a case of its own would land here as well, where a recorded
    // total is required.
    default:
      return GuessesAndPicksText(week, tied);
  }
}

// What the participant's place column says: "3", or "T3" for a shared place.
std::string PlaceText(const Place& place) {
  return (place.shared ? "T" : "") + std::to_string(place.place);
}

std::string ChanceCell(const Week& week, const Place& place) {
  auto mark = [](const char* kind, const char* words) {
    return std::string(" <span class=\"mark ") + kind + "\">" + words + "</span>";
  };
  switch (place.first) {
    // The word changes with the week: a clinched place reads "clinched" while games are left and
    // "won" after the last one.
    case FirstPlace::kClinched:
      return week.finished() ? "100%" + mark("clinched", "won")
                             : "100%" + mark("clinched", "clinched");
    case FirstPlace::kShared:
      return mark("clinched", "shared first");
    case FirstPlace::kAwaitingTotal:
      return mark("open", "tiebreaker to come");
    case FirstPlace::kOut:
      // Kept on one line by a no-break space, so that a phone's narrow column does not give
      // every participant out of it a second line.
      return week.finished() ? std::string("\u2013")
                             : "0%\u00a0<span class=\"mark out\">out</span>";
    case FirstPlace::kNotShown:
      return "\u2022";
    // Only an open place leaves the switch and gets a computed percentage; the other cases have
    // returned.
    case FirstPlace::kOpen:
      break;
  }
  std::string text = Percent(FirstShare(week, place)) + "%";
  // Having the most points in every outcome without being clinched means that in at least one of
  // them somebody else is level. The share is then the full 100%, and the mark tells why it is not
  // called clinched.
  if (place.firstOutcomes == week.chances.outcomes) text += mark("open", "may tie");
  return text;
}

// What a participant who can still finish first needs: the results found in every outcome in
// which they finish first.
std::string NeedsCell(const Week& week, const Place& place) {
  // The order of these tests matters: a clinched place is not open either and would get the dash,
  // and a participant who is first in every outcome has nothing to list.
  if (place.first == FirstPlace::kClinched) return "nothing more";
  if (place.first != FirstPlace::kOpen) return "\u2013";
  if (place.firstOutcomes == week.chances.outcomes) return "nothing: first whatever happens";
  std::vector<std::string> needed;
  for (size_t g = 0; g < place.needs.size(); ++g) {
    // needs runs parallel to openGames: entry g speaks of game openGames[g], and 0 means that
    // game's result is not needed. With openGames {14, 16} and needs {0, kTieNeeded}, the cell
    // reads "a tie in game 16".
    if (place.needs[g] == 0) continue;
    // Each result whole on its line: a narrow column breaks between them, never inside one.
    if (place.needs[g] == kTieNeeded) {
      needed.push_back("<span class=\"need\">a tie in game " + std::to_string(week.openGames[g]) +
                       "</span>");
      continue;
    }
    needed.push_back("<span class=\"need\"><abbr title=\"" + Team(week, place.needs[g]) + "\">" +
                     HtmlEscaped(TeamShortText(week, place.needs[g])) + "</abbr> in game " +
                     std::to_string(week.openGames[g]) + "</span>");
  }
  // The participant can still finish first, but no single result occurs in all the outcomes that
  // lead there, for instance when either of two wins would do.
  if (needed.empty()) return "none in particular";
  return Listed(needed);
}

// The results a participant needs that NeedsCell lists, counted.
size_t NeededCount(const Week& week, const Place& place) {
  // Repeats the tests by which NeedsCell shows a phrase instead of a list, so that such rows do
  // not widen the column. If those tests change there, they have to change here.
  if (place.first != FirstPlace::kOpen || place.firstOutcomes == week.chances.outcomes) return 0;
  return static_cast<size_t>(
      std::count_if(place.needs.begin(), place.needs.end(), [](int team) { return team != 0; }));
}

// The needs column's head, as wide as two lines of the longest list of needs take (at most
// kMostNeedsPerLine to a line), so that no participant's row grows taller than two lines on a
// phone's narrow screen, where the table scrolls sideways instead.
constexpr size_t kMostNeedsPerLine = 9;
std::string NeedsHead(const Week& week) {
  size_t most = 0;
  for (const Place& place : week.places) most = std::max(most, NeededCount(week, place));
  // Half the longest list, rounded up, and held between 1 and 9: 5 needs give 3 per line, none
  // gives 1, and 20 give 10, cut to 9. A list of more than 18 therefore takes more than two lines.
  // The number becomes part of a class name, so the page's styles need a rule for each value from
  // 1 to 9.
  const size_t perLine = std::clamp<size_t>((most + 1) / 2, 1, kMostNeedsPerLine);
  return "<th class=\"needs per-line-" + std::to_string(perLine) + "\">Needs to win</th>";
}

std::string PrizeWords(const Week& week) {
  if (!week.prizes) return "";
  const Prizes& prizes = *week.prizes;
  std::vector<std::string> amounts;
  const char* ordinals[] = {"first", "second", "third"};
  // ordinals has three words, so an amount above 0 may stand only in the first three entries.
  // Places without a prize are skipped but keep their position: with amounts for entries 0 and 2,
  // the text names first and third place.
  for (size_t i = 0; i < prizes.cents.size(); ++i) {
    if (prizes.cents[i] > 0) {
      amounts.push_back(Money(week, prizes.cents[i]) + " for " + ordinals[i] + " place");
    }
  }
  std::string html = "<p class=\"prizes\" id=\"prizes\">Prizes: " + Listed(amounts) + ".";
  if (!week.finished()) {
    html += " They go out once every game is played and the winner decided.";
  } else if (!week.decided()) {
    html += " They go out once the tiebreaker decides the winner.";
  } else {
    html += " Won: " + PrizeWinners(week, true) + ".";
    // The sentence on splitting appears only if a shared place actually won money; a tie further
    // down the table does not bring it up.
    if (std::any_of(week.places.begin(), week.places.end(),
                    [](const Place& place) { return place.shared && place.prizeCents > 0; })) {
      html += " Those who share a place split the prizes of the places they take up.";
    }
  }
  return html + "</p>\n";
}

// How the standings are ordered, said above them.
std::string OrderWords(const Week& week) {
  std::string text = "Ranked by points scored; equal points share the place (T for tied)";
  if (!week.finished()) return text + ", the higher best possible total listed first.";
  // Only when guesses or correct picks singled out one winner does the order depart from points
  // alone. A win on points, a shared first place and an awaited total all fit the plain sentence.
  switch (week.winners.rule) {
    case WinnerRule::kTiebreaker:
    case WinnerRule::kCorrectPicks:
      return text +
             ", except that the winner, chosen by the tiebreaker among those equal on "
             "points, stands first.";
    default:
      return text + ".";
  }
}

// Why the standings have no chances yet, said above them; nothing when they have.
std::string ChancesLaterWords(const Week& week) {
  // chancesShownFrom holds a time only while the chances are withheld, so an empty one means there
  // is nothing to explain. When it is set, week.locks is read without a test.
  if (!week.chancesShownFrom) return "";
  return "<p class=\"facts\" id=\"chances-later\">The chance to finish first and the results each "
         "participant needs are shown " +
         std::string(week.locks->atDeadline ? "from the deadline, "
                                            : "once every game left has started, from ") +
         HtmlEscaped(common::KickoffShown(*week.chancesShownFrom)) +
         ": worked out over every pick, until then they would tell picks still hidden.</p>\n";
}

// What the columns mean, as far as the week has gone, said below the standings.
std::string ColumnWords(const Week& week) {
  std::string text = "Behind: points behind the leader. ";
  // A finished week returns before the outcomes are described, as there are no games left for them
  // to be counted over.
  if (week.finished()) {
    return text + (week.winners.rule == WinnerRule::kAwaitingTotal
                       ? "Every game is played; those equal on points at the top wait for the "
                         "tiebreaker."
                       : "Every game is played; the chance to finish first says who won.");
  }
  if (week.chancesShownFrom) return text;  // ChancesLaterWords says why there are no chances
  const size_t left = week.openGames.size();
  return text +
         "Needs to win: the results found in every outcome in which the participant finishes "
         "first. The chance to finish first is the share of the " +
         Counted(static_cast<long long>(week.chances.outcomes), "outcome", "outcomes") +
         " of the " + (left == 1 ? "game" : "games") + " left (each won by either team" +
         (week.withTies ? std::string(" or tied") : "") +
         ") in which the participant has the most points, alone "
         "or tied; clinched: alone in front in every one.";
}

// The standings table's optional columns, as far as the week has gone.
struct StandingsColumns {
  bool chances = false;  // once no game left has its picks hidden
  bool needs = false;    // with the chances, while games are left
  bool prizes = false;   // once the week is decided
  bool guesses = false;  // in a pool with a tiebreaker (shown once the last game locks)
  bool total = false;    // once the total is recorded
};

// Worked out once in StandingsTable and handed to the head and to every row, so that both leave
// out the same columns. A new optional column needs its flag here, a heading in StandingsHead and
// a cell at the same position in StandingsRow.
StandingsColumns ColumnsOf(const Week& week) {
  StandingsColumns columns;
  columns.chances = !week.chancesShownFrom;
  columns.needs = columns.chances && !week.finished();
  columns.prizes = week.prizes.has_value() && week.decided();
  columns.guesses = week.tiebreaker.has_value();
  // The test on guesses comes first because it guarantees that there is a tiebreaker to look into.
  columns.total = columns.guesses && week.tiebreaker->actualTotal.has_value();
  return columns;
}

std::string StandingsHead(const Week& week, const StandingsColumns& columns) {
  std::string html =
      "<thead><tr>"
      "<th class=\"place\">Place</th><th class=\"name\">Name</th><th>Points</th>"
      "<th>Behind</th>";
  if (columns.chances) html += "<th class=\"chance\">Chance to finish first</th>";
  if (columns.needs) html += NeedsHead(week);
  if (columns.prizes) html += "<th>Prize</th>";
  html += "<th>Points lost</th><th>Best possible</th><th>Correct picks</th>";
  html += "<th>Last game: pick</th>";
  if (columns.guesses) html += "<th>Tiebreaker guess</th>";
  if (columns.total) html += "<th>Off by</th>";
  return html + "</tr></thead>\n";
}

std::string PickCell(const Week& week, const Pick& pick) {
  std::string text;
  // A team number other than 0 is printed whatever the outcome, so a hidden pick has to arrive
  // here with team 0 to show only its sign. Where no pick was made the cell stays empty and just
  // carries its class.
  if (pick.team != 0) {
    text = HtmlEscaped(TeamShortText(week, pick.team)) + " " + std::to_string(pick.confidence);
  } else if (pick.outcome == PickOutcome::kHidden) {
    text = std::string("<span class=\"sign\">") + LookOf(pick.outcome).sign + "</span>";
  }
  return std::string("<td class=\"pick ") + LookOf(pick.outcome).pageClass + "\">" + text + "</td>";
}

std::string GuessCells(const Week& week, const StandingsColumns& columns, int participant) {
  // Called only when the guesses column exists, so week.tiebreaker is set. Guesses stay hidden
  // until the last game locks, hence the last of the lock times in the cell's title.
  if (week.guessesHidden()) {
    return "<td class=\"unseen\" title=\"shown " + FromLock(week, week.locks->times.back()) +
           "\"><span class=\"sign\">\u2022</span></td>";
  }
  const std::optional<int> guess = week.tiebreaker->guesses[Index(participant - 1)];
  std::string html = "<td>" + GuessText(guess) + "</td>";
  if (columns.total) html += "<td>" + OffByText(week, guess) + "</td>";
  return html;
}

// The cells must follow the order of the headings in StandingsHead, under the same flags, or
// values end up below the wrong heading. The dash under "Behind" goes to everyone level with the
// leader, not just to the first row.
std::string StandingsRow(const Week& week, const StandingsColumns& columns, const Place& place) {
  const int p = place.participant;
  std::string html =
      "<tr data-participant=\"" + std::to_string(p) + "\"><td class=\"place\">" + PlaceText(place) +
      "</td><td class=\"name\"><span>" + Name(week, p) + "</span></td><td>" +
      std::to_string(place.pointsScored) + "</td><td>" +
      (place.behindLeader == 0 ? std::string("\u2013") : std::to_string(place.behindLeader)) +
      "</td>";
  if (columns.chances) html += "<td class=\"chance\">" + ChanceCell(week, place) + "</td>";
  if (columns.needs) html += "<td class=\"needs\">" + NeedsCell(week, place) + "</td>";
  if (columns.prizes) {
    // The cell is written even without a prize, because leaving it out would shift the rest of the
    // row to the left.
    html += "<td>" + (place.prizeCents > 0 ? Money(week, place.prizeCents) : "") + "</td>";
  }
  // The last game's number equals gameCount, so its pick sits at gameCount - 1 in the
  // participant's row.
  html += "<td>" + std::to_string(place.pointsLost) + "</td><td>" +
          std::to_string(place.bestPossible) + "</td><td>" + std::to_string(place.correctPicks) +
          "</td>" + PickCell(week, week.picks[Index(p - 1)][Index(week.gameCount - 1)]);
  if (columns.guesses) html += GuessCells(week, columns, p);
  return html + "</tr>\n";
}

std::string StandingsTable(const Week& week) {
  const StandingsColumns columns = ColumnsOf(week);
  std::string table = "<table class=\"standings\">\n" + StandingsHead(week, columns) + "<tbody>\n";
  for (const Place& place : week.places) table += StandingsRow(week, columns, place);
  // WinnerText, OrderWords and ColumnWords return bare text that is wrapped in a paragraph here.
  // PrizeWords and ChancesLaterWords bring their own paragraph, since they may return nothing and
  // would otherwise leave an empty one.
  return "<section id=\"standings\">\n<h2>Standings</h2>\n<p class=\"winner\" id=\"winner\">" +
         WinnerText(week) + "</p>\n" + PrizeWords(week) + "<p class=\"facts\" id=\"order\">" +
         OrderWords(week) + "</p>\n" + ChancesLaterWords(week) +
         ScrollingTable(table + "</tbody></table>") + "<p class=\"facts\">" + ColumnWords(week) +
         "</p>\n</section>\n";
}

// Who took which side of the week's last game, and for how much.
std::string LastGame(const Week& week) {
  const int game = week.gameCount;
  std::string html =
      "<section id=\"last-game\">\n<h2>The last game: " + GameText(week, game) + "</h2>\n";
  // A null pointer means that no result is stored for the game. Either branch opens a paragraph
  // and leaves it open, so each way out below has to close it.
  if (const ResultEntry* result = StoredResultOfGame(week.pool, game)) {
    html += "<p>" + ResultText(week, *result) + ".";
  } else {
    html += "<p>Still to be played.";
  }
  if (week.tiebreaker) {
    html += week.tiebreaker->actualTotal
                ? " It totalled " + Points(*week.tiebreaker->actualTotal) + "."
                : " Its total points, the tiebreaker, are not recorded yet.";
  }
  // Returns before any picks are listed, so the lists of names and the sums of confidence do not
  // reach the page while the game is hidden.
  if (week.hidden[Index(game - 1)]) {
    return html +
           (week.tiebreaker ? " Who took which side, and the tiebreaker guesses, are shown "
                            : " Who took which side is shown ") +
           FromLock(week, week.locks->times[Index(game - 1)]) + ".</p>\n</section>\n";
  }
  html +=
      " Who took which side, for how much (open a side for the names):</p>\n<div "
      "class=\"sides\">\n";
  for (int team : {FirstTeamOf(game), SecondTeamOf(game)}) {
    std::vector<std::pair<int, int>> takers;  // confidence, participant
    for (const Place& place : week.places) {
      const Pick& pick = week.picks[Index(place.participant - 1)][Index(game - 1)];
      // A participant without a pick has team 0, matches neither side and is counted in neither.
      if (pick.team == team) takers.emplace_back(pick.confidence, place.participant);
    }
    // The takers were gathered in the order of the standings, and the stable sort keeps that order
    // among equal confidences. Confidences 12, 16 and 3 come out as 16, 12 and 3, and the side's
    // sum is 31.
    std::stable_sort(takers.begin(), takers.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    int points = 0;
    for (const auto& taker : takers) points += taker.first;
    html += "<details class=\"side\" data-team=\"" + std::to_string(team) + "\"><summary><strong>" +
            Team(week, team) + "</strong>: " +
            Counted(static_cast<long long>(takers.size()), "participant", "participants") + ", " +
            Points(points) + " in all</summary><ul>";
    for (const auto& [confidence, participant] : takers) {
      html += "<li>" + Name(week, participant) + " <span class=\"confidence\">" +
              std::to_string(confidence) + "</span></li>";
    }
    html += "</ul></details>\n";
  }
  return html + "</div>\n</section>\n";
}

std::string Charts(const Week& week) {
  std::string html = "<section id=\"charts\">\n<h2>Charts</h2>\n";
  if (week.pool.gamesPlayed > 0) {
    // The axis starts at 0, before the first result, so three results make four steps. A
    // participant's row in scoredAfter has to begin with that starting value as well to line up
    // with them.
    std::vector<std::string> steps = {"0"};
    for (int k = 1; k <= week.pool.gamesPlayed; ++k) steps.push_back(std::to_string(k));
    std::vector<ChartLine> lines;
    for (size_t i = 0; i < week.places.size() && i < kChartLeaders; ++i) {
      int p = week.places[i].participant;
      ChartLine line{ChartName(week, p), {}, {}};
      for (int points : week.scoredAfter[Index(p - 1)]) line.values.emplace_back(points);
      lines.push_back(std::move(line));
    }
    html +=
        LineChart("Points scored by the leaders, result by result", "results stored", steps, lines);
  }
  // Drawn only while games are left and the chances may be shown, the same condition under which
  // the standings have their needs column.
  if (!week.finished() && !week.chancesShownFrom) {
    // Pointers spare copying the places and stay valid because week.places does not change while
    // the page is built.
    std::vector<const Place*> contenders;
    for (const Place& place : week.places) {
      if (place.first != FirstPlace::kOut) contenders.push_back(&place);
    }
    // Outcome counts are compared instead of shares, as all shares have the same total. Equal
    // counts keep the order of the standings.
    std::stable_sort(contenders.begin(), contenders.end(), [](const Place* a, const Place* b) {
      return a->firstOutcomes > b->firstOutcomes;
    });
    // Cutting after the sort drops those with the smallest chances, not those lowest in the
    // standings.
    if (contenders.size() > kChartBars) contenders.resize(kChartBars);
    std::vector<ChartBar> bars;
    for (const Place* place : contenders) {
      double share = FirstShare(week, *place);
      bars.push_back({ChartName(week, place->participant), share, Percent(share) + "%"});
    }
    html += BarChart("Chance to finish first", bars);
  }
  return html + "</section>\n";
}

std::string PickGrid(const Week& week) {
  const int last = week.gameCount;
  // The signs and classes in the legend are written out here, while the cells take theirs from
  // LookOf, so a change to one has to be made in both. The entry for hidden picks appears only if
  // some game is hidden; in a week that locks as one, the first lock time stands for all.
  std::string html =
      "<section id=\"picks\">\n<h2>Every pick</h2>\n<p class=\"legend\">"
      "<span class=\"won\"><span class=\"sign\">\u2713</span> won</span>"
      "<span class=\"lost\"><span class=\"sign\">\u2717</span> lost</span>"
      "<span class=\"tie\"><span class=\"sign\">=</span> lost in a tie</span>"
      "<span class=\"open\"><span class=\"sign\">\u2026</span> open</span>"
      "" +
      std::string(std::find(week.hidden.begin(), week.hidden.end(), true) == week.hidden.end() ? ""
                  : week.locks->atDeadline
                      ? "<span class=\"unseen\"><span class=\"sign\">\u2022</span> shown from "
                        "the deadline, " +
                            HtmlEscaped(common::KickoffShown(week.locks->times.front())) + "</span>"
                      : "<span class=\"unseen\"><span class=\"sign\">\u2022</span> shown from "
                        "the game's kickoff</span>") +
      " Each cell: the team picked and its confidence. Columns: the games, the last one "
      "framed.</p>\n";
  std::string table = "<table class=\"grid\">\n<thead><tr><th class=\"name\">Name</th>";
  // Each heading shows short names and keeps the full ones in its title. The last game reads
  // "last" instead of its number, which is still in data-game.
  for (int game = 1; game <= week.gameCount; ++game) {
    table += std::string("<th") + (game == last ? " class=\"last\"" : "") + " data-game=\"" +
             std::to_string(game) + "\" title=\"" + GameText(week, game) +
             "\"><span class=\"game\">" + (game == last ? "last" : std::to_string(game)) +
             "</span><br>" + HtmlEscaped(TeamShortText(week, FirstTeamOf(game))) + "<br>" +
             HtmlEscaped(TeamShortText(week, SecondTeamOf(game))) + "</th>";
  }
  table += "</tr></thead>\n<tbody>\n";
  for (const Place& place : week.places) {
    int p = place.participant;
    table += "<tr data-participant=\"" + std::to_string(p) + "\"><td class=\"name\"><span>" +
             Name(week, p) + "</span></td>";
    for (int game = 1; game <= week.gameCount; ++game) {
      const Pick& pick = week.picks[Index(p - 1)][Index(game - 1)];
      // LookOf knows only the outcome and not how the week locks, so the wording for a common
      // deadline is chosen here. The word serves both as the cell's title and as data-outcome, so
      // rewording it changes the attribute too.
      const std::string word = pick.outcome == PickOutcome::kHidden && week.locks->atDeadline
                                   ? "hidden until the deadline"
                                   : LookOf(pick.outcome).word;
      table += std::string("<td class=\"") + LookOf(pick.outcome).pageClass +
               (game == last ? " last" : "") + "\" data-game=\"" + std::to_string(game) +
               "\" data-outcome=\"" + word + "\" title=\"" + word + "\">";
      // Follows the same three cases as PickCell, but adds the outcome's sign beside the
      // confidence, since here it is the sign that tells won from lost without colour.
      if (pick.team != 0) {
        table += HtmlEscaped(TeamShortText(week, pick.team)) + "<br><span class=\"sign\">" +
                 LookOf(pick.outcome).sign + "</span>" + std::to_string(pick.confidence);
      } else if (pick.outcome == PickOutcome::kHidden) {
        table += std::string("<span class=\"sign\">") + LookOf(pick.outcome).sign + "</span>";
      }
      table += "</td>";
    }
    table += "</tr>\n";
  }
  return html + ScrollingTable(table + "</tbody></table>") + "</section>\n";
}

std::string ResultsList(const Week& week) {
  std::string html = "<section id=\"results\">\n<h2>Results</h2>\n";
  if (week.pool.gamesPlayed == 0) return html + "<p>No game has been played yet.</p>\n</section>\n";
  // Numbered by game, whatever the order the results came in.
  std::vector<std::pair<int, const ResultEntry*>> byGame;
  for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
    // This has to stay a reference: its address is kept in byGame, and the address of a copy would
    // be dead after the loop's turn.
    const ResultEntry& result = week.pool.results[Index(k)];
    byGame.emplace_back(GameOfResult(week.pool, result), &result);
  }
  // Pairs compare by game number first; the pointers would matter only if two results belonged to
  // the same game.
  std::sort(byGame.begin(), byGame.end());
  html += "<ol class=\"results\">\n";
  for (const auto& [game, result] : byGame) {
    // The value attribute sets the number shown, so with games 1, 2 and 5 played the list reads 1,
    // 2, 5 and not 1, 2, 3.
    html += "<li value=\"" + std::to_string(game) + "\">" + ResultText(week, *result) + "</li>\n";
  }
  return html + "</ol>\n</section>\n";
}

}  // namespace

// Reads the currency style from week.prizes whenever somebody has won money, so prizes must be set
// then. With nobody paid it makes no groups and lists nothing.
std::string PrizeWinners(const Week& week, bool strong) {
  // Amounts in the order of the places, each with those who won it.
  std::vector<std::pair<std::int64_t, std::vector<std::string>>> byAmount;
  for (const Place& place : week.places) {
    if (place.prizeCents <= 0) continue;
    // Compares only with the group before, so winners of equal amounts are joined when they follow
    // one another in the standings. Amounts of 12000, 3000 and 3000 cents make two groups: the
    // first winner alone, the other two together.
    if (byAmount.empty() || byAmount.back().first != place.prizeCents) {
      byAmount.emplace_back(place.prizeCents, std::vector<std::string>());
    }
    const std::string name = HtmlEscaped(ParticipantText(week, place.participant));
    byAmount.back().second.push_back(strong ? "<strong>" + name + "</strong>" : name);
  }
  std::vector<std::string> parts;
  for (const auto& [cents, names] : byAmount) {
    // The amount is what each person gets and not the group's sum, so "each" is added as soon as a
    // group has more than one name.
    parts.push_back(HtmlEscaped(MoneyText(cents, week.prizes->style)) +
                    (names.size() > 1 ? " each to " : " to ") + Listed(names));
  }
  return Listed(parts);
}

// The operands of + may be evaluated in any order, which works because the builders only read
// week. One that changed shared state would break that.
std::string WeekPage(const Week& week) {
  return PageStart(Html(week.pool.poolTitle)) + Heading(week) + StandingsTable(week) +
         LastGame(week) + Charts(week) + PickGrid(week) + ResultsList(week) +
         "<footer>Made from the pool's files " + Html(week.pool.poolName) +
         ".CUR, .DAT, .RES and .STA.</footer>\n" + PageEnd();
}

}  // namespace scorvane::exporting

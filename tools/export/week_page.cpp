#include <algorithm>
#include <cstdlib>

#include "common/utf8.h"
#include "export/page_parts.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

// How many leaders the line chart follows, and how many bars the chances chart shows at most.
constexpr size_t kChartLeaders = 5;
constexpr size_t kChartBars = 12;

size_t Index(int number) { return static_cast<size_t>(number); }

// What a chart has room for beside its lines and bars.
constexpr size_t kChartName = 18;

std::string Name(const Week& week, int participant) {
  return HtmlEscaped(ParticipantText(week, participant));
}

std::string ChartName(const Week& week, int participant) {
  return HtmlEscaped(common::Shortened(ParticipantText(week, participant), kChartName));
}

// "A", "A and B", "A, B and C".
std::string NameList(const Week& week, const std::vector<int>& participants) {
  std::string list;
  for (size_t i = 0; i < participants.size(); ++i) {
    if (i > 0) list += i + 1 == participants.size() ? " and " : ", ";
    list += "<strong>" + Name(week, participants[i]) + "</strong>";
  }
  return list;
}

const char* OutcomeClass(PickOutcome outcome) {
  switch (outcome) {
    case PickOutcome::kWon:
      return "won";
    case PickOutcome::kLost:
      return "lost";
    case PickOutcome::kLostInTie:
      return "tie";
    case PickOutcome::kOpen:
      return "open";
    case PickOutcome::kNoPick:
      break;
  }
  return "nopick";
}

// A sign for each outcome beside its colour, for monochrome prints and colour-blind readers.
const char* OutcomeSign(PickOutcome outcome) {
  switch (outcome) {
    case PickOutcome::kWon:
      return "\u2713";  // check mark
    case PickOutcome::kLost:
      return "\u2717";  // ballot x
    case PickOutcome::kLostInTie:
      return "=";
    case PickOutcome::kOpen:
      return "\u2026";  // ellipsis: still to be played
    case PickOutcome::kNoPick:
      break;
  }
  return "";
}

std::string ResultText(const Week& week, const ResultEntry& entry) {
  return HtmlEscaped(TeamText(week, entry.winningTeam)) +
         (entry.resultKind == kResultTied ? " Tied with " : " Defeated ") +
         HtmlEscaped(TeamText(week, entry.losingTeam));
}

std::string Heading(const Week& week) {
  const PoolData& pool = week.pool;
  std::string html = "<header>\n<h1>" + Html(pool.poolTitle) + "</h1>\n<p class=\"facts\">";
  if (!pool.poolDate.empty()) html += "<span>" + Html(pool.poolDate) + "</span>";
  if (!pool.sheetSubtitle.empty()) html += "<span>" + Html(pool.sheetSubtitle) + "</span>";
  html += "<span id=\"played\">" + std::to_string(pool.gamesPlayed) + " of " +
          std::to_string(week.gameCount) + " games played</span></p>\n";
  if (pool.gamesPlayed > 0) {
    html += "<p id=\"last-result\">Last result: " +
            ResultText(week, pool.results[Index(pool.gamesPlayed)]) + "</p>\n";
  }
  return html + "</header>\n";
}

std::string WinnerText(const Week& week) {
  const Winners& winners = week.winners;
  const int left = week.gameCount - week.pool.gamesPlayed;
  if (winners.rule == WinnerRule::kNotFinished) {
    return "No winner yet: " + std::to_string(left) + (left == 1 ? " game is" : " games are") +
           " still to be played. The winner will be whoever scores the most points" +
           (week.tiebreaker ? ", a tie broken by the guess closest to the total points of the "
                              "week's last game."
                            : ".");
  }
  const int points = week.standings.pointsScored[Index(winners.tiedOnPoints.front())];
  const std::string pointsText = std::to_string(points) + " points scored";
  if (winners.rule == WinnerRule::kPoints) {
    return "Winner: " + NameList(week, winners.participants) + ", with the most points scored (" +
           std::to_string(points) + ").";
  }
  if (winners.rule == WinnerRule::kSharedNoTiebreaker) {
    return "Shared first place: " + NameList(week, winners.participants) + ", equal on " +
           pointsText +
           (week.tiebreaker ? ". The tiebreaker cannot decide yet: the total points of the "
                              "week's last game are not recorded."
                            : "; this pool has no tiebreaker.");
  }
  const int total = *week.tiebreaker->actualTotal;
  std::string guesses;
  for (size_t i = 0; i < winners.tiedOnPoints.size(); ++i) {
    int p = winners.tiedOnPoints[i];
    int guess = week.tiebreaker->guesses[Index(p - 1)];
    guesses += std::string(i ? ", " : "") + Name(week, p) + " guessed " + std::to_string(guess) +
               " (" + std::to_string(std::abs(guess - total)) + " off)";
  }
  std::string how = NameList(week, winners.tiedOnPoints) + " finished equal on " + pointsText +
                    "; the tiebreaker decided: the week's last game totalled " +
                    std::to_string(total) + " points, and " + guesses + ".";
  if (winners.rule == WinnerRule::kTiebreaker) {
    return "Winner: " + NameList(week, winners.participants) + ". " + how;
  }
  return "Shared first place: " + NameList(week, winners.participants) +
         ", equally close to the total. " + how;
}

std::string StandingsTable(const Week& week) {
  std::string html =
      "<section id=\"standings\">\n<h2>Standings</h2>\n<p class=\"winner\" id=\"winner\">" +
      WinnerText(week) +
      "</p>\n<div class=\"scroll\"><table class=\"standings\">\n<thead><tr><th>Place</th>"
      "<th class=\"name\">Name</th><th>Points scored</th><th>Points lost</th>"
      "<th>Best possible</th><th>Chance to finish first</th></tr></thead>\n<tbody>\n";
  for (const Place& place : week.places) {
    double share =
        static_cast<double>(place.firstOutcomes) / static_cast<double>(week.chances.outcomes);
    std::string mark;
    if (place.clinched) mark = "<span class=\"mark clinched\">clinched</span>";
    if (place.out) mark = "<span class=\"mark out\">out</span>";
    html += "<tr data-participant=\"" + std::to_string(place.participant) + "\"><td>" +
            std::to_string(place.place) + "</td><td class=\"name\">" +
            Name(week, place.participant) + "</td><td>" + std::to_string(place.pointsScored) +
            "</td><td>" + std::to_string(place.pointsLost) + "</td><td>" +
            std::to_string(place.bestPossible) + "</td><td>" + Percent(share) + "% " + mark +
            "</td></tr>\n";
  }
  html +=
      "</tbody></table></div>\n<p class=\"facts\">In the module's order: best possible total, "
      "then points scored. The chance to finish first is the share of the " +
      std::to_string(week.chances.outcomes) +
      (week.chances.outcomes == 1 ? " outcome" : " outcomes") +
      " of the games left (each won by either team) in which the participant has the most "
      "points, alone or shared.</p>\n</section>\n";
  return html;
}

std::string Charts(const Week& week) {
  std::string html = "<section id=\"charts\">\n<h2>Charts</h2>\n";
  if (week.pool.gamesPlayed > 0) {
    std::vector<std::string> steps = {"start"};
    for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
      steps.push_back("G" + std::to_string((week.pool.results[Index(k)].winningTeam + 1) / 2));
    }
    std::vector<ChartLine> lines;
    for (size_t i = 0; i < week.places.size() && i < kChartLeaders; ++i) {
      int p = week.places[i].participant;
      lines.push_back({ChartName(week, p), week.scoredAfter[Index(p - 1)]});
    }
    html += LineChart("Points scored by the leaders, result by result", steps, lines);
  }
  std::vector<const Place*> contenders;
  for (const Place& place : week.places) {
    if (!place.out) contenders.push_back(&place);
  }
  std::stable_sort(contenders.begin(), contenders.end(), [](const Place* a, const Place* b) {
    return a->firstOutcomes > b->firstOutcomes;
  });
  if (contenders.size() > kChartBars) contenders.resize(kChartBars);
  std::vector<ChartBar> bars;
  for (const Place* place : contenders) {
    double share =
        static_cast<double>(place->firstOutcomes) / static_cast<double>(week.chances.outcomes);
    bars.push_back({ChartName(week, place->participant), share, Percent(share) + "%"});
  }
  html += BarChart("Chance to finish first", bars);
  return html + "</section>\n";
}

std::string PickGrid(const Week& week) {
  std::string html =
      "<section id=\"picks\">\n<h2>Every pick</h2>\n<p class=\"legend\">"
      "<span class=\"won\"><span class=\"sign\">\u2713</span> won</span>"
      "<span class=\"lost\"><span class=\"sign\">\u2717</span> lost</span>"
      "<span class=\"tie\"><span class=\"sign\">=</span> lost in a tie</span>"
      "<span class=\"open\"><span class=\"sign\">\u2026</span> open</span>"
      " Each cell: the team picked and its confidence.</p>\n"
      "<div class=\"scroll\"><table class=\"grid\">\n<thead><tr><th class=\"name\">Name</th>";
  for (int game = 1; game <= week.gameCount; ++game) {
    html += "<th title=\"" + HtmlEscaped(TeamText(week, 2 * game - 1)) + " \u2013 " +
            HtmlEscaped(TeamText(week, 2 * game)) + "\">" +
            HtmlEscaped(TeamShortText(week, 2 * game - 1)) + "<br>" +
            HtmlEscaped(TeamShortText(week, 2 * game)) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (const Place& place : week.places) {
    int p = place.participant;
    html += "<tr data-participant=\"" + std::to_string(p) + "\"><td class=\"name\">" +
            Name(week, p) + "</td>";
    for (int game = 1; game <= week.gameCount; ++game) {
      const Pick& pick = week.picks[Index(p - 1)][Index(game - 1)];
      html += std::string("<td class=\"") + OutcomeClass(pick.outcome) + "\" data-game=\"" +
              std::to_string(game) + "\" data-outcome=\"" + OutcomeWord(pick.outcome) +
              "\" title=\"" + OutcomeWord(pick.outcome) + "\">";
      if (pick.team != 0) {
        html += std::string("<span class=\"sign\">") + OutcomeSign(pick.outcome) + "</span> " +
                HtmlEscaped(TeamShortText(week, pick.team)) + " " + std::to_string(pick.confidence);
      }
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody></table></div>\n</section>\n";
}

std::string ResultsList(const Week& week) {
  std::string html = "<section id=\"results\">\n<h2>Results</h2>\n";
  if (week.pool.gamesPlayed == 0) return html + "<p>No game has been played yet.</p>\n</section>\n";
  html += "<ol class=\"results\">\n";
  for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
    html += "<li>" + ResultText(week, week.pool.results[Index(k)]) + "</li>\n";
  }
  return html + "</ol>\n</section>\n";
}

}  // namespace

std::string WeekPage(const Week& week) {
  return PageStart(Html(week.pool.poolTitle)) + Heading(week) + StandingsTable(week) +
         Charts(week) + PickGrid(week) + ResultsList(week) + "<footer>Made from the pool's files " +
         Html(week.pool.poolName) + ".CUR, .DAT, .RES and .STA.</footer>\n" + PageEnd();
}

}  // namespace scorvane::exporting

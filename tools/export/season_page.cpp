/*
 * Builds the season's web page as one string from a finished Season: heading, standings table,
 * chart of the leaders and list of weeks. SeasonPage joins the parts in that order, and the
 * helpers only read the season, so its rows must already be placed and sorted. Names and pool
 * texts are escaped where they are put into the markup, while the numbers go in as they are. The
 * table and the chart both read the points and dropped flags of a row by week index, which relies
 * on those vectors being as long as the list of weeks.
 */
#include <algorithm>

#include "common/utf8.h"
#include "export/page_parts.h"
#include "export/season_files.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

// The rows come sorted by total, so the leaders are simply the first rows; a tie at the fifth
// place is cut by that order.
constexpr size_t kChartLeaders = 5;
constexpr size_t kChartName = 14;

// Puts `title` into the markup unescaped, so the caller must pass text that is HTML already.
std::string Heading(const Season& season, const std::string& title) {
  const size_t finished = static_cast<size_t>(std::count_if(
      season.weeks.begin(), season.weeks.end(), [](const Week* week) { return week->finished(); }));
  std::string html = "<header>\n<h1>" + title + "</h1>\n<p class=\"facts\"><span>" +
                     Counted(static_cast<long long>(season.weeks.size()), "week", "weeks") +
                     "</span><span>" + std::to_string(finished) + " finished</span>";
  if (season.dropped > 0) {
    html += "<span>each participant's " +
            Counted(season.dropped, "worst finished week", "worst finished weeks") +
            " left out (struck through)</span>";
  }
  return html + "</p>\n</header>\n";
}

// The cells of a row follow the order of the header cells, and the winnings column is there in
// both or in neither, as both ask season.money.
std::string StandingsTable(const Season& season) {
  std::string table =
      "<table class=\"season\">\n<thead><tr><th class=\"place\">Place</th>"
      "<th class=\"name\">Name</th><th>Total</th><th>Weeks won</th>";
  if (season.money) table += "<th>Winnings</th>";
  for (size_t w = 0; w < season.weeks.size(); ++w) {
    table += "<th>" + HtmlEscaped(WeekHeading(season, w)) + "</th>";
  }
  table += "<th>Weeks played</th></tr></thead>\n<tbody>\n";
  for (const SeasonRow& row : season.rows) {
    table += "<tr><td class=\"place\">" + std::string(row.sharedPlace ? "T" : "") +
             std::to_string(row.place) + "</td><td class=\"name\"><span>" + HtmlEscaped(row.name) +
             "</span></td><td><strong>" + std::to_string(row.total) + "</strong></td><td>" +
             std::to_string(row.weeksWon) + "</td>";
    if (season.money) {
      // Participants who won nothing get a dash rather than a zero amount in the season's
      // currency.
      table += "<td>" +
               (row.winningsCents > 0 ? HtmlEscaped(MoneyText(row.winningsCents, *season.money))
                                      : std::string("\u2013")) +
               "</td>";
    }
    for (size_t w = 0; w < season.weeks.size(); ++w) {
      // A missed week counts 0 when the worst weeks are chosen, so it can be a dropped one too:
      // its dash is then struck through like a number.
      std::string points = row.points[w] ? std::to_string(*row.points[w]) : kNotInWeek;
      table += row.dropped[w]
                   ? "<td class=\"dropped\" data-dropped=\"yes\"><s>" + points + "</s></td>"
                   : "<td>" + points + "</td>";
    }
    table += "<td>" + std::to_string(row.weeksPlayed) + "</td></tr>\n";
  }
  return "<section id=\"season\">\n<h2>Standings</h2>\n" +
         ScrollingTable(table + "</tbody></table>") +
         "<p class=\"facts\">Ranked by the season total of points scored; equal totals share "
         "the place (T for tied), the more weeks won listed first. A week's winner has the most "
         "points scored at its end (a tie broken by the tiebreaker where the week has one; a "
         "shared first place counts for each)." +
         std::string(season.money ? " Winnings: the prizes of the weeks decided, a shared place "
                                    "splitting the prizes of the places it takes up."
                                  : "") +
         " A dash: not in that week. A week in play counts with its totals so far.</p>\n"
         "</section>\n";
}

std::string Chart(const Season& season) {
  // A season without weeks or without rows has nothing to draw, so the page leaves out the whole
  // section, heading included.
  if (season.weeks.empty() || season.rows.empty()) return "";
  std::vector<std::string> steps;
  for (size_t w = 0; w < season.weeks.size(); ++w) steps.push_back(std::to_string(w + 1));
  std::vector<ChartLine> lines;
  for (size_t i = 0; i < season.rows.size() && i < kChartLeaders; ++i) {
    const SeasonRow& row = season.rows[i];
    // The name is shortened before it is escaped; the other way round the cut could fall inside an
    // entity such as &amp;.
    lines.push_back(
        {HtmlEscaped(common::Shortened(row.name, kChartName)), row.points, row.dropped});
  }
  return "<section id=\"charts\">\n<h2>Chart</h2>\n" +
         LineChart("Points scored each week by the season's leaders", "week", steps, lines) +
         "<p class=\"facts\">" +
         std::string(season.dropped > 0 ? "A hollow marker: a week left out of the total. " : "") +
         "A gap: a week not played. Beside each name: the points of their last week played, "
         "not the season total.</p>\n</section>\n";
}

std::string WeekList(const Season& season) {
  std::string html = "<section id=\"weeks\">\n<h2>Weeks</h2>\n<ol>\n";
  for (const Week* week : season.weeks) {
    html += "<li>" + Html(week->pool.poolTitle);
    if (!week->pool.poolDate.empty()) html += ", " + Html(week->pool.poolDate);
    html += " (" + Html(week->pool.poolName) + "): " +
            (week->finished() ? std::string("finished")
                              : std::to_string(week->pool.gamesPlayed) + " of " +
                                    std::to_string(week->gameCount) + " games played");
    // A week can be finished and still not decided, when its tiebreaker lacks the last game's
    // total points. Winners and prizes are shown only once it is decided.
    if (week->decided()) {
      std::vector<std::string> winners;
      for (int p : week->winners.participants)
        winners.push_back(HtmlEscaped(ParticipantText(*week, p)));
      html += "; won by " + Listed(winners);
      if (week->prizes) html += "; prizes: " + PrizeWinners(*week, false);
    } else if (week->finished()) {
      html += "; the tiebreaker waits for the total points of the last game";
    }
    html += "</li>\n";
  }
  return html + "</ol>\n</section>\n";
}

}  // namespace

std::string SeasonPage(const Season& season) {
  std::string title = "Season standings";
  // The season has no title of its own and takes that of its last week. Html is applied here
  // because Heading inserts the result unchanged.
  if (!season.weeks.empty()) title = Html(season.weeks.back()->pool.poolTitle) + ": " + title;
  return PageStart(title) + Heading(season, title) + StandingsTable(season) + Chart(season) +
         WeekList(season) + PageEnd();
}

}  // namespace scorvane::exporting

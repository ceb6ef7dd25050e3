#include "export/season.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "common/utf8.h"
#include "export/page_parts.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

constexpr size_t kChartLeaders = 5;
constexpr size_t kChartName = 18;
// What stands for a week a participant was not in: an en dash, which no spreadsheet reads as a
// formula or a number.
constexpr const char* kMissing = "\u2013";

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

bool IsWinnerOf(const Week& week, int participant) {
  return std::find(week.winners.participants.begin(), week.winners.participants.end(),
                   participant) != week.winners.participants.end();
}

std::string WeekHeading(const Season& season, size_t w) {
  return "Week " + std::to_string(w + 1) + (season.weeks[w]->finished() ? "" : " (in play)");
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
      if (week.finished() && IsWinnerOf(week, p)) ++row.weeksWon;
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
  return season;
}

std::string SeasonCsv(const Season& season, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  std::vector<std::string> header = {"Place", "Name"};
  for (size_t w = 0; w < season.weeks.size(); ++w) header.push_back(WeekHeading(season, w));
  for (const char* title : {"Total", "Weeks played", "Weeks won", "Dropped weeks"}) {
    header.emplace_back(title);
  }
  csv.TextRow(header);
  for (const SeasonRow& row : season.rows) {
    csv.Number(row.place).Text(row.name);
    std::string dropped;
    for (size_t w = 0; w < season.weeks.size(); ++w) {
      if (row.points[w]) {
        csv.Number(*row.points[w]);
      } else {
        csv.Text(kMissing);
      }
      if (row.dropped[w]) dropped += (dropped.empty() ? "" : " ") + std::to_string(w + 1);
    }
    csv.Number(row.total).Number(row.weeksPlayed).Number(row.weeksWon).Text(dropped).EndRow();
  }
  return csv.bytes();
}

std::string SeasonPage(const Season& season) {
  std::string title = "Season standings";
  if (!season.weeks.empty()) title = Html(season.weeks.back()->pool.poolTitle) + ": " + title;
  size_t finished = static_cast<size_t>(std::count_if(
      season.weeks.begin(), season.weeks.end(), [](const Week* week) { return week->finished(); }));
  std::string html = PageStart(title) + "<header>\n<h1>" + title +
                     "</h1>\n<p class=\"facts\"><span>" + std::to_string(season.weeks.size()) +
                     (season.weeks.size() == 1 ? " week" : " weeks") + "</span><span>" +
                     std::to_string(finished) + " finished</span>";
  if (season.dropped > 0) {
    html += "<span>each participant's " + std::to_string(season.dropped) + " worst finished " +
            (season.dropped == 1 ? "week" : "weeks") + " left out (struck through)</span>";
  }
  html +=
      "</p>\n</header>\n<section id=\"season\">\n<h2>Standings</h2>\n<div class=\"scroll\">"
      "<table>\n<thead><tr><th>Place</th><th class=\"name\">Name</th>";
  for (size_t w = 0; w < season.weeks.size(); ++w) {
    html += "<th>" + HtmlEscaped(WeekHeading(season, w)) + "</th>";
  }
  html += "<th>Total</th><th>Weeks played</th><th>Weeks won</th></tr></thead>\n<tbody>\n";
  for (const SeasonRow& row : season.rows) {
    html += "<tr><td>" + std::to_string(row.place) + "</td><td class=\"name\">" +
            HtmlEscaped(row.name) + "</td>";
    for (size_t w = 0; w < season.weeks.size(); ++w) {
      std::string points = row.points[w] ? std::to_string(*row.points[w]) : kMissing;
      html += row.dropped[w]
                  ? "<td class=\"dropped\" data-dropped=\"yes\"><s>" + points + "</s></td>"
                  : "<td>" + points + "</td>";
    }
    html += "<td><strong>" + std::to_string(row.total) + "</strong></td><td>" +
            std::to_string(row.weeksPlayed) + "</td><td>" + std::to_string(row.weeksWon) +
            "</td></tr>\n";
  }
  html +=
      "</tbody></table></div>\n<p class=\"facts\">Points scored each week. A week's winner "
      "has the most points scored at its end (a tie broken by the tiebreaker where the week "
      "has one; a shared first place counts for each). A dash: not in that week. A week in "
      "play counts with its totals so far.</p>\n</section>\n";

  if (!season.weeks.empty() && !season.rows.empty()) {
    std::vector<std::string> steps = {"start"};
    for (size_t w = 0; w < season.weeks.size(); ++w) steps.push_back("W" + std::to_string(w + 1));
    std::vector<ChartLine> lines;
    for (size_t i = 0; i < season.rows.size() && i < kChartLeaders; ++i) {
      const SeasonRow& row = season.rows[i];
      ChartLine line{HtmlEscaped(common::Shortened(row.name, kChartName)), {0}};
      for (size_t w = 0; w < season.weeks.size(); ++w) {
        line.values.push_back(line.values.back() +
                              (row.dropped[w] ? 0 : row.points[w].value_or(0)));
      }
      lines.push_back(std::move(line));
    }
    html += "<section id=\"charts\">\n<h2>Chart</h2>\n" +
            LineChart("Season points of the leaders, week by week", steps, lines) + "</section>\n";
  }

  html += "<section id=\"weeks\">\n<h2>Weeks</h2>\n<ol>\n";
  for (const Week* week : season.weeks) {
    html += "<li>" + Html(week->pool.poolTitle);
    if (!week->pool.poolDate.empty()) html += ", " + Html(week->pool.poolDate);
    html += " (" + Html(week->pool.poolName) + "): " +
            (week->finished() ? std::string("finished")
                              : std::to_string(week->pool.gamesPlayed) + " of " +
                                    std::to_string(week->gameCount) + " games played");
    if (!week->winners.participants.empty()) {
      html += "; won by ";
      for (size_t i = 0; i < week->winners.participants.size(); ++i) {
        html +=
            (i ? ", " : "") + HtmlEscaped(ParticipantText(*week, week->winners.participants[i]));
      }
    }
    html += "</li>\n";
  }
  return html + "</ol>\n</section>\n" + PageEnd();
}

}  // namespace scorvane::exporting

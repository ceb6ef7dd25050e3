#include "export/season.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>

#include "base/refusal.h"
#include "common/pool_text.h"
#include "common/text.h"
#include "export/season_files.h"
#include "export/web_text.h"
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

// Code page 437's accented letters 0x80 to 0xA5 as their plain letters (a blank: none).
constexpr std::string_view kPlainLetters = "CueaaaaceeeiiiAAE  ooouuyOU     aiounN";

// The name key of a name read without its accents: "jose nunez" for "Jos\x82 N\xa3\xa4ez".
std::string AccentlessKey(std::string_view cp437Name) {
  std::string plain(cp437Name);
  for (char& byte : plain) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80 && c - 0x80u < kPlainLetters.size() && kPlainLetters[c - 0x80u] != ' ') {
      byte = kPlainLetters[c - 0x80u];
    }
  }
  return SeasonNameKey(plain);
}

// The number of the week that the pool's title or else its subtitle gives ("WEEK 3", "Week #3"),
// or nothing.
std::optional<int> WeekNumber(const PoolData& pool) {
  for (const std::string* text : {&pool.poolTitle, &pool.sheetSubtitle}) {
    const std::string lower = common::LowerCase(*text);
    for (size_t at = lower.find("week"); at != std::string::npos; at = lower.find("week", at + 4)) {
      size_t digits = lower.find_first_not_of(" #", at + 4);
      int number = 0;
      size_t length = 0;
      while (digits + length < lower.size() && length < 4 &&
             std::isdigit(static_cast<unsigned char>(lower[digits + length])) != 0) {
        number = 10 * number + (lower[digits + length] - '0');
        ++length;
      }
      if (length > 0) return number;
    }
  }
  return std::nullopt;
}

// The warning for weeks whose titles number them out of the order given, or nothing.
std::string WeeksOutOfOrder(const std::vector<const Week*>& weeks) {
  std::vector<std::optional<int>> numbers;
  std::optional<int> last;
  bool inOrder = true;
  for (const Week* week : weeks) {
    numbers.push_back(WeekNumber(week->pool));
    if (!numbers.back()) continue;
    if (last && *numbers.back() <= *last) inOrder = false;
    last = numbers.back();
  }
  if (inOrder) return {};
  std::string given;
  for (size_t w = 0; w < numbers.size(); ++w) {
    given += (w > 0 ? ", " : "") + std::to_string(w + 1) + ": " +
             (numbers[w] ? "week " + std::to_string(*numbers[w]) : "no number");
  }
  return "the pools' titles number the weeks out of the order given (" + given +
         "); the season counts them in the order given, so give the pools in week order";
}

// The name keys that --same joins: each `also` key to its `as` key. Refuses a spelling no week has
// and two spellings of one week.
std::map<std::string, std::string> JoinedKeys(const std::vector<const Week*>& weeks,
                                              const std::vector<SameParticipant>& same) {
  std::map<std::string, std::string> joined;
  for (const SameParticipant& pair : same) {
    const std::string given = "--same \"" + pair.as + "=" + pair.also + "\"";
    std::string keys[2];
    const std::string* names[2] = {&pair.as, &pair.also};
    for (int i = 0; i < 2; ++i) {
      common::PoolText text = common::ToModuleName(*names[i], common::kModuleParticipantNameWidth);
      if (!text.ok()) throw Refusal(given + ": " + text.problem);
      keys[i] = SeasonNameKey(text.bytes);
    }
    if (keys[0] == keys[1]) throw Refusal(given + ": the two are one spelling already");
    bool found[2] = {false, false};
    for (size_t w = 0; w < weeks.size(); ++w) {
      bool inWeek[2] = {false, false};
      for (int p = 1; p <= weeks[w]->pool.participantCount; ++p) {
        const std::string key =
            SeasonNameKey(weeks[w]->pool.participantName[static_cast<size_t>(p)]);
        for (int i = 0; i < 2; ++i) inWeek[i] = inWeek[i] || key == keys[i];
      }
      if (inWeek[0] && inWeek[1]) {
        throw Refusal(given + ": week " + std::to_string(w + 1) +
                      " has both, so they are two participants");
      }
      for (int i = 0; i < 2; ++i) found[i] = found[i] || inWeek[i];
    }
    for (int i = 0; i < 2; ++i) {
      if (!found[i]) throw Refusal(given + ": no week has a participant named " + *names[i]);
    }
    joined[keys[1]] = keys[0];
  }
  return joined;
}

// One spelling of a name in the season: as the first week with it writes it, and its weeks.
struct Spelling {
  std::string text;
  bool accented = false;
  std::vector<int> weeks;  // from 1
};

// Warns of names that are one but for their accents, each with the --same that joins them.
void WarnOfAccents(const std::map<std::string, std::map<std::string, Spelling>>& byAccentless,
                   const std::function<void(const std::string&)>& warn) {
  for (const auto& [accentless, byKey] : byAccentless) {
    if (byKey.size() < 2) continue;
    // In the order the weeks first have them.
    std::vector<const Spelling*> spellings;
    for (const auto& [key, spelling] : byKey) spellings.push_back(&spelling);
    std::stable_sort(spellings.begin(), spellings.end(), [](const Spelling* a, const Spelling* b) {
      return a->weeks.front() < b->weeks.front();
    });
    const Spelling* shown = spellings.front();
    for (const Spelling* spelling : spellings) {
      if (spelling->accented && !shown->accented) shown = spelling;
    }
    std::vector<std::string> listed;
    std::string joins;
    for (const Spelling* spelling : spellings) {
      listed.push_back("\"" + spelling->text + "\" (" +
                       (spelling->weeks.size() == 1 ? "week " : "weeks ") +
                       common::Listed(spelling->weeks) + ")");
      if (spelling != shown) joins += " --same \"" + shown->text + "=" + spelling->text + "\"";
    }
    warn(common::Listed(listed) +
         " differ only by accents, so they count as different participants;" + joins +
         " makes them one");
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

// The spelling each --same pair shows, by the name key it joins to.
std::map<std::string, std::string> ShownSpellings(const std::vector<SameParticipant>& same) {
  std::map<std::string, std::string> shownAs;
  for (const SameParticipant& pair : same) {
    shownAs[SeasonNameKey(
        common::ToModuleName(pair.as, common::kModuleParticipantNameWidth).bytes)] = pair.as;
  }
  return shownAs;
}

// The season's rows, made as the weeks are added: a week's participant goes to the row of the
// module's spelling of their name (joined by --same), the second of one spelling in a week to a
// second row of it.
class SeasonRowsByName {
 public:
  SeasonRowsByName(Season& season, std::map<std::string, std::string> joined,
                   std::map<std::string, std::string> shownAs)
      : season_(season), joined_(std::move(joined)), shownAs_(std::move(shownAs)) {}

  void AddWeek(size_t w) {
    const Week& week = *season_.weeks[w];
    std::map<std::string, int> seen;
    for (int p = 1; p <= week.pool.participantCount; ++p) {
      const std::string& cp437Name = week.pool.participantName[static_cast<size_t>(p)];
      std::string base = SeasonNameKey(cp437Name);
      if (auto join = joined_.find(base); join != joined_.end()) base = join->second;
      NoteSpelling(week, w, p, base);
      SeasonRow& row = RowOf(base + '\0' + std::to_string(seen[base]++), week, p, base);
      row.points[w] = week.standings.pointsScored[static_cast<size_t>(p)];
      ++row.weeksPlayed;
      if (week.decided() && week.winners.Has(p)) ++row.weeksWon;
      row.winningsCents += PrizeOf(week, p);
    }
  }

  // Each name read without its accents, with the spellings of it that the weeks have.
  const std::map<std::string, std::map<std::string, Spelling>>& spellings() const {
    return byAccentless_;
  }

 private:
  void NoteSpelling(const Week& week, size_t w, int p, const std::string& base) {
    const std::string& cp437Name = week.pool.participantName[static_cast<size_t>(p)];
    Spelling& spelling = byAccentless_[AccentlessKey(cp437Name)][base];
    if (spelling.weeks.empty()) {
      spelling.text = ParticipantText(week, p);
      spelling.accented = AccentlessKey(cp437Name) != SeasonNameKey(cp437Name);
    }
    if (spelling.weeks.empty() || spelling.weeks.back() != static_cast<int>(w + 1)) {
      spelling.weeks.push_back(static_cast<int>(w + 1));
    }
  }

  // The row of `key`, made when the season has none yet.
  SeasonRow& RowOf(const std::string& key, const Week& week, int p, const std::string& base) {
    auto [found, isNew] = rowOfKey_.emplace(key, season_.rows.size());
    if (isNew) {
      SeasonRow row;
      auto shown = shownAs_.find(base);
      row.name = shown != shownAs_.end() ? shown->second : ParticipantText(week, p);
      row.points.resize(season_.weeks.size());
      row.dropped.resize(season_.weeks.size());
      season_.rows.push_back(std::move(row));
    }
    SeasonRow& row = season_.rows[found->second];
    // Weeks are matched by the module's spelling of a name; the row shows it as given where a
    // week keeps it so (weeks set up before the names file have the module's alone).
    const std::string& cp437Name = week.pool.participantName[static_cast<size_t>(p)];
    if (ParticipantText(week, p) != Utf8FromPoolText(cp437Name) && shownAs_.count(base) == 0 &&
        rowsNamedAsGiven_.insert(found->second).second) {
      row.name = ParticipantText(week, p);
    }
    return row;
  }

  Season& season_;
  const std::map<std::string, std::string> joined_;   // see JoinedKeys
  const std::map<std::string, std::string> shownAs_;  // the spelling of a joined name's key
  std::map<std::string, std::map<std::string, Spelling>> byAccentless_;
  std::map<std::string, size_t> rowOfKey_;
  std::set<size_t> rowsNamedAsGiven_;
};

// The rows in season order (the most points, then the most weeks won, then by name), with their
// places: one place for equal totals.
void PlaceRows(std::vector<SeasonRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const SeasonRow& a, const SeasonRow& b) {
    if (a.total != b.total) return a.total > b.total;
    if (a.weeksWon != b.weeksWon) return a.weeksWon > b.weeksWon;
    return a.name < b.name;
  });
  for (SeasonRow& row : rows) {
    row.place =
        1 + static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const SeasonRow& other) {
          return other.total > row.total;
        }));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const int place = rows[i].place;
    rows[i].sharedPlace = (i > 0 && rows[i - 1].place == place) ||
                          (i + 1 < rows.size() && rows[i + 1].place == place);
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

Season BuildSeason(const std::vector<const Week*>& weeks, int dropWorst,
                   const std::vector<SameParticipant>& same,
                   const std::function<void(const std::string& warning)>& warn) {
  Season season;
  season.weeks = weeks;
  season.dropped = std::max(0, dropWorst);
  season.money = SeasonMoney(weeks);
  SeasonRowsByName rows(season, JoinedKeys(weeks, same), ShownSpellings(same));
  for (size_t w = 0; w < weeks.size(); ++w) rows.AddWeek(w);
  if (warn) {
    WarnOfAccents(rows.spellings(), warn);
    if (std::string order = WeeksOutOfOrder(weeks); !order.empty()) warn(order);
  }
  for (SeasonRow& row : season.rows) {
    DropWorstWeeks(season, row);
    for (size_t w = 0; w < weeks.size(); ++w) {
      if (!row.dropped[w]) row.total += row.points[w].value_or(0);
    }
  }
  PlaceRows(season.rows);
  return season;
}

std::string WeekHeading(const Season& season, size_t w) {
  return "Week " + std::to_string(w + 1) + (season.weeks[w]->finished() ? "" : " (in play)");
}

}  // namespace scorvane::exporting

/*
 * Finds the blocks of picks in a text, reads each into a Submission, and writes a Submission back
 * as such a block. FindSubmissions cuts the text into lines and pairs the markers; ReadBlock then
 * takes the lines between them through KeyedEntries, ValuesByKey, ReadIdentity and ReadPicks. The
 * order matters, since each step relies on what the earlier ones have checked. These steps report
 * by a string that is empty when all went well, so a block that does not read spoils none of the
 * others.
 */
#include "picks/submission.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "base/number_forms.h"
#include "common/text.h"
#include "common/utf8.h"

namespace scorvane::picks {

namespace {

// The lines are views into `text`, which must outlive them. Empty lines are kept, so that the line
// at index i is line i + 1 of the text.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF is one line end; taken as two, it would add an empty line after each line and put the
    // line numbers out.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

std::string_view TrimmedEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The line without a reply's quote marks and the blanks around them.
std::string_view Unquoted(std::string_view line) {
  // Quote marks and blanks are skipped in any mix, so "> > Week: x" and ">> Week: x" both give
  // "Week: x".
  size_t start = line.find_first_not_of(" \t>");
  return start == std::string_view::npos ? std::string_view() : TrimmedEnd(line.substr(start));
}

// The hex digits in lower case, when the text is exactly `digits` of them.
std::optional<std::string> HexId(std::string_view text, size_t digits) {
  if (text.size() != digits) return std::nullopt;
  std::string id;
  for (char c : text) {
    // The cast matters: isxdigit and tolower are undefined for a negative char, which a byte of a
    // UTF-8 letter can be.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return id;
}

// "2025-09-07T18:22:05Z" or "2025-09-07T18:22:05.120Z", with milliseconds always.
std::optional<std::string> SavedTime(std::string_view text) {
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  // The 1 is for the closing Z. This check also keeps the reads of text[i] below inside the text.
  if (text.size() < kPattern.size() + 1 || text.back() != 'Z') return std::nullopt;
  for (size_t i = 0; i < kPattern.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  auto field = [&text](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  int month = field(5), day = field(8), hour = field(11), minute = field(14), second = field(17);
  // Second 60 is let through, as a leap second has it.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  // What stands between the seconds and the Z: of the 24 characters of "2025-09-07T18:22:05.120Z",
  // 24 - 19 - 1 = 4 are left, ".120".
  std::string_view fraction = text.substr(kPattern.size(), text.size() - kPattern.size() - 1);
  std::string saved(text.substr(0, kPattern.size()));
  if (fraction.empty()) return saved + ".000Z";
  if (fraction.size() != 4 || fraction[0] != '.' || !DigitsValue(fraction.substr(1), 3)) {
    return std::nullopt;
  }
  return saved + std::string(fraction) + "Z";
}

// "7 points on team 1, Harbor Gulls": the points and the team; the name is not read.
std::optional<SubmittedPick> PickValue(std::string_view value) {
  // The blank stays with the rest, as both units below begin with one: "7 points on team 1, Harbor
  // Gulls" splits into "7" and " points on team 1, Harbor Gulls".
  size_t blank = value.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::optional<int> points = DigitsValue(value.substr(0, blank), 4);
  value.remove_prefix(blank);
  for (std::string_view unit :
       {std::string_view(" points on team "), std::string_view(" point on team ")}) {
    if (value.substr(0, unit.size()) == unit) {
      value.remove_prefix(unit.size());
      // The team's number runs to the comma, or to the end when the name is missing.
      size_t end = std::min(value.find(','), value.size());
      std::optional<int> team = DigitsValue(value.substr(0, end), 4);
      if (!points || !team) return std::nullopt;
      // The value does not hold the game; ReadPicks sets it from the line's key.
      return SubmittedPick{0, *points, *team};
    }
  }
  return std::nullopt;
}

// The key of a line ("Week", "Game 3", ...) and its value, when the line starts with one.
std::optional<std::pair<std::string, std::string>> KeyedLine(std::string_view line) {
  // A key must match to the letter. A line with some other word before its colon is no keyed line,
  // and KeyedEntries joins it to the value before it.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view key = line.substr(0, colon);
  bool known = false;
  for (std::string_view name : {kWeekKey, kParticipantKey, kTokenKey, kSavedKey, kTiebreakerKey}) {
    known = known || key == name;
  }
  // The comparison with "Game " comes first because substr throws when the key is shorter than the
  // place it starts from.
  if (key.substr(0, kGameKey.size() + 1) == std::string(kGameKey) + " " &&
      DigitsValue(key.substr(kGameKey.size() + 1), 2)) {
    known = true;
  }
  if (!known) return std::nullopt;
  std::string_view value = line.substr(colon + 1);
  size_t start = value.find_first_not_of(' ');
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  return std::make_pair(std::string(key), std::string(value));
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The block's lines as keys and values, a wrapped line joined to the one before it; or the
// problem with them.
std::string KeyedEntries(const std::vector<std::string_view>& lines, Entries& entries) {
  for (std::string_view raw : lines) {
    std::string_view text = Unquoted(raw);
    if (text.empty()) continue;
    if (auto keyed = KeyedLine(text)) {
      entries.push_back(std::move(*keyed));
    } else if (entries.empty()) {
      return "the block begins with a line that is none of its own: " + common::QuotedInput(text);
    } else {
      // A mail program broke a long line here.
      std::string& value = entries.back().second;
      // No blank goes before the first piece: a "Token:" whose value was wrapped onto the next
      // line must yield the bare digits, while "Ann" and "Tremaine" become "Ann Tremaine".
      value += value.empty() ? "" : " ";
      value += text;
    }
  }
  return {};
}

// The values by key, each key once; or the problem.
std::string ValuesByKey(const Entries& entries, std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : entries) {
    // emplace leaves an earlier value in place and says so, which is how a repeated key shows.
    if (!values.emplace(key, value).second) {
      return "the line " + common::QuotedInput(key) + " is there twice";
    }
  }
  for (std::string_view key : {kWeekKey, kParticipantKey, kTokenKey, kSavedKey}) {
    if (values.count(std::string(key)) == 0) {
      return "the line \"" + std::string(key) + "\" is missing";
    }
  }
  return {};
}

// The week, the participant, the token, the time and the tiebreaker; or the problem with one.
std::string ReadIdentity(std::map<std::string, std::string>& values, Submission& submission) {
  // ValuesByKey has made sure of these keys, so operator[] finds them and adds nothing. References
  // into a map also stay good if it grows.
  const std::string& weekText = values[std::string(kWeekKey)];
  const std::string& tokenText = values[std::string(kTokenKey)];
  const std::string& savedText = values[std::string(kSavedKey)];
  std::optional<std::string> week = HexId(weekText, kWeekIdDigits);
  if (!week) return "the week " + common::QuotedInput(weekText) + " is not a week's id";
  std::optional<std::string> token = HexId(tokenText, kTokenDigits);
  if (!token) return "the token " + common::QuotedInput(tokenText) + " is not a form's token";
  std::optional<std::string> saved = SavedTime(savedText);
  if (!saved) return "the time saved " + common::QuotedInput(savedText) + " is not a time";
  submission.week = *week;
  submission.token = *token;
  submission.saved = *saved;
  submission.participant = values[std::string(kParticipantKey)];
  // A missing tiebreaker is no problem here and leaves the field empty; one that is there must be
  // a number.
  if (auto found = values.find(std::string(kTiebreakerKey)); found != values.end()) {
    submission.tiebreaker = DigitsValue(found->second, 4);
    if (!submission.tiebreaker) {
      return "the tiebreaker " + common::QuotedInput(found->second) + " is not a whole number";
    }
  }
  return {};
}

// The games' lines, in their order; or the problem with one.
std::string ReadPicks(const Entries& entries, Submission& submission) {
  // This goes through the entries and not the map, whose order by text would put "Game 10" before
  // "Game 2".
  for (const auto& [key, value] : entries) {
    if (key.substr(0, kGameKey.size()) != kGameKey) continue;
    std::optional<SubmittedPick> pick = PickValue(value);
    if (!pick) {
      return "the line " + common::QuotedInput(key + ": " + value) +
             " is not \"N points on team T\"";
    }
    // The dereference holds because KeyedLine took the key for a game's only after this same call
    // gave a number.
    pick->game = *DigitsValue(std::string_view(key).substr(kGameKey.size() + 1), 2);
    submission.picks.push_back(*pick);
  }
  return {};
}

// The submission of a block's lines (without its markers), or the problem in it.
FoundBlock ReadBlock(int line, const std::vector<std::string_view>& lines) {
  FoundBlock block{line, std::nullopt, ""};
  Entries entries;
  std::map<std::string, std::string> values;
  Submission submission;
  // Each step runs only while there is no problem, so the first one found is the one told. The
  // submission is handed over only at the end, so a block has either a submission or a problem.
  block.problem = KeyedEntries(lines, entries);
  if (block.problem.empty()) block.problem = ValuesByKey(entries, values);
  if (block.problem.empty()) block.problem = ReadIdentity(values, submission);
  if (block.problem.empty()) block.problem = ReadPicks(entries, submission);
  if (block.problem.empty()) block.submission = std::move(submission);
  return block;
}

}  // namespace

// Reads the fields at fixed places, so `saved` must have the form SavedTime gives; stoi throws on
// a field without digits. The milliseconds are dropped.
std::int64_t SavedSeconds(const std::string& saved) {
  std::tm time{};
  // tm counts years from 1900 and months from 0: September 2025 is 125 and 8.
  time.tm_year = std::stoi(saved.substr(0, 4)) - 1900;
  time.tm_mon = std::stoi(saved.substr(5, 2)) - 1;
  time.tm_mday = std::stoi(saved.substr(8, 2));
  time.tm_hour = std::stoi(saved.substr(11, 2));
  time.tm_min = std::stoi(saved.substr(14, 2));
  time.tm_sec = std::stoi(saved.substr(17, 2));
  // timegm takes the fields as UTC; mktime would take them in the machine's own time zone.
  return timegm(&time);
}

std::vector<FoundBlock> FindSubmissions(std::string_view text) {
  std::vector<FoundBlock> blocks;
  std::vector<std::string_view> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The whole line must be the marker once unquoted. An end marker with no begin before it is
    // passed over like other text.
    if (Unquoted(lines[i]) != kBeginMarker) continue;
    int beginLine = static_cast<int>(i + 1);
    std::vector<std::string_view> content;
    size_t j = i + 1;
    bool ended = false;
    for (; j < lines.size(); ++j) {
      std::string_view line = Unquoted(lines[j]);
      if (line == kEndMarker) {
        ended = true;
        break;
      }
      // A new begin marker before the end means that the open block was cut off; reading on would
      // mix the lines of two blocks.
      if (line == kBeginMarker) break;
      content.push_back(lines[j]);
    }
    if (!ended) {
      blocks.push_back({beginLine, std::nullopt,
                        "the picks are cut short: the line \"" + std::string(kEndMarker) +
                            "\" that ends them is missing"});
      // The loop's ++i then lands on line j, so a begin marker that broke off this block opens the
      // next one. At the end of the text the loop simply stops.
      i = j - 1;
      continue;
    }
    blocks.push_back(ReadBlock(beginLine, content));
    i = j;
  }
  return blocks;
}

std::string SubmissionText(const Submission& submission,
                           const std::vector<std::string>& teamNames) {
  auto line = [](std::string_view key, const std::string& value) {
    return std::string(key) + ": " + value + "\r\n";
  };
  std::string text = std::string(kBeginMarker) + "\r\n" + line(kWeekKey, submission.week) +
                     line(kParticipantKey, submission.participant) +
                     line(kTokenKey, submission.token) + line(kSavedKey, submission.saved);
  for (const SubmittedPick& pick : submission.picks) {
    // A team number outside the list gets an empty name instead of a read outside the vector;
    // PickValue skips the name anyway.
    std::string team = pick.team >= 1 && pick.team <= static_cast<int>(teamNames.size())
                           ? teamNames[static_cast<size_t>(pick.team - 1)]
                           : "";
    text += std::string(kGameKey) + " " + std::to_string(pick.game) + ": " +
            std::to_string(pick.points) + (pick.points == 1 ? " point" : " points") + " on team " +
            std::to_string(pick.team) + ", " + team + "\r\n";
  }
  if (submission.tiebreaker) text += line(kTiebreakerKey, std::to_string(*submission.tiebreaker));
  return text + std::string(kEndMarker) + "\r\n";
}

}  // namespace scorvane::picks

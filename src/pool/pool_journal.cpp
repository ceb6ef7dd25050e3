/*
 * Turns journal entries into tab-separated lines and back, and works out what the journal's two
 * files hold after a change. On the way out JournalLine escapes the text fields, so a raw tab or
 * line end in its output is a separator; on the way in ParseJournal splits first and unescapes
 * afterwards, which works only because of that. Nothing here writes a file: JournalWithEntries
 * returns the new contents for its caller to store, and reading goes through the FileReader handed
 * in. A known but empty list of results and an unknown one stay apart in both directions, as an
 * empty field and as "?".
 */
#include "pool/pool_journal.h"

#include <pwd.h>
#include <unistd.h>

#include <ctime>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/utf8_bytes.h"
#include "pool/pool_files.h"

namespace scorvane {

namespace {

constexpr char kFieldSeparator = '\t';
constexpr size_t kFixedFields = 6;  // time, user, command, change, results, reason

// The text with every character that could end a line or steer a terminal written as its escape;
// a backslash doubled too when the escapes are to be read back.
std::string Escaped(const std::string& text, bool backslashDoubled) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      // Without the doubling, a backslash followed by an n in the text would read back as a line
      // end.
      if (c == '\\' && backslashDoubled) out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (size_t next = i; c >= 0x80 && DecodeUtf8(text, next).value_or(0) >= 0xA0) {
      // A character from U+00A0 on: no C1 control, which a terminal may take as a command.
      out.append(text, i, next - i);
      // Decoding has moved next past the whole character, so its bytes are copied together and
      // none is looked at alone.
      i = next;
    } else if (c == '\t') {
      out += "\\t";
      ++i;
    } else if (c == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\r') {
      out += "\\r";
      ++i;
    } else {
      // Other control bytes, DEL and bytes that do not decode are written one at a time, and
      // decoding starts afresh at the next byte. U+009B, stored as the bytes C2 and 9B, decodes
      // below 0xA0 and so becomes \xC2\x9B.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
      ++i;
    }
  }
  return out;
}

// Takes lower case too, although Escaped writes upper case; -1 marks a character that is no hex
// digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The text a field's escapes stand for, or nothing when an escape is not one of them.
std::optional<std::string> Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash that ends the field has nothing to escape.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // i stands on the x, so the digits must lie at i + 1 and i + 2. In "\x4" the size is 3 and
        // i is 1, and 3 >= 3 refuses it.
        if (i + 2 >= field.size()) return std::nullopt;
        int high = HexDigit(field[i + 1]);
        int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // The digits 9 and B give 9 * 16 + 11 = 155, the byte 0x9B.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

// N separators give N + 1 pieces, empty ones included, so an empty text is one empty piece. The
// pieces are views into text and last only as long as its bytes do.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// A whole number of at most six digits with an optional minus, as a stored team number is written.
std::optional<int> SmallInteger(std::string_view text) {
  size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // Refuses an empty text and a lone minus. Six digits reach 999999 at most, so the sum below
  // cannot overflow; the narrower range of a stored number is checked by ResultsFromText.
  if (text.size() == start || text.size() - start > 6) return std::nullopt;
  int value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return start == 1 ? -value : value;
}

bool IsJournalTime(std::string_view time) {
  // 2026-09-07T18:22:05Z
  static const std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (time.size() != kShape.size()) return false;
  for (size_t i = 0; i < time.size(); ++i) {
    bool digit = time[i] >= '0' && time[i] <= '9';
    // A d in the shape stands for one digit, any other character for itself. Only the form is
    // compared, so a month of 99 passes.
    if (kShape[i] == 'd' ? !digit : time[i] != kShape[i]) return false;
  }
  return true;
}

std::optional<JournalEntry> EntryOfLine(std::string_view line, std::string& problem) {
  // Splitting must come before unescaping: an escaped tab is still a backslash and a t here, so it
  // cannot add a field.
  std::vector<std::string_view> fields = Split(line, kFieldSeparator);
  if (fields.size() < kFixedFields) {
    problem = "not a journal line (" + std::to_string(fields.size()) + " fields, at least " +
              std::to_string(kFixedFields) + ")";
    return std::nullopt;
  }
  std::vector<std::string> texts;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::optional<std::string> text = Unescaped(fields[i]);
    if (!text) {
      problem = "field " + std::to_string(i + 1) + " holds an escape that is not one";
      return std::nullopt;
    }
    texts.push_back(std::move(*text));
  }
  JournalEntry entry;
  entry.time = texts[0];
  if (!IsJournalTime(entry.time)) {
    // The text is already unescaped and may hold control characters again, so the message shows it
    // escaped.
    problem = "the time is not one (" + VisibleJournalText(entry.time) + ")";
    return std::nullopt;
  }
  entry.user = texts[1];
  entry.command = texts[2];
  if (entry.command.empty()) {
    problem = "names no command";
    return std::nullopt;
  }
  entry.change = texts[3];
  // "?" leaves the results unset, while an empty field goes through ResultsFromText and becomes a
  // known, empty list.
  if (texts[4] != "?") {
    entry.results = ResultsFromText(texts[4]);
    if (!entry.results) {
      problem = "the results are not results (" + VisibleJournalText(texts[4]) + ")";
      return std::nullopt;
    }
  }
  entry.reason = texts[5];
  // Whatever follows the six fixed fields is a place; a line of exactly six has none.
  entry.places.assign(texts.begin() + kFixedFields, texts.end());
  return entry;
}

std::string UserOfProcess() {
  const uid_t uid = geteuid();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no size, hence the fallback.
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null. Such a
  // process is written as, say, "uid 1000".
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    // pw_name points into buffer, so the name has to be copied into the returned string before
    // buffer goes.
    return found->pw_name;
  }
  return "uid " + std::to_string(uid);
}

std::string TimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // This must stay the form IsJournalTime accepts, or the entries written could not be read back.
  // A four-digit year gives 20 characters, well within text.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string JournalFileName(const std::string& poolName) { return poolName + ".LOG"; }

std::string EarlierJournalFileName(const std::string& poolName) { return poolName + ".LOG.1"; }

// EntryOfLine picks the fields by index, so their order here and there must change together.
std::string JournalLine(const JournalEntry& entry) {
  std::string line = Escaped(entry.time, true);
  for (const std::string* field : {&entry.user, &entry.command, &entry.change}) {
    line += kFieldSeparator;
    line += Escaped(*field, true);
  }
  line += kFieldSeparator;
  // Needs no escaping: ResultsText writes only digits, minus signs, blanks and the signs >, = and
  // comma.
  line += entry.results ? ResultsText(*entry.results) : "?";
  line += kFieldSeparator;
  line += Escaped(entry.reason, true);
  for (const std::string& place : entry.places) {
    line += kFieldSeparator;
    line += Escaped(place, true);
  }
  return line + '\n';
}

Journal ParseJournal(const std::string& bytes) {
  Journal journal;
  std::vector<std::string_view> lines = Split(bytes, '\n');
  // The line end of the last line leaves an empty piece after it.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string problem;
    std::optional<JournalEntry> entry = EntryOfLine(lines[i], problem);
    if (entry) {
      journal.entries.push_back(std::move(*entry));
      journal.lines.push_back(static_cast<int>(i) + 1);
    } else {
      journal.problems.push_back({static_cast<int>(i) + 1, std::move(problem)});
    }
  }
  // The unfinished line was read like the others above, so it can give an entry and still be
  // reported here.
  if (!bytes.empty() && bytes.back() != '\n') {
    journal.problems.push_back({static_cast<int>(lines.size()), "its last line has no line end"});
  }
  return journal;
}

std::optional<size_t> LastEntryWithResults(const Journal& journal) {
  // The test sees i before it is lowered, so index 0 is still visited and an empty journal skips
  // the body.
  for (size_t i = journal.entries.size(); i-- > 0;) {
    if (journal.entries[i].results) return i;
  }
  return std::nullopt;
}

std::string JournalBytes(FileReader& files, const std::string& poolName) {
  const std::string name = JournalFileName(poolName);
  if (!files.Exists(name)) return {};
  return files.ReadFileUpTo(name, kMaxJournalBytes, location::kJournalRead);
}

std::string JournalBytesToChange(FileReader& files, const std::string& poolName) {
  const std::string name = JournalFileName(poolName);
  if (!files.Exists(name)) return {};
  return files.ReadFileUpTo(name, kMaxJournalBytesToChange, location::kJournalRead);
}

std::string EarlierJournalBytes(FileReader& files, const std::string& poolName) {
  const std::string name = EarlierJournalFileName(poolName);
  if (!files.Exists(name)) return {};
  return files.ReadFileUpTo(name, kMaxJournalBytes, location::kJournalRead);
}

namespace {

std::optional<Journal> LoadJournalFile(FileReader& files, const std::string& name) {
  if (!files.Exists(name)) return std::nullopt;
  try {
    return ParseJournal(files.ReadFileUpTo(name, kMaxJournalBytes, location::kJournalRead));
  } catch (const NumberedError& failure) {
    // Thrown again with the name, so that a caller can tell which of the two files failed.
    throw PoolFileError(name, failure);
  }
}

// The bytes from the first line that starts where at most `keep` bytes are left; empty when even
// the last line is longer.
std::string_view NewestLines(std::string_view bytes, size_t keep) {
  if (bytes.size() <= keep) return bytes;
  // The search starts one byte before the last keep bytes, so that a line beginning exactly there
  // is kept. Of the 9 bytes "aa\nbb\ncc\n", a keep of 6 finds the line end at 2 and leaves 6
  // bytes; a keep of 5 finds the one at 5 and leaves 3.
  const size_t end = bytes.find('\n', bytes.size() - keep - 1);
  if (end == std::string_view::npos || end + 1 >= bytes.size()) return {};
  return bytes.substr(end + 1);
}

void EndTheLastLine(std::string& bytes) {
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
}

}  // namespace

std::optional<Journal> LoadJournal(FileReader& files, const std::string& poolName) {
  return LoadJournalFile(files, JournalFileName(poolName));
}

std::optional<Journal> LoadEarlierJournal(FileReader& files, const std::string& poolName) {
  return LoadJournalFile(files, EarlierJournalFileName(poolName));
}

JournalEntry EntryMadeNow(const JournalNote& note,
                          std::optional<std::vector<ResultEntry>> results) {
  // The values follow the order of JournalEntry's fields. The reason's limit counts bytes, not
  // characters.
  return {TimeNow(),   UserOfProcess(),    note.command,
          note.change, std::move(results), note.reason.substr(0, kMaxReasonBytes),
          note.places};
}

JournalFiles JournalWithEntry(std::string journal, const JournalEntry& entry,
                              const std::function<std::string()>& earlier) {
  return JournalWithEntries(std::move(journal), {entry}, earlier);
}

JournalFiles JournalWithEntries(std::string journal, const std::vector<JournalEntry>& entries,
                                const std::function<std::string()>& earlier) {
  // Otherwise the first new entry would run on from an unfinished line and not be read as its own.
  EndTheLastLine(journal);
  for (const JournalEntry& entry : entries) journal += JournalLine(entry);
  if (journal.size() <= kMaxJournalBytes) return {std::move(journal), std::nullopt};
  // kept is a view into journal, so journal must stay unchanged until the return has copied it.
  const std::string_view kept = NewestLines(journal, kJournalKeptBytes);
  std::string moved = earlier();
  EndTheLastLine(moved);
  // Exactly the bytes before kept move, so the two files join up without a gap or an overlap.
  moved.append(journal, 0, journal.size() - kept.size());
  return {std::string(kept), std::string(NewestLines(moved, kMaxJournalBytes))};
}

std::string VisibleJournalText(const std::string& text) { return Escaped(text, false); }

std::string ResultsText(const std::vector<ResultEntry>& results) {
  std::string text;
  for (const ResultEntry& result : results) {
    if (!text.empty()) text += ' ';
    const std::string winner = std::to_string(result.winningTeam);
    const std::string loser = std::to_string(result.losingTeam);
    if (result.resultKind == kResultWon) {
      text += winner + ">" + loser;
    } else if (result.resultKind == kResultTied) {
      text += winner + "=" + loser;
    } else {
      // Any other kind is written out as a third number, so that it survives the way back:
      // "-3,40,5" is kind 5.
      text += winner + "," + loser + "," + std::to_string(result.resultKind);
    }
  }
  return text;
}

std::optional<std::vector<ResultEntry>> ResultsFromText(const std::string& text) {
  std::vector<ResultEntry> results;
  // Split would make one empty record of this, which the loop refuses.
  if (text.empty()) return results;
  for (std::string_view record : Split(text, ' ')) {
    std::vector<std::string_view> numbers;
    std::int16_t kind = 0;
    // Searching from 1 asks for a character before the sign, so ">2" falls through to the comma
    // form and fails for want of three numbers.
    if (size_t at = record.find('>', 1); at != std::string_view::npos) {
      numbers = {record.substr(0, at), record.substr(at + 1)};
      kind = kResultWon;
    } else if (at = record.find('=', 1); at != std::string_view::npos) {
      numbers = {record.substr(0, at), record.substr(at + 1)};
      kind = kResultTied;
    } else {
      numbers = Split(record, ',');
      if (numbers.size() != 3) return std::nullopt;
    }
    std::vector<int> values;
    for (std::string_view number : numbers) {
      std::optional<int> value = SmallInteger(number);
      // SmallInteger lets 40000 through, which the 16-bit fields cannot hold.
      if (!value || *value < -32768 || *value > 32767) return std::nullopt;
      values.push_back(*value);
    }
    // Only the comma form carries its kind; the other two have set it above.
    if (values.size() == 3) kind = static_cast<std::int16_t>(values[2]);
    results.push_back(
        {static_cast<std::int16_t>(values[0]), static_cast<std::int16_t>(values[1]), kind});
  }
  return results;
}

}  // namespace scorvane

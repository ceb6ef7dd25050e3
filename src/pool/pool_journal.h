#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// The pool's journal, NAME.LOG beside its files: one line for every change of them, which joins
// the change's one step (CommitPoolChange), so that after a crash the journal and the files agree.
// The module never reads it. A line is the fields of one JournalEntry separated by tabs, in UTF-8:
//   time, user, command, change, results, reason, then one field for each place that moved
//     2026-09-07T18:22:05Z<TAB>ann<TAB>correct<TAB>game 3: was BEARS defeated LIONS, now ...
//     <TAB>1>2 6>5 3=4<TAB>typed the wrong team<TAB>ANN TREMAINE: 2 -> 1, 40 -> 45 points
// The results are the stored results after the change, as .RES holds them: "W>L" for a win,
// "W=L" for a tie, separated by blanks; "?" when they could not be read. In a text field a
// backslash, a tab, a line end, any other control character and any byte that is not UTF-8 are
// written as escapes (\\, \t, \n, \r, \xHH), so that no text can end its line or start another.
struct JournalEntry {
  std::string time;     // UTC, "2026-09-07T18:22:05Z"
  std::string user;     // the user name of the process that made the change
  std::string command;  // "module" for the module's store of a game; else the subcommand
  std::string change;   // what changed, in words
  std::optional<std::vector<ResultEntry>> results;  // nothing: not known
  std::string reason;                               // the operator's, or empty
  std::vector<std::string> places;                  // "NAME: 2 -> 1, 40 -> 45 points"
  bool operator==(const JournalEntry&) const = default;
};

// What a writer says of its change; the rest of the line is filled in as the change is made.
struct JournalNote {
  std::string command;
  std::string change;
  std::vector<std::string> places;
  std::string reason;
};

std::string JournalFileName(const std::string& poolName);
// The journal's earlier lines (NAME.LOG.1): where NAME.LOG's oldest lines move once it is full.
std::string EarlierJournalFileName(const std::string& poolName);

// A journal larger than this is not read: thousands of changes, far beyond any week's. A change
// that would take NAME.LOG beyond it moves its oldest lines to NAME.LOG.1, which is bounded alike
// (its own oldest lines go), so that the journal is never the reason a change is not made.
inline constexpr std::size_t kMaxJournalBytes = 4 << 20;
// What a writer reads of NAME.LOG at most: twice the bound, so that a journal grown by hand is made
// small again by the next change. A writer's reading of the pool's files under its lock reads the
// journal up to this too, and the change takes the journal from that reading.
inline constexpr std::size_t kMaxJournalBytesToChange = 2 * kMaxJournalBytes;
// What NAME.LOG keeps of its newest lines when its oldest move.
inline constexpr std::size_t kJournalKeptBytes = kMaxJournalBytes / 2;
// The longest reason a change takes.
inline constexpr std::size_t kMaxReasonBytes = 500;

// One line of the journal, with its line end.
std::string JournalLine(const JournalEntry& entry);

// A line that is not a journal line: its number (from 1) and what is wrong.
struct JournalProblem {
  int line = 0;
  std::string what;
  bool operator==(const JournalProblem&) const = default;
};

struct Journal {
  std::vector<JournalEntry> entries;
  std::vector<int> lines;  // the line (from 1) of each entry
  std::vector<JournalProblem> problems;
};

// The journal's bytes read line by line; a line that does not read is a problem, and the lines
// after it are still read.
Journal ParseJournal(const std::string& bytes);

// The index of the last entry whose results are known, or nothing when no entry's are.
std::optional<size_t> LastEntryWithResults(const Journal& journal);

// NAME.LOG's bytes, empty when the pool has none; NumberedError when it cannot be read, or error 7
// when it is larger than kMaxJournalBytes (told by its size, before it is read). A writer reads it
// up to kMaxJournalBytesToChange.
std::string JournalBytes(FileReader& files, const std::string& poolName);
std::string JournalBytesToChange(FileReader& files, const std::string& poolName);
// NAME.LOG.1's bytes, empty when the pool has none.
std::string EarlierJournalBytes(FileReader& files, const std::string& poolName);

// NAME.LOG read, or nothing when the pool has none. Larger than kMaxJournalBytes, or unreadable:
// PoolFileError.
std::optional<Journal> LoadJournal(FileReader& files, const std::string& poolName);
// NAME.LOG.1 read alike.
std::optional<Journal> LoadEarlierJournal(FileReader& files, const std::string& poolName);

// The entry of a change made now, by this process: the time and the user filled in.
JournalEntry EntryMadeNow(const JournalNote& note, std::optional<std::vector<ResultEntry>> results);

// The journal's files after one more line.
struct JournalFiles {
  std::string journal;                 // NAME.LOG
  std::optional<std::string> earlier;  // NAME.LOG.1, when lines moved there
};

// The journal with one more line: the old bytes (with a line end added when their last line has
// none) and the entry's line. When that is more than kMaxJournalBytes, the oldest whole lines move
// to the end of the earlier file (whose bytes `earlier` gives; only then read) until NAME.LOG
// holds at most kJournalKeptBytes, and the earlier file keeps its newest kMaxJournalBytes.
JournalFiles JournalWithEntry(std::string journal, const JournalEntry& entry,
                              const std::function<std::string()>& earlier);
// The journal with several more lines at once, in order, moved alike when they make it full.
JournalFiles JournalWithEntries(std::string journal, const std::vector<JournalEntry>& entries,
                                const std::function<std::string()>& earlier);

// A text of the journal as a terminal may show it: control characters and bytes that are not
// UTF-8 as their escapes, so that nothing in a journal can move a terminal's cursor.
std::string VisibleJournalText(const std::string& text);

// The stored results in the journal's words ("1-2 6-5 3=4") and back (nothing when not results).
std::string ResultsText(const std::vector<ResultEntry>& results);
std::optional<std::vector<ResultEntry>> ResultsFromText(const std::string& text);

}  // namespace scorvane

/*
 * Checks the journal's text format and its moving of old lines, mostly by writing entries and
 * reading them back. Entry supplies a complete entry with fixed values, so two calls with the same
 * arguments compare equal and a test varies only what it is about. The tests of a full journal use
 * lines of exactly 1 KiB, which makes the byte bounds fall on line ends. Files are needed only for
 * loading, and those live in a MemoryFileSystem.
 */
#include "pool/pool_journal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "pool/pool_files.h"

namespace scorvane {
namespace {

JournalEntry Entry(std::string reason, std::vector<std::string> places = {}) {
  return {"2026-09-07T18:22:05Z",
          "ann",
          "correct",
          "game 3: was BEARS defeated LIONS, now LIONS defeated BEARS",
          std::vector<ResultEntry>{{1, 2, kResultWon}, {6, 5, kResultWon}, {3, 4, kResultTied}},
          std::move(reason),
          std::move(places)};
}

// Whatever a text holds, its entry takes one line and reads back as it was written: no reason can
// end its line early, add a field or forge a line of its own.
TEST(JournalLineTest, AnyTextTakesOneLineAndReadsBackWhole) {
  // The control character row gives its length, 23, because the NUL inside would otherwise end the
  // text. The C1 row is split into two literals since a hex escape takes every hex digit that
  // follows, and the 2 of "2J" would be read as part of \x9B.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain", "typed the wrong team"},
      {"empty", ""},
      {"a forged line after a line end",
       "oops\n2026-01-01T00:00:00Z\tmallory\tcorrect\tgame 1: nothing\t\tforged"},
      {"a carriage return", "first\rsecond\r\n"},
      {"tabs", "\tleading and\ttrailing\t"},
      {"backslashes and escapes spelt out", "C:\\pool\\n \\t \\x41 \\"},
      {"control characters", std::string("nul\0bell\aescape\x1b[2Jdel\x7f", 23)},
      {"a C1 control in UTF-8",
       "csi \xC2\x9B"
       "2J"},
      {"bytes that are not UTF-8", "\xff\xfe cut \xE2\x82 overlong \xC0\xAF"},
      {"UTF-8", "Zoë's pick, 5 €, 🏈"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The text goes into the reason, the first place, the user and the change, so four fields of
    // the line are tried at once.
    JournalEntry entry = Entry(row.text, {row.text, "PLAYER 4: - -> 1, 0 -> 7 points"});
    entry.user = row.text;
    entry.change = row.text;
    const std::string line = JournalLine(entry);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // Six fixed fields and two places make eight fields, hence seven tabs; a tab from the text
    // itself would raise the count.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
    // Leaves out the closing line end and allows the separating tabs; no other control character
    // may remain.
    EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1, [](char c) {
      return static_cast<unsigned char>(c) < 0x20 && c != '\t';
    }));
    // The second entry shows that the first line neither runs on into the next nor swallows it.
    Journal read = ParseJournal(line + JournalLine(Entry("next")));
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0], entry);
    EXPECT_EQ(read.entries[1], Entry("next"));
  }
}

// The first line holds "?" for its results and the second an empty field; reading must not merge
// the two.
TEST(JournalLineTest, ResultsNotKnownAndNoResultsAreTwoThings) {
  JournalEntry unknown = Entry("");
  unknown.results.reset();
  JournalEntry none = Entry("");
  none.results = std::vector<ResultEntry>{};
  Journal read = ParseJournal(JournalLine(unknown) + JournalLine(none));
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].results, std::nullopt);
  EXPECT_EQ(read.entries[1].results, std::vector<ResultEntry>{});
}

TEST(JournalResultsTest, WinsTiesAndWhatElseDotResHolds) {
  // The third result has a kind that is neither a win nor a tie, which forces the comma form, and
  // the last one uses both ends of the 16-bit range.
  const std::vector<ResultEntry> results{
      {1, 2, kResultWon}, {4, 3, kResultTied}, {-3, 40, 5}, {-32768, 32767, kResultWon}};
  EXPECT_EQ(ResultsText(results), "1>2 4=3 -3,40,5 -32768>32767");
  EXPECT_EQ(ResultsFromText(ResultsText(results)), results);
  // "1>2>3" splits at the first sign and fails on "2>3"; "40000>1" is made of proper digits but is
  // out of range. The doubled and the leading blank each leave an empty record, which is refused
  // rather than skipped.
  for (const char* text :
       {"1>", ">2", "1>2  3>4", "1-2", "1,2", "a>b", "1>2>3", "40000>1", " 1>2"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ResultsFromText(text), std::nullopt);
  }
}

// A line that does not read is told with its number; the lines around it still read.
TEST(ParseJournalTest, TellsEachLineThatIsNotAJournalLine) {
  const std::string good = JournalLine(Entry("fine"));
  const std::string bytes = good + "hand-written note\n" + good +
                            "2026-09-07T18:22:05Z\tann\tundo\tx\t1>2\tbad \\q escape\n" +
                            "yesterday\tann\tundo\tx\t1>2\t\n" +
                            "2026-09-07T18:22:05Z\tann\t\tx\t\t\n" +
                            "2026-09-07T18:22:05Z\tann\tundo\tx\t1-2\t\n" + good + "cut short";
  Journal read = ParseJournal(bytes);
  EXPECT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.problems, (std::vector<JournalProblem>{
                               {2, "not a journal line (1 fields, at least 6)"},
                               {4, "field 6 holds an escape that is not one"},
                               {5, "the time is not one (yesterday)"},
                               {6, "names no command"},
                               {7, "the results are not results (1-2)"},
                               {9, "not a journal line (1 fields, at least 6)"},
                               {9, "its last line has no line end"},
                           }));
}

// Stands in for the earlier file where the journal has room: being called at all fails the test.
std::string NoEarlierRead() {
  ADD_FAILURE() << "the earlier lines were read while the journal had room";
  return {};
}

TEST(JournalWithEntryTest, StartsTheLineOnALineOfItsOwn) {
  const std::string line = JournalLine(Entry("why"));
  EXPECT_EQ(JournalWithEntry("", Entry("why"), NoEarlierRead).journal, line);
  EXPECT_EQ(JournalWithEntry("earlier\n", Entry("why"), NoEarlierRead).journal, "earlier\n" + line);
  // The unfinished line gets its line end first, so the new entry starts on a fresh line.
  EXPECT_EQ(JournalWithEntry("cut short", Entry("why"), NoEarlierRead).journal,
            "cut short\n" + line);
  EXPECT_EQ(JournalWithEntry("", Entry("why"), NoEarlierRead).earlier, std::nullopt);
}

// A journal of lines of 1 KiB numbered from 0, `bytes` long at most.
std::string NumberedLines(size_t first, size_t bytes) {
  std::string lines;
  // Stops before a line would pass the bound: 4 MiB gives exactly 4096 lines, numbered from first
  // on.
  for (size_t n = first; lines.size() + 1024 <= bytes; ++n) {
    std::string line = std::to_string(n);
    // Padded with dots to 1023 characters, so that the line end makes it 1024.
    line.resize(1023, '.');
    lines += line + '\n';
  }
  return lines;
}

// Full, the journal keeps its newest lines and moves the oldest, whole, to the end of the earlier
// file, which keeps its own newest within the same bound: no line is cut, and nothing but the
// oldest of the earlier file is lost.
TEST(JournalWithEntryTest, WhenFullItsOldestLinesMoveToTheEarlierFile) {
  const std::string line = JournalLine(Entry("why"));
  // Exactly at the bound, so a single further line is what makes it move.
  const std::string full = NumberedLines(0, kMaxJournalBytes);
  struct Case {
    const char* name;
    std::string earlier;
  } cases[] = {{"no earlier file", ""},
               {"an earlier file with room", "older\n"},
               {"a full earlier file", NumberedLines(100000, kMaxJournalBytes)}};
  for (const Case& c : cases) {
    JournalFiles files = JournalWithEntry(full, Entry("why"), [&] { return c.earlier; });
    ASSERT_TRUE(files.earlier) << c.name;
    EXPECT_LE(files.journal.size(), kJournalKeptBytes) << c.name;
    EXPECT_TRUE(files.journal.ends_with(line)) << c.name;
    EXPECT_LE(files.earlier->size(), kMaxJournalBytes) << c.name;
    // The earlier file and the journal join up where the lines were moved.
    const std::string joined = *files.earlier + files.journal;
    // Holds only if no line was cut, lost or written twice at the point where the files part.
    EXPECT_TRUE(joined.ends_with(full + line)) << c.name;
    // The first six characters of the earlier file show whether its oldest line survived: "older"
    // and its line end must, the 100000 of the full file must be gone.
    EXPECT_EQ(joined.find(c.earlier.substr(0, 6)) == std::string::npos, c.earlier.size() > 100)
        << c.name;
  }
}

TEST(LoadJournalTest, NoJournalIsNothingAndAnOversizedOneIsRefused) {
  MemoryFileSystem files;
  EXPECT_EQ(LoadJournal(files, "OFFICE"), std::nullopt);
  files.Put("OFFICE.LOG", JournalLine(Entry("why")));
  std::optional<Journal> read = LoadJournal(files, "OFFICE");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->entries, std::vector<JournalEntry>{Entry("why")});
  // One byte over the bound is enough to be refused, and LoadJournal passes the failure on as a
  // PoolFileError.
  files.Put("OFFICE.LOG", std::string(kMaxJournalBytes + 1, '\n'));
  EXPECT_THROW(LoadJournal(files, "OFFICE"), PoolFileError);
}

TEST(EntryMadeNowTest, StampsTheTimeAndTheUserAndBoundsTheReason) {
  JournalEntry entry =
      EntryMadeNow({"undo", "game 1: removed A defeated B", {}, std::string(2000, 'r')},
                   std::vector<ResultEntry>{});
  EXPECT_EQ(entry.command, "undo");
  // The name depends on who runs the test, so it is only required not to be empty.
  EXPECT_FALSE(entry.user.empty());
  EXPECT_EQ(entry.reason.size(), kMaxReasonBytes);
  // Reading the line back also shows that the time just stamped has the form the parser demands.
  EXPECT_EQ(ParseJournal(JournalLine(entry)).entries, std::vector<JournalEntry>{entry});
}

TEST(VisibleJournalTextTest, ShowsWhatWouldSteerATerminalAsEscapes) {
  // The backslash before the d stays single, unlike in a journal line, and ë passes unchanged
  // while the C1 control becomes two escapes.
  EXPECT_EQ(VisibleJournalText("a\x1b[2J\tb\nc\\d \xC2\x9B \xff ë"),
            "a\\x1B[2J\\tb\\nc\\d \\xC2\\x9B \\xFF ë");
}

}  // namespace
}  // namespace scorvane

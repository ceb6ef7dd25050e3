// Pool files with hostile contents: each either loads and shows correctly or gives a clear
// numbered error screen; nothing crashes, and the pool's files are left as they were.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/run_program.h"
#include "support/pool_builder.h"
#include "support/test_program.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;

struct HostileCase {
  const char* name;
  // Changes the files after the builder wrote them.
  void (*spoil)(MemoryFileSystem& files);
  int error;  // 0: the pool loads and the menu, the pick listing and the game list show
};

std::string AllBytesExcept(const std::string& excluded) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    if (excluded.find(static_cast<char>(b)) == std::string::npos) bytes += static_cast<char>(b);
  }
  return bytes;
}

void ReplaceInFile(MemoryFileSystem& files, const std::string& name, const std::string& from,
                   const std::string& to) {
  std::string bytes = files.Get(name);
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  files.Put(name, bytes);
}

const HostileCase kCases[] = {
    {"escape sequences in a team name",
     [](MemoryFileSystem& f) {
       ReplaceInFile(f, "OFFICE.DAT", "TEAM 1\"", "\x1b[2J\x1b]0;x\x07\"");
     },
     0},
    {"every byte but the quote, Ctrl-Z and NUL in a participant name",
     [](MemoryFileSystem& f) {
       ReplaceInFile(f, "OFFICE.DAT", "PLAYER 1\"", AllBytesExcept("\"\x1a") + "\"");
     },
     0},
    {"a NUL byte in a title",
     [](MemoryFileSystem& f) {
       ReplaceInFile(f, "OFFICE.CUR", "OFFICE POOL", std::string("OFFICE\0POOL", 11));
     },
     0},
    {"a field of 10 000 characters",
     [](MemoryFileSystem& f) {
       ReplaceInFile(f, "OFFICE.DAT", "TEAM 2\"", std::string(10000, 'W') + "\"");
     },
     0},
    // A quote left open runs to the next quote (the fields after it shift), or to the end of the
    // file, which the reader refuses.
    {"an unclosed quote at the end",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.DAT", "\"!\"", "\"!"); }, 62},
    {"an unclosed quote before a number",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.DAT", "\"PLAYER 2\"", "\"PLAYER 2"); }, 62},
    {"a Ctrl-Z in mid-field",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.DAT", "TEAM 4", "TE\x1aM 4"); }, 62},
    {"a number field of letters",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.CUR", "20,28", "XX,28"); }, 62},
    {"a 17-bit number",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.CUR", "20,28", "65536,28"); }, 6},
    {"more participants than the table holds",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.CUR", "20,28", "91,28"); }, 5},
    {"a negative team count",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.CUR", "20,28", "20,-2"); }, 5},
    {"fewer fields than the layout needs",
     [](MemoryFileSystem& f) { f.Put("OFFICE.CUR", "20,28,0,\"OFFICE\"\r\n"); }, 62},
    {"a pick of a team outside the pool",
     [](MemoryFileSystem& f) {
       ReplaceInFile(f, "OFFICE.DAT", "\"PLAYER 1\",1,", "\"PLAYER 1\",99,");
     },
     5},
    {"a pool name with a path in the current record",
     [](MemoryFileSystem& f) { ReplaceInFile(f, "OFFICE.CUR", "\"OFFICE\"", "\"../OFFICE\""); },
     75},
};

class HostilePoolTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePoolTest, LoadsAndShowsOrGivesANumberedErrorScreen) {
  const HostileCase& c = GetParam();
  testing::TestProgram fresh;
  HeadlessTerminal& terminal = fresh.terminal;
  MemoryFileSystem& files = fresh.files.disk();
  PoolBuilder().WriteTo(files);
  c.spoil(files);
  auto before = files.files();
  before.erase("TRANSFER");

  if (c.error == 0) {
    // The pick listing shows every name; the what-if shows the game list; then leave.
    terminal.Type("6");
    terminal.Type(kKeyF5);
    terminal.TypeLine("");
    terminal.Type("4");
    terminal.Type(kKeyF5);
    terminal.TypeLine("");
    terminal.Type("E");
    EXPECT_EQ(RunProgram(fresh.program), ProgramOutcome::kLeft);
    EXPECT_TRUE(terminal.scriptDone());
  } else {
    terminal.Type("x");
    EXPECT_EQ(RunProgram(fresh.program), ProgramOutcome::kEndedOnError);
    std::string heading = terminal.screen().RowText(5);
    EXPECT_NE(heading.find(" ERROR " + std::to_string(c.error) + " AT "), std::string::npos)
        << heading;
  }
  EXPECT_EQ(files.files(), before);
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostilePoolTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace scorvane

/*
 * Tests the loaders, writers and tolerant readers of a pool's files against an in-memory disk,
 * without touching a real one. A small pool is built as bytes, put on that disk, loaded into
 * PoolData and StandingsTable, and then compared field by field or written back and compared byte
 * for byte. The refusal tests take a text snapshot of the tables before a load and expect the same
 * text after the error. Load order matters throughout: TRANSFER gives the name that finds .CUR,
 * whose counts say how much of .DAT, .RES and .STA to read.
 */
#include "pool/pool_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "pool/record_writer.h"
#include "support/failing_file_system.h"

namespace scorvane {
namespace {

// One pick pair of a .DAT participant record.
struct Pick {
  // Teams count from 1, and games are made of neighbours: game g is played by teams 2g-1 and 2g,
  // so teams 3 and 4 meet in game 2. Nothing here checks the range, which lets the refusal tests
  // store 0 or a number beyond the pool's teams.
  int team;
  int confidence;
};

// The files of a small pool, written record by record the way the set-up program writes them.
struct PoolFiles {
  // Serves both as the name inside the records and as the stem of the file names in WriteTo. Many
  // tests then replace single files under the literal name OFFICE, so a change of this default has
  // to be carried through to them.
  std::string name = "OFFICE";
  int teams = 4;
  // One row per participant, one pair per game; four teams make two games. Participant 2, for
  // example, takes team 2 with 1 point and team 4 with 2. The pairs stand in game order, which the
  // byte-for-byte comparison of .DAT relies on.
  std::vector<std::vector<Pick>> picks = {{{1, 2}, {3, 1}}, {{2, 1}, {4, 2}}, {{1, 1}, {4, 2}}};

  // The participant count comes from the rows of picks, so the record and .DAT agree unless a test
  // mixes pools. With the default of 0 games the pool loads without a .RES; a test that passes
  // more must also put that file if it goes on to load results.
  std::string Current(int gamesPlayed = 0) const {
    return RecordWriter()
        .Integer(static_cast<long>(picks.size()))
        .Integer(teams)
        .Integer(gamesPlayed)
        .Text(name)
        .Integer(-7)
        .Text("OFFICE POOL")
        .Text("SEPT 1990")
        .Text("CARRIED")
        .Line();
  }
  // Writes the pairs in the order the rows hold them and without any check, unlike DatBytes, which
  // sorts them by game and refuses bad picks. That is what makes shuffled and faulty files
  // possible here.
  std::string Dat() const {
    std::string bytes;
    for (int t = 1; t <= teams; ++t) {
      bytes +=
          RecordWriter().Text("TEAM " + std::to_string(t)).Text("T" + std::to_string(t)).Line();
    }
    for (size_t p = 0; p < picks.size(); ++p) {
      RecordWriter record;
      record.Text("PLAYER " + std::to_string(p + 1));
      for (const Pick& pick : picks[p]) record.Integer(pick.team).Integer(pick.confidence);
      bytes += record.Line();
    }
    // The six closing texts all differ, so a loader that swaps two of them is caught.
    return bytes + "\"WEEK 1\",\"FIRST\",\"SECOND\",\"THIRD\",\"GOOD LUCK\",\"!\"\r\n";
  }
  // Puts no .RES and no .STA. Tests that need played games call this first and then replace .CUR,
  // since the one written here says 0 games.
  void WriteTo(MemoryFileSystem& files) const {
    files.Put("TRANSFER", "\"" + name + "\",14,1,1\r\n");
    files.Put(name + ".CUR", Current());
    files.Put(name + ".DAT", Dat());
  }
  // Fills the disk beneath the failing file system. The tests that compare log() after this call
  // expect to find only the loaders' reads in it.
  void WriteTo(testing::FailingFileSystem& files) const { WriteTo(files.disk()); }
};

// Everything a loader may change, as one text (lists by their non-empty entries), to check that
// a refused file changed nothing.
std::string Contents(const PoolData& pool) {
  std::string all = pool.poolName + "|" + std::to_string(pool.screenForeground) + "|" +
                    std::to_string(pool.participantCount) + "|" + std::to_string(pool.teamCount) +
                    "|" + std::to_string(pool.gamesPlayed) + "|" +
                    std::to_string(pool.carriedNumber) + "|" + pool.poolTitle + "|" +
                    pool.poolDate + "|" + pool.carriedText + "|" + pool.sheetSubtitle + "|" +
                    pool.closingText2;
  // The slot number goes into the text with the value, so an entry that moved to another slot
  // changes the result even if its value is the same.
  auto entry = [&all](const std::string& what, size_t index, const std::string& value) {
    if (!value.empty()) all += "|" + what + std::to_string(index) + "=" + value;
  };
  // The loops run from slot 0 to the table's limit rather than to the pool's own counts, so a
  // write outside the pool shows up as well.
  for (size_t t = 0; t <= kMaxTeams; ++t) entry("team", t, pool.teamName[t]);
  for (size_t p = 0; p <= kMaxParticipants; ++p) {
    entry("participant", p, pool.participantName[p]);
    for (size_t t = 0; t <= kMaxTeams; ++t)
      entry("pick" + std::to_string(p) + ",", t, pool.picks[p][t]);
  }
  for (size_t g = 0; g <= kResultLogSlots; ++g) {
    const ResultEntry& result = pool.results[g];
    if (result == ResultEntry{}) continue;
    entry("result", g,
          std::to_string(result.winningTeam) + "," + std::to_string(result.losingTeam) + "," +
              std::to_string(result.resultKind));
  }
  return all;
}

// Unlike the pool's text, this one lists zero rows too, because 0 is an ordinary total. Row 0 and
// the rows beyond the participants are included to reveal stray writes.
std::string Contents(const StandingsTable& totals) {
  std::string all;
  for (size_t p = 0; p <= kMaxParticipants; ++p) {
    all += std::to_string(totals.pointsScored[p]) + "," + std::to_string(totals.pointsLost[p]) +
           "," + std::to_string(totals.bestPossible[p]) + "," +
           std::to_string(totals.standingsOrder[p]) + "|";
  }
  return all;
}

class PoolFilesTest : public ::testing::Test {
 protected:
  // Loads as start-up does, up to .DAT (and .RES when games are stored).
  void LoadPool() {
    // Each step needs the one before: the pool name from TRANSFER finds .CUR, the counts from .CUR
    // bound the reading of .DAT, and gamesPlayed decides whether .RES is wanted. With no games the
    // file may be absent, and asking for it would fail.
    LoadTransfer(files_, pool_);
    LoadCurrent(files_, pool_);
    LoadDat(files_, pool_);
    if (pool_.gamesPlayed > 0) LoadResults(files_, pool_);
  }

  testing::FailingFileSystem files_;
  PoolData pool_;
};

TEST_F(PoolFilesTest, LoadsTransferCurrentAndDat) {
  PoolFiles small;
  small.WriteTo(files_);
  // Replaces the whole-number colours with halves, which a float holds exactly, so the comparisons
  // below can be exact and would fail if the loader rounded.
  files_.Put("TRANSFER", "\"OFFICE\",6.5,7.5,1\r\n");
  LoadPool();

  EXPECT_EQ(pool_.poolName, "OFFICE");
  EXPECT_EQ(pool_.screenForeground, 6.5f);  // rounded only where the colours are used
  EXPECT_EQ(pool_.screenBackground, 7.5f);
  EXPECT_EQ(pool_.screenBorder, 1.0f);
  EXPECT_EQ(pool_.participantCount, 3);
  EXPECT_EQ(pool_.teamCount, 4);
  EXPECT_EQ(pool_.gamesPlayed, 0);
  EXPECT_EQ(pool_.carriedNumber, -7);
  EXPECT_EQ(pool_.poolTitle, "OFFICE POOL");
  EXPECT_EQ(pool_.poolDate, "SEPT 1990");
  EXPECT_EQ(pool_.carriedText, "CARRIED");
  EXPECT_EQ(pool_.teamName[4], "TEAM 4");
  EXPECT_EQ(pool_.teamShortName[3], "T3");
  EXPECT_EQ(pool_.participantName[3], "PLAYER 3");
  // The row is indexed by team and starts with the unused slot 0. Participant 2's pairs 2,1 and
  // 4,2 therefore land in slots 2 and 4; the points are kept as text with a leading blank, and an
  // empty text means the team was not picked.
  const std::vector<std::string> participant2 = {"", "", " 1", "", " 2"};
  EXPECT_EQ(std::vector<std::string>(pool_.picks[2].begin(), pool_.picks[2].begin() + 5),
            participant2);
  EXPECT_EQ(pool_.sheetSubtitle, "WEEK 1");
  EXPECT_EQ(pool_.placeText1, "FIRST");
  EXPECT_EQ(pool_.placeText2, "SECOND");
  EXPECT_EQ(pool_.placeText3, "THIRD");
  EXPECT_EQ(pool_.closingText1, "GOOD LUCK");
  EXPECT_EQ(pool_.closingText2, "!");
  // The log also proves that each file is read once and that .RES is left alone while no game is
  // played.
  EXPECT_EQ(files_.log(),
            (std::vector<std::string>{"read TRANSFER", "read OFFICE.CUR", "read OFFICE.DAT"}));
}

TEST_F(PoolFilesTest, CurrentRecordNamesThePoolWhoseFilesAreRead) {
  PoolFiles other;
  other.name = "OTHER";
  other.WriteTo(files_);
  // OFFICE.CUR now carries the name OTHER, and no OFFICE.DAT exists. A loader that kept to the old
  // name would fail with a missing file instead of quietly passing.
  files_.Put("OFFICE.CUR", other.Current());
  pool_.poolName = "OFFICE";
  LoadCurrent(files_, pool_);
  LoadDat(files_, pool_);
  EXPECT_EQ(pool_.poolName, "OTHER");
  EXPECT_EQ(files_.log(), (std::vector<std::string>{"read OFFICE.CUR", "read OTHER.DAT"}));
}

TEST_F(PoolFilesTest, CurrentRecordSpreadOverLinesLoadsTheSame) {
  PoolFiles small;
  small.WriteTo(files_);
  // Two games are stated without a .RES, which is fine here because only LoadCurrent runs.
  std::string oneLine = small.Current(2);
  files_.Put("OFFICE.CUR", oneLine);
  pool_.poolName = "OFFICE";
  LoadCurrent(files_, pool_);
  std::string fromOneLine = Contents(pool_);
  // Written back as it was read, byte for byte.
  EXPECT_EQ(CurrentRecordBytes(pool_), oneLine);

  // Drops the closing carriage return and line feed, then turns each comma into a line end. None
  // of the texts contains a comma, so only separators change and the eight fields end up on eight
  // lines.
  std::string spread = oneLine.substr(0, oneLine.size() - 2);
  std::replace(spread.begin(), spread.end(), ',', '\n');
  files_.Put("OFFICE.CUR", spread + "\n");
  // A fresh pool, so that equal contents can only come from the second reading.
  PoolData again;
  again.poolName = "OFFICE";
  LoadCurrent(files_, again);
  EXPECT_EQ(Contents(again), fromOneLine);
}

TEST_F(PoolFilesTest, PicksInAnyOrderGiveTheSamePickTable) {
  // 28 teams make 14 games; each participant puts 1 to 14 on one team of each game.
  PoolFiles big;
  big.teams = 28;
  big.picks.assign(3, {});
  for (int p = 0; p < 3; ++p) {
    for (int g = 1; g <= 14; ++g) {
      // The parity of g + p picks the odd or even team of the game, and the remainder spreads the
      // points. For the first participant, p is 0: game 1 gives team 2 with 1 % 14 + 1 = 2 points,
      // game 13 gives 14 and game 14 wraps round to 1, so each value from 1 to 14 occurs once.
      big.picks[static_cast<size_t>(p)].push_back(
          {(g + p) % 2 == 0 ? 2 * g - 1 : 2 * g, (g + p) % 14 + 1});
    }
  }
  big.WriteTo(files_);
  LoadPool();
  const PickTable inGameOrder = pool_.picks;
  int picked = 0;
  // Counts the filled slots. Fourteen of 28 means that no pair overwrote another and none was
  // lost.
  for (int t = 1; t <= 28; ++t) picked += inGameOrder[1][static_cast<size_t>(t)].empty() ? 0 : 1;
  EXPECT_EQ(picked, 14);
  EXPECT_EQ(inGameOrder[1][2], " 2");  // game 1, participant 1: team 2, confidence 2

  PoolFiles shuffled = big;
  // The fixed seed keeps the shuffle the same from run to run, so a failure can be repeated.
  std::mt19937 random(7);
  for (auto& row : shuffled.picks) std::shuffle(row.begin(), row.end(), random);
  files_.Put("OFFICE.DAT", shuffled.Dat());
  PoolData again;
  again.poolName = "OFFICE";
  LoadCurrent(files_, again);
  LoadDat(files_, again);
  EXPECT_EQ(again.picks, inGameOrder);
}

TEST_F(PoolFilesTest, LaterPairForTheSameTeamReplacesTheEarlier) {
  PoolFiles small;
  // Participant 1 names team 1 twice, first with 2 points and then with 1, and has nothing for
  // game 2. The loader accepts this and the last pair stands, whereas DatBytes would refuse to
  // write the resulting table because a game has no pick.
  small.picks = {{{1, 2}, {1, 1}}, {{2, 1}, {4, 2}}, {{1, 1}, {4, 2}}};
  small.WriteTo(files_);
  LoadPool();
  EXPECT_EQ(pool_.picks[1][1], " 1");
  EXPECT_EQ(pool_.picks[1][3], "");
}

TEST_F(PoolFilesTest, LoadsResultsAndStandings) {
  PoolFiles small;
  small.WriteTo(files_);
  files_.Put("OFFICE.CUR", small.Current(2));
  // Any kind other than a tie is kept as it was stored.
  files_.Put("OFFICE.RES", "4,3,4\r\n1,2,9\r\n");
  LoadPool();
  EXPECT_EQ(pool_.results[1], (ResultEntry{4, 3, 4}));
  EXPECT_EQ(pool_.results[2], (ResultEntry{1, 2, 9}));

  // The lines are in standings order, not participant order: the first belongs to participant 2,
  // so its 3 points must land in row 2.
  files_.Put("OFFICE.STA", "2,3,0,3\r\n3,1,2,1\r\n1,0,3,0\r\n");
  StandingsTable totals;
  LoadStandingsFile(files_, pool_, totals, StandingsOrder::kKeep);
  EXPECT_EQ(totals.pointsScored[2], 3);
  EXPECT_EQ(totals.pointsLost[3], 2);
  EXPECT_EQ(totals.bestPossible[1], 0);
  EXPECT_EQ(totals.bestPossible[2], 3);
  // With kKeep the order column stays at its initial 0 although the totals were filled; the second
  // load of the same file then sets positions 1 to 3 to participants 2, 3 and 1.
  EXPECT_EQ(totals.standingsOrder[1], 0);
  LoadStandingsFile(files_, pool_, totals, StandingsOrder::kFromFile);
  EXPECT_EQ(std::vector<int>(totals.standingsOrder.begin() + 1, totals.standingsOrder.begin() + 4),
            (std::vector<int>{2, 3, 1}));
}

TEST(LoadStoredPoolTest, ReadsResultsOnlyWhenGamesArePlayed) {
  struct Case {
    const char* name;
    int gamesPlayed;
    bool resultsFile;
    int error;  // 0: loads
  };
  // The first case has no .RES on the disk, so the load can succeed only if that file is not asked
  // for. The third shows that the same absence is an error once games are counted.
  const Case cases[] = {
      {"no game played: .RES is not read", 0, false, 0},
      {"games played", 2, true, 0},
      {"games played without .RES", 2, false, error::kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolFiles small;
    MemoryFileSystem files;
    small.WriteTo(files);
    files.Put("OFFICE.CUR", small.Current(c.gamesPlayed));
    if (c.resultsFile) files.Put("OFFICE.RES", "4,3,4\r\n1,2,9\r\n");
    PoolData pool;
    try {
      LoadStoredPool(files, "OFFICE", PoolNaming::kAsAsked, pool);
      EXPECT_EQ(c.error, 0) << "no error";
    } catch (const PoolFileError& failure) {
      EXPECT_EQ(failure.number(), c.error);
      EXPECT_EQ(failure.file(), "OFFICE.RES");
      // After an expected failure there is no complete pool to look at, so the checks below are
      // passed over.
      continue;
    }
    EXPECT_EQ(pool.participantCount, 3);
    // The second record is checked because reaching it takes both of the counted reads; with no
    // games the slot must still be in its initial state.
    EXPECT_EQ(pool.results[2], c.gamesPlayed > 0 ? (ResultEntry{1, 2, 9}) : ResultEntry{});
    EXPECT_FALSE(files.Exists("OFFICE.STA"));
  }
}

// A .CUR record copied from another pool: the module reads the files of the pool it names, the
// front end those of the pool asked for.
TEST(LoadStoredPoolTest, TheNamingDecidesWhoseFilesFollowTheRecord) {
  PoolFiles office;
  PoolFiles other;
  other.name = "OTHER";
  // OTHER has a single participant, whose picks differ from those of participant 1 in OFFICE. One
  // look at team 2 therefore tells which .DAT was read.
  other.picks = {{{2, 2}, {4, 1}}};
  MemoryFileSystem files;
  office.WriteTo(files);
  other.WriteTo(files);
  files.Put("OFFICE.CUR", other.Current());
  struct Case {
    const char* name;
    PoolNaming naming;
    const char* poolName;
    int pickOnTeam2;  // player 1 picked team 2 in OTHER.DAT, team 1 in OFFICE.DAT
  };
  const Case cases[] = {{"as recorded", PoolNaming::kAsRecorded, "OTHER", 2},
                        {"as asked", PoolNaming::kAsAsked, "OFFICE", 0}};
  for (const Case& c : cases) {
    PoolData pool;
    // The returned name is the recorded one under both namings; only pool.poolName and the .DAT
    // that follows depend on the choice. The counts come from the record in both cases, so just
    // one participant is read even from OFFICE.DAT, and the checks keep to that one.
    EXPECT_EQ(LoadStoredPool(files, "OFFICE", c.naming, pool), "OTHER") << c.name;
    EXPECT_EQ(pool.poolName, c.poolName) << c.name;
    EXPECT_EQ(ConfidenceValue(pool.picks[1][2]), c.pickOnTeam2) << c.name;
  }
}

TEST_F(PoolFilesTest, EachWriterGivesBackTheBytesItsLoaderRead) {
  PoolFiles small;
  small.WriteTo(files_);
  files_.Put("OFFICE.CUR", small.Current(2));
  // The second game is a tie, and the standings below include a negative bestPossible, so the
  // round trip covers both result kinds and a minus sign.
  files_.Put("OFFICE.RES", "4,3,4\r\n1,2,7\r\n");
  files_.Put("OFFICE.STA", "2,3,0,3\r\n3,1,2,1\r\n1,0,3,-1\r\n");
  LoadPool();
  StandingsTable totals;
  // The order has to come from the file: StandingsFileBytes walks standingsOrder, and with kKeep
  // its positions would still be 0, which name no participant and are refused.
  LoadStandingsFile(files_, pool_, totals, StandingsOrder::kFromFile);

  const std::pair<const char*, std::string> written[] = {
      {"TRANSFER", TransferBytes(pool_)},
      {"OFFICE.CUR", CurrentRecordBytes(pool_)},
      {"OFFICE.DAT", DatBytes(pool_)},
      {"OFFICE.RES", ResultsFileBytes(pool_)},
      {"OFFICE.STA", StandingsFileBytes(pool_, totals)},
  };
  for (const auto& [file, bytes] : written) EXPECT_EQ(bytes, files_.Get(file)) << file;
}

TEST_F(PoolFilesTest, DatPicksAreWrittenInGameOrder) {
  // However the pairs were ordered in the file, the written .DAT lists them game by game, and
  // reads back to the same pick table.
  PoolFiles shuffled;
  // The same picks as the default pool with each participant's two pairs swapped, so the default
  // pool's .DAT is exactly what the writer should give.
  shuffled.picks = {{{3, 1}, {1, 2}}, {{4, 2}, {2, 1}}, {{4, 2}, {1, 1}}};
  shuffled.WriteTo(files_);
  LoadPool();
  const std::string picksBefore = Contents(pool_);
  EXPECT_EQ(DatBytes(pool_), PoolFiles().Dat());
  files_.Put("OFFICE.DAT", DatBytes(pool_));
  LoadDat(files_, pool_);
  EXPECT_EQ(Contents(pool_), picksBefore);
}

TEST_F(PoolFilesTest, WritersRefuseWhatNoLoaderWouldReadBack) {
  PoolFiles small;
  small.WriteTo(files_);
  LoadPool();
  struct Case {
    const char* name;
    std::function<void(PoolData&, StandingsTable&)> change;
    std::function<std::string(const PoolData&, const StandingsTable&)> write;
  };
  auto dat = [](const PoolData& pool, const StandingsTable&) { return DatBytes(pool); };
  auto standings = [](const PoolData& pool, const StandingsTable& totals) {
    return StandingsFileBytes(pool, totals);
  };
  // Each change breaks one rule. Clearing team 4 leaves participant 2 without a pick in game 2;
  // giving participant 1 team 2 beside team 1 fills both sides of game 1.
  const Case cases[] = {
      {"a game without a pick", [](PoolData& pool, StandingsTable&) { pool.picks[2][4] = ""; },
       dat},
      {"both teams of a game picked",
       [](PoolData& pool, StandingsTable&) { pool.picks[1][2] = " 3"; }, dat},
      {"a standings position naming no participant",
       [](PoolData&, StandingsTable& totals) {
         // Slot 0 is unused, so this puts participant 2 first, nobody second and participant 1
         // third.
         totals.standingsOrder = {0, 2, 0, 1};
       },
       standings},
      {"a standings position beyond the participants",
       [](PoolData&, StandingsTable& totals) {
         // The second position names participant 4 in a pool of three.
         totals.standingsOrder = {0, 2, 4, 1};
       },
       standings},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy of the loaded pool and a valid order, so the one change is
    // the only possible cause of the refusal.
    PoolData pool = pool_;
    StandingsTable totals;
    totals.standingsOrder = {0, 1, 2, 3};
    c.change(pool, totals);
    try {
      c.write(pool, totals);
      ADD_FAILURE() << c.name << ": written";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), error::kValueOutOfRange) << c.name;
    }
  }
}

TEST(PoolNameTest, OnlyPlainNamesOfTheCurrentDirectory) {
  // Blanks, hyphens and a byte above 127 are allowed, and 64 characters is the longest name
  // accepted; the other list has the same letter 65 times.
  const std::vector<std::string> plain = {"OFFICE",
                                          "A",
                                          "MY POOL",
                                          "POOL-2",
                                          "\x8E"
                                          "QUIPE",
                                          std::string(64, 'X')};
  for (const std::string& name : plain) EXPECT_TRUE(IsPlainPoolName(name)) << name;
  // The name with a zero byte is built with its length of 3. Without the length the string would
  // end at the zero and become the plain name A.
  const std::vector<std::string> refused = {"",
                                            ".",
                                            "..",
                                            "../OFFICE",
                                            "/etc/passwd",
                                            "A\\B",
                                            "A\nB",
                                            "A\x7F",
                                            std::string("A\0B", 3),
                                            std::string(65, 'X')};
  for (const std::string& name : refused) EXPECT_FALSE(IsPlainPoolName(name)) << name;
}

// A file refused by a loader: what to change in the good pool's files, the loader and the error.
struct Refusal {
  const char* name;
  // Receives the files already holding the good pool, and that pool's description. A case that
  // alters the picks takes the description by value, so it changes only its own copy.
  std::function<void(MemoryFileSystem&, const PoolFiles&)> spoil;
  int error;
};

TEST_F(PoolFilesTest, RefusedFilesChangeNothing) {
  // The returned function keeps its own copies of the name and bytes, because it runs long after
  // this call has ended.
  auto put = [](const char* file, std::string bytes) {
    return [file, bytes](MemoryFileSystem& files, const PoolFiles&) { files.Put(file, bytes); };
  };
  // Completes a .CUR record after its three counts, leaving the counts as the only thing wrong
  // with it.
  const std::string tail = ",\"OFFICE\",0,\"T\",\"D\",\"\"\r\n";
  // The counts lie one step outside their limits: 91 participants for 90, 37 teams for 36, 19
  // games for 18. The value 40000 does not fit a 16-bit integer and so fails with overflow rather
  // than as out of range. The short .DAT is cut after 100 bytes: four team lines of 15 and two
  // participant lines of 20, so the third participant is not there.
  const std::vector<Refusal> refusals = {
      {"TRANSFER missing", [](MemoryFileSystem& f, const PoolFiles&) { f.Remove("TRANSFER", 0); },
       error::kFileNotFound},
      {"TRANSFER short", put("TRANSFER", "\"OFFICE\",14,1\r\n"), error::kPastEndOfFile},
      {"TRANSFER name with a path", put("TRANSFER", "\"../OFFICE\",14,1,1\r\n"),
       error::kAccessRefused},
      {"TRANSFER name empty", put("TRANSFER", "\"\",14,1,1\r\n"), error::kAccessRefused},
      {".CUR missing", [](MemoryFileSystem& f, const PoolFiles&) { f.Remove("OFFICE.CUR", 0); },
       error::kFileNotFound},
      {"91 participants", put("OFFICE.CUR", "91,4,0" + tail), error::kValueOutOfRange},
      {"negative participants", put("OFFICE.CUR", "-1,4,0" + tail), error::kValueOutOfRange},
      {"37 teams", put("OFFICE.CUR", "3,37,0" + tail), error::kValueOutOfRange},
      {"19 games played", put("OFFICE.CUR", "3,4,19" + tail), error::kValueOutOfRange},
      {"17-bit count", put("OFFICE.CUR", "3,4,40000" + tail), error::kOverflow},
      {".CUR short", put("OFFICE.CUR", "3,4,0,\"OFFICE\",0,\"T\",\"D\"\r\n"),
       error::kPastEndOfFile},
      {".CUR pool name with a path", put("OFFICE.CUR", "3,4,0,\"/tmp/X\",0,\"T\",\"D\",\"\"\r\n"),
       error::kAccessRefused},
      {".CUR pool name ..", put("OFFICE.CUR", "3,4,0,..,0,\"T\",\"D\",\"\"\r\n"),
       error::kAccessRefused},
      {".CUR pool name too long",
       put("OFFICE.CUR", "3,4,0,\"" + std::string(65, 'A') + "\",0,\"T\",\"D\",\"\"\r\n"),
       error::kAccessRefused},
      {".CUR title holding a quote",
       put("OFFICE.CUR", "3,4,0,\"OFFICE\",0,OFFICE \"X\",\"D\",\"\"\r\n"), error::kPastEndOfFile},
      {".DAT missing", [](MemoryFileSystem& f, const PoolFiles&) { f.Remove("OFFICE.DAT", 0); },
       error::kFileNotFound},
      {".DAT short",
       [](MemoryFileSystem& f, const PoolFiles& p) { f.Put("OFFICE.DAT", p.Dat().substr(0, 100)); },
       error::kPastEndOfFile},
      {"pick of team 0",
       [](MemoryFileSystem& f, PoolFiles p) {
         // This is the last pair of the last participant. All teams and the other picks have been
         // read by then, so the case shows that none of them landed in the pool.
         p.picks[2][1].team = 0;
         f.Put("OFFICE.DAT", p.Dat());
       },
       error::kValueOutOfRange},
      {"pick of a team beyond teamCount",
       [](MemoryFileSystem& f, PoolFiles p) {
         p.picks[2][1].team = 5;
         f.Put("OFFICE.DAT", p.Dat());
       },
       error::kValueOutOfRange},
      {".RES missing", put("OFFICE.CUR", "3,4,1" + tail), error::kFileNotFound},
      {".RES short",
       [](MemoryFileSystem& f, const PoolFiles& p) {
         f.Put("OFFICE.CUR", p.Current(2));
         f.Put("OFFICE.RES", "2,1,4\r\n");
       },
       error::kPastEndOfFile},
      {".RES team 37",
       [](MemoryFileSystem& f, const PoolFiles& p) {
         // The first record is good and the second is not; the good one must not reach the results
         // either.
         f.Put("OFFICE.CUR", p.Current(2));
         f.Put("OFFICE.RES", "2,1,4\r\n37,1,4\r\n");
       },
       error::kValueOutOfRange},
      {".RES team 0",
       [](MemoryFileSystem& f, const PoolFiles& p) {
         f.Put("OFFICE.CUR", p.Current(1));
         f.Put("OFFICE.RES", "2,0,4\r\n");
       },
       error::kValueOutOfRange},
  };
  for (const Refusal& refusal : refusals) {
    MemoryFileSystem files;
    PoolFiles good;
    good.WriteTo(files);
    refusal.spoil(files, good);

    // Load step by step; the step that fails must leave the pool as the steps before left it.
    PoolData pool;
    std::string before;
    try {
      // The snapshot is renewed before each step, because the steps that succeed do change the
      // pool. When one throws, the text still describes the pool as that step found it.
      before = Contents(pool);
      LoadTransfer(files, pool);
      before = Contents(pool);
      LoadCurrent(files, pool);
      before = Contents(pool);
      LoadDat(files, pool);
      before = Contents(pool);
      if (pool.gamesPlayed > 0) LoadResults(files, pool);
      ADD_FAILURE() << refusal.name << ": loaded";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), refusal.error) << refusal.name;
      // The loaders report their failures at locations from 1000 to 1199, and the range is checked
      // rather than one number per case.
      EXPECT_GE(e.location(), 1000) << refusal.name;
      EXPECT_LE(e.location(), 1199) << refusal.name;
      EXPECT_EQ(Contents(pool), before) << refusal.name;
    }
  }
}

TEST_F(PoolFilesTest, RefusedStandingsChangeNoTotals) {
  PoolFiles small;
  small.WriteTo(files_);
  LoadPool();
  // Set only after LoadPool, which would otherwise have asked for a .RES that this pool does not
  // have.
  pool_.gamesPlayed = 1;
  // In each case the first record is good and the second is at fault, so a loader that stored
  // records as it read them would be found out. A repeated participant is refused because another
  // one would then be left without a row.
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"participant 0", "2,3,0,3\r\n0,1,2,1\r\n1,0,3,0\r\n"},
      {"participant beyond the count", "2,3,0,3\r\n4,1,2,1\r\n1,0,3,0\r\n"},
      {"participant twice", "2,3,0,3\r\n2,1,2,1\r\n1,0,3,0\r\n"},
  };
  for (const auto& [name, bytes] : refused) {
    files_.Put("OFFICE.STA", bytes);
    StandingsTable totals;
    // The good first record would turn this 11 into 3, so its survival shows that nothing was
    // stored.
    totals.pointsScored[2] = 11;
    const std::string before = Contents(totals);
    try {
      LoadStandingsFile(files_, pool_, totals, StandingsOrder::kFromFile);
      ADD_FAILURE() << name << ": loaded";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), error::kValueOutOfRange) << name;
    }
    EXPECT_EQ(Contents(totals), before) << name;
  }
  // Two records for three participants: the file ends before the count is met.
  files_.Put("OFFICE.STA", "2,3,0,3\r\n3,1,2,1\r\n");
  StandingsTable totals;
  try {
    LoadStandingsFile(files_, pool_, totals, StandingsOrder::kFromFile);
    ADD_FAILURE() << "a record short: loaded";
  } catch (const NumberedError& e) {
    EXPECT_EQ(e.number(), error::kPastEndOfFile);
  }
}

struct StandingsPool {
  StandingsPool() {
    pool.poolName = "OFFICE";
    pool.participantCount = 3;
    pool.teamCount = 28;
    // Games must have been played, since with 0 the totals are set to 0 and the standings file is
    // not needed. The 28 teams make 14 games worth 1 + 2 + ... + 14 = 105 points, which is why the
    // records in these tests show 105 less the points lost as bestPossible: 104, 100 and 89.
    pool.gamesPlayed = 2;
  }
  PoolData pool;
  StandingsTable standings;
  MemoryFileSystem files;
};

TEST(LoadStoredTotalsTest, ParticipantNumberOfEachRecordDecidesTheRow) {
  StandingsPool s;
  s.files.Put("OFFICE.STA", "2,20,1,104\r\n3,9,5,100\r\n1,4,16,89\r\n");
  // Row 1 is described by the last record of the file, so the old value must give way to 4.
  s.standings.pointsScored[1] = 77;  // left behind by a report or a what-if
  LoadStoredTotals(s.files, s.pool, s.standings);
  EXPECT_EQ(s.standings.pointsScored[1], 4);
  EXPECT_EQ(s.standings.pointsLost[1], 16);
  EXPECT_EQ(s.standings.bestPossible[1], 89);
  EXPECT_EQ(s.standings.pointsScored[2], 20);
  EXPECT_EQ(s.standings.bestPossible[2], 104);
  EXPECT_EQ(s.standings.pointsLost[3], 5);
  EXPECT_EQ(s.standings.bestPossible[3], 100);
}

TEST(LoadStoredTotalsTest, UnusableStandingsFileIsAnError) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file
    int error;
  };
  const Case cases[] = {
      {"missing", nullptr, error::kFileNotFound},
      {"too few records", "2,20,1,104\r\n3,9,5,100\r\n", error::kPastEndOfFile},
      {"not a number", "2,20,1,104\r\n3,X,5,100\r\n1,4,16,89\r\n", error::kPastEndOfFile},
      {"participant 0", "2,20,1,104\r\n0,9,5,100\r\n1,4,16,89\r\n", error::kValueOutOfRange},
      {"participant beyond the pool", "2,20,1,104\r\n4,9,5,100\r\n1,4,16,89\r\n",
       error::kValueOutOfRange},
  };
  for (const Case& c : cases) {
    StandingsPool s;
    // Without bytes the file is not put at all, which is different from an empty one.
    if (c.bytes != nullptr) s.files.Put("OFFICE.STA", c.bytes);
    try {
      LoadStoredTotals(s.files, s.pool, s.standings);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const NumberedError& failure) {
      EXPECT_EQ(failure.number(), c.error) << c.name;
    }
    // Rows 0 and 4 are where the two bad participant numbers would have stored their 9 points.
    EXPECT_EQ(s.standings.pointsScored[0], 0) << c.name << ": a row outside the pool was written";
    EXPECT_EQ(s.standings.pointsScored[4], 0) << c.name << ": a row outside the pool was written";
  }
}

// The tolerant readers keep every whole record before the fault and say where reading stopped.
TEST(RecordsAsFarAsTheyGoTest, KeepTheWholeRecordsAndSayWhereReadingStopped) {
  struct Row {
    const char* name;
    const char* bytes;
    size_t records;
    const char* problem;
  };
  // A record counts only when all its integers were read: the cut one is dropped although two of
  // its three are there. 99999 consists of digits alone but exceeds 16 bits, so it is reported as
  // not an integer.
  for (const Row& row : {
           Row{"whole", "1,2,4\r\n3,4,7\r\n", 2, ""},
           Row{"empty", "", 0, ""},
           Row{"cut inside a record", "1,2,4\r\n3,4", 1,
               "ends inside record 2, after 2 of its 3 integers"},
           Row{"a text for a number", "1,2,4\r\n3,\"X\",7\r\n", 1,
               "record 2, field 2 is not an integer"},
           Row{"a number too large", "99999,2,4\r\n", 0, "record 1, field 1 is not an integer"},
       }) {
    SCOPED_TRACE(row.name);
    ResultRecordsRead read = ReadResultRecordsAsFarAsTheyGo(row.bytes, 1);
    EXPECT_EQ(read.records.size(), row.records);
    EXPECT_EQ(read.problem, row.problem);
  }
  // The last record has no line end and still counts as whole, because its third integer is there.
  ResultRecordsRead results = ReadResultRecordsAsFarAsTheyGo("8,7,4\r\n5,6,7", 1);
  EXPECT_EQ(results.records, (std::vector<ResultEntry>{{8, 7, kResultWon}, {5, 6, kResultTied}}));

  // Here the second line is properly ended but holds two integers of four; the count of fields
  // decides, not the line end.
  StandingsRecordsRead standings = ReadStandingsRecordsAsFarAsTheyGo("3,12,4,101\r\n1,0\r\n", 1);
  EXPECT_EQ(standings.records, (std::vector<StandingsRecord>{{3, 12, 4, 101}}));
  EXPECT_EQ(standings.problem, "ends inside record 2, after 2 of its 4 integers");
}

}  // namespace
}  // namespace scorvane

/*
 * Follows a week of picks from two CSV texts to a folder of forms and back again. ReadParticipants
 * and CheckedWeek turn the texts into a Week, and the refusals and warnings they give are compared
 * word for word. MakeForms then fills in the id, tokens and form names on the Week it is handed
 * and writes the folder, which LoadFormsFolder reads back for comparison. Most folder tests work
 * on a real temporary folder; the one for failing disks runs on a FailingFileSystem told which
 * operation is to fail. Mail addresses and tokens are tested on their own at the end.
 */
#include "picks/week.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "base/error.h"
#include "base/error_locations.h"
#include "picks/forms_folder.h"
#include "picks/secrets.h"
#include "pool/posix_file_system.h"
#include "support/failing_file_system.h"
#include "support/temporary_folder.h"

namespace scorvane::picks {
namespace {

// Four teams make two games, since two consecutive rows are one game. There is no Kickoff column,
// so a week made from this text has no kickoffs.
constexpr char kTeamsCsv[] =
    "Team,Short\r\nHarbor Gulls,HARB\r\nLakeside Otters,LAKE\r\nRedrock Miners,REDR\r\n"
    "Pinecrest Elks,PINE\r\n";

// Gives the refusal's listing joined by line breaks, or its what() when the listing is empty. An
// empty result means that nothing was refused, so a case that wrongly passes shows up as a
// mismatch with the expected message.
std::string RefusalOf(const std::string& teams, const std::string& people) {
  try {
    std::vector<std::string> warnings;
    // ReadParticipants is called inside the try as well, so a refusal by either step ends up in
    // the same text.
    CheckedWeek({"teams.csv", teams}, "people.csv", ReadParticipants({"people.csv", people}),
                warnings);
  } catch (const Refusal& refusal) {
    std::string lines;
    for (const std::string& line : refusal.listing()) lines += (lines.empty() ? "" : "\n") + line;
    return lines.empty() ? refusal.what() : lines;
  }
  return "";
}

// Rows in the messages count the header as row 1, so the first participant stands in row 2. The
// texts are compared whole, so a change of wording in a refusal has to be made here too.
TEST(CheckedWeek, RefusesWhatCreateWouldRefuseOrChange) {
  struct Case {
    const char* name;
    std::string teams;
    std::string people;
    std::string refusal;
  };
  const Case cases[] = {
      {"two names the module spells as one", kTeamsCsv,
       "Participant\r\nKim Sørensen\r\nKim Sorensen\r\n",
       "people.csv, row 3, column A: \"Kim Sorensen\" and the participant in row 2, \"Kim "
       "Sørensen\", are both \"Kim Sorensen\" in the module's screens and printouts; make the "
       "names differ within their first 21 characters"},
      {"a name a spreadsheet takes for a formula", kTeamsCsv, "Participant\r\n=SUM(A1)\r\n",
       "people.csv, row 2, column A: the name \"=SUM(A1)\" begins with \"=\", which a "
       "spreadsheet takes for a formula; it would not come back from the picks file unchanged"},
      {"a name used twice", kTeamsCsv, "Participant\r\nAnn\r\nBea\r\nann\r\n",
       "people.csv, row 4, column A: \"ann\" is also the name of the participant in row 2; each "
       "needs a name of their own, so that the standings tell them apart"},
      {"a name with a double quote", kTeamsCsv, "Participant\r\n\"Ann \"\"A\"\" Lee\"\r\n",
       "people.csv, row 2, column A: the text \"Ann \"A\" Lee\" holds a double quote, which "
       "the pool's files cannot store"},
      {"a team without an opponent",
       "Team,Short\r\nHarbor Gulls,HARB\r\nLakeside Otters,LAKE\r\n"
       "Redrock Miners,REDR\r\n",
       "Participant\r\nAnn\r\n",
       "teams.csv, row 4: 3 teams: the last one has no opponent (two consecutive rows make one "
       "game)"},
      {"a row with a third column", kTeamsCsv, "Participant,Address\r\nAnn,ann@example.org,x\r\n",
       "people.csv, row 2, column C: a row holds only a name and a mail address; this column is "
       "not empty"},
      {"no header row", kTeamsCsv, "Ann Tremaine,ann@example.org\r\nBea,bea@example.org\r\n",
       "people.csv, row 1: the first row must be a header naming the columns (as "
       "Participant,Address); this one looks like a participant and a mail address"},
      {"no participants", kTeamsCsv, "Participant,Address\r\n\r\n",
       "people.csv: the file names no participants (one row each, under a header row)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; the trace
    // names the case.
    EXPECT_EQ(RefusalOf(c.teams, c.people), c.refusal);
  }
}

TEST(CheckedWeek, GivesTheNamesAsThePoolHoldsThem) {
  std::vector<std::string> warnings;
  // The spaces around both names are there to be trimmed. The accented letters exist in code page
  // 437 and the names fit, so the one warning expected is for ROVERS, which is longer than 4
  // characters.
  Week week = CheckedWeek(
      {"teams.csv", "Team,Short\r\n  Caf\xC3\xA9 Club ,CAFE\r\nRovers,ROVERS\r\n"}, "people.csv",
      ReadParticipants({"people.csv", "Name,Mail\r\n Zo\xC3\xAB ,z@x.org\r\n"}), warnings);
  ASSERT_EQ(week.teams.size(), 2u);
  EXPECT_EQ(week.teams[0].name, "Caf\xC3\xA9 Club");
  EXPECT_EQ(week.participants[0].name, "Zo\xC3\xAB");
  EXPECT_EQ(week.participants[0].address, "z@x.org");
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "teams.csv, row 3, column B: the spreadsheet heads the team's column "
                          "with the first 4 characters of its short name only"});
}

// The forms show the names as given where the module's files hold them otherwise, and the
// operator is told how the module shows them.
TEST(CheckedWeek, GivesTheNamesAsGivenWhereTheModuleSpellsThemOtherwise) {
  std::vector<std::string> warnings;
  // The blank line after the header still counts as a row but makes no participant: Kim is the
  // only one in the list, yet the warning names row 3.
  Week week = CheckedWeek(
      {"teams.csv", "Team,Short\r\nJacksonville Jaguars,JAX\r\nRovers,ROV\r\n"}, "people.csv",
      ReadParticipants({"people.csv", "Name,Mail\r\n\r\nKim Sørensen,k@x.org\r\n"}), warnings);
  ASSERT_EQ(week.teams.size(), 2u);
  EXPECT_EQ(week.teams[0].name, "Jacksonville Jaguars");
  ASSERT_EQ(week.participants.size(), 1u);
  EXPECT_EQ(week.participants[0].name, "Kim Sørensen");
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "teams.csv, row 2, column A: the module shows \"Jacksonville Jaguars\" as "
                "\"Jacksonville Ja\" (cut to the 15 characters its screens have room for); pages, "
                "forms and sheets show it as given",
                "people.csv, row 3, column A: the module shows \"Kim Sørensen\" as \"Kim "
                "Sorensen\" (spelt in the letters of code page 437); pages, forms and sheets show "
                "it as given"}));
}

class FormsFolderTest : public testing::TemporaryFolderTest {
 protected:
  // The id, tokens and form names are still empty in the Week returned here; MakeForms fills them
  // in. The tiebreaker is switched on so that reading the folder back can show that it was kept.
  Week TwoParticipants() {
    std::vector<std::string> warnings;
    Week week =
        CheckedWeek({"teams.csv", kTeamsCsv}, "people.csv",
                    ReadParticipants({"people.csv", "Participant\r\nAnn\r\nBea\r\n"}), warnings);
    week.tiebreaker = true;
    return week;
  }
  // Binary mode keeps the \r\n line ends as they are on the disk. A file that cannot be opened
  // gives an empty string, not an error.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
  // lstat looks at the name itself and does not follow a link. The mask leaves the permission
  // bits; if the call fails, the expectation is reported and the zeroed struct gives 0.
  static unsigned Mode(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
  }
};

TEST_F(FormsFolderTest, WritesTheWeekWithSecretsForItsOwnerAndReadsItBack) {
  Week week = TwoParticipants();
  week.title = "OFFICE POOL, WEEK 3";
  week.deadline = "Sunday 1 pm";
  std::vector<std::string> written = MakeForms(Path("week"), {"teams.csv", kTeamsCsv}, week);
  const std::string annsForm = week.participants[0].form;
  const std::string beasForm = week.participants[1].form;
  EXPECT_EQ(written, (std::vector<std::string>{"tokens.csv", "teams.csv", "week.csv", annsForm,
                                               beasForm, "send.csv"}));
  EXPECT_EQ(Mode(Path("week")), 0700u);
  EXPECT_EQ(Mode(Path("week/tokens.csv")), 0600u);
  EXPECT_EQ(Mode(Path("week/" + annsForm)), 0600u);
  EXPECT_EQ(Contents(Path("week/teams.csv")), kTeamsCsv);
  EXPECT_EQ(Contents(Path("week/send.csv")),
            "Participant,Address,Form\r\nAnn,," + annsForm + "\r\nBea,," + beasForm + "\r\n");
  EXPECT_EQ(week.id.size(), 16u);
  EXPECT_EQ(week.participants[0].token.size(), 32u);
  EXPECT_NE(week.participants[0].token, week.participants[1].token);
  // Each form carries its own participant's token and must not carry another's, or one participant
  // could send picks as the other.
  EXPECT_NE(Contents(Path("week/" + annsForm)).find(week.participants[0].token), std::string::npos);
  EXPECT_EQ(Contents(Path("week/" + annsForm)).find(week.participants[1].token), std::string::npos);

  Week loaded = LoadFormsFolder(Path("week"));
  EXPECT_EQ(loaded.id, week.id);
  EXPECT_TRUE(loaded.tiebreaker);
  EXPECT_EQ(loaded.games(), 2);
  ASSERT_EQ(loaded.participants.size(), 2u);
  EXPECT_EQ(loaded.participants[1].name, "Bea");
  EXPECT_EQ(loaded.participants[1].token, week.participants[1].token);
  EXPECT_EQ(loaded.title, "OFFICE POOL, WEEK 3");
  EXPECT_EQ(loaded.deadline, "Sunday 1 pm");
  EXPECT_TRUE(loaded.kickoffs.empty());
  // The deadline "Sunday 1 pm" is not written as a kickoff is and there are no kickoffs, so game 1
  // never locks.
  EXPECT_FALSE(loaded.LockOf(1));
}

TEST_F(FormsFolderTest, KickoffsAndLinksGoWithTheWeek) {
  // A game's kickoff stands in the row of its first team and the second team's row leaves it
  // blank, so four rows give two kickoffs.
  const std::string teams =
      "Team,Short,Kickoff\r\nHarbor Gulls,HARB,2027-01-10T13:00-05:00\r\nLakeside Otters,LAKE,\r\n"
      "Redrock Miners,REDR,2027-01-10T16:25-05:00\r\nPinecrest Elks,PINE,\r\n";
  std::vector<std::string> warnings;
  Week week = CheckedWeek({"teams.csv", teams}, "people.csv",
                          ReadParticipants({"people.csv", "Participant\r\nAnn\r\n"}), warnings);
  ASSERT_EQ(week.kickoffs.size(), 2u);
  // Refused in turn: another scheme, no host, a query, a fragment, and no scheme at all. Each try
  // gets its own copy, so the week used further down has not been touched by a failed call.
  for (const char* refused : {"ftp://pool.example.org", "https://", "https://x.org/?a=1",
                              "https://x.org/#top", "pool.example.org"}) {
    Week again = week;
    EXPECT_THROW(MakeForms(Path("refused"), {"teams.csv", teams}, again, refused), Refusal)
        << refused;
  }
  // The address is checked before anything is created, so not even the folder is there after five
  // refusals.
  EXPECT_FALSE(std::filesystem::exists(Path("refused")));
  MakeForms(Path("week"), {"teams.csv", teams}, week, "https://pool.example.org/office/");
  // The address given ends in a slash, and the link must not double it.
  const std::string link = "https://pool.example.org/office/p/" + week.participants[0].token;
  EXPECT_EQ(Contents(Path("week/send.csv")), "Participant,Address,Form,Link\r\nAnn,," +
                                                 week.participants[0].form + "," + link + "\r\n");
  std::string form = Contents(Path("week/" + week.participants[0].form));
  EXPECT_NE(form.find("Kickoff Sun 10 Jan 2027, 16:25 (UTC-05:00)"), std::string::npos);
  Week loaded = LoadFormsFolder(Path("week"));
  EXPECT_EQ(loaded.kickoffs, week.kickoffs);
  // Games count from 1, so LockOf(2) is the second kickoff, 16:25, with its offset from UTC kept
  // as written.
  EXPECT_EQ(loaded.LockOf(2)->IsoText(), "2027-01-10T16:25-05:00");
}

// A form's name is the participant's in plain letters and a random part: put on web space, no
// one finds another's form (and its token) from the name of their own.
TEST_F(FormsFolderTest, AFormsNameTellsNothingOfAnothers) {
  std::vector<std::string> warnings;
  // The literal is split after \xB1 because a hex escape takes every hex digit that follows, and
  // the "e" of "ez" would be read as part of it. The last name, <>, leaves no letters for a file
  // name, so its form is named by its place in the list, 4, although it stands in row 5.
  const std::string people =
      "Participant\r\nIsabel N\xC3\xBA\xC3\xB1"
      "ez\r\nKim S\xC3\xB8rensen\r\n"
      "Ann Tremaine\r\n<>\r\n";
  Week week = CheckedWeek({"teams.csv", kTeamsCsv}, "people.csv",
                          ReadParticipants({"people.csv", people}), warnings);
  Week again = week;
  MakeForms(Path("week1"), {"teams.csv", kTeamsCsv}, week);
  MakeForms(Path("week2"), {"teams.csv", kTeamsCsv}, again);
  const std::string starts[] = {"picks-isabel-nunez-", "picks-kim-sorensen-", "picks-ann-tremaine-",
                                "picks-participant-4-"};
  std::set<std::string> randomParts;
  for (const Week* made : {&week, &again}) {
    for (size_t p = 0; p < 4; ++p) {
      const std::string& form = made->participants[p].form;
      SCOPED_TRACE(form);
      // ASSERT, because the substr calls below count on the prefix being there; 5 is the length of
      // ".html".
      ASSERT_EQ(form.rfind(starts[p], 0), 0u);
      const std::string random = form.substr(starts[p].size(), form.size() - starts[p].size() - 5);
      EXPECT_EQ(random.size(), kFormNameRandomDigits);
      EXPECT_EQ(random.find_first_not_of("0123456789abcdef"), std::string::npos);
      EXPECT_EQ(form.substr(form.size() - 5), ".html");
      randomParts.insert(random);
    }
  }
  // Two weeks of four participants make 8 forms, and the set drops repeats, so 8 means that no
  // random part came twice, not even for the same person in both weeks.
  EXPECT_EQ(randomParts.size(), 8u) << "each form of each week its own random part";
  EXPECT_EQ(LoadFormsFolder(Path("week1")).participants[1].form, week.participants[1].form);
}

TEST_F(FormsFolderTest, RefusesAFolderThatHoldsAWeekOrALinkAtOneOfItsNames) {
  std::filesystem::create_directory(Path("week"));
  std::ofstream(Path("elsewhere.csv")) << "the operator's own file";
  // The link's target is relative to the folder the link is in, so it leads to elsewhere.csv
  // beside the week folder.
  std::filesystem::create_symlink("../elsewhere.csv", Path("week/tokens.csv"));
  Week week = TwoParticipants();
  try {
    MakeForms(Path("week"), {"teams.csv", kTeamsCsv}, week);
    ADD_FAILURE() << "a link at tokens.csv was not refused";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(std::string(refusal.what()).rfind(Path("week") + " already holds tokens.csv;", 0), 0u)
        << refusal.what();
  }
  EXPECT_EQ(Contents(Path("elsewhere.csv")), "the operator's own file");
  // The refusal comes before the first write: teams.csv, whose name was free, was not made either.
  EXPECT_FALSE(std::filesystem::exists(Path("week/teams.csv")));

  // Made new even where nothing was seen a moment before: the link is refused, not followed.
  PosixFileSystem folder(Path("week"));
  try {
    // Calls the file system directly, without the look at the folder that MakeForms takes first,
    // so creating the file must itself refuse the link.
    folder.CreateFileDurably("tokens.csv", "x", 0600, 0);
    ADD_FAILURE() << "created through a link";
  } catch (const NumberedError& failure) {
    EXPECT_EQ(failure.number(), error::kAccessRefused);
  }
  EXPECT_EQ(Contents(Path("elsewhere.csv")), "the operator's own file");
}

// A disk that fails at any operation of the writing is that operation's numbered error, and the
// folder keeps nothing of the week: the same week can be made there once the disk is sound.
TEST_F(FormsFolderTest, AFailingDiskLeavesNothingOfTheWeek) {
  // A run without failures counts the operations and logs them; the loop then fails each one in
  // turn. This relies on every run doing the same operations in the same order, whatever its
  // random names are.
  testing::FailingFileSystem dryRun;
  Week week = TwoParticipants();
  MakeForms(dryRun, "week", {"teams.csv", kTeamsCsv}, week);
  ASSERT_EQ(dryRun.files().size(), 6u);
  for (int n = 1; n <= dryRun.operations(); ++n) {
    for (int errnoValue : {ENOSPC, EIO, EROFS}) {
      const std::string operation = dryRun.log()[static_cast<size_t>(n - 1)];
      SCOPED_TRACE(operation + ", errno " + std::to_string(errnoValue));
      testing::FailingFileSystem folder;
      folder.FailOperation(n, errnoValue);
      // A fresh week for each run, since MakeForms writes into the one it is given.
      Week failing = TwoParticipants();
      try {
        MakeForms(folder, "week", {"teams.csv", kTeamsCsv}, failing);
        ADD_FAILURE() << "the failure was not told";
      } catch (const NumberedError& failure) {
        EXPECT_EQ(failure.number(), DiskErrorFromErrno(errnoValue));
        EXPECT_EQ(failure.location(), location::kPicksFormWrite);
        // The file of the failed operation (a form's name differs in its random part).
        auto kind = [](const std::string& file) { return file.substr(0, file.rfind('-')); };
        // The log entry is an operation, a space and a file, so the part after the space is
        // compared. Cutting at the last dash turns "picks-ann-" and its random digits into
        // "picks-ann"; a name without a dash stays whole.
        EXPECT_EQ(kind(failure.detail()), kind(operation.substr(operation.find(' ') + 1)));
      }
      EXPECT_TRUE(folder.files().empty());
      Week again = TwoParticipants();
      // The same folder is used again, so this also shows that nothing left behind gets in the way
      // of a second try.
      EXPECT_EQ(MakeForms(folder, "week", {"teams.csv", kTeamsCsv}, again).size(), 6u);
    }
  }
}

// An address stands in a mailto: link as it is, so only one of plain characters is taken.
TEST(MailAddress, PlainAddressesOnly) {
  struct Case {
    const char* address;
    bool taken;
  } cases[] = {
      {"pool@example.org", true},
      {"ann.tremaine+pool@mail.example.co.uk", true},
      {"a_b-c@x-y.org", true},
      {"pool", false},
      {"@example.org", false},
      {"pool@", false},
      {"a@b@example.org", false},
      {"pool@example.org?cc=x@y.org", false},
      {"pool@example.org&body=x", false},
      {"Pool <pool@example.org>", false},
      {"pool@.example.org", false},
      {"p%6Fol@example.org", false},
      {"pool@example.org\n", false},
      {"pòol@example.org", false},
  };
  // The address is printed on failure, as the cases have no names of their own.
  for (const Case& c : cases) EXPECT_EQ(IsMailAddress(c.address), c.taken) << c.address;
}

TEST(Secrets, TokensAreRandomAndComparedWhole) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    // 16 is a count of bytes, each written as two hex digits, hence the 32. With 128 random bits,
    // a repeat among 100 tokens is too unlikely to make the test fail by chance.
    std::string token = RandomHex(16);
    ASSERT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    ASSERT_EQ(token.size(), 32u);
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(SameToken("5f1d2771ff344892", "5f1d2771ff344892"));
  // A difference in the last digit alone must count, and so must a missing last digit in the next
  // line: a token that is only the beginning of the other does not match.
  EXPECT_FALSE(SameToken("5f1d2771ff344892", "5f5b86b271d0a192"));
  EXPECT_FALSE(SameToken("5f1d2771ff344892", "5f0c2b9d8e7a6c5"));
}

}  // namespace
}  // namespace scorvane::picks

#include "common/shown_names.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

// A pool as create leaves it: the module's spelling of each name given.
PoolData ModulePool() {
  PoolData pool;
  pool.teamCount = 2;
  pool.teamName[1] = "Jacksonville Ja";
  pool.teamShortName[1] = "JAX";
  pool.teamName[2] = "Caf\x82 Z\x81rich";  // é ü
  pool.teamShortName[2] = "CAFE";
  pool.participantCount = 3;
  pool.participantName[1] = "Kim Sorensen";
  pool.participantName[2] =
      "Jos\x82 N\xA3\xA4"
      "ez";
  pool.participantName[3] = "Ann Tremaine";
  return pool;
}

const GivenNames kGiven{{{"Jacksonville Jaguars", "JAX"}, {"Café Zürich", "CAFÉ"}},
                        {"Kim Sørensen", "José Núñez", "Ann Tremaine"}};

TEST(ShownNamesTest, ShowsTheNamesAsGivenWhereThePoolKeepsThem) {
  ShownNames shown(ModulePool(), kGiven);
  EXPECT_EQ(shown.Team(1), "Jacksonville Jaguars");
  EXPECT_EQ(shown.ShortName(1), "JAX");
  EXPECT_EQ(shown.Team(2), "Café Zürich");
  EXPECT_EQ(shown.Participant(1), "Kim Sørensen");
  EXPECT_EQ(shown.Participant(2), "José Núñez");
  EXPECT_EQ(shown.Participant(3), "Ann Tremaine");
}

TEST(ShownNamesTest, ShowsTheModulesNamesWithoutTheFileOrWhereTheyDisagree) {
  ShownNames before(ModulePool(), std::nullopt);  // a pool set up before the names file
  EXPECT_EQ(before.Team(1), "Jacksonville Ja");
  EXPECT_EQ(before.Team(2), "Café Zürich");
  EXPECT_EQ(before.Participant(1), "Kim Sorensen");

  PoolData edited = ModulePool();
  edited.participantName[1] = "Kim Larsen";  // renamed in .DAT by hand
  edited.teamShortName[2] = "ZUR";
  ShownNames shown(edited, kGiven);
  EXPECT_EQ(shown.Participant(1), "Kim Larsen");
  EXPECT_EQ(shown.ShortName(2), "ZUR");
  EXPECT_EQ(shown.Participant(2), "José Núñez");
  EXPECT_EQ(shown.Team(1), "Jacksonville Jaguars");
  ASSERT_EQ(shown.notAsGiven().size(), 2u);
  EXPECT_EQ(shown.notAsGiven()[0].whose, "the short name of team 2");
  EXPECT_EQ(shown.notAsGiven()[0].given, "CAFÉ");
  EXPECT_EQ(shown.notAsGiven()[0].stored, "ZUR");
  EXPECT_EQ(shown.notAsGiven()[1].whose, "participant 1");
  EXPECT_TRUE(before.notAsGiven().empty());
  // The names that show otherwise than the module's files hold them.
  const ShownNames whole(ModulePool(), kGiven);
  EXPECT_EQ(whole.ParticipantRespellings(),
            (ShownNames::Respellings{{"Kim Sorensen", "Kim Sørensen"}}));
  EXPECT_EQ(whole.TeamRespellings(),
            (ShownNames::Respellings{{"Jacksonville Ja", "Jacksonville Jaguars"}}));
}

// Texts the module's names were written into show the names as given, where the names stand whole.
TEST(ShownNamesTest, RespellsTheModulesNamesInAText) {
  const ShownNames shown(ModulePool(), kGiven);
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"a result", "game 1: Jacksonville Ja defeated Caf\u00e9 Z\u00fcrich",
       "game 1: Jacksonville Jaguars defeated Café Zürich"},
      {"a place", "Kim Sorensen: 2 -> 1, 3 -> 5 points", "Kim Sørensen: 2 -> 1, 3 -> 5 points"},
      {"in brackets, at the end", "(Jacksonville Ja), Kim Sorensen",
       "(Jacksonville Jaguars), Kim Sørensen"},
      {"part of a longer word", "Kim Sorensens and Jacksonville Jays",
       "Kim Sorensens and Jacksonville Jays"},
      {"a suggestion", "did you mean Jacksonville Ja?", "did you mean Jacksonville Jaguars?"},
      {"nothing to respell", "no place changed", "no place changed"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown.InText(c.text), c.shown) << c.name;
  EXPECT_EQ(ShownNames().InText("Kim Sorensen"), "Kim Sorensen");
}

// A team typed as shown is looked up by the module's name; other texts are left to the lookup.
TEST(ShownNamesTest, TellsTheModulesSpellingOfATeamTypedAsShown) {
  const ShownNames shown(ModulePool(), kGiven);
  EXPECT_EQ(shown.ModuleSpelling("jacksonville JAGUARS"), "Jacksonville Ja");
  EXPECT_EQ(shown.ModuleSpelling("Jacksonville"), "Jacksonville");  // part of a name: as typed
  EXPECT_EQ(shown.ModuleSpelling("Café Zürich"), "Café Zürich");    // the module's own already
  EXPECT_EQ(shown.ModuleSpelling("Kim Sørensen"), "Kim Sørensen");  // a participant, no team
  EXPECT_EQ(ShownNames(ModulePool(), std::nullopt).ModuleSpelling("Jacksonville Jaguars"),
            "Jacksonville Jaguars");
}

}  // namespace
}  // namespace scorvane::common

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

}  // namespace
}  // namespace scorvane::common

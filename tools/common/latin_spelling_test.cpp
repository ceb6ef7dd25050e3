/*
 * Checks the spelling of names in plain Latin letters at two levels: LatinSpelled on whole UTF-8
 * texts, and LatinSpelling on single characters, where having no spelling must differ from having
 * an empty one.
 */
#include "common/latin_spelling.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

// The Greek case holds both readings of upsilon: u after omicron in Papadopoulos, y after alpha in
// Stayrou. Some literals are split before "ez" because a hex escape takes in as many hex digits as
// follow, and e is one.
TEST(LatinSpellingTest, SpellsEachLetterAsPeopleWriteItWithoutMarks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string latin;
  } cases[] = {
      {"ascii is itself", "Ann O'Neil-Smith 3rd", "Ann O'Neil-Smith 3rd"},
      {"Danish and Norwegian", "Kim Sørensen, Ærø, Øystein Åsen",
       "Kim Sorensen, AEro, Oystein Asen"},
      {"Polish", "Łukasz Żółć Wąs", "Lukasz Zolc Was"},
      {"German", "Jürgen Weiß, GROẞ", "Jurgen Weiss, GROSS"},
      {"Spanish", "Isabel Núñez ¿", "Isabel Nunez ?"},
      {"Czech, Turkish, Romanian", "Dvořák Ğüneş İstanbul Ștefan Țară",
       "Dvorak Gunes Istanbul Stefan Tara"},
      {"Icelandic", "Þóra Guðmundsdóttir", "Thora Gudmundsdottir"},
      {"French ligature", "Œuvre cœur", "OEuvre coeur"},
      {"Vietnamese", "Nguyễn Thị Minh Khai, Đặng", "Nguyen Thi Minh Khai, Dang"},
      {"Greek, ου as u", "Γιώργος Παπαδόπουλος, ΟΥΡΑΝΙΑ Σταύρου",
       "Giorgos Papadopoulos, OURANIA Stayrou"},
      {"Russian", "Щукин Юрий Жуков", "Shchukin Yuriy Zhukov"},
      {"Ukrainian, by the Russian letters it shares", "Євгенія Їжак", "Yevgeniya Yizhak"},
      {"combining marks go with their letter",
       "Jose\xCC\x81 Nun\xCC\x83"
       "ez",
       "Jose Nunez"},
      {"typographic punctuation", "O’Brien – “Bud”…", "O'Brien - \"Bud\"..."},
      {"unknown characters stay", "王 ☺ €", "王 ☺ €"},
      {"bytes that are not UTF-8 stay",
       "N\xFA\xF1"
       "ez",
       "N\xFA\xF1"
       "ez"},
  };
  // Characters without a spelling and stray bytes are compared too, so nothing may be dropped from
  // a text unless its spelling is empty.
  for (const Case& c : cases) EXPECT_EQ(LatinSpelled(c.utf8), c.latin) << c.name;
}

// The characters reach different steps of the lookup: ø comes from the table of single letters, ß
// from the sorted list of longer spellings, and the accent from the check for combining marks.
TEST(LatinSpellingTest, TellsACharacterWithoutSpelling) {
  EXPECT_EQ(LatinSpelling(U'\u00F8'), "o");
  EXPECT_EQ(LatinSpelling(U'\u00DF'), "ss");
  // Empty, not nullopt: LatinSpelled drops the mark, whereas with nullopt it would copy the mark's
  // bytes.
  EXPECT_EQ(LatinSpelling(U'\u0301'), "");  // a combining acute accent
  EXPECT_EQ(LatinSpelling(U'\u00D7'), "x");
  EXPECT_EQ(LatinSpelling(U'\u00F7'), std::nullopt);  // ÷ is no letter
  EXPECT_EQ(LatinSpelling(U'\u20AC'), std::nullopt);  // €
  EXPECT_EQ(LatinSpelling(U'\U0001F600'), std::nullopt);
  // The table has 400 letters from U+00C0 on. U+024F is index 399 and holds '.', the sign for no
  // spelling; U+0250 would be index 400, so the range check must stop it.
  EXPECT_EQ(LatinSpelling(U'\u024F'), std::nullopt);  // the last code of the Latin blocks
  EXPECT_EQ(LatinSpelling(U'\u0250'), std::nullopt);  // the first after them
}

}  // namespace
}  // namespace scorvane::common

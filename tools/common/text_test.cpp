/*
 * Pins down the text helpers and their UTF-8 counterparts: matching, lists, counts, cutting,
 * wrapping and the display of raw input. Expected values are written out in full, since these
 * strings end up in messages and pages as they are. Accented letters, stray bytes and control
 * codes are there to tell counting by characters from counting by bytes.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include "common/utf8.h"

namespace scorvane::common {
namespace {

// The last two rows guard against folding case by flipping one bit: @ and ` differ by 0x20 just as
// A and a do, and so do the second bytes of the two accented letters.
TEST(TextTest, LettersAToZMatchInEitherCase) {
  struct Case {
    const char* name;
    std::string a, b;
    bool same;
  } cases[] = {
      {"case", "Harbor GULLS", "harbor gulls", true},
      {"length", "Gulls", "Gull", false},
      {"accents compared as they are", "Z\xC3\xBCrich", "Z\xC3\x9Crich", false},
      {"punctuation is no letter", "a@", "a`", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.name;
  EXPECT_EQ(LowerCase("Ann O'Neil \xC3\x89"), "ann o'neil \xC3\x89");
  EXPECT_EQ(Trimmed(" \tHarbor Gulls \t"), "Harbor Gulls");
  EXPECT_EQ(Trimmed(" \t "), "");
  EXPECT_EQ(EditDistanceIgnoringCase("Gulls", "GULS"), 1u);
  // The final s stays; turning "Otter" into "Gull" takes one removal and four replacements.
  EXPECT_EQ(EditDistanceIgnoringCase("Otters", "Gulls"), 5u);
  EXPECT_EQ(Listed(std::vector<int>{2}), "2");
  EXPECT_EQ(Listed(std::vector<int>{2, 5}), "2 and 5");
  EXPECT_EQ(Listed(std::vector<int>{2, 5, 7}), "2, 5 and 7");
  EXPECT_EQ(Listed(std::vector<std::string>{"Ann", "Bea"}), "Ann and Bea");
  // The input already holds a reference, and its & is escaped like any other: "&amp;" becomes
  // "&amp;amp;".
  EXPECT_EQ(HtmlEscaped("<a href='x'>\"&amp;\"</a>"),
            "&lt;a href=&#39;x&#39;&gt;&quot;&amp;amp;&quot;&lt;/a&gt;");
  EXPECT_EQ(Grouped(0), "0");
  EXPECT_EQ(Grouped(999), "999");
  EXPECT_EQ(Grouped(16384), "16,384");
  EXPECT_EQ(Grouped(43046721), "43,046,721");
}

TEST(TextTest, Utf8CountsAndCutsCharactersNotBytes) {
  // Five characters in eight bytes: the accented letter takes two and the ellipsis three.
  EXPECT_EQ(CharacterCount("Zo\u00eb \u2026"), 5u);
  EXPECT_EQ(Shortened("Ann", 3), "Ann");
  // The ellipsis counts towards the limit, so two letters remain.
  EXPECT_EQ(Shortened("Anna", 3), "An\u2026");
  EXPECT_EQ(Shortened("Zo\u00eb", 3), "Zo\u00eb");
  EXPECT_EQ(Shortened("\u00e9\u00e9\u00e9\u00e9", 3), "\u00e9\u00e9\u2026");
}

// Needed because std::string's repeating constructor takes a single char, and these characters
// have several bytes.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The limit is 60 characters, the ellipsis included: sixty x's stay whole, while a longer input
// shows 59 and the ellipsis. Each byte that isn't UTF-8 uses up one place.
TEST(TextTest, AnInputIsQuotedShortAndSafeForATerminal) {
  const std::string sixty(60, 'x');
  struct Case {
    const char* name;
    std::string input, shown;
  } cases[] = {
      {"a name as it is", "Rey Santamar\u00eda", "\"Rey Santamar\u00eda\""},
      {"sixty characters in full", sixty, "\"" + sixty + "\""},
      {"a megabyte cut to sixty", std::string(1 << 20, 'x'),
       "\"" + std::string(59, 'x') + "\u2026\""},
      {"cut by characters, not bytes", Repeated("\u00e9", 70),
       "\"" + Repeated("\u00e9", 59) + "\u2026\""},
      {"a byte that is not UTF-8 counts as one", std::string(1 << 20, '\x80'),
       "\"" + Repeated("\uFFFD", 59) + "\u2026\""},
      {"a terminal's escape shown as its code", "A\x1B[2JB", "\"A\\x1B[2JB\""},
      {"a line break stays on the line", "Ann\nBea\r", "\"Ann\\x0ABea\\x0D\""},
      {"a C1 control shown as its code", "A\u009B2J", "\"A\\u009B2J\""},
      {"empty", "", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedInput(c.input), c.shown) << c.name;
  EXPECT_EQ(ShownInput("12"), "12");
}

// A name is shown whole (a folder's path may be long), only its control codes made visible.
TEST(TextTest, ANameIsShownWholeWithItsControlCodesVisible) {
  const std::string longPath = "/srv/" + std::string(200, 'p');
  EXPECT_EQ(VisibleText(longPath), longPath);
  // An escape sequence that asks a terminal to set its clipboard, ended by the bell character;
  // both control codes must come out as plain text.
  EXPECT_EQ(VisibleText("\x1B]52;c;SGk=\x07.CUR"), "\\x1B]52;c;SGk=\\x07.CUR");
  // The literal is split because a \x escape takes every hex digit that follows, so the b would be
  // read as part of it.
  EXPECT_EQ(VisibleText("a\x7F\u009B\xFF"
                        "b"),
            "a\\x7F\\u009B\uFFFDb");
}

// A count's word agrees with it: one participant, any other number of them.
TEST(TextTest, ACountsWordAgreesWithIt) {
  EXPECT_EQ(Counted(1, "participant"), "1 participant");
  EXPECT_EQ(Counted(0, "participant"), "0 participants");
  EXPECT_EQ(Counted(12, "participant"), "12 participants");
  EXPECT_EQ(Counted(2, "match", "matches"), "2 matches");
}

// Lines end by the width counted in characters; continuation lines start at the indent.
TEST(TextTest, WrapsAtBlanksWithinTheWidth) {
  // The first line has 7 characters but 10 bytes, so counting bytes would break it too early.
  EXPECT_EQ(Wrapped("Zo\u00eb \u00e9t\u00e9 Bea", 8), "Zo\u00eb \u00e9t\u00e9\nBea");
  EXPECT_EQ(Wrapped("one two three", 13), "one two three");
  // The first line starts at column 4 as well, though no blanks are written for it: 4 + 5 fills
  // the width of 9 exactly. "one two" would reach 11 and is split.
  EXPECT_EQ(Wrapped("needs one two", 9, 4), "needs\n    one\n    two");
  EXPECT_EQ(Wrapped("a longerthanwidth b", 6), "a\nlongerthanwidth\nb");
}

}  // namespace
}  // namespace scorvane::common

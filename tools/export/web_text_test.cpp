#include "export/web_text.h"

#include <gtest/gtest.h>

namespace scorvane::exporting {
namespace {

TEST(WebTextTest, PoolTextsBecomeEscapedUtf8) {
  struct Case {
    const char* name;
    std::string cp437;
    std::string html;
  } cases[] = {
      {"plain", "ANN", "ANN"},
      {"markup", "<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
      {"quotes and ampersand", "A&B's \"X\"", "A&amp;B&#39;s &quot;X&quot;"},
      {"code page letters", "Zo\x89 M\x81ller \x9c", "Zo\u00eb M\u00fcller \u00a3"},
      {"line drawing", "\xc9\xcd\xbb", "\u2554\u2550\u2557"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.cp437), c.html) << c.name;
}

TEST(WebTextTest, CsvTextsThatLookLikeFormulasAreGuarded) {
  struct Case {
    const char* name;
    std::string text;
    std::string field;
  } cases[] = {
      {"plain", "Ann", "Ann"},
      {"equals", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"plus", "+1", "'+1"},
      {"minus", "-2+3", "'-2+3"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"tab", "\tx", "'\tx"},
      {"carriage return", "\rx", "\"'\rx\""},
      {"minus later is harmless", "Ann-Marie", "Ann-Marie"},
      {"comma is quoted", "Smith, Ann", "\"Smith, Ann\""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvText(c.text), c.field) << c.name;
  EXPECT_EQ(CsvLine({"1", CsvText("a,b"), ""}), "1,\"a,b\",\r\n");
}

TEST(WebTextTest, ShortenedCountsCharactersNotBytes) {
  EXPECT_EQ(Shortened("Ann", 3), "Ann");
  EXPECT_EQ(Shortened("Anna", 3), "An\u2026");
  EXPECT_EQ(Shortened("Zo\u00eb", 3), "Zo\u00eb");
  EXPECT_EQ(Shortened("\u00e9\u00e9\u00e9\u00e9", 3), "\u00e9\u00e9\u2026");
}

}  // namespace
}  // namespace scorvane::exporting

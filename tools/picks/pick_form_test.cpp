/*
 * Checks that a week's texts cannot turn into markup or script on a pick form, and that the form's
 * policy fits the page that carries it. HostileWeek supplies texts made to break out of their
 * place, the page tests render a form that stands alone from it, and Between cuts out the piece to
 * check. Sha256Base64 has a test against a known digest, because the policy test takes its
 * expected hashes from that same function and would not notice a wrong one.
 */
#include "picks/pick_form.h"

#include <gtest/gtest.h>

#include "picks/secrets.h"

namespace scorvane::picks {
namespace {

// What a page could run if a text reached it as markup or ended its script early.
constexpr char kHostile[] = "</script><script>alert(1)</script><!--";
constexpr char kHostileName[] = "<svg onload=alert(1)>";

Week HostileWeek() {
  Week week;
  week.id = "9a3e1c2e7b6d4a10";
  week.title = std::string(kHostile) + " \xE2\x80\xA8 & \xE2\x80\xA9 \"'";
  week.deadline = kHostile;
  week.tiebreaker = true;
  // The third name looks escaped already. It must be escaped once more all the same, to
  // a&amp;amp;b, so that the browser shows it just as it was given.
  week.teams = {
      {"</script>", "S"}, {"<b>Bold</b>", "B"}, {"a&amp;b", "A"}, {"\"'\xE2\x80\xA8", "Q"}};
  week.participants = {{2, kHostileName, "", "5f0c2b9d8e7a6c5b4a3928171605f4e3", "f.html"}};
  return week;
}

// Takes the first `open` and the next `close` after it. Without an `open` the result is empty;
// without a `close` it is the rest of the text.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  size_t start = text.find(open);
  if (start == std::string::npos) return {};
  start += open.size();
  return text.substr(start, text.find(close, start) - start);
}

TEST(PickFormPage, HoldsNoTextAsMarkupOrScript) {
  std::string page = PickFormPage(HostileWeek(), HostileWeek().participants[0]);
  EXPECT_EQ(page.find(kHostileName), std::string::npos);
  EXPECT_EQ(page.find("<b>Bold"), std::string::npos);
  EXPECT_EQ(page.find("<!--"), std::string::npos);
  EXPECT_NE(page.find("&lt;svg onload=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(page.find("a&amp;amp;b"), std::string::npos);
  // The page has exactly its two script elements, the data and the code.
  size_t scripts = 0;
  // Closing tags start with "</script", so this search counts only opening ones.
  for (size_t at = page.find("<script"); at != std::string::npos;
       at = page.find("<script", at + 1)) {
    ++scripts;
  }
  EXPECT_EQ(scripts, 2u);
  // The first closing tag of the page is the one after the data block opens, so no text above it
  // has put one into the markup.
  EXPECT_EQ(page.find("</script"), page.find("</script>", page.find("id=\"week-data\"")));
  std::string data =
      Between(page, "<script type=\"application/json\" id=\"week-data\">", "</script>");
  EXPECT_EQ(data.find_first_of("<>&"), std::string::npos) << data;
  EXPECT_EQ(data.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_NE(data.find("\\u2028"), std::string::npos);
}

TEST(PickFormPage, ItsPolicyNamesItsScriptAndStyleByTheirHashes) {
  std::string page = PickFormPage(HostileWeek(), HostileWeek().participants[0]);
  std::string script = Between(page, "\n<script>", "</script>");
  std::string style = Between(page, "<style>", "</style>");
  // Stops here on a mismatch, as the hashes below mean nothing when the wrong piece was cut out.
  ASSERT_EQ(script, PickFormScript());
  std::string policy = Between(page, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  EXPECT_EQ(policy, "default-src 'none'; script-src 'sha256-" + Sha256Base64(script) +
                        "'; style-src 'sha256-" + Sha256Base64(style) +
                        "'; base-uri 'none'; form-action 'none'");
  // The policy comes before anything it rules.
  EXPECT_LT(page.find("Content-Security-Policy"), page.find("<style>"));
}

TEST(ScriptString, EscapesWhatCouldEndOrBreakAScript) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // The text with the separators is two literals because a hex escape takes in every hex digit
  // after it: \xA8b would be read as one number.
  const Case cases[] = {
      {"plain", "Ann Tremaine", "\"Ann Tremaine\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"end of a script", "</script>", "\"\\u003c/script\\u003e\""},
      {"ampersand", "&amp;", "\"\\u0026amp;\""},
      {"control codes", "a\nb\x01", "\"a\\u000ab\\u0001\""},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "\"a\\u2028b\\u2029\""},
      {"other characters as they are", "Caf\xC3\xA9 \xE2\x80\xA6", "\"Caf\xC3\xA9 \xE2\x80\xA6\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScriptString(c.text), c.expected);
  }
}

TEST(Sha256Base64, MatchesTheStandardsVector) {
  EXPECT_EQ(Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

}  // namespace
}  // namespace scorvane::picks

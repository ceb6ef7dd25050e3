/*
 * Checks Html end to end over a table of code page 437 texts, so that conversion and escaping are
 * tested together.
 */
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
  // A failed EXPECT_EQ names its case and lets the loop go on.
  for (const Case& c : cases) EXPECT_EQ(Html(c.cp437), c.html) << c.name;
}

}  // namespace
}  // namespace scorvane::exporting

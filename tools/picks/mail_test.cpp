/*
 * Checks the mail reader from its decoders up to whole mails, along with the character set and
 * HTML conversions it relies on. Inputs are literals written out byte by byte, so the tests need
 * no files. Where many inputs share one check, a table of cases is looped over and a trace names
 * the case that failed.
 */
#include "picks/mail.h"

#include <gtest/gtest.h>

#include "picks/charset.h"
#include "picks/html_text.h"
#include "picks/received.h"

namespace scorvane::picks {
namespace {

// Covers breaks with "\r\n" and with a bare "\n", a blank kept after a break, and "=3D", whose "="
// is not read again as an escape. The "=" at the end vanishes as a break, while "=ZZ" stays.
TEST(DecodedQuotedPrintable, JoinsSoftBreaksAndDecodesEscapes) {
  EXPECT_EQ(DecodedQuotedPrintable("Z=C3=BCrich=\r\n r=3D1 =\n=ZZ end="),
            "Z\xC3\xBCrich r=1 =ZZ end");
}

// "YQ" carries 12 bits: eight make the last "a", and the four left over must not give another
// byte.
TEST(DecodedBase64, PassesOverLineEndsAndStopsAtThePadding) {
  EXPECT_EQ(DecodedBase64("TnXDsWV6\r\nIGdv\r\nYQ==\r\n"),
            "Nu\xC3\xB1"
            "ez goa");
}

TEST(TextAsUtf8, DecodesEachCharacterSetAsDeclared) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* charset;
    std::string text;
  };
  // Literals are split after some escapes because a hex escape takes in as many hex digits as
  // follow: "\xF1ez" would read the "e" as part of it. The UTF-16 cases give their length, since a
  // zero byte would end the string early.
  const Case cases[] = {
      {"ISO-8859-1",
       "N\xFA\xF1"
       "ez",
       "iso-8859-1",
       "N\xC3\xBA\xC3\xB1"
       "ez"},
      {"ISO-8859-15 has the euro where 8859-1 has the currency sign", "\xA4", "ISO-8859-15",
       "\xE2\x82\xAC"},
      {"windows-1252 quotes", "\x93picks\x94", "windows-1252", "\xE2\x80\x9Cpicks\xE2\x80\x9D"},
      {"UTF-8 as it is",
       "N\xC3\xBA\xC3\xB1"
       "ez",
       "utf-8",
       "N\xC3\xBA\xC3\xB1"
       "ez"},
      {"UTF-8 with a stray byte", "N\xFAnez", "utf-8", "N\xEF\xBF\xBDnez"},
      {"UTF-16 with its mark, little-endian", std::string("\xFF\xFEN\0\xFA\0", 6), "utf-16",
       "N\xC3\xBA"},
      {"UTF-16 with its mark, big-endian, undeclared", std::string("\xFE\xFF\0N\0\xFA", 6), "",
       "N\xC3\xBA"},
      {"a UTF-8 mark goes", "\xEF\xBB\xBFWeek", "", "Week"},
      {"undeclared and not UTF-8: a Windows editor's",
       "N\xFA\xF1"
       "ez",
       "",
       "N\xC3\xBA\xC3\xB1"
       "ez"},
      {"US-ASCII declared over Latin-1 bytes",
       "N\xFA\xF1"
       "ez",
       "us-ascii",
       "N\xC3\xBA\xC3\xB1"
       "ez"},
      {"a set nobody knows", "plain", "x-unknown-set", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextAsUtf8(c.bytes, c.charset), c.text);
  }
}

// The line end after <br> adds no second line, blanks within a line shrink to one, and the unknown
// reference &bogus; stays as written. The end of the last <p> accounts for the final "\n".
TEST(TextOfHtml, GivesTheLinesABrowserShows) {
  EXPECT_EQ(TextOfHtml("<html><head><style>p{}</style><title>x</title></head><body>"
                       "<div dir=\"ltr\">--- BEGIN&nbsp;SCORVANE PICKS ---<br>Participant:"
                       " Isabel N&uacute;&#xF1;ez<br>\n<!-- a comment -->Game 1:  2 points\n on "
                       "team&#160;1</div><p>Tom &amp; Jerry &lt;3 &bogus;</p></body></html>"),
            "--- BEGIN SCORVANE PICKS ---\nParticipant: Isabel N\xC3\xBA\xC3\xB1"
            "ez\n"
            "Game 1: 2 points on team 1\nTom & Jerry <3 &bogus;\n");
  // Inside <pre> the line end and both blanks stay, and its closing tag puts "after" on a new
  // line.
  EXPECT_EQ(TextOfHtml("<pre>Game 1:\n  2</pre>after"), "Game 1:\n  2\nafter");
}

// The first four dates are the same moment in different zones, so they share one number; the fifth
// has no seconds and comes out ten lower. "yesterday" is taken for a day of the week, which leaves
// no words to read.
TEST(MailDate, ReadsTheZones) {
  struct Case {
    const char* date;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      {"Sun, 07 Sep 2025 18:25:10 +0000", 1757269510},
      {"Sun, 07 Sep 2025 14:25:10 -0400", 1757269510},
      {"7 Sep 2025 20:25:10 +0200 (CEST)", 1757269510},
      {"Sun, 7 Sep 2025 11:25:10 PDT", 1757269510},
      {"Sun, 07 Sep 2025 18:25 GMT", 1757269500},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(MailDate(c.date), c.seconds);
  }
}

// One mail with alternatives, an encoded attachment, a picture and a forward. Neither alternative
// holds picks, so the plain one is expected; picture, preamble and epilogue must leave no text.
TEST(ReadMail, ReadsNestedPartsAndOneOfEachAlternative) {
  const std::string mail =
      "From: =?iso-8859-1?Q?Isabel_N=FA=F1ez?= <isa@example.org>\r\n"
      "Date: Sun, 07 Sep 2025 18:25:10 +0000\r\n"
      "Content-Type: multipart/mixed;\r\n boundary=\"outer\"\r\n\r\n"
      "preamble\r\n--outer\r\n"
      "Content-Type: multipart/alternative; boundary=inner\r\n\r\n"
      "--inner\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nplain words\r\n"
      "--inner\r\nContent-Type: text/html\r\n\r\n<p>rich words</p>\r\n--inner--\r\n"
      "--outer\r\nContent-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment;\r\n filename*=utf-8''picks-n%C3%BA.txt\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\nYXR0YWNoZWQ=\r\n"
      "--outer\r\nContent-Type: image/png\r\n\r\n\x89PNG\r\n"
      "--outer\r\nContent-Type: message/rfc822\r\n\r\n"
      "From: Ann <ann@example.org>\r\nDate: Sat, 06 Sep 2025 10:00:00 +0000\r\n\r\nforwarded\r\n"
      "--outer--\r\nepilogue\r\n";
  Mail read = ReadMail(mail);
  EXPECT_EQ(read.from,
            "Isabel N\xC3\xBA\xC3\xB1"
            "ez <isa@example.org>");
  // ASSERT, not EXPECT: with fewer texts the indexing below would run past the end.
  ASSERT_EQ(read.texts.size(), 3u);
  EXPECT_EQ(read.texts[0].part, "the text");
  EXPECT_EQ(read.texts[0].text, "plain words");
  EXPECT_EQ(read.texts[0].sent, 1757269510);
  EXPECT_EQ(read.texts[1].part, "the attachment picks-n\xC3\xBA.txt");
  EXPECT_EQ(read.texts[1].text, "attached");
  EXPECT_EQ(read.texts[2].part, "the forwarded mail's text");
  EXPECT_EQ(read.texts[2].text, "forwarded");
  // The forward's own Date, 32 hours, 25 minutes and 10 seconds before the outer one: 1757269510 -
  // 116710.
  EXPECT_EQ(read.texts[2].sent, 1757152800);
}

// The blank line before the second "From " line stays with the first mail, and ">>From" loses one
// mark of its two.
TEST(MailsOfMbox, SplitsAtFromLinesAndTakesTheirMarksAway) {
  std::vector<std::string> mails = MailsOfMbox(
      "From ann@example.org Sun Sep  7 18:25:10 2025\nSubject: one\n\n>From here on\n\n"
      "From bea@example.org Sun Sep  7 18:26:10 2025\nSubject: two\n\n>>From there\n");
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0], "Subject: one\n\nFrom here on\n\n");
  EXPECT_EQ(mails[1], "Subject: two\n\n>From there\n");
}

// The folded Subject line must not end the header. The second text fails at its first line, which
// has no colon; the third has two lines that pass as fields, so the missing blank line alone
// decides.
TEST(LooksLikeMail, TellsAMailFromASavedText) {
  EXPECT_TRUE(LooksLikeMail("From: Ann\r\nSubject: my\r\n  picks\r\n\r\nbody"));
  EXPECT_FALSE(LooksLikeMail("--- BEGIN SCORVANE PICKS ---\r\nWeek: 1\r\n"));
  EXPECT_FALSE(LooksLikeMail("Week: 9a3e1c2e7b6d4a10\r\nParticipant: Ann"));  // no blank line
}

}  // namespace
}  // namespace scorvane::picks

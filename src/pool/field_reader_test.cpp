/*
 * Tests FieldReader through its public reads: short inputs with the fields they must give, very
 * long fields, AtEnd, and random bytes. ReadFields writes a whole run down as a list of strings in
 * which an error is the last entry, so one expected list can hold the good fields and the failure
 * after them. The random test cannot know the right fields, so it checks only what must hold for
 * any input: each read makes progress, and errors carry one of two numbers.
 */
#include "pool/field_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/field_reads.h"

namespace scorvane {
namespace {

// Given to the readers and expected back from the errors that ReadFields catches.
constexpr int kLocation = 1999;

// Reads fields of the kinds given ('T' text, 'I' integer, 'N' number) and writes down what each
// gave; an error ends the list as "#" and its number.
std::vector<std::string> ReadFields(std::string_view bytes, std::string_view kinds) {
  FieldReader reader(bytes, kLocation);
  std::vector<std::string> fields;
  // The first error ends the run and the remaining kinds are not read: "1,2" read as III gives 1,
  // 2, #62.
  try {
    for (char kind : kinds) {
      // Default stream formatting keeps numbers short, so the float read from "+14" is compared as
      // "14".
      std::ostringstream field;
      if (kind == 'T') field << reader.ReadText();
      if (kind == 'I') field << reader.ReadInteger();
      if (kind == 'N') field << reader.ReadNumber();
      fields.push_back(field.str());
    }
  } catch (const NumberedError& e) {
    EXPECT_EQ(e.location(), kLocation);
    fields.push_back("#" + std::to_string(e.number()));
  }
  return fields;
}

struct SyntaxCase {
  const char* name;
  std::string bytes;
  // One letter for each read to attempt, which may be more than the bytes hold.
  const char* kinds;
  std::vector<std::string> fields;
};

// An empty field is a valid text but not a valid number, so ",," gives empty strings while ",5"
// read as an integer gives 62. The rounding rows meet the range at its edges: -32768.5 rounds to
// the even 32768 and fits once negated, while 32767.5 also rounds to 32768 and fails with 6.
TEST(FieldReaderTest, ReadsTheSyntaxOfThePoolFiles) {
  const std::vector<SyntaxCase> cases = {
      {"one record on one line",
       "20,28,3,\"OFFICE\",0\r\n",
       "IIITI",
       {"20", "28", "3", "OFFICE", "0"}},
      {"one field per line",
       "20\r\n28\r\n3\r\n\"OFFICE\"\r\n0\r\n",
       "IIITI",
       {"20", "28", "3", "OFFICE", "0"}},
      {"LF alone ends lines", "20\n28\n\"OFFICE\"\nPOOL\n", "IITT", {"20", "28", "OFFICE", "POOL"}},
      {"CR alone ends lines", "20\r28\r\"OFFICE\"\rPOOL\r", "IITT", {"20", "28", "OFFICE", "POOL"}},
      {"several records on one line", "8,7,4,2,1,7", "IIIIII", {"8", "7", "4", "2", "1", "7"}},
      {"comma inside quotes", "\"SMITH, J\",X", "TT", {"SMITH, J", "X"}},
      {"same text unquoted is two fields", "SMITH, J,X", "TTT", {"SMITH", "J", "X"}},
      {"unquoted text trimmed, quoted kept", "  ABC  ,\"  ABC  \"\r\n", "TT", {"ABC", "  ABC  "}},
      {"tabs before unquoted text", "\t ABC\r\n", "T", {"ABC"}},
      {"blanks around a quoted text", "  \"X\"   ,5", "TI", {"X", "5"}},
      {"quote inside unquoted text", "AB\"CD,E", "TT", {"AB\"CD", "E"}},
      {"line end inside quotes", "\"A\r\nB\",C", "TT", {"A\r\nB", "C"}},
      {"empty fields", ",,\"\",\r\nX", "TTTTT", {"", "", "", "", "X"}},
      {"comma then line end leaves an empty field", "A,\r\nB", "TTT", {"A", "", "B"}},
      {"number ends at a blank", "5 6 , 7\r\n", "III", {"5", "6", "7"}},
      {"Ctrl-Z ends the file", "1,2\x1A,3\r\n", "III", {"1", "2", "#62"}},
      {"Ctrl-Z inside a quoted text", "\"AB\x1A\"", "T", {"#62"}},
      {"unclosed quote", "\"OFFICE POOL\r\n", "T", {"#62"}},
      {"fewer fields than needed", "1,2\r\n", "III", {"1", "2", "#62"}},
      {"empty file", "", "T", {"#62"}},
      {"only blanks", "   ", "I", {"#62"}},
      {"16-bit limits", "32767,-32768,+12", "III", {"32767", "-32768", "12"}},
      {"17-bit integer", "32768", "I", {"#6"}},
      {"below the 16-bit range", "-32769", "I", {"#6"}},
      {"letters in a number", "12AB", "I", {"#62"}},
      {"letters for a number", "ABC", "I", {"#62"}},
      {"empty number field", ",5", "I", {"#62"}},
      {"sign alone", "-", "I", {"#62"}},
      {"two points", "1.2.3", "N", {"#62"}},
      {"fractions round half to even",
       "2.5,3.5,-2.5,0.5000001,7.49,-32768.5",
       "IIIIII",
       {"2", "4", "-2", "1", "7", "-32768"}},
      {"rounding past the range", "32767.5", "I", {"#6"}},
      {"single-precision numbers stay unrounded",
       "6.5,7.5,+14,-1.25,.5",
       "NNNNN",
       {"6.5", "7.5", "14", "-1.25", "0.5"}},
      {"number too large for single precision", std::string(40, '9'), "N", {"#6"}},
      {"number too small for single precision", "0." + std::string(60, '0') + "1", "N", {"0"}},
  };
  for (const SyntaxCase& c : cases) {
    EXPECT_EQ(ReadFields(c.bytes, c.kinds), c.fields) << c.name;
  }
}

TEST(FieldReaderTest, LongFields) {
  std::string longText(10000, 'A');
  // The same text goes once through the quoted and once through the unquoted branch of ReadText.
  EXPECT_EQ(ReadFields("\"" + longText + "\"," + longText, "TT"),
            (std::vector<std::string>{longText, longText}));
  // The zeros are stripped before the digits are counted, which leaves 17.
  EXPECT_EQ(ReadFields(std::string(10000, '0') + "17", "I"), (std::vector<std::string>{"17"}));
  // 10001 digits remain here, so the count alone refuses the number before any arithmetic could
  // overflow.
  EXPECT_EQ(ReadFields("1" + std::string(10000, '0'), "I"), (std::vector<std::string>{"#6"}));
  // The first fraction digit is 0, so the value is below one half, however many digits follow.
  EXPECT_EQ(ReadFields("0." + std::string(10000, '0') + "1", "I"), (std::vector<std::string>{"0"}));
}

TEST(FieldReaderTest, AtEndOnlyWhenNoFieldIsLeft) {
  FieldReader reader("1,\"A\"  \r\n  ", kLocation);
  EXPECT_FALSE(reader.AtEnd());
  reader.ReadInteger();
  EXPECT_FALSE(reader.AtEnd());
  // This read also takes the blanks after the closing quote and the CR LF, so only blanks remain.
  reader.ReadText();
  EXPECT_TRUE(reader.AtEnd());

  FieldReader trailingComma("1,\r\n", kLocation);
  trailingComma.ReadInteger();
  EXPECT_FALSE(trailingComma.AtEnd());  // the empty field before the line end
  EXPECT_EQ(trailingComma.ReadText(), "");
  EXPECT_TRUE(trailingComma.AtEnd());

  // The literal is in two pieces because a hex escape takes every hex digit after it: joined, the
  // 1 would become part of the escape. The fields behind the mark do not count.
  EXPECT_TRUE(FieldReader("\x1A"
                          "1,2",
                          kLocation)
                  .AtEnd());
}

// Every read either gives a field, consuming at least one byte, or raises a numbered error: on any
// bytes at all the reader ends after at most one read per byte and never reads outside them.
TEST(FieldReaderTest, AnyBytesEndInFieldsOrAnError) {
  // With a fixed seed the generator gives the same sequence in each run, so a failing round can be
  // repeated.
  std::mt19937 random(20240901);
  // Split after the escape for the same reason, as A is a hex digit too.
  const std::string alphabet =
      "0123456789+-., \"\r\n\t\x1A"
      "AZ";
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 63, so empty input is among the rounds.
    std::string bytes(random() % 64, '\0');
    for (char& byte : bytes) {
      // Half the bytes from the syntax's own characters, half anything from 0 to 255.
      byte = random() % 2 == 0 ? alphabet[random() % alphabet.size()]
                               : static_cast<char>(random() % 256);
    }
    FieldReader reader(bytes, kLocation);
    // Declared outside the try because the bound at the end of the round applies after an error as
    // well.
    size_t reads = 0;
    try {
      // The limit is one more than the reads these bytes can feed when each consumes at least one
      // byte, which leaves room for a stuck reader to break the bound below.
      testing::ReadFieldsInTurn(reader, bytes.size() + 1, reads);
      EXPECT_TRUE(reader.AtEnd());
      // Once AtEnd holds, a further read must raise an error, not give an empty text.
      EXPECT_THROW(reader.ReadText(), NumberedError);
    } catch (const NumberedError& e) {
      EXPECT_TRUE(e.number() == error::kPastEndOfFile || e.number() == error::kOverflow);
    }
    EXPECT_LE(reads, bytes.size()) << "a read that consumed nothing";
  }
}

}  // namespace
}  // namespace scorvane

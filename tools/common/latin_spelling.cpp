#include "common/latin_spelling.h"

#include <algorithm>
#include <array>

#include "base/utf8_bytes.h"

namespace scorvane::common {

namespace {

// The plain letter under each Latin letter with marks, one a code from the block's first ('.'
// where there is none, or where it takes more than one letter and stands in kSpellings).
constexpr std::string_view kLatinLetters =
    // U+00C0 to U+024F: Latin-1 letters and Latin Extended-A and -B
    "AAAAAA.CEEEEIIII"   // U+00C0
    "DNOOOOOxOUUUUY.."   // U+00D0
    "aaaaaa.ceeeeiiii"   // U+00E0
    "dnooooo.ouuuuy.y"   // U+00F0
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "Ii..JjKkkLlLlLlL"   // U+0130
    "lLlNnNnNnnNnOoOo"   // U+0140
    "Oo..RrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZzs"   // U+0170
    "b........D.....E"   // U+0180
    "..f....I........"   // U+0190
    "Oo.............U"   // U+01A0
    "u....Zz........."   // U+01B0
    ".............AaI"   // U+01C0
    "iOoUuUuUuUuUu.Aa"   // U+01D0
    "Aa....GgKkOoOo.."   // U+01E0
    "j...Gg..NnAa...."   // U+01F0
    "AaAaEeEeIiIiOoOo"   // U+0200
    "RrRrUuUuSsTt..Hh"   // U+0210
    "......AaEeOoOoOo"   // U+0220
    "OoYy............"   // U+0230
    "................";  // U+0240
constexpr char32_t kLatinFirst = 0x00C0;

// Latin Extended Additional: the letters of Vietnamese, Welsh and the like.
constexpr std::string_view kLatinAdditional =
    "AaBbBbBbCcDdDdDd"   // U+1E00
    "DdDdEeEeEeEeEeFf"   // U+1E10
    "GgHhHhHhHhHhIiIi"   // U+1E20
    "KkKkKkLlLlLlLlMm"   // U+1E30
    "MmMmNnNnNnNnOoOo"   // U+1E40
    "OoOoPpPpRrRrRrRr"   // U+1E50
    "SsSsSsSsSsTtTtTt"   // U+1E60
    "TtUuUuUuUuUuVvVv"   // U+1E70
    "WwWwWwWwWwXxXxYy"   // U+1E80
    "ZzZzZzhtwy......"   // U+1E90
    "AaAaAaAaAaAaAaAa"   // U+1EA0
    "AaAaAaAaEeEeEeEe"   // U+1EB0
    "EeEeEeEeIiIiOoOo"   // U+1EC0
    "OoOoOoOoOoOoOoOo"   // U+1ED0
    "OoOoUuUuUuUuUuUu"   // U+1EE0
    "UuYyYyYyYy......";  // U+1EF0
constexpr char32_t kLatinAdditionalFirst = 0x1E00;

struct Spelling {
  char32_t ch;
  std::string_view latin;
};

// Letters spelt with more than one letter, the Greek alphabet (as modern Greek is spelt), the
// Cyrillic one (as Russian is spelt, with the letters Ukrainian adds), and typographic punctuation
// and blanks. Ordered by code, for a binary search.
constexpr Spelling kSpellings[] = {
    {0x00A0, " "},    {0x00A1, "!"},   {0x00AA, "a"},  {0x00AB, "\""},   {0x00B4, "'"},
    {0x00B7, "."},    {0x00BA, "o"},   {0x00BB, "\""}, {0x00BF, "?"},    {0x00C6, "AE"},
    {0x00DE, "Th"},   {0x00DF, "ss"},  {0x00E6, "ae"}, {0x00FE, "th"},   {0x0132, "IJ"},
    {0x0133, "ij"},   {0x0152, "OE"},  {0x0153, "oe"}, {0x02BC, "'"},    {0x0386, "A"},
    {0x0388, "E"},    {0x0389, "I"},   {0x038A, "I"},  {0x038C, "O"},    {0x038E, "Y"},
    {0x038F, "O"},    {0x0390, "i"},   {0x0391, "A"},  {0x0392, "B"},    {0x0393, "G"},
    {0x0394, "D"},    {0x0395, "E"},   {0x0396, "Z"},  {0x0397, "I"},    {0x0398, "Th"},
    {0x0399, "I"},    {0x039A, "K"},   {0x039B, "L"},  {0x039C, "M"},    {0x039D, "N"},
    {0x039E, "X"},    {0x039F, "O"},   {0x03A0, "P"},  {0x03A1, "R"},    {0x03A3, "S"},
    {0x03A4, "T"},    {0x03A5, "Y"},   {0x03A6, "F"},  {0x03A7, "Ch"},   {0x03A8, "Ps"},
    {0x03A9, "O"},    {0x03AA, "I"},   {0x03AB, "Y"},  {0x03AC, "a"},    {0x03AD, "e"},
    {0x03AE, "i"},    {0x03AF, "i"},   {0x03B0, "y"},  {0x03B1, "a"},    {0x03B2, "b"},
    {0x03B3, "g"},    {0x03B4, "d"},   {0x03B5, "e"},  {0x03B6, "z"},    {0x03B7, "i"},
    {0x03B8, "th"},   {0x03B9, "i"},   {0x03BA, "k"},  {0x03BB, "l"},    {0x03BC, "m"},
    {0x03BD, "n"},    {0x03BE, "x"},   {0x03BF, "o"},  {0x03C0, "p"},    {0x03C1, "r"},
    {0x03C2, "s"},    {0x03C3, "s"},   {0x03C4, "t"},  {0x03C5, "y"},    {0x03C6, "f"},
    {0x03C7, "ch"},   {0x03C8, "ps"},  {0x03C9, "o"},  {0x03CA, "i"},    {0x03CB, "y"},
    {0x03CC, "o"},    {0x03CD, "y"},   {0x03CE, "o"},  {0x0401, "Yo"},   {0x0404, "Ye"},
    {0x0406, "I"},    {0x0407, "Yi"},  {0x040E, "U"},  {0x0410, "A"},    {0x0411, "B"},
    {0x0412, "V"},    {0x0413, "G"},   {0x0414, "D"},  {0x0415, "E"},    {0x0416, "Zh"},
    {0x0417, "Z"},    {0x0418, "I"},   {0x0419, "Y"},  {0x041A, "K"},    {0x041B, "L"},
    {0x041C, "M"},    {0x041D, "N"},   {0x041E, "O"},  {0x041F, "P"},    {0x0420, "R"},
    {0x0421, "S"},    {0x0422, "T"},   {0x0423, "U"},  {0x0424, "F"},    {0x0425, "Kh"},
    {0x0426, "Ts"},   {0x0427, "Ch"},  {0x0428, "Sh"}, {0x0429, "Shch"}, {0x042A, ""},
    {0x042B, "Y"},    {0x042C, ""},    {0x042D, "E"},  {0x042E, "Yu"},   {0x042F, "Ya"},
    {0x0430, "a"},    {0x0431, "b"},   {0x0432, "v"},  {0x0433, "g"},    {0x0434, "d"},
    {0x0435, "e"},    {0x0436, "zh"},  {0x0437, "z"},  {0x0438, "i"},    {0x0439, "y"},
    {0x043A, "k"},    {0x043B, "l"},   {0x043C, "m"},  {0x043D, "n"},    {0x043E, "o"},
    {0x043F, "p"},    {0x0440, "r"},   {0x0441, "s"},  {0x0442, "t"},    {0x0443, "u"},
    {0x0444, "f"},    {0x0445, "kh"},  {0x0446, "ts"}, {0x0447, "ch"},   {0x0448, "sh"},
    {0x0449, "shch"}, {0x044A, ""},    {0x044B, "y"},  {0x044C, ""},     {0x044D, "e"},
    {0x044E, "yu"},   {0x044F, "ya"},  {0x0451, "yo"}, {0x0454, "ye"},   {0x0456, "i"},
    {0x0457, "yi"},   {0x045E, "u"},   {0x0490, "G"},  {0x0491, "g"},    {0x1E9E, "SS"},
    {0x2002, " "},    {0x2003, " "},   {0x2009, " "},  {0x200A, " "},    {0x2010, "-"},
    {0x2011, "-"},    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},    {0x2018, "'"},
    {0x2019, "'"},    {0x201A, ","},   {0x201B, "'"},  {0x201C, "\""},   {0x201D, "\""},
    {0x201E, "\""},   {0x2026, "..."}, {0x202F, " "},  {0x2032, "'"},
};
static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
                             [](const Spelling& a, const Spelling& b) { return a.ch < b.ch; }));

std::optional<std::string_view> FromBlock(std::string_view letters, char32_t first, char32_t ch) {
  if (ch < first || ch - first >= letters.size()) return std::nullopt;
  std::string_view letter = letters.substr(ch - first, 1);
  if (letter == ".") return std::nullopt;
  return letter;
}

bool CombiningMark(char32_t ch) {
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) ||
         (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x20D0 && ch <= 0x20FF) ||
         (ch >= 0xFE20 && ch <= 0xFE2F);
}

// Greek spells "ου" as one sound, u ("Papadopoulos"); every other upsilon is y.
bool GreekOmicron(char32_t ch) { return ch == U'\u03BF' || ch == U'\u03CC' || ch == U'\u039F'; }
bool GreekUpsilon(char32_t ch) { return ch == U'\u03C5' || ch == U'\u03CD' || ch == U'\u03A5'; }

}  // namespace

std::optional<std::string_view> LatinSpelling(char32_t ch) {
  static constexpr auto kAscii = [] {
    std::array<char, 128> codes{};
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<char>(i);
    return codes;
  }();
  if (ch < 128) return std::string_view(&kAscii[ch], 1);
  if (CombiningMark(ch)) return std::string_view();
  const Spelling* found =
      std::lower_bound(std::begin(kSpellings), std::end(kSpellings), ch,
                       [](const Spelling& entry, char32_t code) { return entry.ch < code; });
  if (found != std::end(kSpellings) && found->ch == ch) return found->latin;
  if (auto letter = FromBlock(kLatinLetters, kLatinFirst, ch)) return letter;
  return FromBlock(kLatinAdditional, kLatinAdditionalFirst, ch);
}

std::string LatinSpelled(std::string_view utf8) {
  std::string spelled;
  size_t pos = 0;
  char32_t before = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    std::optional<char32_t> ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      spelled += utf8[pos++];
      before = 0;
      continue;
    }
    std::optional<std::string_view> latin = LatinSpelling(*ch);
    if (GreekOmicron(before) && GreekUpsilon(*ch)) latin = *ch == U'\u03A5' ? "U" : "u";
    spelled += latin ? *latin : utf8.substr(start, pos - start);
    before = *ch;
  }
  return spelled;
}

}  // namespace scorvane::common

/*
 * Checks the lookups that translate between key names, code page characters and palette colours on
 * one side and what a text terminal offers on the other. The functions take and return plain
 * values, so no terminal is opened here. The larger tests walk a table and print the description
 * of the row that fails, so a new case is one more row.
 */
#include "console/terminal_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace scorvane {
namespace {

// The function key rows sit on both edges of each block, because the code is an offset from the
// start of the block: KEY_F(22) gives 84 + 22 - 13 = 93. Numbers in the gaps between blocks, such
// as 23 and 37, give 0. Names must match in full, and the digits must fill the whole space between
// the brackets, so KEY_UPPER and KEY_F(5x) give 0 as well.
TEST(TerminalTablesTest, KeysWithoutACharacterCodeGiveTheirScanCodes) {
  struct Case {
    const char* what;
    const char* keyName;
    int scanCode;
  };
  const Case cases[] = {
      {"F1", "KEY_F(1)", 59},
      {"F5, the return-to-menu key", "KEY_F(5)", 63},
      {"F10", "KEY_F(10)", 68},
      {"F11", "KEY_F(11)", 133},
      {"F12", "KEY_F(12)", 134},
      {"shift F1", "KEY_F(13)", 84},
      {"shift F10", "KEY_F(22)", 93},
      {"shift F11 has no code", "KEY_F(23)", 0},
      {"control F1", "KEY_F(25)", 94},
      {"control F10", "KEY_F(34)", 103},
      {"control shift F1 has no code", "KEY_F(37)", 0},
      {"alt F1", "KEY_F(49)", 104},
      {"alt F10", "KEY_F(58)", 113},
      {"past the last block", "KEY_F(59)", 0},
      {"F0 is no key", "KEY_F(0)", 0},
      {"up", "KEY_UP", 72},
      {"down", "KEY_DOWN", 80},
      {"left", "KEY_LEFT", 75},
      {"right", "KEY_RIGHT", 77},
      {"home", "KEY_HOME", 71},
      {"end", "KEY_END", 79},
      {"page up", "KEY_PPAGE", 73},
      {"page down", "KEY_NPAGE", 81},
      {"insert", "KEY_IC", 82},
      {"delete", "KEY_DC", 83},
      {"keypad centre", "KEY_B2", 76},
      {"back tab", "KEY_BTAB", 15},
      {"a key of no use", "KEY_MOUSE", 0},
      {"a function key without its number", "KEY_F()", 0},
      {"a function key number with more after it", "KEY_F(5x)", 0},
      {"a name that only starts like a key", "KEY_UPPER", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanCodeOf(c.keyName), c.scanCode) << c.what << " (" << c.keyName << ")";
  }
}

// The two functions differ in what they keep apart. AsciiFallback tells a double horizontal line
// ('=') from a single one ('-'), while LineDrawingLetter gives 'q' for both. Tees, crossings and
// arrows have a letter but no ASCII form, so their fallback is '?'.
TEST(TerminalTablesTest, LineDrawingCharactersHaveStandIns) {
  struct Case {
    const char* what;
    int code;
    char ascii;
    char lineDrawing;  // the alternate character set's letter, 0 for none
  };
  const Case cases[] = {
      {"single vertical", 179, '|', 'x'},
      {"double vertical", 186, '|', 'x'},
      {"single horizontal", 196, '-', 'q'},
      {"double horizontal", 205, '=', 'q'},
      {"single upper left", 218, '+', 'l'},
      {"double upper left", 201, '+', 'l'},
      {"single upper right", 191, '+', 'k'},
      {"double upper right", 187, '+', 'k'},
      {"single lower left", 192, '+', 'm'},
      {"double lower left", 200, '+', 'm'},
      {"single lower right", 217, '+', 'j'},
      {"double lower right", 188, '+', 'j'},
      {"small filled square", 254, '#', '~'},
      {"tee pointing left", 185, '?', 'u'},
      {"tee pointing right", 204, '?', 't'},
      {"tee pointing up", 202, '?', 'v'},
      {"tee pointing down", 203, '?', 'w'},
      {"crossing", 206, '?', 'n'},
      {"shading", 177, '?', 'a'},
      {"solid block", 219, '?', '0'},
      {"arrow up", 24, '?', '-'},
      {"arrow down", 25, '?', '.'},
      {"arrow right", 26, '?', '+'},
      {"arrow left", 27, '?', ','},
      {"code 0 is a blank", 0, ' ', 0},
      {"a smiley", 1, '?', 0},
      {"an accented letter", 130, '?', 0},
      {"the house", 127, '?', 0},
      {"underscore", 95, '_', 0},
      {"blank", 32, ' ', 0},
      {"a letter", 65, 'A', 0},
      {"tilde", 126, '~', 0},
  };
  for (const Case& c : cases) {
    // The codes in the table all lie within 0 to 255, so the cast loses nothing.
    auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(AsciiFallback(code), c.ascii) << c.what;
    EXPECT_EQ(LineDrawingLetter(code), c.lineDrawing) << c.what;
  }
}

// The low three bits go through the table of base colours and the bright bit is carried over: 14
// is 8 + 6, base 6 becomes 3, and so yellow is 8 + 3 = 11.
TEST(TerminalTablesTest, PaletteColoursInTerminalNumbering) {
  const char* names[16] = {"black",     "blue",          "green",       "cyan",
                           "red",       "magenta",       "brown",       "white",
                           "dark grey", "light blue",    "light green", "light cyan",
                           "light red", "light magenta", "yellow",      "bright white"};
  // Indexed by palette colour. Blue and red (1 and 4) change places, as do cyan and brown (3 and
  // 6); the other base colours keep their numbers, and the bright half repeats the pattern 8
  // higher.
  const int terminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(TerminalColourOf(colour), terminal[colour]) << names[colour];
  }
}

// A foreground packs three things: 16 for blinking, 8 for bright and a base colour in the low
// three bits. 31 is 16 + 8 + 7, so with eight colours it is white, bold and blinking; 20 is 16 +
// 4, a blinking red.
TEST(TerminalTablesTest, CellLooksOnEachKindOfTerminal) {
  struct Case {
    const char* what;
    int foreground;
    int background;
    ColourDepth depth;
    // Written in the rows as foreground, background, bold, blink, reverse.
    CellLook look;
  };
  // The monochrome rows all expect 7 and 0 as colours: LookOf returns before it sets any there, so
  // the defaults of CellLook remain.
  const Case cases[] = {
      {"white on black", 7, 0, ColourDepth::kSixteen, {7, 0, false, false, false}},
      {"yellow on blue, sixteen colours",
       14,
       1,
       ColourDepth::kSixteen,
       {11, 4, false, false, false}},
      {"yellow on blue, eight colours: bold brown",
       14,
       1,
       ColourDepth::kEight,
       {3, 4, true, false, false}},
      {"blinking red on cyan", 20, 3, ColourDepth::kSixteen, {1, 6, false, true, false}},
      {"blinking bright white, eight colours",
       31,
       0,
       ColourDepth::kEight,
       {7, 0, true, true, false}},
      {"black on white, monochrome: reverse", 0, 7, ColourDepth::kNone, {7, 0, false, false, true}},
      {"black on blue, monochrome: reverse", 0, 1, ColourDepth::kNone, {7, 0, false, false, true}},
      {"bright white on blue, monochrome: bold only",
       15,
       1,
       ColourDepth::kNone,
       {7, 0, true, false, false}},
      {"grey on black, monochrome: bold", 8, 0, ColourDepth::kNone, {7, 0, true, false, false}},
      {"blinking white on black, monochrome",
       23,
       0,
       ColourDepth::kNone,
       {7, 0, false, true, false}},
  };
  for (const Case& c : cases) {
    CellLook look = LookOf(c.foreground, c.background, c.depth);
    // Compared field by field, not with operator==, so that a failure names the part that differs.
    EXPECT_EQ(look.foreground, c.look.foreground) << c.what;
    EXPECT_EQ(look.background, c.look.background) << c.what;
    EXPECT_EQ(look.bold, c.look.bold) << c.what;
    EXPECT_EQ(look.blink, c.look.blink) << c.what;
    EXPECT_EQ(look.reverse, c.look.reverse) << c.what;
  }
}

// Palette colour 9 is 8 + 1. Sixteen colours keep the bright bit and give 8 + 4 = 12; with eight,
// the mask leaves 1, which is 4 on the terminal. The result is a bare colour number, so there is
// no bold to carry the brightness.
TEST(TerminalTablesTest, BorderIsBrightOnlyWithSixteenColours) {
  EXPECT_EQ(BorderColourOf(1, ColourDepth::kSixteen), 4);
  EXPECT_EQ(BorderColourOf(9, ColourDepth::kSixteen), 12);
  EXPECT_EQ(BorderColourOf(9, ColourDepth::kEight), 4);
  EXPECT_EQ(BorderColourOf(14, ColourDepth::kEight), 3);
}

}  // namespace
}  // namespace scorvane

#pragma once

#include <cstdint>
#include <string_view>

namespace scorvane {

// What a text terminal backend needs to know that is not about any terminal library: the scan
// code of each key without a character code, stand-ins for the code page's glyphs on terminals
// that lack them, and how the text palette's colours look on a terminal. Plain values in and
// out, so the backend keeps only the calls into its library.

// The scan code of a key without a character code, given by its terminfo name as the terminal
// library spells it ("KEY_UP", "KEY_F(5)"; function keys past the twelfth are the shifted,
// control and alt ones), or 0 for keys the program has no use for.
std::uint8_t ScanCodeOf(std::string_view keyName);

// A printable ASCII stand-in for a code page 437 character: the character itself below 127,
// lines and corners as '|', '-', '=' and '+', '?' for the rest. Code 0 is a blank.
char AsciiFallback(std::uint8_t ch);

// The letter of the character in a terminal's alternate (line-drawing) character set that
// stands for a code page 437 character ('q' a horizontal line, 'x' a vertical one, 'l' the upper
// left corner, ...), or 0 when the set has nothing like it. Double lines map to single ones.
char LineDrawingLetter(std::uint8_t ch);

// How many colours the terminal can show.
enum class ColourDepth {
  kNone,     // monochrome: brightness and reverse video only
  kEight,    // eight colours: bright foregrounds are bold
  kSixteen,  // sixteen colours and colour pairs enough for every combination
};

// The terminal's colour number of a palette colour 0 to 15. Terminals number the base colours
// red, green, yellow, blue ... where the palette has blue, green, cyan, red ...; 8 to 15 are the
// bright forms in both.
int TerminalColourOf(int paletteColour);

// How a character cell in palette colours is drawn: terminal colour numbers (foreground 0 to 15,
// background 0 to 7; meaningless without colour) and the attributes.
struct CellLook {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// The look of a cell with palette foreground 0 to 31 (16 and up blink) and background 0 to 7.
CellLook LookOf(int foreground, int background, ColourDepth depth);

// The terminal colour that fills the area outside the 80 x 25 screen for a palette border colour
// 0 to 15: the bright forms only where the terminal has sixteen colours.
int BorderColourOf(int border, ColourDepth depth);

}  // namespace scorvane

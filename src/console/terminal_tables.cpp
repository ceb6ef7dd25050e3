#include "console/terminal_tables.h"

#include <array>
#include <charconv>

namespace scorvane {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scanCode;
};

constexpr std::array<NamedKey, 12> kNamedKeys = {{
    {"KEY_UP", 72},
    {"KEY_DOWN", 80},
    {"KEY_LEFT", 75},
    {"KEY_RIGHT", 77},
    {"KEY_HOME", 71},
    {"KEY_END", 79},
    {"KEY_PPAGE", 73},
    {"KEY_NPAGE", 81},
    {"KEY_IC", 82},
    {"KEY_DC", 83},
    {"KEY_B2", 76},  // the centre of the keypad
    {"KEY_BTAB", 15},
}};

// The scan code of function key n as terminfo numbers them: 1 to 12 plain, then the shifted,
// control and alt forms of the first ten in blocks of twelve (13, 25, 49).
std::uint8_t FunctionKeyScanCode(int n) {
  if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(58 + n);
  if (n == 11) return 133;
  if (n == 12) return 134;
  if (n >= 13 && n <= 22) return static_cast<std::uint8_t>(84 + n - 13);
  if (n >= 25 && n <= 34) return static_cast<std::uint8_t>(94 + n - 25);
  if (n >= 49 && n <= 58) return static_cast<std::uint8_t>(104 + n - 49);
  return 0;
}

// The palette's base colours (black, blue, green, cyan, red, magenta, brown, white) as terminal
// colour numbers.
constexpr std::array<int, 8> kTerminalBase = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::uint8_t ScanCodeOf(std::string_view keyName) {
  constexpr std::string_view kFunctionPrefix = "KEY_F(";
  if (keyName.starts_with(kFunctionPrefix) && keyName.ends_with(')')) {
    std::string_view digits =
        keyName.substr(kFunctionPrefix.size(), keyName.size() - kFunctionPrefix.size() - 1);
    int n = 0;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (status != std::errc{} || end != digits.data() + digits.size()) return 0;
    return FunctionKeyScanCode(n);
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == keyName) return key.scanCode;
  }
  return 0;
}

char AsciiFallback(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<char>(ch);
  if (ch == 0) return ' ';
  switch (ch) {
    case 179:
    case 186:
      return '|';
    case 196:
      return '-';
    case 205:
      return '=';
    case 191:
    case 192:
    case 217:
    case 218:
    case 187:
    case 188:
    case 200:
    case 201:
      return '+';
    case 254:
      return '#';
    default:
      return '?';
  }
}

char LineDrawingLetter(std::uint8_t ch) {
  switch (ch) {
    case 179:
    case 186:
      return 'x';  // vertical line
    case 196:
    case 205:
      return 'q';  // horizontal line
    case 218:
    case 201:
      return 'l';  // upper left corner
    case 191:
    case 187:
      return 'k';  // upper right corner
    case 192:
    case 200:
      return 'm';  // lower left corner
    case 217:
    case 188:
      return 'j';  // lower right corner
    case 180:
    case 181:
    case 182:
    case 185:
      return 'u';  // tee pointing left
    case 195:
    case 198:
    case 199:
    case 204:
      return 't';  // tee pointing right
    case 193:
    case 202:
    case 207:
    case 208:
      return 'v';  // tee pointing up
    case 194:
    case 203:
    case 209:
    case 210:
      return 'w';  // tee pointing down
    case 197:
    case 206:
    case 215:
    case 216:
      return 'n';  // crossing
    case 176:
    case 177:
    case 178:
      return 'a';  // shading
    case 219:
      return '0';  // solid block
    case 254:
      return '~';  // bullet
    case 24:
      return '-';  // arrow up
    case 25:
      return '.';  // arrow down
    case 26:
    case 16:
      return '+';  // arrow right
    case 27:
    case 17:
      return ',';  // arrow left
    default:
      return 0;
  }
}

int TerminalColourOf(int paletteColour) {
  return kTerminalBase[static_cast<size_t>(paletteColour & 7)] + (paletteColour & 8);
}

CellLook LookOf(int foreground, int background, ColourDepth depth) {
  CellLook look;
  look.blink = foreground >= 16;
  bool bright = (foreground & 8) != 0;
  int base = foreground & 7;
  int backgroundBase = background & 7;
  if (depth == ColourDepth::kNone) {
    look.bold = bright;
    // Light backgrounds, and dark text on any coloured one, are what reverse video can show.
    look.reverse = backgroundBase == 7 || (backgroundBase != 0 && base == 0);
    return look;
  }
  look.foreground = TerminalColourOf(base);
  if (bright) {
    if (depth == ColourDepth::kSixteen) {
      look.foreground += 8;
    } else {
      look.bold = true;
    }
  }
  look.background = TerminalColourOf(backgroundBase);
  return look;
}

int BorderColourOf(int border, ColourDepth depth) {
  return TerminalColourOf(depth == ColourDepth::kSixteen ? border & 15 : border & 7);
}

}  // namespace scorvane

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scorvane {

// The forms in which every shown or printed number is written. All return code page 437 bytes.
// And the one form in which a number is typed: decimal digits.

// A minus sign or one blank, the digits, one trailing blank: 7 -> " 7 ", -12 -> "-12 ".
std::string NumberItem(long value);
// A minus sign or one blank, the digits: 7 -> " 7", 1088 -> " 1088".
std::string NumberText(long value);
// The pattern "###": right-aligned in three characters; a number that needs more is written in
// full behind a percent sign: 7 -> "  7", -5 -> " -5", 1000 -> "%1000".
std::string PatternNumber(long value);
// The pattern "\ \": the first three characters of a text, padded with blanks to three.
std::string PatternText(std::string_view text);

// The largest integer not above value / 2, negative values too: the one rounding of every
// centred text's column.
int FloorHalf(int value);
// The column from which a text of this many characters stands centred about column centre:
// centre - FloorHalf(length), so 10 or 11 characters about column 40 begin in column 35.
int CentredColumn(int centre, int length);

// The value of a text of one to maxDigits decimal digits and nothing else (no sign, no blank);
// none for any other text. "07" -> 7, "12" -> 12; "", " 5", "5 ", "1A", "-1" -> none.
std::optional<int> DigitsValue(std::string_view text, size_t maxDigits);

}  // namespace scorvane

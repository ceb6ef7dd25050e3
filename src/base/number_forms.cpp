/*
 * Builds number texts for display, reads typed digits back and finds the column for centred text.
 * The functions keep no state; NumberItem builds on NumberText, and CentredColumn on FloorHalf.
 */
#include "base/number_forms.h"

namespace scorvane {

std::string NumberText(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

std::string NumberItem(long value) { return NumberText(value) + " "; }

std::string PatternNumber(long value) {
  std::string text = std::to_string(value);
  // The minus sign counts as a character: -99 fits, -100 becomes "%-100".
  if (text.size() > 3) return "%" + text;
  return std::string(3 - text.size(), ' ') + text;
}

std::string PatternText(std::string_view text) {
  std::string field(text.substr(0, 3));
  field.resize(3, ' ');
  return field;
}

// Integer division cuts towards zero, so negatives are first moved one away from it: -7 gives -(8
// / 2) = -4, not -3.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

int CentredColumn(int centre, int length) { return centre - FloorHalf(length); }

std::optional<int> DigitsValue(std::string_view text, size_t maxDigits) {
  // Leading zeros count towards the limit.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace scorvane

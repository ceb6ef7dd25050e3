#include "base/number_forms.h"

namespace scorvane {

std::string NumberText(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

std::string NumberItem(long value) { return NumberText(value) + " "; }

std::string PatternNumber(long value) {
  std::string text = std::to_string(value);
  if (text.size() > 3) return "%" + text;
  return std::string(3 - text.size(), ' ') + text;
}

std::string PatternText(std::string_view text) {
  std::string field(text.substr(0, 3));
  field.resize(3, ' ');
  return field;
}

}  // namespace scorvane

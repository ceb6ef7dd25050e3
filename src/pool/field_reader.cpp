/*
 * Cuts a file's bytes into text and number fields with one cursor, pos_, that only moves forward.
 * A read skips leading blanks, takes its field and then consumes at most one comma or line end, so
 * the next read starts right behind it. Number fields are first cut out as characters, then
 * checked by ParseDecimal, and only then converted: by RoundedMagnitude for integers, by
 * from_chars for single precision. Failures leave through Fail, which does not return.
 */
#include "pool/field_reader.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "base/error.h"

namespace scorvane {

namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z

bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number field split into its parts: an optional sign, the digits before and after the point.
struct DecimalField {
  bool negative = false;
  // Both parts are views into the field that was parsed and are valid only as long as its bytes
  // are.
  std::string_view wholeDigits;
  std::string_view fractionDigits;
};

// The field as a decimal number: sign, digits, optionally a point and more digits, with at least
// one digit; nothing else.
std::optional<DecimalField> ParseDecimal(std::string_view field) {
  DecimalField decimal;
  size_t at = 0;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) {
    decimal.negative = field[at] == '-';
    ++at;
  }
  size_t wholeStart = at;
  while (at < field.size() && IsDigit(field[at])) ++at;
  decimal.wholeDigits = field.substr(wholeStart, at - wholeStart);
  if (at < field.size() && field[at] == '.') {
    ++at;
    size_t fractionStart = at;
    while (at < field.size() && IsDigit(field[at])) ++at;
    decimal.fractionDigits = field.substr(fractionStart, at - fractionStart);
  }
  // Anything left over rejects the whole field, such as the second point of 1.2.3 or the letters
  // of 12AB.
  if (at != field.size()) return std::nullopt;
  // "5." and ".5" pass, while an empty field, a lone sign and a lone point do not.
  if (decimal.wholeDigits.empty() && decimal.fractionDigits.empty()) return std::nullopt;
  return decimal;
}

// The magnitude rounded to the nearest integer, halves to even, worked on the digits themselves
// so that no length of field can overflow or lose the half; nullopt beyond 5 digits.
std::optional<std::int32_t> RoundedMagnitude(const DecimalField& decimal) {
  // Leading zeros go before the digits are counted; otherwise a long run of them before 17 would
  // look too large.
  std::string_view whole = decimal.wholeDigits;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  // Five digits cannot overflow the sum below and are enough to reach 32768. The exact 16-bit
  // limits are left to ReadInteger, which knows the sign.
  if (whole.size() > 5) return std::nullopt;
  std::int32_t magnitude = 0;
  for (char digit : whole) magnitude = magnitude * 10 + (digit - '0');

  std::string_view fraction = decimal.fractionDigits;
  if (fraction.empty()) return magnitude;
  // With a single fraction digit the rest is an empty view, which counts as zero.
  bool restIsZero = fraction.substr(1).find_first_not_of('0') == std::string_view::npos;
  char first = fraction.front();
  // 2.5 stays at 2 because 2 is even, 3.5 becomes 4, and 0.5000001 becomes 1 because digits follow
  // the 5.
  bool roundUp = first > '5' || (first == '5' && (!restIsZero || magnitude % 2 != 0));
  return roundUp ? magnitude + 1 : magnitude;
}

}  // namespace

FieldReader::FieldReader(std::string_view bytes, int location)
    : bytes_(bytes.substr(0, bytes.find(kEndOfFileMark))), location_(location) {}

void FieldReader::Fail(int number, const std::string& what) const {
  RaiseError(number, location_, what + " at byte " + std::to_string(pos_));
}

void FieldReader::SkipBlanks() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
}

bool FieldReader::SkipLineEnd() {
  if (pos_ >= bytes_.size()) return false;
  if (bytes_[pos_] == '\r') {
    ++pos_;
    // CR LF is one line end; leaving the LF behind would make the next text read give an extra
    // empty field.
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return true;
  }
  if (bytes_[pos_] == '\n') {
    ++pos_;
    return true;
  }
  return false;
}

void FieldReader::SkipFieldEnd() {
  SkipBlanks();
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
    return;
  }
  // Finding neither comma nor line end is no error: in "5 6" the blank alone parts the numbers.
  SkipLineEnd();
}

bool FieldReader::AtEnd() const {
  // Looks ahead on a copy, so that asking does not move the reader. A comma or line end still
  // ahead counts as a field left, since an empty field stands before it.
  size_t at = pos_;
  while (at < bytes_.size() && bytes_[at] == ' ') ++at;
  return at >= bytes_.size();
}

std::string FieldReader::ReadText() {
  SkipBlanks();
  if (pos_ >= bytes_.size()) Fail(error::kPastEndOfFile, "no field left");

  if (bytes_[pos_] == '"') {
    // bytes_ stops before the first Ctrl-Z, so a quote beyond that mark cannot close the text.
    size_t closing = bytes_.find('"', pos_ + 1);
    if (closing == std::string_view::npos)
      Fail(error::kPastEndOfFile, "text without closing quote");
    std::string text(bytes_.substr(pos_ + 1, closing - pos_ - 1));
    pos_ = closing + 1;
    SkipFieldEnd();
    return text;
  }

  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
  size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEndByte(bytes_[pos_])) ++pos_;
  std::string_view text = bytes_.substr(start, pos_ - start);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return std::string(text);
}

std::string_view FieldReader::ReadNumberField() {
  SkipBlanks();
  if (pos_ >= bytes_.size()) Fail(error::kPastEndOfFile, "no field left");
  size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ' ' && bytes_[pos_] != ',' &&
         !IsLineEndByte(bytes_[pos_])) {
    ++pos_;
  }
  std::string_view field = bytes_.substr(start, pos_ - start);
  SkipFieldEnd();
  return field;
}

std::int16_t FieldReader::ReadInteger() {
  std::optional<DecimalField> decimal = ParseDecimal(ReadNumberField());
  if (!decimal) Fail(error::kPastEndOfFile, "not a number");
  std::optional<std::int32_t> magnitude = RoundedMagnitude(*decimal);
  if (!magnitude) Fail(error::kOverflow, "integer out of range");
  std::int32_t value = decimal->negative ? -*magnitude : *magnitude;
  // Checked after the sign is applied: a magnitude of 32768 is too large when positive but fits as
  // -32768.
  if (value < INT16_MIN || value > INT16_MAX) Fail(error::kOverflow, "integer out of range");
  return static_cast<std::int16_t>(value);
}

float FieldReader::ReadNumber() {
  std::string_view field = ReadNumberField();
  // This check also keeps out what from_chars would accept by itself, such as "inf" and "nan".
  std::optional<DecimalField> decimal = ParseDecimal(field);
  if (!decimal) Fail(error::kPastEndOfFile, "not a number");
  // from_chars takes a minus sign but no plus sign.
  if (field.front() == '+') field.remove_prefix(1);
  float value = 0;
  auto [end, status] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  if (status == std::errc::result_out_of_range) {
    // The same status reports too large and too small. A nonzero digit before the point can only
    // mean too large, as with forty nines; 0.000...1 with sixty zeros is too small.
    bool belowOne = decimal->wholeDigits.find_first_not_of('0') == std::string_view::npos;
    if (!belowOne) Fail(error::kOverflow, "number out of range");
    return 0;  // too small for single precision: nearest is zero
  }
  if (status != std::errc() || end != field.data() + field.size()) {
    Fail(error::kPastEndOfFile, "not a number");
  }
  return value;
}

}  // namespace scorvane

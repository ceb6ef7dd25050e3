/*
 * Small text helpers for matching what is typed and for building messages and pages. The comparing
 * functions share Lower, so they agree on which letters are equal, and both forms of Listed end in
 * the same joining loop. Nothing is kept between calls, and the results are new values that don't
 * refer to the input.
 */
#include "common/text.h"

#include <algorithm>
#include <vector>

namespace scorvane::common {

namespace {

// Depends on no locale, and leaves the bytes of multi-byte characters unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // With both ends given, std::equal is false for different lengths instead of reading past the
  // shorter text.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string LowerCase(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

// Works row by row: previous[j] is the distance from the first i - 1 characters of `from` to the
// first j of `to`. Two rows are enough, as a cell needs only its left, upper and upper-left
// neighbours.
size_t EditDistanceIgnoringCase(std::string_view from, std::string_view to) {
  std::vector<size_t> previous(to.size() + 1), current(to.size() + 1);
  for (size_t j = 0; j <= to.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= from.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= to.size(); ++j) {
      bool same = Lower(from[i - 1]) == Lower(to[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
    }
    // The finished row moves to previous, which is why the result is read there; an empty `from`
    // gives to.size().
    std::swap(previous, current);
  }
  return previous[to.size()];
}

std::string Listed(const std::vector<std::string>& items) {
  std::string list;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " and " : ", ";
    list += items[i];
  }
  return list;
}

std::string Listed(const std::vector<int>& values) {
  std::vector<std::string> items;
  for (int value : values) items.push_back(std::to_string(value));
  return Listed(items);
}

std::string HtmlEscaped(std::string_view utf8) {
  std::string escaped;
  // One pass over the input, so the & of an added reference is not escaped again.
  for (char c : utf8) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Grouped(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 16384 gets one at i = 2, with
    // "384" to come. The test for i > 0 keeps 999 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string Counted(long long count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many.empty() ? one + "s" : many);
}

}  // namespace scorvane::common

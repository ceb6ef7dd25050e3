/*
 * Reads prize texts into whole cents plus a style of writing money, writes cents back in that
 * style, and divides prizes among tied places. ReadPrizes splits each text into sign and number
 * through ReadMoney and ReadNumber, then settles one style for all places. Amounts stay integers
 * throughout, so no binary fraction can creep in.
 */
#include "export/prizes.h"

#include <cctype>

namespace scorvane::exporting {

namespace {

// Unlike std::isdigit, this ignores the locale and is defined for negative char values, which
// UTF-8 bytes can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A sign of money in UTF-8, or a code of three capital letters.
bool IsMoneySign(std::string_view sign) {
  for (std::string_view known : {"$", "\u00a3", "\u20ac", "\u00a5"}) {
    if (sign == known) return true;
  }
  if (sign.size() != 3) return false;
  for (char c : sign) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

struct Amount {
  std::int64_t cents = 0;
  std::optional<char> decimalMark;
};

// "1,200", "1.200", "12.50", "12,5", "120": a separator followed by three digits groups thousands,
// one followed by one or two digits is the decimal mark.
std::optional<Amount> ReadNumber(std::string_view text) {
  // A digit at the end also guarantees that a separator has at least one digit after it, so
  // fraction[0] below exists.
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return std::nullopt;
  size_t last = text.find_last_of(".,");
  Amount amount;
  std::string_view whole = text;
  if (last != std::string_view::npos && text.size() - last - 1 <= 2) {
    std::string_view fraction = text.substr(last + 1);
    amount.decimalMark = text[last];
    // A single digit means tenths: "12,5" is 50 cents, not 5.
    amount.cents = (fraction[0] - '0') * 10 + (fraction.size() == 2 ? fraction[1] - '0' : 0);
    whole = text.substr(0, last);
  }
  std::int64_t units = 0;
  size_t digitsInGroup = 0;
  std::optional<char> groupMark;
  for (char c : whole) {
    if (IsDigit(c)) {
      // Checked before multiplying, so units stay near one billion at most and the later
      // conversion to cents fits easily in 64 bits.
      if (units > 100'000'000) return std::nullopt;
      units = units * 10 + (c - '0');
      ++digitsInGroup;
      continue;
    }
    // Group marks must all be the same and differ from the decimal mark. The first group has one
    // to three digits, later ones exactly three: "1,200.50" passes, "1,20,000" does not.
    if ((c != ',' && c != '.') || (groupMark && *groupMark != c) || c == amount.decimalMark ||
        digitsInGroup == 0 || (groupMark && digitsInGroup != 3) || digitsInGroup > 3) {
      return std::nullopt;
    }
    groupMark = c;
    digitsInGroup = 0;
  }
  // The last group has no mark after it to trigger the check above; this refuses "1,2000".
  if (groupMark && digitsInGroup != 3) return std::nullopt;
  amount.cents += units * 100;
  return amount;
}

struct ReadAmount {
  std::int64_t cents = 0;
  MoneyStyle style;
  bool decimalsSeen = false;
};

std::optional<ReadAmount> ReadMoney(std::string_view text) {
  text = Trimmed(text);
  size_t first = 0;
  while (first < text.size() && !IsDigit(text[first])) ++first;
  size_t end = first;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == ',' || text[end] == '.')) ++end;
  std::string_view before = text.substr(0, first), after = text.substr(end);
  if (before.empty() == after.empty()) return std::nullopt;  // a sign on exactly one side
  ReadAmount read;
  read.style.signFirst = !before.empty();
  std::string_view sign = read.style.signFirst ? before : after;
  // The space has to be noticed before the sign is trimmed: "12 €" is spaced, "12€" is not.
  read.style.spaced = read.style.signFirst ? sign.back() == ' ' : sign.front() == ' ';
  sign = Trimmed(sign);
  if (!IsMoneySign(sign)) return std::nullopt;
  read.style.sign = std::string(sign);
  std::optional<Amount> amount = ReadNumber(text.substr(first, end - first));
  if (!amount) return std::nullopt;
  read.cents = amount->cents;
  if (amount->decimalMark) {
    read.style.decimalMark = *amount->decimalMark;
    read.decimalsSeen = true;
  }
  return read;
}

// Cents as units and, when not whole, two decimals.
std::string Decimal(std::int64_t cents, char decimalMark) {
  std::string number = std::to_string(cents / 100);
  if (cents % 100 != 0) {
    std::string fraction = std::to_string(cents % 100);
    // Pads to two digits, so 1205 cents become "12.05" and not "12.5".
    number += decimalMark + std::string(2 - fraction.size(), '0') + fraction;
  }
  return number;
}

}  // namespace

std::optional<Prizes> ReadPrizes(const std::array<std::string, 3>& placeTexts) {
  Prizes prizes;
  bool any = false;
  std::optional<char> decimalMark;
  for (size_t place = 0; place < placeTexts.size(); ++place) {
    if (Trimmed(placeTexts[place]).empty()) continue;
    std::optional<ReadAmount> read = ReadMoney(placeTexts[place]);
    // One unreadable text or a second currency rejects all the prizes, rather than returning some
    // of them. Blank places are skipped and keep their default.
    if (!read || (any && read->style.sign != prizes.style.sign)) return std::nullopt;
    if (!any) prizes.style = read->style;
    // The mark comes from the first prize that shows decimals: in "$100", "$50", "$12.50" only the
    // third can tell.
    if (read->decimalsSeen && !decimalMark) decimalMark = read->style.decimalMark;
    any = true;
    prizes.cents[place] = read->cents;
  }
  if (!any) return std::nullopt;
  // Without decimals to learn from: a sign after the number is the custom where the decimal mark
  // is a comma.
  prizes.style.decimalMark = decimalMark.value_or(prizes.style.signFirst ? '.' : ',');
  return prizes;
}

std::string MoneyNumber(std::int64_t cents) { return Decimal(cents, '.'); }

std::string MoneyText(std::int64_t cents, const MoneyStyle& style) {
  const std::string number = Decimal(cents, style.decimalMark);
  const std::string gap = style.spaced ? " " : "";
  return style.signFirst ? style.sign + gap + number : number + gap + style.sign;
}

// Expects equal places to stand next to each other, best first, since a tie is found as a run of
// equal numbers. Tied entries pool the prizes of the positions they fill: places 1, 1, 3 with
// $100, $50 and $12.50 give $75, $75 and $12.50.
std::vector<std::int64_t> PrizesByPlace(const Prizes& prizes, const std::vector<int>& places) {
  std::vector<std::int64_t> won(places.size(), 0);
  for (size_t start = 0; start < places.size();) {
    size_t end = start;
    while (end < places.size() && places[end] == places[start]) ++end;
    std::int64_t pot = 0;
    // Positions beyond the last prize add nothing, so a tie reaching past it shares only what is
    // left.
    for (size_t position = start; position < end && position < prizes.cents.size(); ++position) {
      pot += prizes.cents[position];
    }
    const auto sharing = static_cast<std::int64_t>(end - start);
    // Adding half the divisor rounds to the nearest cent: $100 among three is 33.33 each.
    for (size_t i = start; i < end; ++i) won[i] = (pot + sharing / 2) / sharing;
    start = end;
  }
  return won;
}

}  // namespace scorvane::exporting

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::exporting {

// How a pool writes its amounts of money, learnt from its place texts: the currency's sign or code
// and where it stands, and the decimal mark.
struct MoneyStyle {
  std::string sign;       // "$", "£", "€", "EUR", ...
  bool signFirst = true;  // "$120" rather than "120 €"
  bool spaced = false;    // a blank between the sign and the number
  char decimalMark = '.';
  bool operator==(const MoneyStyle&) const = default;
};

// The prizes of the first three places, in cents (0 for a place without one).
struct Prizes {
  MoneyStyle style;
  std::array<std::int64_t, 3> cents{};
};

// The prizes when the place texts (UTF-8) read as amounts of one currency: "$120", "$ 1,200",
// "120 €", "£12.50", "12,50 EUR". An empty text is a place without a prize; any other text that is
// not an amount, or two currencies, and the pool has no prizes.
std::optional<Prizes> ReadPrizes(const std::array<std::string, 3>& placeTexts);

// One amount written in the style: whole amounts without decimals ("$90"), others with two
// ("$6.67", "6,67 €").
std::string MoneyText(std::int64_t cents, const MoneyStyle& style);

// An amount as a spreadsheet's number: whole units, or with two decimals after a point ("6.67").
std::string MoneyNumber(std::int64_t cents);

// What each participant wins, given their places in order (equal places in a row share the place).
// Those who share a place split the prizes of the places they take up: two sharing first place
// split the first and second prizes, each rounded to the cent.
std::vector<std::int64_t> PrizesByPlace(const Prizes& prizes, const std::vector<int>& places);

}  // namespace scorvane::exporting

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chances/chances.h"
#include "chances/chances_pool.h"

namespace scorvane::chances {

// The odds file: values as a spreadsheet saves them (separated by commas, or by semicolons or
// tabs), a row per game without a result. Blank rows are skipped; a first row whose column A
// names no game and whose column B is no odds is a header.
//
//   A  the game: its number, or one of its teams (name or short name, A to Z in either case).
//   B  the odds of the team A names; of the game's first (odd-numbered) team when A is a number.
//      What follows depends on the form of B:
//      a chance       0.62  .62  1  62%  62.5 %; where the separator is not a comma also 0,62
//                     and 62,5 %. With --ties, C may give the chance of a tie (0 when left out).
//      a money line   American odds, with their sign: -150 (bet 150 to win 100), +130 (bet 100
//                     to win 130), +100 even. C holds the line of the other team, and with --ties
//                     D may hold the tie's. Each line's chance (150/250, 100/230) is divided by
//                     their sum, so that the bookmaker's margin is taken out evenly.
//      a point spread with its sign and below 100: -7 (the team gives 7 points), +3.5 (takes
//                     them); PK is 0. The favourite by s points wins with the chance the standard
//                     normal distribution gives below s / 13.86; no tie.
//
//   Game;Team wins;Tie             (a header)
//   7;62%;5%                       game 7: its first team 62 %, a tie 5 %, its second team 33 %
//   Harbor Gulls;0,4               Harbor Gulls 40 %, their opponent 60 %
//   Lakeside Otters;-150;+130      Lakeside Otters 58.0 %, their opponent 42.0 %
//   3;-7                           game 3: its first team 69.3 %, its second team 30.7 %
struct OddsRowRead {
  int row = 0;   // the file's row (from 1)
  int game = 0;  // from 1
  int team = 0;  // the team whose odds column B gives
  GameOdds odds;
  std::string form;  // how B and what follows were written: "money lines -150 / +130",
                     // "point spread -7"; empty for a chance
};

struct OddsFile {
  std::vector<GameOdds> odds;     // per game without a result, in the order of pool.openGames
  std::vector<OddsRowRead> rows;  // each row that gave odds, in the file's order
  std::vector<int> missing;       // the games (from 1) the file gives no odds for: 50/50
};

// Reads the file's bytes against the pool; `fileName` names it in messages. Throws Refusal naming
// the file and row ("odds.csv, row 3: ...") for a game that is not the pool's, has a result
// already or comes twice, a team that does not name one team, odds in no form above (saying what
// to write instead), chances that add up to more than 1, and a tie without ties.
OddsFile ReadOddsFile(std::string_view csv, const std::string& fileName, const ChancesPool& pool,
                      bool withTies);

// How the file was read, for the operator to see a mistake: a heading, a line per row that gave
// odds ("row 3: game 1, Harbor Gulls 40.0%, Lakeside Otters 60.0%", with the form of the odds),
// and the games left 50/50. Each line at most `width` characters but for long team names.
std::vector<std::string> OddsAsRead(const ChancesPool& pool, const OddsFile& file,
                                    const std::string& fileName, size_t width = 80);

// "odds.csv gives no odds for games 2 and 5; they count 50/50."; empty when it gives them all.
std::string MissingOddsWarning(const OddsFile& file, const std::string& fileName);

// The chance of the team a point spread names: s > 0 takes points (the underdog), s < 0 gives
// them; the standard normal distribution below -s / 13.86.
double SpreadChance(double spread);

// The chances of the two (or three) outcomes a set of American money lines gives, in order,
// the bookmaker's margin taken out proportionally. The lines are at least 100 away from 0.
std::vector<double> MoneyLineChances(const std::vector<double>& lines);

}  // namespace scorvane::chances

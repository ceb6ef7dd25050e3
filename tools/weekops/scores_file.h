#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pool/pool_data.h"
#include "weekops/result_change.h"

namespace scorvane::weekops {

// Reads a scores file: what a spreadsheet saves from a sports site (common/csv_reader.h: a byte
// order mark, semicolons or tabs in place of commas), a row a game, in one of these forms:
//   GAME,RESULT               3,ELKS    ELKS,tie    #3,GULLS
//   TEAM,TEAM,RESULT          ELKS,GULLS,ELKS
//   TEAM,POINTS,TEAM,POINTS   ELKS,21,GULLS,17
//   TEAM,TEAM,POINTS,POINTS   ELKS,GULLS,21,17
// GAME is the game's number or one of its teams; TEAM a team by number, name or short name
// (common/team_named.h: names that could be two teams are refused, #3 is always team 3); RESULT
// the winner or "tie"; POINTS a whole number from 0 to 999, the higher winning and equal points
// a tie. Blank rows, blank cells at a row's end and a first row that names no team (a header)
// are passed over. The results come in the file's order, each with its row and, from points,
// the game's total. Refusal naming the file and the row at the first row that cannot be read.
std::vector<GivenResult> ReadScoresFile(std::string_view csv, const std::string& fileName,
                                        const PoolData& pool);

}  // namespace scorvane::weekops

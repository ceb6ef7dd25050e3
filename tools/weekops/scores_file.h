#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pool/pool_data.h"
#include "weekops/result_change.h"

namespace scorvane::weekops {

// Reads a scores file: what a spreadsheet saves from a sports site (common/csv_reader.h: a byte
// order mark, semicolons or tabs in place of commas). A first row that names no team is a
// header; when its headings name the teams and what decided the game, the rows are read by them
// and every other column (a date, a time, a venue) is passed over:
//   Date,Time,Home,Away,Home Score,Away Score,Status,Venue
//   9/7/25,1:00 PM,Pinecrest Elks,Harbor Gulls,21,17,Final,"Pinecrest Park, North"
// The sides: Home, Away, Visitor, Team, Opponent, Winner beside Loser (in the common spellings:
// "Home Team", "Visitor/Neutral", "Opp", "HomeTeam"); each side's points: Home Score, Away Pts,
// Opp Pts, PF and PA, or Points (Score, Pts, Goals) standing after each team or after both, in
// the teams' order; one Score of both teams ("21-17", in the teams' order); or a Winner or
// Result (the winning team or "tie"), also with a Game column alone. A Status that says a game is
// not over ("Scheduled", "Postponed", "Halftime") makes its row one without a result, as do
// blank points; "Final", "F/OT", "FT" or none count.
// Without such headings, a row a game, in one of these forms:
//   GAME,RESULT               3,ELKS    ELKS,tie    #3,GULLS
//   TEAM,TEAM,RESULT          ELKS,GULLS,ELKS
//   TEAM,POINTS,TEAM,POINTS   ELKS,21,GULLS,17
//   TEAM,TEAM,POINTS,POINTS   ELKS,GULLS,21,17
// with the points (or the result) of a game not played blank (ELKS,,GULLS,). GAME is the game's
// number or one of its teams; TEAM a team by number, name, short name or part of its name
// (common/team_named.h: names that could be two teams are refused, #3 is always team 3); RESULT
// the winner or "tie"; POINTS a whole number from 0 to 999, the higher winning and equal points
// a tie. Blank rows and blank cells at a row's end are passed over. The results come in the
// file's order, each with its row and, from points, the game's total; a row without a result
// comes with why (GivenResult::notPlayed). Refusal naming the file and the row at the first row
// that cannot be read.
// A team may be named as shown where the module's files hold it otherwise
// (common::ShownNames::ModuleSpelling): a site's "Jacksonville Jaguars" for the module's
// "Jacksonville Ja".
std::vector<GivenResult> ReadScoresFile(std::string_view csv, const std::string& fileName,
                                        const PoolData& pool,
                                        const common::ShownNames& names = common::ShownNames());

}  // namespace scorvane::weekops

#pragma once

#include <string>
#include <vector>

#include "program/program.h"

namespace scorvane {

// What differs between the entry of an actual result and of a hypothetical one: the frame on
// rows 2 to 4, the return line on row 22 and the answers that mean a tie.
struct GameEntryStyle {
  int frameColumn;
  std::string frameTitle;  // the text between the bars, blanks included
  std::string returnLine;
  std::vector<std::string> tieAnswers;
};

const GameEntryStyle& ResultsUpdateEntryStyle();
const GameEntryStyle& WhatIfEntryStyle();

struct EnteredGame {
  int winningTeam = 0;
  int losingTeam = 0;
  bool tie = false;
};

// Draws the entry screen and takes one game: the winning team's number with its checks against
// the teams and the stored results, then the confirmation. Returns once the operator confirmed;
// an armed F5 leaves through ReturnToMenu. The caller arms F5 before and disarms it after.
EnteredGame EnterGame(Program& program, const GameEntryStyle& style);

}  // namespace scorvane

#pragma once

#include "program/program.h"

namespace scorvane {

enum class MenuChoice {
  kStandings,
  kSpreadsheet,
  kUpdateResults,
  kWhatIf,
  kResultsList,
  kPickListing,
  kExit,
};

// Draws the main menu afresh and waits for a choice that is open in the pool's current state;
// refused keys are ignored without a sound.
MenuChoice ShowMainMenu(Program& program);

// Whether a key chooses something at this state of the pool, and what.
bool MenuChoiceFor(const PoolData& pool, char key, MenuChoice& choice);

}  // namespace scorvane

#include "results/game_entry.h"

namespace scorvane {

const GameEntryStyle& ResultsUpdateEntryStyle() { static GameEntryStyle s{}; return s; }
const GameEntryStyle& WhatIfEntryStyle() { static GameEntryStyle s{}; return s; }
EnteredGame EnterGame(Program&, const GameEntryStyle&) { return {}; }

}  // namespace scorvane

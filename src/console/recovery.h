#pragma once

#include <string_view>

#include "console/console.h"

namespace scorvane {

enum class RecoveryKind { kDevice, kDisk, kFileHandling, kInternal };

// What the recovery screen shows for an error number.
struct RecoveryLayout {
  RecoveryKind kind;
  const char* headingWord;
  int frameColumn;
  int frameWidth;
};

RecoveryLayout ClassifyError(int number);

// The full-screen recovery from a failed operation: names the kind of failure with its number and
// location, says what to check and waits for a key (keys typed ahead are read as answers).
// Returns true when the operator chose to continue (only offered after a device error), false
// when the program is to end. Draws with the console only; it does no file or printer work.
// A note (what the failing step knows about the cause) stands centred on row 13 when the kind
// leaves that row empty.
bool RunRecoveryScreen(Console& console, int number, int location, std::string_view note = {});

}  // namespace scorvane

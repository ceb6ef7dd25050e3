#pragma once

#include <memory>
#include <string>

#include "console/headless_terminal.h"
#include "console/printer_sink.h"

namespace scorvane::testing {

// Presses F5 at the first key poll after the printer has received marker, so that a test can stop
// a printout at a known place. Watches the next `polls` polls.
inline void PressF5OncePrinted(HeadlessTerminal& terminal, const MemoryPrinterSink& sink,
                               std::string marker, int polls = 3000) {
  auto pressed = std::make_shared<bool>(false);
  for (int n = 1; n <= polls; ++n) {
    terminal.AtPoll(n, [&sink, marker, pressed](HeadlessTerminal& keys) {
      if (*pressed || sink.bytes().find(marker) == std::string::npos) return;
      *pressed = true;
      keys.TypeAhead(kKeyF5);
    });
  }
}

}  // namespace scorvane::testing

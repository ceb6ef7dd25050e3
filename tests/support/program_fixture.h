#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/run_program.h"
#include "console/console.h"
#include "console/printer_channel.h"
#include "console/printer_sink.h"
#include "pool/memory_file_system.h"
#include "program/program.h"
#include "support/headless_terminal.h"
#include "support/pool_builder.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace scorvane::testing {

// A whole program over a headless terminal, a memory printer and memory files, with small verbs
// so that each test reads as a short story:
//   PoolBuilder pool; pool.WriteTo(files);
//   Type("3"); TypeLine("HOYBSZC"); TypeLine("8"); TypeLine("Y"); TypeLine("N"); Type("E");
//   RunWholeProgram();
//   EXPECT_EQ(ScreenLine(16), "...");  EXPECT_EQ(File("OFFICE.RES"), "8,7,4\r\n");
class ProgramFixture : public ::testing::Test, public TestProgram {
 protected:
  // Keys typed later, each arriving when the program waits.
  void Type(std::string_view keys) { terminal.Type(keys); }
  void Press(Key key) { terminal.Type(key); }
  void PressF5() { terminal.Type(kKeyF5); }
  void TypeLine(std::string_view line) { terminal.TypeLine(line); }
  void TypeAhead(std::string_view keys) { terminal.TypeAhead(keys); }
  // Presses F5 at the first key poll at which ready() holds, watching the next `polls` polls, so
  // that a test can stop a printout or a calculation at a known place.
  void PressF5Once(std::function<bool()> ready, int polls = 3000);

  // Loads the pool as start-up would (TRANSFER, .CUR, .DAT, .RES), without running the menu.
  void StartUpPool();
  // Runs one operation from the program's current state; returns how it ended.
  enum class Ended { kNormally, kReturnToMenu, kError };
  Ended Run(const std::function<void(Program&)>& operation);
  // The number of the NumberedError the last Run ended with.
  int lastError = 0;

  // Runs the whole program from start-up until it ends. Type "E" last to leave.
  ProgramOutcome RunWholeProgram() { return scorvane::RunProgram(program); }

  // Row r (1 to 25) of the screen last shown, 80 characters, trailing blanks dropped.
  std::string ScreenLine(int row) const;
  // The whole screen last shown, rows separated by newlines.
  std::string ScreenText() const { return terminal.screen().Text(); }
  // The screen last shown as UTF-8 text, for comparing with a Picture.
  std::string ScreenPicture() const { return testing::ScreenPicture(terminal.screen()); }
  const Screen::Cell& Cell(int row, int column) const { return terminal.screen().At(row, column); }
  const std::string& Printed() const { return printerSink.bytes(); }
  std::string File(const std::string& name) const { return files.Get(name); }
  int Bells() const { return terminal.bells(); }
};

}  // namespace scorvane::testing

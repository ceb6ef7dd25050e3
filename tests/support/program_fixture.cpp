/*
 * Runs one operation on the fixture's program and turns the way it ended into a value. Each ending
 * caught here shows the console and closes the printer before returning.
 */
#include "support/program_fixture.h"

#include <memory>

#include "app/start_up.h"
#include "base/error.h"

namespace scorvane::testing {

void ProgramFixture::StartUpPool() { StartUp(program); }

ProgramFixture::Ended ProgramFixture::Run(const std::function<void(Program&)>& operation) {
  try {
    operation(program);
    console.Show();
    printer.Close();
    return Ended::kNormally;
  } catch (const ReturnToMenu&) {
    console.Show();
    printer.Close();
    return Ended::kReturnToMenu;
  } catch (const NumberedError& failure) {
    console.Show();
    printer.Close();
    // Other endings leave lastError alone, so it can still hold an earlier run's number.
    lastError = failure.number();
    return Ended::kError;
  }
}

std::string ProgramFixture::ScreenLine(int row) const { return TrimmedRow(terminal.screen(), row); }

void ProgramFixture::PressF5Once(std::function<bool()> ready, int polls) {
  // Shared by the callbacks, which outlive this call; once one sets it, later polls type nothing.
  auto pressed = std::make_shared<bool>(false);
  for (int n = 1; n <= polls; ++n) {
    terminal.AtPoll(n, [ready, pressed](HeadlessTerminal& keys) {
      if (*pressed || !ready()) return;
      *pressed = true;
      keys.TypeAhead(kKeyF5);
    });
  }
}

}  // namespace scorvane::testing

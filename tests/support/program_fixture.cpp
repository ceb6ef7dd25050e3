#include "support/program_fixture.h"

#include "app/start_up.h"
#include "base/error.h"

namespace scorvane::testing {

void ProgramFixture::StartUpPool() { StartUp(program); }

ProgramFixture::Ended ProgramFixture::Run(void (*operation)(Program&)) {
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
    lastError = failure.number();
    lastErrorLocation = failure.location();
    return Ended::kError;
  }
}

std::string ProgramFixture::ScreenLine(int row) const {
  std::string line = terminal.screen().RowText(row);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace scorvane::testing

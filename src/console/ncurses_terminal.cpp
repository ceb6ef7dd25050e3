#include "console/ncurses_terminal.h"

namespace scorvane {

struct NcursesTerminal::State {};
NcursesTerminal::NcursesTerminal() {}
NcursesTerminal::~NcursesTerminal() = default;
void NcursesTerminal::Present(const Screen&) {}
std::optional<Key> NcursesTerminal::ReadKey(bool) { return std::nullopt; }
void NcursesTerminal::DiscardTypeahead() {}
void NcursesTerminal::Bell() {}
void NcursesTerminal::EndKeepingScreen() {}
void NcursesTerminal::EndCleared() {}
bool NcursesTerminal::StopRequested() { return false; }

}  // namespace scorvane

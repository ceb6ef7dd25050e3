#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace scorvane::command {

// The GAME word of a change: a game's number, one or two digits. CLI::ValidationError otherwise.
int GameNumber(const std::string& word);

// Adds --reason TEXT to a writing subcommand: the operator's reason for the change, kept on its
// line of the pool's journal (at most kMaxReasonBytes).
void AddReasonOption(CLI::App& subcommand, std::string& reason);

}  // namespace scorvane::command

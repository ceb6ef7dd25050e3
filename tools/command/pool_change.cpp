/*
 * Shared pieces of the command line for changes to a pool: one turns a typed word into a game's
 * number, the other adds a text option with a length limit.
 */
#include "command/pool_change.h"

#include "common/utf8.h"
#include "pool/pool_journal.h"

namespace scorvane::command {

int GameNumber(const std::string& word) {
  // Length and digits are tested first, so std::stoi gets "99" at most; "007" is refused.
  if (word.empty() || word.size() > 2 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    throw CLI::ValidationError("GAME: a game number, not " + common::QuotedInput(word));
  }
  return std::stoi(word);
}

void AddReasonOption(CLI::App& subcommand, std::string& reason) {
  subcommand
      .add_option("--reason", reason,
                  "why the change is made, kept with it in the pool's journal (see history)")
      ->check([](const std::string& text) {
        return text.size() <= kMaxReasonBytes
                   ? std::string()
                   : "the reason is " + std::to_string(text.size()) + " bytes long; at most " +
                         std::to_string(kMaxReasonBytes);
      });
}

}  // namespace scorvane::command

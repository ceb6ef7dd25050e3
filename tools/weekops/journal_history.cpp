/*
 * Builds a heading line for each journal entry, then indented lines for its reason, if it has one,
 * and its places.
 */
#include "weekops/journal_history.h"

namespace scorvane::weekops {

std::vector<std::string> HistoryLines(const Journal& journal, const common::ShownNames* names) {
  auto shown = [&](const std::string& text) { return names ? names->InText(text) : text; };
  std::vector<std::string> lines;
  for (const JournalEntry& entry : journal.entries) {
    // 2026-09-07T18:22:05Z, the shape the journal's reader accepts, as "2026-09-07 18:22:05 UTC".
    const std::string time = entry.time.substr(0, 10) + " " + entry.time.substr(11, 8) + " UTC";
    // Escaping comes before the name replacement, so the names put in are not escaped themselves;
    // user, command and reason keep the journal's wording even when names are given.
    lines.push_back(time + "  " + VisibleJournalText(entry.user) + "  " +
                    VisibleJournalText(entry.command) + "  " +
                    shown(VisibleJournalText(entry.change)));
    if (!entry.reason.empty()) lines.push_back("    reason: " + VisibleJournalText(entry.reason));
    for (const std::string& place : entry.places) {
      lines.push_back("    " + shown(VisibleJournalText(place)));
    }
  }
  return lines;
}

}  // namespace scorvane::weekops

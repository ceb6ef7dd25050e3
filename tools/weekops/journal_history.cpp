#include "weekops/journal_history.h"

#include <algorithm>

namespace scorvane::weekops {

namespace {

bool StartsName(std::string_view text, size_t at) {
  return at == 0 || std::string_view(" :,(").find(text[at - 1]) != std::string_view::npos;
}
bool EndsName(std::string_view text, size_t at) {
  return at == text.size() || std::string_view(" :,;)").find(text[at]) != std::string_view::npos;
}

// The text with each module name that stands whole in it (between its start or a blank, colon,
// comma or bracket and its end or one of those) as the name shown, in one pass from the left, the
// longest name first where two start at one place.
std::string Respelt(std::string_view text, common::ShownNames::Respellings respellings) {
  if (respellings.empty()) return std::string(text);
  std::stable_sort(respellings.begin(), respellings.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  std::string respelt;
  for (size_t at = 0; at < text.size();) {
    bool replaced = false;
    if (StartsName(text, at)) {
      for (const auto& [stored, shown] : respellings) {
        if (!stored.empty() && text.substr(at, stored.size()) == stored &&
            EndsName(text, at + stored.size())) {
          respelt += shown;
          at += stored.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) respelt += text[at++];
  }
  return respelt;
}

}  // namespace

std::vector<std::string> HistoryLines(const Journal& journal, const common::ShownNames* names) {
  const common::ShownNames::Respellings teams =
      names ? names->TeamRespellings() : common::ShownNames::Respellings();
  const common::ShownNames::Respellings participants =
      names ? names->ParticipantRespellings() : common::ShownNames::Respellings();
  std::vector<std::string> lines;
  for (const JournalEntry& entry : journal.entries) {
    // 2026-09-07T18:22:05Z, the shape the journal's reader accepts, as "2026-09-07 18:22:05 UTC".
    const std::string time = entry.time.substr(0, 10) + " " + entry.time.substr(11, 8) + " UTC";
    lines.push_back(time + "  " + VisibleJournalText(entry.user) + "  " +
                    VisibleJournalText(entry.command) + "  " +
                    Respelt(VisibleJournalText(entry.change), teams));
    if (!entry.reason.empty()) lines.push_back("    reason: " + VisibleJournalText(entry.reason));
    for (const std::string& place : entry.places) {
      lines.push_back("    " + Respelt(VisibleJournalText(place), participants));
    }
  }
  return lines;
}

}  // namespace scorvane::weekops

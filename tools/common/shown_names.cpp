/*
 * Settles once, in the constructor, which spelling of each name is shown, and keeps it beside the
 * module's spelling in vectors of equal length. Name number n stands at index n - 1 there, while
 * the pool's arrays are read from 1. The respelling lists, the rewriting of texts and the lookup
 * of typed teams all work from the differences between shown and module spelling, so they agree
 * with the names the accessors return.
 */
#include "common/shown_names.h"

#include <algorithm>

#include "base/cp437.h"
#include "common/pool_text.h"
#include "common/text.h"

namespace scorvane::common {

namespace {

// Whether the module's name is the one set-up makes of the name as given.
bool SpeltFrom(const std::string& moduleName, const std::string& given, size_t width) {
  // Both sides are code page 437 bytes here, so the module's name must be passed as stored, before
  // its conversion to UTF-8. The width has to be the one the name was cut to: "Jacksonville
  // Jaguars" matches "Jacksonville Ja" only at 15.
  return ToModuleName(given, width).bytes == moduleName;
}

}  // namespace

ShownNames::ShownNames(const PoolData& pool, const std::optional<GivenNames>& given) {
  // The given name where the module's name is the one set-up made of it, else the module's.
  auto shown = [&](const std::string& moduleName, const std::string* givenName, size_t width,
                   std::string whose) {
    std::string stored = Cp437TextToUtf8(moduleName);
    // A name that was never given is no disagreement and is not recorded in notAsGiven_.
    if (!givenName) return stored;
    if (SpeltFrom(moduleName, *givenName, width)) return *givenName;
    notAsGiven_.push_back({std::move(whose), *givenName, stored});
    return stored;
  };
  for (int t = 1; t <= pool.teamCount; ++t) {
    const auto slot = static_cast<size_t>(t);
    // The given list may be shorter than the pool; teams beyond its end count as not given.
    const GivenNames::Team* team =
        given && slot <= given->teams.size() ? &given->teams[slot - 1] : nullptr;
    const std::string number = "team " + std::to_string(t);
    teams_.push_back(
        shown(pool.teamName[slot], team ? &team->name : nullptr, kModuleTeamNameWidth, number));
    // Width 0 compares the short name uncut.
    shortNames_.push_back(shown(pool.teamShortName[slot], team ? &team->shortName : nullptr, 0,
                                "the short name of " + number));
    moduleTeams_.push_back(Cp437TextToUtf8(pool.teamName[slot]));
    moduleShortNames_.push_back(Cp437TextToUtf8(pool.teamShortName[slot]));
  }
  for (int p = 1; p <= pool.participantCount; ++p) {
    const auto slot = static_cast<size_t>(p);
    const std::string* name =
        given && slot <= given->participants.size() ? &given->participants[slot - 1] : nullptr;
    participants_.push_back(shown(pool.participantName[slot], name, kModuleParticipantNameWidth,
                                  "participant " + std::to_string(p)));
    moduleParticipants_.push_back(Cp437TextToUtf8(pool.participantName[slot]));
  }
}

namespace {

ShownNames::Respellings Respelt(const std::vector<std::string>& stored,
                                const std::vector<std::string>& shown) {
  ShownNames::Respellings respellings;
  // Pairs are matched by index, so both vectors must be equally long; the constructor adds to both
  // in each turn.
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] != shown[i]) respellings.emplace_back(stored[i], shown[i]);
  }
  return respellings;
}

}  // namespace

ShownNames::Respellings ShownNames::ParticipantRespellings() const {
  return Respelt(moduleParticipants_, participants_);
}
ShownNames::Respellings ShownNames::TeamRespellings() const {
  return Respelt(moduleTeams_, teams_);
}

std::string ShownNames::ModuleSpelling(std::string_view typed) const {
  for (size_t t = 0; t < teams_.size(); ++t) {
    // A match counts only where the two spellings differ. With "JAX" shown and stored alike the
    // loop goes on, and the text comes back as typed unless a later team matches. The first team
    // that matches wins.
    if (SameIgnoringCase(typed, teams_[t]) && teams_[t] != moduleTeams_[t]) return moduleTeams_[t];
    if (SameIgnoringCase(typed, shortNames_[t]) && shortNames_[t] != moduleShortNames_[t]) {
      return moduleShortNames_[t];
    }
  }
  return std::string(typed);
}

std::string ShownNames::InText(std::string_view text) const {
  Respellings respellings = TeamRespellings();
  for (auto& respelling : ParticipantRespellings()) respellings.push_back(std::move(respelling));
  if (respellings.empty()) return std::string(text);
  // The search below takes the first fit, so a longer name must come before one it starts with:
  // with "Kansas" ahead of "Kansas City", the shorter would match at the blank. Equal lengths keep
  // teams before participants.
  std::stable_sort(respellings.begin(), respellings.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  auto startsName = [&](size_t at) {
    return at == 0 || std::string_view(" :,(").find(text[at - 1]) != std::string_view::npos;
  };
  auto endsName = [&](size_t at) {
    return at == text.size() || std::string_view(" :,;)?").find(text[at]) != std::string_view::npos;
  };
  std::string respelt;
  for (size_t at = 0; at < text.size();) {
    const std::pair<std::string, std::string>* found = nullptr;
    if (startsName(at)) {
      for (const auto& respelling : respellings) {
        const std::string& stored = respelling.first;
        // An empty name would match without moving `at` on, and the loop would never end. Once the
        // comparison holds, the name lies wholly within the text, so endsName reads no further
        // than its end.
        if (!stored.empty() && text.substr(at, stored.size()) == stored &&
            endsName(at + stored.size())) {
          found = &respelling;
          break;
        }
      }
    }
    if (found) {
      // The shown name goes to the output and the scan resumes after the stored one, so inserted
      // text is not respelt again.
      respelt += found->second;
      at += found->first.size();
    } else {
      // Copying single bytes keeps UTF-8 characters whole, since a name can start only at the
      // beginning or after one of the ASCII separators.
      respelt += text[at++];
    }
  }
  return respelt;
}

const std::string& ShownNames::Participant(int participant) const {
  // Numbers start at 1. For 0 the index wraps to the largest size_t, and at() throws
  // std::out_of_range, as it does for a number past the last participant.
  return participants_.at(static_cast<size_t>(participant - 1));
}
const std::string& ShownNames::Team(int team) const {
  return teams_.at(static_cast<size_t>(team - 1));
}
const std::string& ShownNames::ShortName(int team) const {
  return shortNames_.at(static_cast<size_t>(team - 1));
}

}  // namespace scorvane::common

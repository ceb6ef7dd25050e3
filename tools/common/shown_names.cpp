#include "common/shown_names.h"

#include "base/cp437.h"
#include "common/pool_text.h"

namespace scorvane::common {

namespace {

// Whether the module's name is the one set-up makes of the name as given.
bool SpeltFrom(const std::string& moduleName, const std::string& given, size_t width) {
  return ToModuleName(given, width).bytes == moduleName;
}

}  // namespace

ShownNames::ShownNames(const PoolData& pool, const std::optional<GivenNames>& given) {
  // The given name where the module's name is the one set-up made of it, else the module's.
  auto shown = [&](const std::string& moduleName, const std::string* givenName, size_t width,
                   std::string whose) {
    std::string stored = Cp437TextToUtf8(moduleName);
    if (!givenName) return stored;
    if (SpeltFrom(moduleName, *givenName, width)) return *givenName;
    notAsGiven_.push_back({std::move(whose), *givenName, stored});
    return stored;
  };
  for (int t = 1; t <= pool.teamCount; ++t) {
    const auto slot = static_cast<size_t>(t);
    const GivenNames::Team* team =
        given && slot <= given->teams.size() ? &given->teams[slot - 1] : nullptr;
    const std::string number = "team " + std::to_string(t);
    teams_.push_back(
        shown(pool.teamName[slot], team ? &team->name : nullptr, kModuleTeamNameWidth, number));
    shortNames_.push_back(shown(pool.teamShortName[slot], team ? &team->shortName : nullptr, 0,
                                "the short name of " + number));
    moduleTeams_.push_back(Cp437TextToUtf8(pool.teamName[slot]));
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

const std::string& ShownNames::Participant(int participant) const {
  return participants_.at(static_cast<size_t>(participant - 1));
}
const std::string& ShownNames::Team(int team) const {
  return teams_.at(static_cast<size_t>(team - 1));
}
const std::string& ShownNames::ShortName(int team) const {
  return shortNames_.at(static_cast<size_t>(team - 1));
}

}  // namespace scorvane::common

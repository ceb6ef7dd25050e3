#include "common/shown_names.h"

#include "base/cp437.h"
#include "common/pool_text.h"

namespace scorvane::common {

namespace {

// The given name where the module's name is the one set-up makes of it, else the module's.
std::string Shown(const std::string& moduleName, const std::string* given, size_t width) {
  if (given && ToModuleName(*given, width).bytes == moduleName) return *given;
  return Cp437TextToUtf8(moduleName);
}

}  // namespace

ShownNames::ShownNames(const PoolData& pool, const std::optional<GivenNames>& given) {
  for (int t = 1; t <= pool.teamCount; ++t) {
    const GivenNames::Team* team =
        given && t <= static_cast<int>(given->teams.size()) ? &given->teams[t - 1] : nullptr;
    teams_.push_back(Shown(pool.teamName[static_cast<size_t>(t)], team ? &team->name : nullptr,
                           kModuleTeamNameWidth));
    shortNames_.push_back(
        Shown(pool.teamShortName[static_cast<size_t>(t)], team ? &team->shortName : nullptr, 0));
  }
  for (int p = 1; p <= pool.participantCount; ++p) {
    const std::string* name = given && p <= static_cast<int>(given->participants.size())
                                  ? &given->participants[static_cast<size_t>(p - 1)]
                                  : nullptr;
    participants_.push_back(
        Shown(pool.participantName[static_cast<size_t>(p)], name, kModuleParticipantNameWidth));
  }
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

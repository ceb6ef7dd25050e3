#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pool/given_names.h"
#include "pool/pool_data.h"

namespace scorvane::common {

// The name to show of each team and participant, in UTF-8: as the spreadsheets gave it, where the
// pool keeps that (pool/given_names.h), and otherwise the module's own. Every page, form, sheet,
// CSV and message that participants read takes its names from here. A given name stands only
// while the module's files still hold the name set-up made of it (ModuleName); one they hold
// otherwise (changed by hand, or a names file of another pool) shows as the module has it.
class ShownNames {
 public:
  ShownNames() = default;
  ShownNames(const PoolData& pool, const std::optional<GivenNames>& given);

  // Participant p (from 1), team t (from 1) and its short name.
  const std::string& Participant(int participant) const;
  const std::string& Team(int team) const;
  const std::string& ShortName(int team) const;

  // A name as given that the module's files do not hold as set-up made it: "participant 3",
  // "team 2", "the short name of team 2", with both spellings.
  struct NotAsGiven {
    std::string whose;
    std::string given;
    std::string stored;  // what .DAT holds, as UTF-8
  };
  const std::vector<NotAsGiven>& notAsGiven() const { return notAsGiven_; }

  // The names shown otherwise than the module's files hold them: each module name as UTF-8 with
  // the name shown instead (for texts that the module's names were written into, as the
  // journal's), participants and teams apart.
  using Respellings = std::vector<std::pair<std::string, std::string>>;
  Respellings ParticipantRespellings() const;
  Respellings TeamRespellings() const;

 private:
  std::vector<std::string> participants_;
  std::vector<std::string> teams_;
  std::vector<std::string> shortNames_;
  std::vector<std::string> moduleParticipants_;
  std::vector<std::string> moduleTeams_;
  std::vector<NotAsGiven> notAsGiven_;
};

}  // namespace scorvane::common

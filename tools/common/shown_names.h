#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pool/given_names.h"
#include "pool/pool_data.h"

namespace scorvane::common {

// The name to show of each team and participant, in UTF-8: as the spreadsheets gave it, where the
// pool keeps that (pool/given_names.h), and otherwise the module's own. Every page, form, sheet,
// CSV and message that participants read takes its names from here. A given name stands only
// while the module's files still hold the name set-up made of it (ToModuleName); one they hold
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
  // the name shown instead, participants and teams apart.
  using Respellings = std::vector<std::pair<std::string, std::string>>;
  Respellings ParticipantRespellings() const;
  Respellings TeamRespellings() const;

  // A text that the module's names were written into (the journal's lines, what a change of the
  // results tells) with each of them that stands whole in it, between the text's start or a
  // blank, colon, comma or bracket and its end, one of those or a question mark, as the name
  // shown: "game 1:
  // Jacksonville Ja defeated Tennessee Titan" is "game 1: Jacksonville Jaguars defeated
  // Tennessee Titans". One pass from the left, the longest name first where two start at one place.
  std::string InText(std::string_view text) const;

  // What the operator typed for a team, as the module's files name it: a team's name or short
  // name as shown (letters A to Z in either case) where the module holds it otherwise is the
  // module's name (as UTF-8), so that the lookups of team_named.h, which go by the module's names,
  // find it ("jacksonville jaguars" is "Jacksonville Ja"); any other text is left as it is.
  std::string ModuleSpelling(std::string_view typed) const;

 private:
  std::vector<std::string> participants_;
  std::vector<std::string> teams_;
  std::vector<std::string> shortNames_;
  std::vector<std::string> moduleParticipants_;
  std::vector<std::string> moduleTeams_;
  std::vector<std::string> moduleShortNames_;
  std::vector<NotAsGiven> notAsGiven_;
};

}  // namespace scorvane::common

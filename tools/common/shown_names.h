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

 private:
  std::vector<std::string> participants_;
  std::vector<std::string> teams_;
  std::vector<std::string> shortNames_;
};

}  // namespace scorvane::common

// What a plan is told as (its problems) and the writing of a planned pool; the colours kept in the
// pool's .CUR record.
#include "setup/pool_setup.h"

#include <cctype>

#include "base/error_locations.h"
#include "common/csv_reader.h"
#include "pool/given_names.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "pool/stored_pool.h"
#include "pool/tiebreak_file.h"

namespace scorvane::setup {

std::string SetupProblem::Text() const {
  std::string text = where;
  if (row > 0) text += ", row " + std::to_string(row);
  if (column > 0) text += ", column " + common::ColumnLetters(column);
  return text + ": " + message;
}

std::optional<Colours> ParseColours(const std::string& text) {
  int values[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == start || pos - start > 2) return std::nullopt;
    values[i] = std::stoi(text.substr(start, pos - start));
    if (i < 2) {
      if (pos >= text.size() || text[pos] != ',') return std::nullopt;
      ++pos;
    }
  }
  if (pos != text.size()) return std::nullopt;
  return Colours{values[0], values[1], values[2]};
}

std::string KeptColoursText(const Colours& colours) {
  return std::to_string(colours.foreground) + "," + std::to_string(colours.background) + "," +
         std::to_string(colours.border);
}

std::optional<Colours> KeptColours(const std::string& carriedText) {
  std::optional<Colours> colours = ParseColours(carriedText);
  if (colours && !ColoursAccepted(*colours)) return std::nullopt;
  return colours;
}

std::vector<SetupProblem> WritePool(FileSystem& files, const PoolFileSet& set, bool overwrite) {
  const std::string& name = set.poolName;
  PoolLock lock;
  try {
    lock = LockPool(files, name, location::kSetupLock);
  } catch (const PoolInUse& inUse) {
    return {{"the pool's folder", 0, 0, inUse.message() + "; nothing was written"}};
  }
  // What a store or a set-up cut short left is finished or undone first, so that the checks see
  // the pool as it is and the replacement starts from a folder without a marker.
  FinishCutStore(files, name);
  const std::string tiebreakFile = TiebreakFileName(name);
  const std::string kickoffFile = KickoffFileName(name);
  if (!overwrite) {
    std::vector<SetupProblem> problems;
    for (const std::string& file : PoolFileNames(name)) {
      if (files.Exists(file)) {
        problems.push_back({file, 0, 0,
                            "already exists; nothing was written (--overwrite replaces the pool "
                            "and drops its results)"});
      }
    }
    if (!problems.empty()) return problems;
  }
  JournalNote note = set.journal;
  if (files.Exists(name + ".CUR")) note.change += ", over the pool there (its results dropped)";
  // One step: after a crash at any moment the folder holds wholly the old pool or the new one,
  // whose hand-over never comes without its files and which carries no old result.
  CommitPoolChange(
      files,
      {name,
       {{name + ".DAT", set.dat},
        {name + ".CUR", set.current},
        {kTransferFile, set.transfer},
        {GivenNamesFileName(name), set.givenNames},
        FileRemoval(name + ".RES"),
        FileRemoval(name + ".STA"),
        set.tiebreak ? FileReplacement{tiebreakFile, *set.tiebreak} : FileRemoval(tiebreakFile),
        set.kickoffs ? FileReplacement{kickoffFile, *set.kickoffs} : FileRemoval(kickoffFile)},
       std::move(note)},
      location::kSetupWritePool);
  return {};
}

}  // namespace scorvane::setup

/*
 * Converts a Tiebreaker to the text of its file and back, an empty optional in memory being -1 in
 * the text. Writing only builds the bytes and leaves storing them to the caller; loading checks
 * each number before it goes into the result, so a caller gets a whole Tiebreaker or an exception.
 */
#include "pool/tiebreak_file.h"

#include "base/error.h"
#include "base/error_locations.h"
#include "pool/field_reader.h"
#include "pool/pool_files.h"
#include "pool/record_writer.h"

namespace scorvane {

std::string TiebreakFileName(const std::string& poolName) { return poolName + ".TIE"; }

// Ranges are not checked here: a guess of 1000 would be written as it stands, and LoadTiebreaker
// would then refuse the file.
std::string TiebreakFileBytes(const Tiebreaker& tiebreaker) {
  std::string bytes = RecordWriter()
                          .Integer(static_cast<long>(tiebreaker.guesses.size()))
                          .Integer(tiebreaker.actualTotal.value_or(-1))
                          .Line();
  for (size_t i = 0; i < tiebreaker.guesses.size(); ++i) {
    bytes += RecordWriter()
                 .Integer(static_cast<long>(i + 1))
                 .Integer(tiebreaker.guesses[i].value_or(-1))
                 .Line();
  }
  return bytes;
}

std::optional<Tiebreaker> LoadTiebreaker(FileReader& files, const std::string& poolName,
                                         int participantCount) {
  const std::string name = TiebreakFileName(poolName);
  if (!files.Exists(name)) return std::nullopt;
  try {
    const std::string bytes = files.ReadFile(name, location::kTiebreakRead);
    FieldReader reader(bytes, location::kTiebreakRead);
    int count = reader.ReadInteger();
    int actual = reader.ReadInteger();
    // Must come before the resize below, which takes its size from the file's count.
    if (count != participantCount) {
      RaiseError(error::kValueOutOfRange, location::kTiebreakCheck,
                 name + " holds " + std::to_string(count) + " guesses for a pool of " +
                     std::to_string(participantCount) + " participants");
    }
    if (actual < -1 || actual > kMaxTiebreakTotal) {
      RaiseError(error::kValueOutOfRange, location::kTiebreakCheck,
                 name + ": the actual total is out of range");
    }
    Tiebreaker tiebreaker;
    if (actual >= 0) tiebreaker.actualTotal = actual;
    tiebreaker.guesses.resize(static_cast<size_t>(count));
    for (int record = 1; record <= count; ++record) {
      int participant = reader.ReadInteger();
      int guess = reader.ReadInteger();
      // Records must run 1, 2, 3 without gaps or repeats, so each guess lands in its own entry.
      // The message counts the heading record too: a bad guess of participant 2 is reported as
      // record 3.
      if (participant != record || guess < -1 || guess > kMaxTiebreakTotal) {
        RaiseError(error::kValueOutOfRange, location::kTiebreakCheck,
                   name + ": record " + std::to_string(record + 1) + " is out of range");
      }
      if (guess >= 0) tiebreaker.guesses[static_cast<size_t>(record - 1)] = guess;
    }
    return tiebreaker;
  } catch (const PoolFileError&) {
    // Passed on unchanged, so the handler below does not wrap it again.
    throw;
  } catch (const NumberedError& failure) {
    throw PoolFileError(name, failure);
  }
}

}  // namespace scorvane

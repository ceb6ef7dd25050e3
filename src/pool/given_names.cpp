/*
 * Writes the names as given to a text file named after the pool and reads them back. Storable
 * guards both directions, so writing and loading hold the texts to the same rules. Both go through
 * the records in the same order: the counts, the teams, then the participants. A missing file
 * loads as nothing, while one that fails a check throws PoolFileError with the file's name.
 */
#include "pool/given_names.h"

#include "base/error.h"
#include "base/error_locations.h"
#include "base/utf8_bytes.h"
#include "pool/field_reader.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/record_writer.h"

namespace scorvane {

namespace {

// Whether a text reads back from the record syntax as it was written: UTF-8 without a double
// quote (which would end the field) or a control character (26 would end the file), and a name's
// length.
bool Storable(std::string_view text) {
  size_t pos = 0;
  size_t characters = 0;
  while (pos < text.size()) {
    // The loop relies on DecodeUtf8 to move pos past the character it returns.
    std::optional<char32_t> ch = DecodeUtf8(text, pos);
    if (!ch || *ch == '"' || *ch < 32 || *ch == 127) return false;
    ++characters;
  }
  // The limit counts characters, not bytes: 60 times "ø" takes 120 bytes and still fits.
  return characters <= kMostGivenNameCharacters;
}

}  // namespace

std::string GivenNamesFileName(const std::string& poolName) { return poolName + ".NAM"; }

std::string GivenNamesFileBytes(const GivenNames& names) {
  auto text = [](const std::string& value) -> const std::string& {
    if (!Storable(value)) {
      RaiseError(
          error::kValueOutOfRange, location::kGivenNamesWrite,
          "a name that is not UTF-8, holds a double quote or a control character, or is too long");
    }
    return value;
  };
  std::string bytes = RecordWriter()
                          .Integer(static_cast<long>(names.teams.size()))
                          .Integer(static_cast<long>(names.participants.size()))
                          .Line();
  for (const GivenNames::Team& team : names.teams) {
    bytes += RecordWriter().Text(text(team.name)).Text(text(team.shortName)).Line();
  }
  for (const std::string& participant : names.participants) {
    bytes += RecordWriter().Text(text(participant)).Line();
  }
  return bytes;
}

std::optional<GivenNames> LoadGivenNames(FileReader& files, const std::string& poolName,
                                         int teamCount, int participantCount) {
  const std::string name = GivenNamesFileName(poolName);
  if (!files.Exists(name)) return std::nullopt;
  try {
    const std::string bytes = files.ReadFile(name, location::kGivenNamesRead);
    FieldReader reader(bytes, location::kGivenNamesRead);
    const int teams = reader.ReadInteger();
    const int participants = reader.ReadInteger();
    // Compared before any name is read, so a file of another pool is told by its counts and not by
    // a text missing further on.
    if (teams != teamCount || participants != participantCount) {
      RaiseError(error::kValueOutOfRange, location::kGivenNamesCheck,
                 name + " holds the names of " + std::to_string(teams) + " teams and " +
                     std::to_string(participants) + " participants for a pool of " +
                     std::to_string(teamCount) + " and " + std::to_string(participantCount));
    }
    // The counts are record 1, so team t stands in record t + 1. With 2 teams, participant 1 is in
    // record 4.
    auto text = [&](int record) {
      std::string value = reader.ReadText();
      if (!Storable(value)) {
        RaiseError(error::kValueOutOfRange, location::kGivenNamesCheck,
                   name + ": record " + std::to_string(record) +
                       " holds a text that is not UTF-8 or is too long");
      }
      return value;
    };
    GivenNames names;
    for (int t = 1; t <= teams; ++t) {
      std::string teamName = text(t + 1);
      names.teams.push_back({std::move(teamName), text(t + 1)});
    }
    for (int p = 1; p <= participants; ++p) names.participants.push_back(text(teams + p + 1));
    // The loops stop at the counts given; names beyond them would otherwise go unnoticed.
    if (!reader.AtEnd()) {
      RaiseError(error::kValueOutOfRange, location::kGivenNamesCheck,
                 name + " holds more names than the pool has");
    }
    return names;
  } catch (const PoolFileError&) {
    throw;
  } catch (const NumberedError& failure) {
    // Errors of the reader and of the checks above leave here with the file's name added.
    throw PoolFileError(name, failure);
  }
}

}  // namespace scorvane

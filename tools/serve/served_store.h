#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picks/submission.h"
#include "picks/week.h"
#include "pool/posix_file_system.h"

namespace scorvane::serve {

// The forms folder as the service holds it: the week that picks form made, and each
// participant's picks as saved through their link, kept in the folder's served/ folder, one file
// a participant in the form's name ("picks-ann-tremaine.txt"), as the form saves a picks file.
// The folder is locked for as long as this lives: a second service on it is refused, while
// readers (picks gather) read it as they please. Safe to use from several threads at once.
class ServedStore {
 public:
  // Throws Refusal when the folder is no forms folder, or another service has it.
  explicit ServedStore(const std::string& formsFolder);

  const picks::Week& week() const { return week_; }

  // The participant whose token it is, compared with every token in a time that tells nothing of
  // where it differs; nothing for a token of no form.
  const picks::WeekParticipant* ParticipantOfToken(std::string_view token) const;

  // What the service holds for the participant.
  std::optional<picks::Submission> Stored(const picks::WeekParticipant& participant) const;
  // How many participants have picks stored.
  int StoredCount() const;

  // Stores the picks the form's fields give at `now` (AcceptedSave) as one step: the file
  // written beside its place and flushed, renamed into place, the folder flushed; when it
  // returns, the picks survive a crash. Throws SaveRefused (nothing stored) or NumberedError
  // when the disk fails (nothing changed).
  picks::Submission Save(const picks::WeekParticipant& participant,
                         const std::map<std::string, std::string>& fields, std::int64_t now);

 private:
  size_t IndexOf(const picks::WeekParticipant& participant) const;

  picks::Week week_;
  PosixFileSystem forms_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<PosixFileSystem> served_;
  // One lock per participant: saves of two participants go side by side.
  std::unique_ptr<std::mutex[]> saving_;
  mutable std::mutex held_;
  std::vector<std::optional<picks::Submission>> stored_;
};

}  // namespace scorvane::serve

/*
 * Keeps a week's stored picks in memory, backed by one file a participant. The constructor loads
 * the week, locks the folder and reads the files back; Save then checks a form against the stored
 * picks, replaces the file and updates memory last. A participant's saving_ lock is taken before
 * held_, which guards only stored_, so readers do not wait for the disk. Participants passed in
 * must be elements of week().participants.
 */
#include "serve/served_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/refusal.h"
#include "picks/forms_folder.h"
#include "picks/secrets.h"
#include "serve/served_save.h"

namespace scorvane::serve {

namespace {

PosixFileSystem OpenFolder(const std::string& folder) {
  try {
    return PosixFileSystem(folder);
  } catch (const NumberedError& failure) {
    throw Refusal("cannot open the forms folder " + folder + " (" + failure.what() + ")");
  }
}

}  // namespace

ServedStore::ServedStore(const std::string& formsFolder)
    : week_(picks::LoadFormsFolder(formsFolder)), forms_(OpenFolder(formsFolder)) {
  // GameStarted takes a missing lock as not started, so such picks could be changed for good.
  if (!week_.LockOf(1)) {
    throw Refusal(
        formsFolder +
        ": the week has no kickoffs and its deadline is no time, so its picks would never "
        "lock; give the teams file a Kickoff column, or picks form a --deadline written "
        "as 2027-01-10T13:00-05:00");
  }
  // Taken before the served files are read, so no other service can change them between that
  // reading and a later save.
  lock_ = forms_.TryLock(".", location::kServedLock);
  if (!lock_) {
    throw Refusal(formsFolder +
                  " is served by another program already (one service a forms folder)");
  }
  // EEXIST is the usual case from the second start on.
  if (mkdirat(forms_.descriptor(), picks::kServedFolder, 0700) != 0 && errno != EEXIST) {
    throw Refusal("cannot make " + formsFolder + "/" + picks::kServedFolder + ": " +
                  std::strerror(errno));
  }
  served_ = std::make_unique<PosixFileSystem>(OpenFolder(formsFolder + "/" + picks::kServedFolder));
  // An array, since a mutex cannot be moved as a growing vector would need.
  saving_ = std::make_unique<std::mutex[]>(week_.participants.size());
  stored_.resize(week_.participants.size());
  for (size_t p = 0; p < week_.participants.size(); ++p) {
    const std::string name = picks::ServedFileName(week_.participants[p]);
    // No file means nothing saved yet, and the entry stays empty.
    if (!served_->Exists(name)) continue;
    std::vector<picks::FoundBlock> blocks =
        picks::FindSubmissions(served_->ReadFileUpTo(name, 64 * 1024, location::kServedRead));
    // Anything but one readable block with this participant's token stops the start, so a later
    // save cannot replace a file that was not understood.
    if (blocks.size() != 1 || !blocks[0].submission ||
        !picks::SameToken(blocks[0].submission->token, week_.participants[p].token)) {
      throw Refusal(formsFolder + "/" + picks::kServedFolder + "/" + name +
                    " does not hold the served picks of " + week_.participants[p].name);
    }
    stored_[p] = blocks[0].submission;
  }
}

const picks::WeekParticipant* ServedStore::ParticipantOfToken(std::string_view token) const {
  const picks::WeekParticipant* found = nullptr;
  for (const picks::WeekParticipant& participant : week_.participants) {
    // Every token is compared, whichever matches.
    bool same = picks::SameToken(token, participant.token);
    if (same) found = &participant;
  }
  return found;
}

// Pointer distance gives the index, so a copy of a participant will not do.
size_t ServedStore::IndexOf(const picks::WeekParticipant& participant) const {
  return static_cast<size_t>(&participant - week_.participants.data());
}

std::optional<picks::Submission> ServedStore::Stored(
    const picks::WeekParticipant& participant) const {
  std::lock_guard<std::mutex> held(held_);
  return stored_[IndexOf(participant)];
}

int ServedStore::StoredCount() const {
  std::lock_guard<std::mutex> held(held_);
  int count = 0;
  for (const auto& stored : stored_) count += stored ? 1 : 0;
  return count;
}

picks::Submission ServedStore::Save(const picks::WeekParticipant& participant,
                                    const std::map<std::string, std::string>& fields,
                                    std::int64_t now) {
  const size_t index = IndexOf(participant);
  // Held from the check to the update: otherwise two saves of one participant could both be
  // checked against the same old picks.
  std::lock_guard<std::mutex> saving(saving_[index]);
  // Stored takes held_ itself, and that mutex is not recursive, so it must not be held yet.
  picks::Submission save = AcceptedSave(week_, participant, Stored(participant), fields, now);
  const std::string name = picks::ServedFileName(participant);
  std::vector<std::string> teamNames;
  for (const picks::WeekTeam& team : week_.teams) teamNames.push_back(team.name);
  const std::string text = picks::SubmissionText(save, teamNames);
  // The disk goes first: if this throws, stored_ still has the former picks.
  ReplaceWholeFiles(*served_, {{name, text}}, std::nullopt, location::kServedWrite,
                    location::kServedWrite);
  std::lock_guard<std::mutex> held(held_);
  stored_[index] = save;
  return save;
}

}  // namespace scorvane::serve

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "picks/submission.h"
#include "picks/week.h"

namespace scorvane::serve {

// The fields of a posted form (application/x-www-form-urlencoded): "winner-1=1&points-1=14".
// Nothing for a body that is not so encoded (a bad escape, a name given twice).
std::optional<std::map<std::string, std::string>> PostedFields(std::string_view body);

// A save that is refused, and why, in words for the participant; nothing of it is stored.
struct SaveRefused {
  int status = 0;  // 400 for picks the form would not save, 409 for a game that has started
  std::string message;
};

// The picks a participant's save stores, at `now` (seconds since 1970 UTC, the server's time of
// record): the form's fields for the games not started, what is stored for those that have (a
// field given for one must say the same), so that from its kickoff a game's pick and points stay
// and values move only among the games not started; the tiebreaker stays with the last game.
// Throws SaveRefused.
picks::Submission AcceptedSave(const picks::Week& week, const picks::WeekParticipant& participant,
                               const std::optional<picks::Submission>& stored,
                               const std::map<std::string, std::string>& fields, std::int64_t now);

// Whether game `game` has started at `now`: its lock (week.LockOf) has come.
bool GameStarted(const picks::Week& week, int game, std::int64_t now);

// "2027-01-10T18:00:05.000Z": the moment as a submission keeps it.
std::string SavedText(std::int64_t utcSeconds);

}  // namespace scorvane::serve

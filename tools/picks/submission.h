#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::picks {

// A participant's picks as the pick form saves them: a small file to attach, or the same text
// pasted into a mail. UTF-8 lines between two marker lines, so that the block can be found in a
// whole mail; each line a key, a colon, a blank and its value. A game's line holds its numbers
// first (the points, then the team picked); the team's name after them is for a person's eye.
//   --- BEGIN SCORVANE PICKS ---
//   Week: 9a3e1c2e7b6d4a10
//   Participant: Ann Tremaine
//   Token: 5f0c2b9d8e7a6c5b4a3928171605f4e3
//   Saved: 2025-09-07T18:22:05.120Z
//   Game 1: 7 points on team 1, Harbor Gulls
//   Game 2: 4 points on team 4, Pinecrest Elks
//   Tiebreaker: 41
//   --- END SCORVANE PICKS ---
// Week: the week's id (16 hex digits) from the forms folder. Token: the participant's form's own
// (32 hex digits). Saved: the moment of saving in UTC, as a browser writes it (milliseconds
// optional). Tiebreaker: only when the week asks for one. The form's script is the writer; its
// markers and keys come from the constants below, handed to it with the week's data.
//
// The reader takes the block as mail programs pass it on: with a reply's quote marks ("> ")
// before each line and with long lines wrapped (a line that starts with no key continues the one
// before it). It reads a text, as the readers of what comes back (received.h) hand it over:
// taken out of its mail, decoded and in UTF-8. Text before and after the block is ignored; a text
// may hold several blocks.
inline constexpr std::string_view kBeginMarker = "--- BEGIN SCORVANE PICKS ---";
inline constexpr std::string_view kEndMarker = "--- END SCORVANE PICKS ---";
inline constexpr std::string_view kWeekKey = "Week";
inline constexpr std::string_view kParticipantKey = "Participant";
inline constexpr std::string_view kTokenKey = "Token";
inline constexpr std::string_view kSavedKey = "Saved";
inline constexpr std::string_view kGameKey = "Game";  // followed by a blank and the game's number
inline constexpr std::string_view kTiebreakerKey = "Tiebreaker";

inline constexpr size_t kWeekIdDigits = 16;  // 64 random bits
inline constexpr size_t kTokenDigits = 32;   // 128 random bits

struct SubmittedPick {
  int game = 0;
  int points = 0;
  int team = 0;
};

// One block as it was read; nothing in it is checked against a week yet.
struct Submission {
  std::string week;
  std::string participant;
  std::string token;
  std::string saved;  // "2025-09-07T18:22:05.120Z": milliseconds always, so that texts compare
  std::vector<SubmittedPick> picks;  // in the order of the lines
  std::optional<int> tiebreaker;
};

// The block of the submission, as the form saves it (CR LF line ends), the teams named as
// `teamNames` gives them (team t at index t - 1).
std::string SubmissionText(const Submission& submission, const std::vector<std::string>& teamNames);

// A block found in a text: its submission, or why it cannot be read.
struct FoundBlock {
  int line = 0;  // of the begin marker, from 1
  std::optional<Submission> submission;
  std::string problem;
};

// Every block of the text, in order. A text without the begin marker gives none.
std::vector<FoundBlock> FindSubmissions(std::string_view text);

// The time a submission was saved ("2025-09-07T18:22:05.120Z"), in seconds since 1970 UTC.
std::int64_t SavedSeconds(const std::string& saved);

}  // namespace scorvane::picks

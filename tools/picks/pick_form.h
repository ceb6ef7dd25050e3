#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picks/submission.h"
#include "picks/week.h"

namespace scorvane::picks {

// One participant's pick form: a single HTML file with its style and script inline that fetches
// nothing, so that it works opened from a mail's attachment or from any web space. The page's
// texts are in its markup, escaped for HTML; the week's data the script needs is one JSON block
// the browser never runs, escaped so that no text can end it. The script is the same for every
// form; a content security policy lets only it run (by its SHA-256) and only the page's own
// style apply, and loads nothing.
//
// Served by the service, the same form posts its picks to its own address instead of saving a
// file, holds what the service stored filled in, and shows the games that have started locked.
struct ServedForm {
  std::string action;                // the form's own path, "/p/5f0c..."
  std::optional<Submission> stored;  // what the service holds for the participant
  std::string storedAt;              // when it was stored, "2027-01-10 18:00:05 UTC"
  std::vector<bool> started;         // game g at index g - 1: locked since its kickoff
  std::string answer;                // what became of a save, for the participant
  bool answerGood = false;
};
std::string PickFormPage(const Week& week, const WeekParticipant& participant,
                         const ServedForm* served = nullptr);

// The script of every form, and the policy that names it: for tests that take the page apart.
// A served form may post to its own address, and nowhere else.
std::string_view PickFormScript();
std::string PickFormPolicy(bool served = false);

// A UTF-8 text as a JSON string that may stand inside a script element: besides the quote, the
// backslash and the control codes, < > & and the line separators U+2028 and U+2029 are escaped,
// so that no "</script>" or "<!--" can appear and every parser reads the same string.
std::string ScriptString(std::string_view utf8);

}  // namespace scorvane::picks

#pragma once

#include <string>
#include <string_view>

#include "picks/week.h"

namespace scorvane::picks {

// One participant's pick form: a single HTML file with its style and script inline that fetches
// nothing, so that it works opened from a mail's attachment or from any web space. The page's
// texts are in its markup, escaped for HTML; the week's data the script needs is one JSON block
// the browser never runs, escaped so that no text can end it. The script is the same for every
// form; a content security policy lets only it run (by its SHA-256) and only the page's own
// style apply, and loads nothing.
std::string PickFormPage(const Week& week, const WeekParticipant& participant);

// The script of every form, and the policy that names it: for tests that take the page apart.
std::string_view PickFormScript();
std::string PickFormPolicy();

// A UTF-8 text as a JSON string that may stand inside a script element: besides the quote, the
// backslash and the control codes, < > & and the line separators U+2028 and U+2029 are escaped,
// so that no "</script>" or "<!--" can appear and every parser reads the same string.
std::string ScriptString(std::string_view utf8);

}  // namespace scorvane::picks

#pragma once

#include <string>
#include <string_view>

namespace scorvane::picks {

// Texts as they come back from participants' programs, turned into UTF-8: what the readers of
// submissions work on, so that every name they show is text and never raw bytes.

// The bytes in the character set a mail part declares ("iso-8859-1", "windows-1252", "utf-8",
// "utf-16", any other the system's converter knows), as UTF-8. A byte order mark decides over
// the declared set (and goes). Without a declared set, or with US-ASCII (which mail programs
// declare for text they did not look at), or with a set the system does not know, the text is
// UTF-8 when it is valid UTF-8 and windows-1252 otherwise (what a Windows editor saves). Bytes
// that are not of the set become U+FFFD.
std::string TextAsUtf8(std::string_view bytes, std::string_view charset = {});

}  // namespace scorvane::picks

#pragma once

#include <string>
#include <string_view>

namespace scorvane::picks {

// The system's random source (getrandom): `bytes` random bytes as lower-case hex digits. Throws
// Refusal when the source fails.
std::string RandomHex(size_t bytes);

// Whether two tokens are equal, in a time that tells nothing of where they differ.
bool SameToken(std::string_view a, std::string_view b);

// The base64 of the SHA-256 of the text: what a content security policy names a script by.
std::string Sha256Base64(std::string_view text);

// Creates the file `name` in the open folder `folderFd` with the permission bits `mode` and
// writes the bytes, flushed. The file must not exist yet: whatever stands at the name, a link
// included, is refused (EEXIST), so that nothing is written through a link. Throws Refusal naming
// the file.
void CreateNewFile(int folderFd, const std::string& name, std::string_view bytes, unsigned mode);

// Puts the bytes at `path` as one step: a new file beside it (CreateNewFile, with a random name)
// renamed over whatever stands there, so that a reader finds the old file or the new one whole and
// a link at the name is replaced, never written through. Throws Refusal.
void ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode);

}  // namespace scorvane::picks

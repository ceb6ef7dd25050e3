#pragma once

#include <string>
#include <string_view>

#include "pool/file_system.h"

namespace scorvane::picks {

// The system's random source (getrandom): `bytes` random bytes as lower-case hex digits. Throws
// Refusal when the source fails.
std::string RandomHex(size_t bytes);

// Whether two tokens are equal, in a time that tells nothing of where they differ.
bool SameToken(std::string_view a, std::string_view b);

// The base64 of the SHA-256 of the text: what a content security policy names a script by.
std::string Sha256Base64(std::string_view text);

// Puts the bytes at `name` in the folder as one step: a new file beside it (created new with the
// permission bits `mode`, under a random name) renamed over whatever stands there, so that a reader
// finds the old file or the new one whole and a link at the name is replaced, never written
// through. A failing disk is its NumberedError, once the new file is removed.
void ReplaceFileWhole(FileSystem& folder, const std::string& name, std::string_view bytes,
                      unsigned mode);
// The same at a path, in the folder it names (the current one for a bare name).
void ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode);

}  // namespace scorvane::picks

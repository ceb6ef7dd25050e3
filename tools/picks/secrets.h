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

}  // namespace scorvane::picks

#pragma once

#include <cstddef>
#include <string_view>

namespace scorvane {

inline constexpr size_t kMaxFileNameLength = 255;
// A pool name leaves room for the endings of its files within any file system's name length.
inline constexpr size_t kMaxPoolNameLength = 64;

// Whether name is a plain name of a file in a folder and nothing else: not empty, at most
// maxLength bytes, not "." or "..", and no "/", "\" or control character.
bool IsPlainFileName(std::string_view name, size_t maxLength = kMaxFileNameLength);

// Whether a pool name gives plain file names, of files in the pool's own folder only.
inline bool IsPlainPoolName(std::string_view name) {
  return IsPlainFileName(name, kMaxPoolNameLength);
}

}  // namespace scorvane

/*
 * Decides byte by byte whether a name can stand for one entry of a folder; bytes from 128 up pass.
 */
#include "pool/file_name.h"

namespace scorvane {

bool IsPlainFileName(std::string_view name, size_t maxLength) {
  if (name.empty() || name.size() > maxLength || name == "." || name == "..") return false;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace scorvane

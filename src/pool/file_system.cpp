#include "pool/file_system.h"

#include "base/error.h"

namespace scorvane {

void RaiseFileTooLarge(const std::string& name, uintmax_t size, size_t limit, int location) {
  RaiseError(error::kOutOfMemory, location,
             name + " holds " + std::to_string(size) + " bytes; at most " + std::to_string(limit) +
                 " are read");
}

}  // namespace scorvane

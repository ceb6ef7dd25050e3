/*
 * Reads a whole file into memory under a size limit. ReadInputFile opens the file first and checks
 * the open descriptor, so the checks and the reads concern the same file; RequiredInputFile turns
 * its empty result into a thrown Refusal.
 */
#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/refusal.h"

namespace scorvane::common {

std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem,
                                         const InputFileKind& kind) {
  // Built up front because two places use it: the check of the reported size and the one while
  // reading.
  const std::string tooLarge =
      path + " is larger than " + std::string(kind.maxText) + "; " + std::string(kind.usualSize);
  // O_NONBLOCK: opening a FIFO must not wait for a writer before it is refused.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    problem = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::string> bytes;
  if (fstat(fd, &status) != 0) {
    problem = "cannot read " + path + ": " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    problem = path + " is not a regular file; give " + std::string(kind.expected);
  } else if (static_cast<std::size_t>(status.st_size) > kind.maxBytes) {
    problem = tooLarge;
  } else {
    // Makes an empty file give an empty string, which differs from nothing, the sign of a refusal.
    bytes.emplace();
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      // A signal interrupted the read before any byte came; try again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        bytes.reset();
        break;
      }
      if (got == 0) break;
      bytes->append(buffer, static_cast<std::size_t>(got));
      // The size from fstat may be out of date by now, so the limit is checked after each piece;
      // the string passes it by at most one buffer of 65536 bytes.
      if (bytes->size() > kind.maxBytes) {
        problem = tooLarge;
        bytes.reset();
        break;
      }
    }
  }
  close(fd);
  return bytes;
}

std::string RequiredInputFile(const std::string& path, const InputFileKind& kind) {
  std::string problem;
  std::optional<std::string> bytes = ReadInputFile(path, problem, kind);
  if (!bytes) throw Refusal(problem);
  return std::move(*bytes);
}

}  // namespace scorvane::common

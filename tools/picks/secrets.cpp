#include "picks/secrets.h"

#include <fcntl.h>
#include <nettle/base64.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/refusal.h"

namespace scorvane::picks {

namespace {

Refusal Failed(const std::string& file, int error) {
  return Refusal(file, "cannot be written: " + std::string(std::strerror(error)));
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  size_t filled = 0;
  while (filled < bytes) {
    ssize_t got = getrandom(random.data() + filled, bytes - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw Refusal("the system's random source failed: " + std::string(std::strerror(errno)));
    filled += static_cast<size_t>(got);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : random) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

bool SameToken(std::string_view a, std::string_view b) {
  // The lengths are no secret: every token has the same.
  if (a.size() != b.size()) return false;
  return nettle_memeql_sec(a.data(), b.data(), a.size()) != 0;
}

std::string Sha256Base64(std::string_view text) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  std::string encoded(BASE64_ENCODE_RAW_LENGTH(sizeof digest), '\0');
  base64_encode_raw(encoded.data(), sizeof digest, digest);
  return encoded;
}

void CreateNewFile(int folderFd, const std::string& name, std::string_view bytes, unsigned mode) {
  int fd = openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode));
  if (fd < 0) throw Failed(name, errno);
  // The mask of the process may take bits away, never add them; the mode asked for is the mode.
  if (fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    int error = errno;
    close(fd);
    throw Failed(name, error);
  }
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t done = write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      int error = errno;
      close(fd);
      throw Failed(name, error);
    }
    written += static_cast<size_t>(done);
  }
  int error = fsync(fd) != 0 ? errno : 0;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) throw Failed(name, error);
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) throw Failed(folder, errno);
  std::string temporary = "." + name + "." + RandomHex(6);
  try {
    CreateNewFile(folderFd, temporary, bytes, mode);
    if (renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
      int error = errno;
      unlinkat(folderFd, temporary.c_str(), 0);
      throw Failed(path, error);
    }
  } catch (...) {
    close(folderFd);
    throw;
  }
  int error = fsync(folderFd) != 0 ? errno : 0;
  close(folderFd);
  if (error != 0) throw Failed(folder, error);
}

}  // namespace scorvane::picks

#include "picks/secrets.h"

#include <nettle/base64.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/refusal.h"
#include "pool/posix_file_system.h"

namespace scorvane::picks {

namespace {}  // namespace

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

void ReplaceFileWhole(FileSystem& folder, const std::string& name, std::string_view bytes,
                      unsigned mode) {
  const std::string temporary = "." + name + "." + RandomHex(6);
  try {
    folder.CreateFileDurably(temporary, bytes, mode, location::kPicksGatherWrite);
    folder.Rename(temporary, name, location::kPicksGatherWrite);
  } catch (const NumberedError&) {
    try {
      if (folder.Exists(temporary)) folder.Remove(temporary, location::kPicksGatherWrite);
    } catch (const NumberedError&) {
    }
    throw;
  }
  folder.SyncDirectory(location::kPicksGatherWrite);
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes, unsigned mode) {
  size_t slash = path.rfind('/');
  PosixFileSystem folder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
  ReplaceFileWhole(folder, slash == std::string::npos ? path : path.substr(slash + 1), bytes, mode);
}

}  // namespace scorvane::picks

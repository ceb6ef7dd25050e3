/*
 * Makes random hex strings, compares tokens and hashes text, leaning on the kernel's random source
 * and on Nettle. The three functions share no state and can be called in any order.
 */
#include "picks/secrets.h"

#include <nettle/base64.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/refusal.h"

namespace scorvane::picks {

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  size_t filled = 0;
  // getrandom may hand over fewer bytes than asked for, so the loop asks for the rest from the
  // place reached; an interruption by a signal (EINTR) only means asking again.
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
  // The 32 bytes of the digest make 44 characters, padding included; base64_encode_raw adds no
  // closing zero, so the string has exactly that size.
  std::string encoded(BASE64_ENCODE_RAW_LENGTH(sizeof digest), '\0');
  base64_encode_raw(encoded.data(), sizeof digest, digest);
  return encoded;
}

}  // namespace scorvane::picks

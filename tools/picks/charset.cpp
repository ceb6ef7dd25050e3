#include "picks/charset.h"

#include <iconv.h>

#include <cerrno>

#include "base/utf8_bytes.h"
#include "common/text.h"

namespace scorvane::picks {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool IsValidUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    if (!DecodeUtf8(bytes, pos)) return false;
  }
  return true;
}

// UTF-8 with each byte that is not part of a character replaced.
std::string MendedUtf8(std::string_view bytes) {
  std::string text;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t start = pos;
    if (DecodeUtf8(bytes, pos)) {
      text.append(bytes.substr(start, pos - start));
    } else {
      text += kReplacement;
      pos = start + 1;
    }
  }
  return text;
}

// Owns a converter of the system's library.
class Converter {
 public:
  explicit Converter(const std::string& from) : handle_(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (known()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool known() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The bytes converted; a sequence the set does not have becomes U+FFFD and its first
  // `unitBytes` bytes are skipped.
  std::string Converted(std::string_view bytes, size_t unitBytes) {
    std::string text;
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
      text.append(buffer, static_cast<size_t>(out - buffer));
      if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ (no character of the set) or EINVAL (cut short at the end).
      text += kReplacement;
      size_t skip = std::min(unitBytes, inLeft);
      in += skip;
      inLeft -= skip;
      iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    }
    return text;
  }

 private:
  iconv_t handle_;
};

std::string Converted(std::string_view bytes, const std::string& from, size_t unitBytes) {
  Converter converter(from);
  return converter.known() ? converter.Converted(bytes, unitBytes) : std::string();
}

// UTF-8 when it is, else what a Windows editor saves.
std::string GuessedText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Converted(bytes, "WINDOWS-1252", 1);
}

}  // namespace

std::string TextAsUtf8(std::string_view bytes, std::string_view charset) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    return MendedUtf8(bytes.substr(kUtf8Mark.size()));
  }
  if (bytes.substr(0, 2) == kUtf16LittleMark) return Converted(bytes.substr(2), "UTF-16LE", 2);
  if (bytes.substr(0, 2) == kUtf16BigMark) return Converted(bytes.substr(2), "UTF-16BE", 2);
  std::string name = common::LowerCase(common::Trimmed(charset));
  if (name.empty() || name == "us-ascii" || name == "ascii") return GuessedText(bytes);
  if (name == "utf-8" || name == "utf8") return MendedUtf8(bytes);
  if (name.rfind("utf-16", 0) == 0 || name.rfind("utf-32", 0) == 0 || name.rfind("ucs-", 0) == 0) {
    size_t unit = name.rfind("utf-16", 0) == 0 ? 2 : 4;
    // Without a mark, UTF-16 is big-endian (as the standard for mail has it).
    if (name == "utf-16") name = "utf-16be";
    Converter converter(name);
    if (converter.known()) return converter.Converted(bytes, unit);
    return GuessedText(bytes);
  }
  Converter converter(name);
  if (!converter.known()) return GuessedText(bytes);
  return converter.Converted(bytes, 1);
}

}  // namespace scorvane::picks

/*
 * Collects output in buffer_ and passes it to write(2) when the buffer is full or the stream is
 * flushed. The first error stays in error_ and makes Drain refuse every later write, so failure()
 * and TakeBack() both give the original reason. Bytes still in the buffer have not been tried, so
 * a caller must flush before it asks for the failure.
 */
#include "command/command_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scorvane::command {

CommandOutput::CommandOutput(int fd) : fd_(fd) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    plainFile_ = true;
    sizeBefore_ = status.st_size;
  }
  setp(buffer_, buffer_ + sizeof buffer_);
}

std::string CommandOutput::failure() const {
  return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}

std::string CommandOutput::TakeBack() {
  setp(buffer_, buffer_ + sizeof buffer_);
  if (plainFile_ && error_ != 0) {
    // What reached the file before the failure goes; whatever the file held before stays.
    [[maybe_unused]] int ignored = ftruncate(fd_, sizeBefore_);
  }
  return failure();
}

CommandOutput::int_type CommandOutput::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  // A successful Drain has emptied the buffer, so there is room for the character that did not
  // fit.
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int CommandOutput::sync() { return Drain() ? 0 : -1; }

bool CommandOutput::Drain() {
  if (error_ != 0) return false;
  const char* from = pbase();
  while (from < pptr()) {
    ssize_t wrote = write(fd_, from, static_cast<size_t>(pptr() - from));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write of 0 bytes sets no errno, so EIO stands in and error_ cannot stay 0 after a
      // failure.
      error_ = wrote < 0 ? errno : EIO;
      return false;
    }
    from += wrote;
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return true;
}

}  // namespace scorvane::command

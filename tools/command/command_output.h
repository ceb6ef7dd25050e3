#pragma once

#include <sys/types.h>

#include <streambuf>
#include <string>

namespace scorvane::command {

// The command's standard output, written through write(2) so that a write that fails is known
// with its reason: a full disk, a full device, a reader that went away (with SIGPIPE ignored).
// Once one fails, nothing more is written. TakeBack then leaves no plain file (a redirection)
// with part of the output.
class CommandOutput : public std::streambuf {
 public:
  // Notes the size of a plain file behind the descriptor, to take the output back to.
  explicit CommandOutput(int fd);

  // Why a write failed ("No space left on device"); empty while none has.
  std::string failure() const;
  // After a failure: throws away what was not written and cuts a plain file back to the size it
  // had before the command. Returns failure().
  std::string TakeBack();

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  // Writes what the buffer holds; false once a write has failed.
  bool Drain();

  int fd_;
  bool plainFile_ = false;
  off_t sizeBefore_ = 0;
  int error_ = 0;
  char buffer_[1 << 14];
};

}  // namespace scorvane::command

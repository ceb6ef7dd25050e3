#include "console/lpt_printer_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/error.h"

namespace scorvane {

namespace {

constexpr int kLocationOpen = 6201;
constexpr int kLocationWrite = 6202;
constexpr int kLocationWriteStalled = 6203;

}  // namespace

LptPrinterSink::LptPrinterSink(std::string path, std::function<bool()> stopRequested)
    : path_(std::move(path)), stopRequested_(std::move(stopRequested)) {}

LptPrinterSink::~LptPrinterSink() { Close(); }

void LptPrinterSink::Open() {
  // A reader that goes away must give EPIPE (error 24), not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  // A link to a device that is not there (a printer unplugged) must not create a plain file in
  // the device's place, so only a missing plain LPT1 is created.
  struct stat linkStatus {};
  bool isLink = lstat(path_.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
  int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | (isLink ? 0 : O_CREAT);

  // Non-blocking, so that a FIFO without a reader fails at once (ENXIO) instead of waiting.
  int fd = open(path_.c_str(), flags, 0644);
  if (fd < 0) {
    int openErrno = errno;
    struct stat target {};
    bool isDevice =
        stat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
    bool danglingLink = isLink && openErrno == ENOENT;
    int number =
        isDevice || danglingLink ? PrinterErrorFromErrno(openErrno) : DiskErrorFromErrno(openErrno);
    RaiseError(number, kLocationOpen, path_ + ": " + std::strerror(openErrno));
  }
  struct stat opened {};
  isPlainFile_ = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  // From here a slow printer or spooler makes the writes wait rather than fail.
  int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  fd_ = fd;
}

void LptPrinterSink::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) Open();
  const char* next = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // A stalled printer must not keep a stopped program alive: a signal ends a blocked write
    // early (EINTR, or a part written), and the rest is not sent when the program is to stop.
    if (left < bytes.size() && stopRequested_ && stopRequested_()) throw ProgramEnd{};
    ssize_t written = write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) {
        if (stopRequested_ && stopRequested_()) throw ProgramEnd{};
        continue;
      }
      int writeErrno = errno;
      int number =
          isPlainFile_ ? DiskErrorFromErrno(writeErrno) : PrinterErrorFromErrno(writeErrno);
      RaiseError(number, kLocationWrite, path_ + ": " + std::strerror(writeErrno));
    }
    if (written == 0) {
      // Nothing taken and no reason given: the device stopped accepting bytes.
      RaiseError(isPlainFile_ ? error::kDiskFull : error::kPrinterWriteFault, kLocationWriteStalled,
                 path_);
    }
    next += written;
    left -= static_cast<size_t>(written);
  }
}

void LptPrinterSink::Close() {
  if (fd_ < 0) return;
  // Every byte has been handed over by write; a late failure of close has nothing to retry.
  close(fd_);
  fd_ = -1;
}

}  // namespace scorvane

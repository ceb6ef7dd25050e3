#include "console/lpt_printer_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "base/error.h"
#include "base/error_locations.h"

namespace scorvane {

namespace {

// How long to wait before trying again a device that says it is ready and then takes nothing
// (one whose driver cannot be waited on).
constexpr std::chrono::milliseconds kRetryAfterFalseReady{100};

}  // namespace

LptPrinterSink::LptPrinterSink(std::string path, PrinterWaits waits)
    : path_(std::move(path)), waits_(std::move(waits)) {}

LptPrinterSink::~LptPrinterSink() { Close(); }

void LptPrinterSink::Open() {
  // A reader that goes away must give EPIPE (error 24), not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  // A link to a device that is not there (a printer unplugged) must not create a plain file in
  // the device's place, so only a missing plain LPT1 is created.
  struct stat linkStatus {};
  bool isLink = lstat(path_.c_str(), &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);
  int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | (isLink ? 0 : O_CREAT);

  // Non-blocking, so that a FIFO without a reader fails at once (ENXIO) instead of waiting, and
  // so that the writes wait in poll(), where the keyboard is heard too.
  int fd = open(path_.c_str(), flags, 0644);
  if (fd < 0) {
    int openErrno = errno;
    struct stat target {};
    bool isDevice =
        stat(path_.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
    bool danglingLink = isLink && openErrno == ENOENT;
    int number =
        isDevice || danglingLink ? PrinterErrorFromErrno(openErrno) : DiskErrorFromErrno(openErrno);
    RaiseError(number, location::kPrinterOpen, path_ + ": " + std::strerror(openErrno));
  }
  struct stat opened {};
  isPlainFile_ = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
  fd_ = fd;
  if (isPlainFile_) HoldTheSpool();
}

void LptPrinterSink::HoldTheSpool() {
  for (;;) {
    if (flock(fd_, LOCK_SH) != 0) {
      if (errno != EINTR) return;  // a file system without locks: printed as before
      if (StopRequested()) throw ProgramEnd{};
      continue;
    }
    // The converter may have put a new file in the old one's place while this one waited (the
    // printouts that came in after its reading): the printout goes into the file at the name.
    struct stat held {
    }, named{};
    if (fstat(fd_, &held) != 0 || stat(path_.c_str(), &named) != 0 ||
        (held.st_dev == named.st_dev && held.st_ino == named.st_ino)) {
      return;
    }
    close(fd_);
    fd_ = -1;
    Open();
    return;
  }
}

void LptPrinterSink::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (fd_ < 0) Open();
  const char* next = bytes.data();
  size_t left = bytes.size();
  auto deadline = std::chrono::steady_clock::now() + waits_.stallLimit;
  bool printerSaidReady = false;
  while (left > 0) {
    // A stalled printer must not keep a stopped program alive: the rest is not sent when the
    // program is to stop.
    if (left < bytes.size() && StopRequested()) throw ProgramEnd{};
    ssize_t written = write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) {
        if (StopRequested()) throw ProgramEnd{};
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        printerSaidReady = WaitForPrinter(deadline, printerSaidReady);
        continue;
      }
      int writeErrno = errno;
      int number =
          isPlainFile_ ? DiskErrorFromErrno(writeErrno) : PrinterErrorFromErrno(writeErrno);
      RaiseError(number, location::kPrinterWrite, path_ + ": " + std::strerror(writeErrno));
    }
    if (written == 0) {
      // Nothing taken and no reason given: the device stopped accepting bytes.
      RaiseError(isPlainFile_ ? error::kDiskFull : error::kPrinterWriteFault,
                 location::kPrinterWriteStalled, path_);
    }
    next += written;
    left -= static_cast<size_t>(written);
    deadline = std::chrono::steady_clock::now() + waits_.stallLimit;
    printerSaidReady = false;
  }
}

bool LptPrinterSink::WaitForPrinter(std::chrono::steady_clock::time_point deadline,
                                    bool reportProvedWrong) {
  std::vector<pollfd> ready;
  ready.push_back({fd_, static_cast<short>(reportProvedWrong ? 0 : POLLOUT), 0});
  if (waits_.onWake) {
    for (int fd : waits_.wakeDescriptors) ready.push_back({fd, POLLIN, 0});
  }
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      RaiseError(error::kPrinterNotReady, location::kPrinterTimedOut,
                 path_ + ": the printer took nothing for " +
                     std::to_string(waits_.stallLimit.count()) + " ms");
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (reportProvedWrong) wait = std::min(wait, kRetryAfterFalseReady);
    int count = poll(ready.data(), ready.size(), static_cast<int>(wait.count()));
    if (count < 0) {
      if (errno != EINTR) {
        RaiseError(PrinterErrorFromErrno(errno), location::kPrinterTimedOut,
                   path_ + ": " + std::strerror(errno));
      }
      if (StopRequested()) throw ProgramEnd{};
      continue;
    }
    if (count == 0) {
      if (reportProvedWrong) return false;
      continue;
    }
    bool woken = std::any_of(ready.begin() + 1, ready.end(),
                             [](const pollfd& wake) { return wake.revents != 0; });
    if (woken) waits_.onWake();
    // Writable, or hung up or failed: the next write tells which.
    if (ready[0].revents != 0) return true;
    if (woken) return false;
  }
}

void LptPrinterSink::Close() {
  if (fd_ < 0) return;
  // Every byte has been handed over by write; a late failure of close has nothing to retry.
  close(fd_);
  fd_ = -1;
}

}  // namespace scorvane

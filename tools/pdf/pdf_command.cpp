#include "pdf/pdf_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "pdf/pdf_renderer.h"

namespace scorvane {

namespace {

// How many times one warning is shown in one input, and how many warnings in all; the rest are
// counted.
constexpr int kShownPerWarning = 3;
constexpr int kShownPerInput = 50;

// Interprets the input and writes each printout as soon as it is complete.
class Converter {
 public:
  Converter(const PdfOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), interpreter_(options.maxPagesPerPrintout) {}

  // Reads fd to its end; false after a read error or a failed write.
  bool ReadAll(int fd) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        err_ << "scorvane-pool: reading " << InputName() << ": " << std::strerror(errno) << '\n';
        return false;
      }
      if (got == 0) return true;
      interpreter_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
      if (!Deliver()) return false;
    }
  }

  // The input has ended: the printout under way is written, and the warnings not shown counted.
  bool Finish() {
    interpreter_.Finish();
    bool delivered = Deliver();
    if (warningsHidden_ > 0) {
      err_ << "scorvane-pool: " << InputName() << ": " << warningsHidden_
           << " more warnings like those above not shown\n";
    }
    timesShown_.clear();
    warningsShown_ = 0;
    warningsHidden_ = 0;
    return delivered;
  }

  int written() const { return written_; }
  // Whether a limit left part of the input unconverted.
  bool limited() const { return limited_; }

 private:
  std::string InputName() const {
    return options_.input == "-" ? std::string("standard input") : options_.input;
  }

  void Report(const InterpreterWarning& warning) {
    int& times = timesShown_[warning.message];
    if (times >= kShownPerWarning || warningsShown_ >= kShownPerInput) {
      ++warningsHidden_;
      return;
    }
    ++times;
    ++warningsShown_;
    err_ << "scorvane-pool: " << InputName() << ", byte " << warning.offset << ": "
         << warning.message << '\n';
  }

  bool Deliver() {
    for (const InterpreterWarning& warning : interpreter_.TakeWarnings()) Report(warning);
    for (const Printout& printout : interpreter_.TakePrintouts()) {
      if (written_ >= options_.maxPrintouts) {
        if (!printoutsCut_) {
          err_ << "scorvane-pool: " << options_.maxPrintouts
               << " PDF files written, the most for one run; the rest of the input is not "
                  "converted\n";
        }
        limited_ = true;
        printoutsCut_ = true;
        continue;
      }
      std::string path = options_.prefix + "-" + std::to_string(written_ + 1) + ".pdf";
      try {
        WritePrintoutPdf(printout, path);
      } catch (const PdfWriteError& error) {
        err_ << "scorvane-pool: " << error.what() << '\n';
        return false;
      }
      ++written_;
      out_ << path << std::endl;
      if (printout.pagesLeftOut > 0) {
        limited_ = true;
        err_ << "scorvane-pool: " << path << ": the printout has " << printout.pagesLeftOut
             << " pages more than the " << options_.maxPagesPerPrintout
             << " kept of one printout; they are left out\n";
      }
    }
    return true;
  }

  const PdfOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  EscpInterpreter interpreter_;
  int written_ = 0;
  bool limited_ = false;
  bool printoutsCut_ = false;
  std::map<std::string, int> timesShown_;
  int warningsShown_ = 0;
  long warningsHidden_ = 0;
};

int OpenInput(const std::string& path, std::ostream& err) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) err << "scorvane-pool: " << path << ": " << std::strerror(errno) << '\n';
  return fd;
}

bool IsFifo(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

// cairo and fontconfig keep their font caches for the life of the process; freed when the
// conversion is over, they leave a leak check with nothing of theirs.
struct FontCachesReleased {
  FontCachesReleased() = default;
  FontCachesReleased(const FontCachesReleased&) = delete;
  FontCachesReleased& operator=(const FontCachesReleased&) = delete;
  ~FontCachesReleased() { ReleaseFontCaches(); }
};

int Convert(const PdfOptions& options, int inputFd, std::ostream& out, std::ostream& err) {
  if (options.follow && options.input == "-") {
    err << "scorvane-pool: following needs a spool file to open again\n";
    return 1;
  }
  Converter converter(options, out, err);
  if (options.input == "-") {
    bool ok = converter.ReadAll(inputFd) && converter.Finish();
    if (ok && converter.written() == 0) err << "scorvane-pool: no printout in the input\n";
    return ok && !converter.limited() ? 0 : 1;
  }
  do {
    // Opening a FIFO waits here for the module to open it for its next report.
    int fd = OpenInput(options.input, err);
    if (fd < 0) return 1;
    if (options.follow && !IsFifo(fd)) {
      close(fd);
      err << "scorvane-pool: " << options.input
          << " is not a FIFO; only a FIFO the module prints into can be followed\n";
      return 1;
    }
    bool ok = converter.ReadAll(fd);
    close(fd);
    if (!ok || !converter.Finish()) return 1;
  } while (options.follow);
  if (converter.written() == 0) err << "scorvane-pool: no printout in the input\n";
  return converter.limited() ? 1 : 0;
}

}  // namespace

int ConvertSpool(const PdfOptions& options, int inputFd, std::ostream& out, std::ostream& err) {
  FontCachesReleased released;
  return Convert(options, inputFd, out, err);
}

}  // namespace scorvane

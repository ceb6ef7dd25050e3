#include "pdf/pdf_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "base/refusal.h"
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
  Converter(const PdfOptions& options, const SpoolReport& report)
      : options_(options), report_(report), interpreter_(options.maxPagesPerPrintout) {}

  // Reads fd to its end. Refusal after a read error or a failed write.
  void ReadAll(int fd) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw Refusal("reading " + InputName() + ": " + std::strerror(errno));
      if (got == 0) return;
      interpreter_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
      Deliver();
    }
  }

  // The input has ended: the printout under way is written, and the warnings not shown counted.
  void Finish() {
    interpreter_.Finish();
    Deliver();
    if (warningsHidden_ > 0) {
      Warn(InputName() + ": " + std::to_string(warningsHidden_) +
           " more warnings like those above not shown");
    }
    timesShown_.clear();
    warningsShown_ = 0;
    warningsHidden_ = 0;
  }

  int written() const { return written_; }
  // Whether a limit left part of the input unconverted.
  bool limited() const { return limited_; }

 private:
  std::string InputName() const {
    return options_.input == "-" ? std::string("standard input") : options_.input;
  }

  void Warn(const std::string& warning) const {
    if (report_.warn) report_.warn(warning);
  }

  void Report(const InterpreterWarning& warning) {
    int& times = timesShown_[warning.message];
    if (times >= kShownPerWarning || warningsShown_ >= kShownPerInput) {
      ++warningsHidden_;
      return;
    }
    ++times;
    ++warningsShown_;
    Warn(InputName() + ", byte " + std::to_string(warning.offset) + ": " + warning.message);
  }

  void Deliver() {
    for (const InterpreterWarning& warning : interpreter_.TakeWarnings()) Report(warning);
    for (const Printout& printout : interpreter_.TakePrintouts()) {
      if (written_ >= options_.maxPrintouts) {
        if (!printoutsCut_) {
          Warn(std::to_string(options_.maxPrintouts) +
               " PDF files written, the most for one run; the rest of the input is not converted");
        }
        limited_ = true;
        printoutsCut_ = true;
        continue;
      }
      std::string path = options_.prefix + "-" + std::to_string(written_ + 1) + ".pdf";
      try {
        WritePrintoutPdf(printout, path);
      } catch (const PdfWriteError& error) {
        throw Refusal(error.what());
      }
      ++written_;
      if (report_.written) report_.written(path);
      if (printout.pagesLeftOut > 0) {
        limited_ = true;
        Warn(path + ": the printout has " + std::to_string(printout.pagesLeftOut) +
             " pages more than the " + std::to_string(options_.maxPagesPerPrintout) +
             " kept of one printout; they are left out");
      }
    }
  }

  const PdfOptions& options_;
  const SpoolReport& report_;
  EscpInterpreter interpreter_;
  int written_ = 0;
  bool limited_ = false;
  bool printoutsCut_ = false;
  std::map<std::string, int> timesShown_;
  int warningsShown_ = 0;
  long warningsHidden_ = 0;
};

// The spool file, open for reading while this lives.
class OpenedInput {
 public:
  explicit OpenedInput(const std::string& path) {
    do {
      fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw Refusal(path + ": " + std::strerror(errno));
  }
  ~OpenedInput() { close(fd_); }
  OpenedInput(const OpenedInput&) = delete;
  OpenedInput& operator=(const OpenedInput&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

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

SpoolConverted Convert(const PdfOptions& options, int inputFd, const SpoolReport& report) {
  if (options.follow && options.input == "-") {
    throw Refusal("following needs a spool file to open again");
  }
  Converter converter(options, report);
  if (options.input == "-") {
    converter.ReadAll(inputFd);
    converter.Finish();
  } else {
    do {
      // Opening a FIFO waits here for the module to open it for its next report.
      {
        OpenedInput input(options.input);
        if (options.follow && !IsFifo(input.fd())) {
          throw Refusal(options.input +
                        " is not a FIFO; only a FIFO the module prints into can be followed");
        }
        converter.ReadAll(input.fd());
      }
      converter.Finish();
    } while (options.follow);
  }
  if (converter.written() == 0 && report.warn) report.warn("no printout in the input");
  return {converter.written(), converter.limited()};
}

}  // namespace

SpoolConverted ConvertSpool(const PdfOptions& options, int inputFd, const SpoolReport& report) {
  FontCachesReleased released;
  return Convert(options, inputFd, report);
}

}  // namespace scorvane

#include "pdf/pdf_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pdf/escp_interpreter.h"
#include "pdf/pdf_renderer.h"

namespace scorvane {

namespace {

// Interprets the input and writes each printout as soon as it is complete.
class Converter {
 public:
  Converter(const PdfOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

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

  bool Finish() {
    interpreter_.Finish();
    return Deliver();
  }

  int written() const { return written_; }

 private:
  std::string InputName() const {
    return options_.input == "-" ? std::string("standard input") : options_.input;
  }

  bool Deliver() {
    for (const InterpreterWarning& warning : interpreter_.TakeWarnings()) {
      err_ << "scorvane-pool: " << InputName() << ", byte " << warning.offset << ": "
           << warning.message << '\n';
    }
    for (const Printout& printout : interpreter_.TakePrintouts()) {
      std::string path = options_.prefix + "-" + std::to_string(written_ + 1) + ".pdf";
      try {
        WritePrintoutPdf(printout, path);
      } catch (const PdfWriteError& error) {
        err_ << "scorvane-pool: " << error.what() << '\n';
        return false;
      }
      ++written_;
      out_ << path << std::endl;
    }
    return true;
  }

  const PdfOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  EscpInterpreter interpreter_;
  int written_ = 0;
};

int OpenInput(const std::string& path, std::ostream& err) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) err << "scorvane-pool: " << path << ": " << std::strerror(errno) << '\n';
  return fd;
}

}  // namespace

int ConvertSpool(const PdfOptions& options, int inputFd, std::ostream& out, std::ostream& err) {
  if (options.follow && options.input == "-") {
    err << "scorvane-pool: following needs a spool file to open again\n";
    return 1;
  }
  Converter converter(options, out, err);
  if (options.input == "-") {
    bool ok = converter.ReadAll(inputFd) && converter.Finish();
    if (ok && converter.written() == 0) err << "scorvane-pool: no printout in the input\n";
    return ok ? 0 : 1;
  }
  do {
    // Opening a FIFO waits here for the module to open it for its next report.
    int fd = OpenInput(options.input, err);
    if (fd < 0) return 1;
    bool ok = converter.ReadAll(fd);
    close(fd);
    if (!ok || !converter.Finish()) return 1;
  } while (options.follow);
  if (converter.written() == 0) err << "scorvane-pool: no printout in the input\n";
  return 0;
}

}  // namespace scorvane

#include "pdf/pdf_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pdf/escp_interpreter.h"
#include "pdf/pdf_renderer.h"

namespace scorvane {

namespace {

constexpr char kUsage[] =
    "usage: scorvane-pdf [-o OUT_PREFIX] [-f] [SPOOL_FILE|-]\n"
    "Turns the bytes the module sent to its printer into PDF files OUT_PREFIX-1.pdf,\n"
    "OUT_PREFIX-2.pdf, ..., one for each printout (a printout begins at a printer reset).\n"
    "Reads standard input when SPOOL_FILE is - or absent. OUT_PREFIX is \"printout\" unless "
    "given.\n"
    "  -f  follow: when the writer closes SPOOL_FILE (a FIFO), the printout under way ends;\n"
    "      open SPOOL_FILE again and wait for the next one, until stopped.\n";

struct Options {
  std::string prefix = "printout";
  std::string input = "-";
  bool follow = false;
};

// Interprets the input and writes each printout as soon as it is complete.
class Converter {
 public:
  Converter(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  // Reads fd to its end; false after a read error or a failed write.
  bool ReadAll(int fd) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        err_ << "scorvane-pdf: reading " << InputName() << ": " << std::strerror(errno) << '\n';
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
      err_ << "scorvane-pdf: " << InputName() << ", byte " << warning.offset << ": "
           << warning.message << '\n';
    }
    for (const Printout& printout : interpreter_.TakePrintouts()) {
      std::string path = options_.prefix + "-" + std::to_string(written_ + 1) + ".pdf";
      try {
        WritePrintoutPdf(printout, path);
      } catch (const PdfWriteError& error) {
        err_ << "scorvane-pdf: " << error.what() << '\n';
        return false;
      }
      ++written_;
      out_ << path << std::endl;
    }
    return true;
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  EscpInterpreter interpreter_;
  int written_ = 0;
};

// Parses the command line into options; false with a message for a wrong one.
bool ParseArgs(const std::vector<std::string>& args, Options& options, std::ostream& err) {
  bool haveInput = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        err << "scorvane-pdf: -o needs an output prefix\n";
        return false;
      }
      options.prefix = args[++i];
    } else if (arg == "-f") {
      options.follow = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      err << "scorvane-pdf: unknown option " << arg << '\n';
      return false;
    } else if (haveInput) {
      err << "scorvane-pdf: only one spool file can be read\n";
      return false;
    } else {
      options.input = arg;
      haveInput = true;
    }
  }
  if (options.follow && options.input == "-") {
    err << "scorvane-pdf: -f needs a spool file to open again\n";
    return false;
  }
  return true;
}

int OpenInput(const std::string& path, std::ostream& err) {
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) err << "scorvane-pdf: " << path << ": " << std::strerror(errno) << '\n';
  return fd;
}

}  // namespace

int RunPdfCommand(const std::vector<std::string>& args, int inputFd, std::ostream& out,
                  std::ostream& err) {
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      out << kUsage;
      return 0;
    }
  }
  Options options;
  if (!ParseArgs(args, options, err)) {
    err << kUsage;
    return 2;
  }
  Converter converter(options, out, err);
  if (options.input == "-") {
    bool ok = converter.ReadAll(inputFd) && converter.Finish();
    if (ok && converter.written() == 0) err << "scorvane-pdf: no printout in the input\n";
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
  if (converter.written() == 0) err << "scorvane-pdf: no printout in the input\n";
  return 0;
}

}  // namespace scorvane

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/error_locations.h"
#include "base/refusal.h"
#include "command/pdf_plugin_entries.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

constexpr char kPrinterFile[] = "LPT1";

struct PdfRequest {
  std::string folder = ".";
  PdfOptions options;
  CLI::Option* spool = nullptr;
  bool clear = false;
};

// The PDF files' folder must be there before anything is read: a followed FIFO may wait long.
void RefuseAMissingOutputFolder(const std::string& prefix) {
  const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
  std::error_code failure;
  if (folder.empty() || std::filesystem::is_directory(folder, failure)) return;
  throw Refusal("there is no folder " + folder.string() + " for the PDF files (-o " + prefix +
                "); make it first, or give -o a folder that is there");
}

// The printer's file emptied in place. Only a plain file is: a link (to a printer, or a file
// elsewhere) or a FIFO is how the operator chose a printer, and is left alone.
class PrinterFileToClear {
 public:
  explicit PrinterFileToClear(const std::string& path) : path_(path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
      throw Refusal("cannot read " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
      throw Refusal("--clear empties only a plain file, and " + path + " is " +
                    (S_ISLNK(status.st_mode) ? "a link" : "no plain file") +
                    " (a printer chosen); convert without --clear");
    }
  }

  void Empty() const {
    const int fd = open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    const bool emptied =
        fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == 0;
    const std::string reason = std::strerror(errno);
    if (fd >= 0) close(fd);
    if (!emptied)
      throw Refusal("the PDF files are written, but " + path_ + " was not emptied: " + reason);
  }

 private:
  std::string path_;
};

// The folder's lock, so that the module, which prints only while it has the pool open, cannot
// start printing between the reading and the emptying.
PoolLock LockThePrinterFolder(const std::string& folder) {
  PosixFileSystem files = FolderFiles(folder);
  PoolLock lock = TryLockPool(files, location::kPdfClearLock);
  if (!lock.held()) {
    throw Refusal("the pool in " + folder +
                  " is open in another program, which may still print to " + kPrinterFile +
                  "; convert without --clear, or end it first");
  }
  return lock;
}

int Pdf(PdfRequest& request, CommandEnvironment& environment) {
  if (request.spool->count() == 0) {
    request.options.input = (std::filesystem::path(request.folder) / kPrinterFile).string();
  }
  if (request.options.follow && request.options.input == "-") {
    environment.err << "scorvane-pool pdf: --follow needs a spool file to open again\n";
    return kStatusUsage;
  }
  if (request.clear && (request.spool->count() > 0 || request.options.follow)) {
    environment.err << "scorvane-pool pdf: --clear empties the folder's " << kPrinterFile
                    << " once it is converted; give it no SPOOL and no --follow\n";
    return kStatusUsage;
  }
  RefuseAMissingOutputFolder(request.options.prefix);
  std::optional<PrinterFileToClear> toClear;
  PoolLock lock;
  if (request.clear) {
    toClear.emplace(request.options.input);
    lock = LockThePrinterFolder(request.folder);
  }
  SpoolReport report;
  // A file is listed as soon as it is complete: a followed FIFO is converted without end, and
  // stops once the list cannot be written.
  report.written = [&](const std::string& path) {
    WriteVisibleLines(environment.out, path);
    RequireOutput(environment);
  };
  report.warn = [&](const std::string& warning) {
    WriteVisibleLines(environment.err, "scorvane-pool: " + warning);
  };
  ConvertSpoolEntry convert = LoadConvertSpool(environment.commandFolder);
  SpoolConverted converted;
  std::string refusal;
  if (convert(request.options, STDIN_FILENO, report, converted, refusal) != 0) {
    throw Refusal(refusal);
  }
  if (converted.limited) return kStatusFailed;
  if (toClear) {
    toClear->Empty();
    WriteVisibleLines(environment.out, "emptied " + request.options.input);
  }
  return 0;
}

}  // namespace

void AddPdfSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<PdfRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& pdf = subcommands.Add("pdf", "Turns the module's printouts into PDF files",
                                  [request, &environment] { return Pdf(*request, environment); });
  if (!subcommands.DefinesWhole(pdf)) return;
  pdf.footer(
      "Writes PREFIX-1.pdf, PREFIX-2.pdf, ..., one for each printout (a printout begins at a\n"
      "printer reset), and lists them. LPT1 keeps every printout until it is emptied: --clear\n"
      "empties it once all are converted, so that the next run converts only what is printed\n"
      "after.");
  PdfOptions& options = request->options;
  request->spool =
      pdf.add_option("SPOOL", options.input,
                     "the printer's file, - for standard input (default: LPT1 in the folder)");
  pdf.add_option("--dir", request->folder, "the folder whose LPT1 is read")
      ->type_name("FOLDER")
      ->default_str(".");
  pdf.add_option("-o,--output", options.prefix, "the beginning of the PDF files' names")
      ->type_name("PREFIX")
      ->default_str("printout");
  pdf.add_flag("--clear", request->clear,
               "empty LPT1 once every printout in it is converted (a plain file only; refused "
               "while the module has the folder's pool open)");
  pdf.add_flag("-f,--follow", options.follow,
               "when the module closes its printer (a FIFO), the printout under way ends; open "
               "it again and wait for the next one, until stopped");
}

}  // namespace scorvane::command

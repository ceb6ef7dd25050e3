#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/error_locations.h"
#include "base/refusal.h"
#include "command/plugin_entries.h"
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

// The printer's file of a run that empties it. Only a plain file is emptied: a link (to a
// printer, or a file elsewhere) or a FIFO is how the operator chose a printer, and is left alone.
// A module holds the file shared while it prints, this one's or one of another folder whose LPT1
// links here; the reading and the emptying take it exclusively, so that what is read is whole
// printouts and whatever came in after the reading is kept for the next run.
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
  PrinterFileToClear(const PrinterFileToClear&) = delete;
  PrinterFileToClear& operator=(const PrinterFileToClear&) = delete;
  ~PrinterFileToClear() {
    if (copy_ >= 0) close(copy_);
  }

  // A copy of the file as it stands between two printouts, to convert: a file in memory, read
  // from its start.
  int Read() {
    Descriptor spool = Held(O_RDONLY);
    struct stat status {};
    if (fstat(spool.fd, &status) != 0) Fail("cannot read " + path_);
    file_ = status.st_ino;
    device_ = status.st_dev;
    copy_ = memfd_create("printouts", MFD_CLOEXEC);
    if (copy_ < 0) Fail("cannot read " + path_);
    read_ = Copy(spool.fd, 0, copy_, "cannot read " + path_);
    if (lseek(copy_, 0, SEEK_SET) != 0) Fail("cannot read " + path_);
    return copy_;
  }

  // Empties the file of what Read read; what came in since stays, in a file put in its place as
  // one step (a crash leaves the file as it was, or holding only the new printouts). Returns the
  // bytes kept.
  off_t Empty() const {
    const std::string failed = "the PDF files are written, but " + path_ + " was not emptied";
    Descriptor spool = Held(O_RDWR);
    struct stat status {};
    if (fstat(spool.fd, &status) != 0) Fail(failed);
    if (status.st_ino != file_ || status.st_dev != device_ || status.st_size < read_) {
      throw Refusal(failed + ": it was replaced or cut since it was read");
    }
    if (status.st_size == read_) {
      if (ftruncate(spool.fd, 0) != 0) Fail(failed);
      return 0;
    }
    // The kept bytes go into a file created new, which then replaces the printer's file.
    const std::string kept = path_ + ".new";
    if (unlink(kept.c_str()) != 0 && errno != ENOENT) Fail(failed);
    Descriptor fresh{open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          status.st_mode & 07777)};
    if (fresh.fd < 0) Fail(failed);
    const off_t left = Copy(spool.fd, read_, fresh.fd, failed);
    if (fsync(fresh.fd) != 0 || rename(kept.c_str(), path_.c_str()) != 0) {
      const std::string reason = std::strerror(errno);
      unlink(kept.c_str());
      throw Refusal(failed + ": " + reason);
    }
    return left;
  }

 private:
  struct Descriptor {
    int fd = -1;
    ~Descriptor() {
      if (fd >= 0) close(fd);  // the lock goes with it
    }
  };

  [[noreturn]] static void Fail(const std::string& what) {
    throw Refusal(what + ": " + std::strerror(errno));
  }

  // The file opened and held exclusively: every module's printout under way is finished first.
  Descriptor Held(int mode) const {
    Descriptor spool{open(path_.c_str(), mode | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (spool.fd < 0 || fstat(spool.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      Fail("cannot read " + path_);
    }
    while (flock(spool.fd, LOCK_EX) != 0) {
      if (errno != EINTR) Fail("cannot hold " + path_);
    }
    return spool;
  }

  // Copies from `from` at `offset` to its end into `to`; the bytes copied.
  static off_t Copy(int from, off_t offset, int to, const std::string& failed) {
    char buffer[1 << 16];
    off_t copied = 0;
    for (;;) {
      const ssize_t got = pread(from, buffer, sizeof buffer, offset + copied);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail(failed);
      if (got == 0) return copied;
      for (ssize_t put = 0; put < got;) {
        const ssize_t wrote = write(to, buffer + put, static_cast<size_t>(got - put));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) Fail(failed);
        put += wrote;
      }
      copied += got;
    }
  }

  std::string path_;
  int copy_ = -1;
  off_t read_ = 0;
  ino_t file_ = 0;
  dev_t device_ = 0;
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
  report.warn = WarningsOn(environment);
  ConvertSpoolEntry convert = LoadConvertSpool(environment.commandFolder);
  SpoolConverted converted;
  std::string refusal;
  PdfOptions options = request.options;
  int input = STDIN_FILENO;
  if (toClear) {
    input = toClear->Read();
    options.input = "-";
  }
  if (convert(options, input, report, converted, refusal) != 0) throw Refusal(refusal);
  if (converted.limited) return kStatusFailed;
  if (toClear) {
    const off_t kept = toClear->Empty();
    WriteVisibleLines(environment.out, "emptied " + request.options.input +
                                           (kept == 0 ? std::string()
                                                      : ", but for the " + std::to_string(kept) +
                                                            (kept == 1 ? " byte" : " bytes") +
                                                            " printed since it was read"));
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
  // Options that do not go together are usage errors, as CLI11 tells its own.
  pdf.final_callback([request] {
    if (request->options.follow && request->options.input == "-") {
      throw CLI::ValidationError("--follow needs a spool file to open again");
    }
    if (request->clear && (request->spool->count() > 0 || request->options.follow)) {
      throw CLI::ValidationError(std::string("--clear empties the folder's ") + kPrinterFile +
                                 " once it is converted; give it no SPOOL and no --follow");
    }
  });
}

}  // namespace scorvane::command

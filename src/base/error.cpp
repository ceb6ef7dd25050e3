/*
 * Builds the numbered errors that the program throws and translates the system's errno values into
 * their numbers. Disk and printer have separate tables because one errno means different things to
 * the operator: ENOSPC is a full disk (61) in one and a printer out of paper (27) in the other.
 */
#include "base/error.h"

#include <cerrno>

namespace scorvane {

// Number 53 at location 1202 with detail X reads "error 53 at 1202: X"; without a detail the text
// stops after the location.
NumberedError::NumberedError(int number, int location, const std::string& detail)
    : std::runtime_error("error " + std::to_string(number) + " at " + std::to_string(location) +
                         (detail.empty() ? "" : ": " + detail)),
      number_(number),
      location_(location),
      detail_(detail) {}

void RaiseError(int number, int location, const std::string& detail) {
  throw NumberedError(number, location, detail);
}

int DiskErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return error::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::kDiskFull;
    case EROFS:
    case ETXTBSY:
    // A non-blocking lock attempt reports this when the lock is held elsewhere. Linux gives EAGAIN
    // the same value, so a second case for it would not compile.
    case EWOULDBLOCK:
      return error::kWriteProtected;
    case EIO:
      return error::kDiskMedia;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
      return error::kAccessRefused;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return error::kPathNotFound;
    case ENXIO:
    case ENODEV:
      return error::kDiskNotReady;
    default:
      return error::kDiskMedia;
  }
}

int PrinterErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENXIO:  // a FIFO with no reader, or a device that does not answer
    case EBUSY:
    case EAGAIN:
    case EPIPE:  // the reader went away
    case ETIMEDOUT:
      return error::kPrinterNotReady;
    case ENOSPC:
      return error::kPrinterOutOfPaper;
    case EIO:
      return error::kPrinterWriteFault;
    case ENODEV:
    case ENOENT:
      return error::kNoSuchDevice;
    default:
      return error::kDeviceIo;
  }
}

}  // namespace scorvane

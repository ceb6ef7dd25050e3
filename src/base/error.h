#pragma once

#include <stdexcept>
#include <string>

namespace scorvane {

// A failure of a device, a disk, a file or the program itself, as the operator sees it: an error
// number from the table below and a four-digit location naming the step that failed. Every failure
// is thrown as one of these and caught only by the menu loop, which shows the recovery screen.
class NumberedError : public std::runtime_error {
 public:
  NumberedError(int number, int location, const std::string& detail = {});
  int number() const { return number_; }
  int location() const { return location_; }
  // What the raising site said about the failure (a file's name, a field's place), or empty.
  const std::string& detail() const { return detail_; }

 private:
  int number_;
  int location_;
  std::string detail_;
};

[[noreturn]] void RaiseError(int number, int location, const std::string& detail = {});

// The error numbers the operator may see.
namespace error {
inline constexpr int kValueOutOfRange = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kPrinterNotReady = 24;
inline constexpr int kPrinterWriteFault = 25;
inline constexpr int kPrinterOutOfPaper = 27;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDiskFull = 61;
inline constexpr int kPastEndOfFile = 62;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kNoSuchDevice = 68;
inline constexpr int kWriteProtected = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kAccessRefused = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// Maps what the system reported for a file on disk onto an error number.
int DiskErrorFromErrno(int errnoValue);
// Maps what the system reported for the printer device (not a plain spool file) onto an error
// number.
int PrinterErrorFromErrno(int errnoValue);

// Thrown by a return-to-menu action; unwinds the running operation to the menu loop. Deliberately
// not a std::exception, so that nothing catching those swallows it.
struct ReturnToMenu {};

// Thrown when the operator's terminal went away or the program was told to stop (SIGTERM, SIGHUP):
// the program ends at once, without writing anything.
struct ProgramEnd {};

}  // namespace scorvane

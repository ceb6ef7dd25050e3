#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "console/printer_sink.h"

namespace scorvane {

// What a write does while the printer holds its bytes back.
struct PrinterWaits {
  // Whether the program is to stop (SIGTERM, SIGHUP); a waiting write then throws ProgramEnd.
  std::function<bool()> stopRequested;
  // Descriptors that end a wait when they become readable (the keyboard, a signal's wake pipe),
  // and what to do then: onWake may throw to abandon the printout, as the return-to-menu key
  // does at a print step. It must take what made the descriptor readable.
  std::vector<int> wakeDescriptors;
  std::function<void()> onWake;
  // A printer that takes no byte for this long is not ready (error 24).
  std::chrono::milliseconds stallLimit{std::chrono::seconds(30)};
};

// The printer: the file LPT1 in the current directory, opened for appending on the first byte
// and closed at Close. It may be a plain file (a spool, created when missing), a character device
// it links to (a parallel or USB printer), or a FIFO a spooler reads. A FIFO with no reader or a
// busy device is error 24; the disk error numbers apply to a plain file. A link to a device that
// is missing is error 68 and creates nothing. SIGPIPE is ignored.
//
// A plain file is held with a shared lock (flock) from its opening to Close, so that the
// converter, which takes it exclusively, reads and empties it only between whole printouts, also
// of modules in other folders whose LPT1 links to it.
//
// A printer that is slow to take bytes makes a write wait, never spin: on the printer and the
// wake descriptors together, so that the keyboard is heard while the printer is stalled, and at
// most stallLimit without a byte taken, after which the write fails with error 24.
class LptPrinterSink : public PrinterSink {
 public:
  explicit LptPrinterSink(std::string path = "LPT1", PrinterWaits waits = {});
  ~LptPrinterSink() override;
  LptPrinterSink(const LptPrinterSink&) = delete;
  LptPrinterSink& operator=(const LptPrinterSink&) = delete;
  void Write(std::string_view bytes) override;
  void Close() override;

 private:
  void Open();
  // Takes the plain file's shared lock, waiting while the converter holds it; opens the file
  // again when the converter replaced it meanwhile.
  void HoldTheSpool();
  // Waits until the printer may take bytes again or a wake descriptor is readable; error 24 once
  // the deadline passes. Returns whether the printer was reported writable. After such a report
  // that proved wrong (a device that cannot be waited on), waits a short while instead.
  bool WaitForPrinter(std::chrono::steady_clock::time_point deadline, bool reportProvedWrong);
  bool StopRequested() const { return waits_.stopRequested && waits_.stopRequested(); }

  std::string path_;
  PrinterWaits waits_;
  int fd_ = -1;
  bool isPlainFile_ = false;
};

}  // namespace scorvane

#pragma once

#include <functional>
#include <string>

#include "console/printer_sink.h"

namespace scorvane {

// The printer: the file LPT1 in the current directory, opened for appending on the first byte
// and closed at Close. It may be a plain file (a spool, created when missing), a character device
// it links to (a parallel or USB printer), or a FIFO a spooler reads. A FIFO with no reader or a
// busy device is error 24; the disk error numbers apply to a plain file. A link to a device that
// is missing is error 68 and creates nothing. SIGPIPE is ignored.
class LptPrinterSink : public PrinterSink {
 public:
  // stopRequested tells a write that a signal interrupted whether the program is to stop (then
  // it throws ProgramEnd) or to carry on writing.
  explicit LptPrinterSink(std::string path = "LPT1", std::function<bool()> stopRequested = {});
  ~LptPrinterSink() override;
  LptPrinterSink(const LptPrinterSink&) = delete;
  LptPrinterSink& operator=(const LptPrinterSink&) = delete;
  void Write(std::string_view bytes) override;
  void Close() override;

 private:
  void Open();

  std::string path_;
  std::function<bool()> stopRequested_;
  int fd_ = -1;
  bool isPlainFile_ = false;
};

}  // namespace scorvane

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/printer_sink.h"

namespace scorvane {

// Where the printer for tests reports its failures: outside the numbers of every library
// (base/error_locations.h), so that no step of the program shares it.
inline constexpr int kMemoryPrinterLocation = 8001;

// A printer for tests: keeps the bytes in memory; can fail at a chosen byte with a chosen error
// number.
class MemoryPrinterSink : public PrinterSink {
 public:
  // The write that would take the byte with index failAtByte (counted from 0 over the whole run)
  // sends the bytes before it and then fails with errorNumber.
  void FailAtByte(size_t failAtByte, int errorNumber) {
    failAt_ = failAtByte;
    failError_ = errorNumber;
  }
  void Write(std::string_view bytes) override;
  void Close() override;

  const std::string& bytes() const { return bytes_; }
  int opens() const { return opens_; }
  int closes() const { return closes_; }

 private:
  std::string bytes_;
  size_t failAt_ = std::string::npos;
  int failError_ = 0;
  bool open_ = false;
  int opens_ = 0;
  int closes_ = 0;
};

}  // namespace scorvane

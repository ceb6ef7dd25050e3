#pragma once

#include <string_view>

namespace scorvane {

// Where printed bytes go. Opened on the first byte, closed when the operation that printed ends,
// is abandoned or fails. Write throws NumberedError with a printer or disk error number.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Close() = 0;
};

}  // namespace scorvane

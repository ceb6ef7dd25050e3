/*
 * Collects printed bytes, opening at the first write after a Close, with one armed fault at most.
 */
#include "support/memory_printer_sink.h"

#include "base/error.h"

namespace scorvane {

void MemoryPrinterSink::Write(std::string_view bytes) {
  if (!open_) {
    open_ = true;
    ++opens_;
  }
  if (failAt_ != std::string::npos && bytes_.size() + bytes.size() > failAt_) {
    // With failAt_ 5 and 3 bytes held, a write of 4 keeps 2, then fails.
    bytes_.append(bytes.substr(0, failAt_ > bytes_.size() ? failAt_ - bytes_.size() : 0));
    failAt_ = std::string::npos;
    RaiseError(failError_, kMemoryPrinterLocation);
  }
  bytes_.append(bytes);
}

void MemoryPrinterSink::Close() {
  if (!open_) return;
  open_ = false;
  ++closes_;
}

}  // namespace scorvane

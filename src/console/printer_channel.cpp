/*
 * Turns items of text into printer bytes while keeping count_ in step with the print position.
 * Blanks, numbers and fields go through Print, which builds the bytes in out_ and hands them to
 * the sink in one write. LineEnd writes directly and sets the count back to 0.
 */
#include "console/printer_channel.h"

#include "base/number_forms.h"
#include "console/console.h"

namespace scorvane {

void PrinterChannel::Print(std::string_view text) {
  console_.PrintStepBoundary();
  // The room is signed because SetWidth can leave count_ beyond the width: count 100 at width 80
  // gives -20.
  if (static_cast<int>(text.size()) > width_ - count_ && count_ != 0) {
    out_ = "\r\n";
    count_ = 0;
  } else {
    out_.clear();
  }
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    out_.push_back(c);
    if (byte == '\r') {
      count_ = 0;
    } else if (byte == 8) {
      if (count_ > 0) --count_;
    } else if (byte >= 32) {
      if (++count_ >= width_) {
        out_ += "\r\n";
        count_ = 0;
      }
    }
  }
  sink_.Write(out_);
}

void PrinterChannel::PrintLine(std::string_view text) {
  Print(text);
  LineEnd();
}

void PrinterChannel::LineEnd() {
  console_.PrintStepBoundary();
  count_ = 0;
  sink_.Write("\r\n");
}

void PrinterChannel::Tab(int column) {
  int target = column - 1;
  if (target < 0) target = 0;
  if (count_ > target) LineEnd();
  if (target > count_) Blanks(target - count_);
}

void PrinterChannel::Blanks(int count) {
  if (count > 0) Print(std::string(static_cast<size_t>(count), ' '));
}

void PrinterChannel::PrintNumberItem(long value) { Print(NumberItem(value)); }

void PrinterChannel::PrintPattern(long value) { Print(PatternNumber(value)); }

void PrinterChannel::PrintTextField(std::string_view text) { Print(PatternText(text)); }

}  // namespace scorvane

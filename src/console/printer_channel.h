#pragma once

#include <string>
#include <string_view>

#include "console/printer_sink.h"

namespace scorvane {

class Console;

// The line printer as the reports use it: the printer column count, the line width, the tab and
// the automatic line end, over a byte sink. Every call is a step boundary of the console, so a
// pending return-to-menu press stops a printout between two print steps.
class PrinterChannel {
 public:
  PrinterChannel(PrinterSink& sink, Console& console) : sink_(sink), console_(console) {}

  // Writes an item (text, control codes included): a line end first when it is longer than the
  // room left on the line and the column count is not 0.
  void Print(std::string_view text);
  void PrintLine(std::string_view text);
  // Carriage return and line feed.
  void LineEnd();
  // Column n is a column count of n - 1: a line end first when the count is past it, then blanks.
  void Tab(int column);
  void Blanks(int count);
  void PrintNumberItem(long value);
  void PrintPattern(long value);               // "###"
  void PrintTextField(std::string_view text);  // "\ \"
  void SetWidth(int width) { width_ = width; }
  int width() const { return width_; }
  int columnCount() const { return count_; }

  // Ends the operation's use of the printer: the sink is closed.
  void Close() { sink_.Close(); }

  static constexpr int kDefaultWidth = 80;

 private:
  void Send(std::string_view bytes);

  PrinterSink& sink_;
  Console& console_;
  int count_ = 0;
  int width_ = kDefaultWidth;
  std::string out_;
};

}  // namespace scorvane

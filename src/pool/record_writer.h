#pragma once

#include <string>
#include <string_view>

namespace scorvane {

// Builds one record of the pool's files as a line: fields separated by one comma and no blanks;
// an integer as its digits with a minus sign when negative; a text between double quotes,
// unchanged; CR LF at the end. Example: a stored win of team 8 over team 7 is "8,7,4\r\n".
class RecordWriter {
 public:
  RecordWriter& Integer(long value);
  RecordWriter& Text(std::string_view text);
  // The record with its line end.
  std::string Line() const { return line_ + "\r\n"; }

 private:
  void Separator();
  std::string line_;
  bool first_ = true;
};

}  // namespace scorvane

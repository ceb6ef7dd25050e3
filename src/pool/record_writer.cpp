/*
 * Appends fields to one growing line; each call puts the comma before its own field, so none
 * trails the last.
 */
#include "pool/record_writer.h"

namespace scorvane {

void RecordWriter::Separator() {
  if (!first_) line_ += ',';
  first_ = false;
}

RecordWriter& RecordWriter::Integer(long value) {
  Separator();
  line_ += std::to_string(value);
  return *this;
}

RecordWriter& RecordWriter::Text(std::string_view text) {
  Separator();
  line_ += '"';
  line_ += text;
  line_ += '"';
  return *this;
}

}  // namespace scorvane

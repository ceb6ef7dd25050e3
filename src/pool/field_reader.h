#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scorvane {

// Reads the fields of the pool's files, one after another, from the bytes of a whole file.
//
// The syntax, shared by TRANSFER, .CUR, .DAT, .RES and .STA: fields separated by commas; a line
// end (CR LF, or LF alone, or CR alone) acts like a comma, so a record may span lines and a line
// may hold several records. The file ends at its physical end or at a Ctrl-Z (26).
//   - Blanks before a field are skipped.
//   - A text that begins with a double quote runs to the next double quote (the quotes are not
//     part of it); blanks after the closing quote are skipped and the comma or line end after it
//     is consumed. There is no escape for a quote inside a text.
//   - An unquoted text runs up to the next comma or line end, which is consumed; blanks, tabs and
//     line feeds at its start are skipped and blanks at its end dropped.
//   - A number is a decimal number, optionally signed, ending at a blank, a comma or a line end.
// Example .CUR record: 20,28,3,"OFFICE",0,"OFFICE POOL","SEPT 1990",""
//
// Errors (NumberedError, at the reader's location): no field left, or a quoted text whose closing
// quote is missing, 62; an integer outside -32768 to 32767, 6; a number field that is not a
// decimal number (letters, an empty field), 62. An integer written with a fraction is rounded to
// the nearest integer, halves to even.
//
// The reader only looks at the bytes it was given: any input ends in fields or in an error.
class FieldReader {
 public:
  // The bytes must outlive the reader.
  FieldReader(std::string_view bytes, int location);

  std::string ReadText();
  std::int16_t ReadInteger();
  // A number field in single precision (the colours of TRANSFER).
  float ReadNumber();
  // Whether no field is left before the end of the file.
  bool AtEnd() const;

 private:
  std::string_view ReadNumberField();
  void SkipBlanks();
  // After a quoted text or a number: blanks, then one comma or one line end when there is one.
  void SkipFieldEnd();
  // Consumes one line end (CR LF, CR or LF) when one starts here.
  bool SkipLineEnd();
  [[noreturn]] void Fail(int number, const std::string& what) const;

  std::string_view bytes_;  // up to the end of the file: its physical end or the first Ctrl-Z
  size_t pos_ = 0;
  int location_;
};

}  // namespace scorvane

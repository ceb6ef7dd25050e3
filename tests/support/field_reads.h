#pragma once

#include <cstddef>

#include "pool/field_reader.h"

namespace scorvane::testing {

// Reads fields in turn, a text, an integer and a number, again and again, until the reader is at
// its end or `limit` reads have begun; `reads` counts them, also when one throws. A field that
// cannot be read throws NumberedError, as the reader does.
inline void ReadFieldsInTurn(FieldReader& reader, size_t limit, size_t& reads) {
  while (!reader.AtEnd() && reads < limit) {
    switch (reads++ % 3) {
      case 0:
        reader.ReadText();
        break;
      case 1:
        reader.ReadInteger();
        break;
      default:
        reader.ReadNumber();
        break;
    }
  }
}

}  // namespace scorvane::testing

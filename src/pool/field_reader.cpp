#include "pool/field_reader.h"

namespace scorvane {

FieldReader::FieldReader(std::string_view bytes, int location) : bytes_(bytes), location_(location) {}
std::string FieldReader::ReadText() { return {}; }
std::int16_t FieldReader::ReadInteger() { return 0; }
float FieldReader::ReadNumber() { return 0; }
bool FieldReader::AtEnd() const { return true; }

}  // namespace scorvane

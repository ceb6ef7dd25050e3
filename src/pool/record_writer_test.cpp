/*
 * Pins the exact bytes of written records, then reads one line back through FieldReader to check
 * that values survive in the order written.
 */
#include "pool/record_writer.h"

#include <gtest/gtest.h>

#include "pool/field_reader.h"

namespace scorvane {
namespace {

TEST(RecordWriterTest, WritesOneLineByteForByte) {
  EXPECT_EQ(RecordWriter().Integer(8).Integer(7).Integer(4).Line(), "8,7,4\r\n");
  EXPECT_EQ(RecordWriter().Integer(-12).Integer(0).Integer(32767).Integer(-32768).Line(),
            "-12,0,32767,-32768\r\n");
  // The empty last text still leaves its two quotes, so the record keeps all eight fields.
  EXPECT_EQ(RecordWriter()
                .Integer(20)
                .Integer(28)
                .Integer(3)
                .Text("OFFICE")
                .Integer(0)
                .Text("OFFICE POOL")
                .Text("SEPT 1990")
                .Text("")
                .Line(),
            "20,28,3,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  // Texts go out unchanged: blanks, commas and bytes above 127 included.
  EXPECT_EQ(RecordWriter().Text("  A, B  ").Text("\xC9\xCD").Line(),
            "\"  A, B  \",\"\xC9\xCD\"\r\n");
  EXPECT_EQ(RecordWriter().Line(), "\r\n");
}

TEST(RecordWriterTest, WhatItWritesReadsBack) {
  // The comma inside the first text must not split it, or every later read would be one field off.
  std::string line = RecordWriter().Text("  A, B  ").Integer(-5).Text("").Integer(17).Line();
  FieldReader reader(line, 1);
  EXPECT_EQ(reader.ReadText(), "  A, B  ");
  EXPECT_EQ(reader.ReadInteger(), -5);
  EXPECT_EQ(reader.ReadText(), "");
  EXPECT_EQ(reader.ReadInteger(), 17);
  // The CR LF that Line() added does not count as a further field.
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace scorvane

/*
 * Pins down the byte layout of element records by decoding them and encoding them again, which
 * must give back the same bytes. A wire and a plate built by hand tie fields to their offsets, and
 * random records then show that no content is changed on the way. The last test covers whole
 * files, which are records joined with nothing between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "modelfiles/element_record.h"
#include "tests/support/record_bytes.h"

namespace {

const uint8_t* Raw(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Encoded(const MajorElement& e) {
  std::string out(MajorElementBytes, '\0');
  EncodeElement(e, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

TEST(ElementRecord, HandWrittenWireRecordDecodesFieldByField) {
  std::string r = WireRecord({0, 0, 1.5f}, {0.25f, -2, 0}, 0.001f, 0.002f, '\x5A');
  Put16(r, 2, -7);
  r[12] = '\xDE', r[13] = '\xAD', r[14] = '\xBE', r[15] = '\xEF';
  r[28] = 5;
  PutVector(r, SpanOffset(0), {0.25f, -2, -1.5f});
  MajorElement e;
  DecodeElement(Raw(r), e);
  EXPECT_EQ(e.NodeCount, 2);
  EXPECT_EQ(e.StartCorner, -7);
  EXPECT_FLOAT_EQ(e.Wire.RadiusStart, 0.001f);
  EXPECT_FLOAT_EQ(e.Wire.RadiusEnd, 0.002f);
  EXPECT_EQ(e.Wire.Unused[0], 0xDE);
  EXPECT_EQ(e.Wire.Unused[3], 0xEF);
  // The wire vector runs from the end to the start, 0 - 0.25 = -0.25 in x, while the span put in
  // above runs from start to end.
  EXPECT_FLOAT_EQ(e.Wire.WireVector.x, -0.25f);
  EXPECT_FLOAT_EQ(e.Wire.WireVector.y, 2);
  EXPECT_FLOAT_EQ(e.Wire.WireVector.z, 1.5f);
  EXPECT_EQ(e.Subdivisions[0], 5);
  // A wire uses one subdivision; the next byte still holds the record's filler and must survive.
  EXPECT_EQ(e.Subdivisions[1], 0x5A);
  EXPECT_FLOAT_EQ(e.Spans[0].y, -2);
  EXPECT_FLOAT_EQ(e.Nodes[0].z, 1.5f);
  EXPECT_FLOAT_EQ(e.Nodes[1].x, 0.25f);
  EXPECT_FLOAT_EQ(e.Nodes[1].y, -2);
  EXPECT_EQ(Encoded(e), r);
}

TEST(ElementRecord, HandWrittenPlateRecordDecodesFieldByField) {
  std::string r = PlateRecord({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}, 3);
  PutVector(r, 4, {0.6f, 0.8f, 0});
  // The axes fill bytes 4 to 27, so what a wire leaves unused at 12 to 15 is the third part of
  // AxisU here.
  PutVector(r, 16, {-0.8f, 0.6f, 0});
  for (int s = 0; s < 4; ++s) r[28 + s] = static_cast<char>(4 + s);
  PutVector(r, SpanOffset(3), {0, -2, 0});
  PutVector(r, NodeOffset(9), {9, 9, 9});  // a stale node beyond the count
  MajorElement e;
  DecodeElement(Raw(r), e);
  EXPECT_EQ(e.NodeCount, 4);
  EXPECT_EQ(e.StartCorner, 3);
  EXPECT_FLOAT_EQ(e.Plate.AxisU.x, 0.6f);
  EXPECT_FLOAT_EQ(e.Plate.AxisU.y, 0.8f);
  EXPECT_FLOAT_EQ(e.Plate.AxisV.x, -0.8f);
  EXPECT_EQ(e.Subdivisions[0], 4);
  EXPECT_EQ(e.Subdivisions[3], 7);
  EXPECT_FLOAT_EQ(e.Spans[3].y, -2);
  EXPECT_FLOAT_EQ(e.Nodes[2].x, 1);
  EXPECT_FLOAT_EQ(e.Nodes[2].y, 2);
  EXPECT_FLOAT_EQ(e.Nodes[9].z, 9);
  EXPECT_EQ(Encoded(e), r);
}

// Whatever a record holds (NaN patterns, stale nodes, the wire's unused
// bytes, node counts no element has) comes back bit for bit.
TEST(ElementRecord, AnyBytesSurviveDecodeAndEncode) {
  // The fixed seed makes a failing trial come back on every run.
  std::mt19937 random(20261222);
  for (int16_t nodeCount : std::initializer_list<int16_t>{2, 3, 10, 0, -1, 11, 300}) {
    for (int trial = 0; trial < 50; ++trial) {
      std::string r(MajorElementBytes, '\0');
      for (char& byte : r) byte = static_cast<char>(random());
      Put16(r, 0, nodeCount);
      if (trial % 2) {
        for (size_t offset : {size_t{4}, size_t{12}, NodeOffset(1), NodeOffset(8)}) {
          r[offset + 3] = '\x7F';  // exponent bits all set: a NaN or an infinity
          r[offset + 2] = static_cast<char>(r[offset + 2] | '\x80');
        }
      }
      MajorElement e;
      DecodeElement(Raw(r), e);
      // Bytes are compared instead of reals, because a NaN is not equal even to itself.
      ASSERT_EQ(Encoded(e), r) << "node count " << nodeCount << " trial " << trial;
    }
  }
}

TEST(ElementRecord, FilesAreWholeRecordsAndOneReal) {
  MajorElement elements[3];
  elements[1].NodeCount = 5;
  elements[2].Nodes[1] = {1, 2, 3};
  std::string file = EncodeElementFile(elements, 3);
  // Three records of 278 bytes make 834.
  ASSERT_EQ(file.size(), 834u);
  EXPECT_EQ(Get16(file, 278), 5);
  EXPECT_FLOAT_EQ(GetReal(file, 2 * 278 + NodeOffset(1) + 8), 3);
  EXPECT_EQ(EncodeElementFile(elements, 0), "");

  std::string length = EncodeSegmentLength(0.05f);
  // 0.05f is 0x3D4CCCCD, stored lowest byte first.
  EXPECT_EQ(length, std::string("\xCD\xCC\x4C\x3D", 4));
}

}  // namespace

/*
 * Converts element records and segment lengths between memory and their file bytes. Encoding and
 * decoding walk the same field order, with small helpers that move the caller's pointer past each
 * value, so a field changed on one side has to change on the other too. The sizes add up to 4 + 24
 * + 10 + 120 + 120 = 278 bytes. Copying the struct whole would not do, because padding follows the
 * 10 subdivision bytes in memory before the floats of Spans.
 */
#include "modelfiles/element_record.h"

#include <bit>

namespace {

void PutInt16(int16_t value, uint8_t*& out) {
  // Going through unsigned bits settles the bytes of negative values: -2 becomes 0xFFFE, stored as
  // FE FF.
  uint16_t bits = static_cast<uint16_t>(value);
  *out++ = static_cast<uint8_t>(bits);
  *out++ = static_cast<uint8_t>(bits >> 8);
}

void PutFloat(float value, uint8_t*& out) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  // 1.0 has the bits 0x3F800000 and is stored as 00 00 80 3F, whatever the byte order of the
  // machine.
  for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(bits >> (8 * i));
}

void PutVector(const Vector3& v, uint8_t*& out) {
  PutFloat(v.x, out);
  PutFloat(v.y, out);
  PutFloat(v.z, out);
}

int16_t TakeInt16(const uint8_t*& in) {
  int16_t value = DecodeInt16(in);
  in += 2;
  return value;
}

float TakeFloat(const uint8_t*& in) {
  float value = DecodeFloat(in);
  in += 4;
  return value;
}

Vector3 TakeVector(const uint8_t*& in) {
  Vector3 v;
  v.x = TakeFloat(in);
  v.y = TakeFloat(in);
  v.z = TakeFloat(in);
  return v;
}

}  // namespace

float DecodeFloat(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

int16_t DecodeInt16(const uint8_t* in) {
  return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

void EncodeElement(const MajorElement& element, uint8_t* out) {
  PutInt16(element.NodeCount, out);
  PutInt16(element.StartCorner, out);
  if (element.IsWire()) {
    PutFloat(element.Wire.RadiusStart, out);
    PutFloat(element.Wire.RadiusEnd, out);
    for (uint8_t byte : element.Wire.Unused) *out++ = byte;
    PutVector(element.Wire.WireVector, out);
  } else {
    PutVector(element.Plate.AxisU, out);
    PutVector(element.Plate.AxisV, out);
  }
  for (uint8_t count : element.Subdivisions) *out++ = count;
  for (const Vector3& span : element.Spans) PutVector(span, out);
  for (const Vector3& node : element.Nodes) PutVector(node, out);
}

void DecodeElement(const uint8_t* in, MajorElement& element) {
  // NodeCount has to come first, since IsWire picks the variant from it. Nothing is checked here:
  // a count of 77 decodes as a plate, and ParseElementFile turns the record down afterwards.
  element.NodeCount = TakeInt16(in);
  element.StartCorner = TakeInt16(in);
  if (element.IsWire()) {
    element.Wire.RadiusStart = TakeFloat(in);
    element.Wire.RadiusEnd = TakeFloat(in);
    for (uint8_t& byte : element.Wire.Unused) byte = *in++;
    element.Wire.WireVector = TakeVector(in);
  } else {
    element.Plate.AxisU = TakeVector(in);
    element.Plate.AxisV = TakeVector(in);
  }
  for (uint8_t& count : element.Subdivisions) count = *in++;
  for (Vector3& span : element.Spans) span = TakeVector(in);
  for (Vector3& node : element.Nodes) node = TakeVector(in);
}

std::string EncodeElementFile(const MajorElement* elements, int count) {
  std::string bytes(static_cast<size_t>(count) * MajorElementBytes, '\0');
  for (int i = 0; i < count; ++i) {
    EncodeElement(elements[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * MajorElementBytes);
  }
  return bytes;
}

std::string EncodeSegmentLength(float length) {
  std::string bytes(SegmentLengthFileBytes, '\0');
  uint8_t* out = reinterpret_cast<uint8_t*>(bytes.data());
  PutFloat(length, out);
  return bytes;
}

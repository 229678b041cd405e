// Model-file bytes written by hand at the offsets of the record layout, so
// that tests do not read their fixtures through the program's own encoder.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "model/store.h"

inline void Put16(std::string& bytes, size_t offset, int16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void PutReal(std::string& bytes, size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

inline void PutVector(std::string& bytes, size_t offset, Vector3 v) {
  PutReal(bytes, offset, v.x);
  PutReal(bytes, offset + 4, v.y);
  PutReal(bytes, offset + 8, v.z);
}

inline int16_t Get16(const std::string& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                              (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

inline float GetReal(const std::string& bytes, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

constexpr size_t NodeOffset(int node) { return 158 + 12 * static_cast<size_t>(node); }
constexpr size_t SpanOffset(int span) { return 38 + 12 * static_cast<size_t>(span); }

// One hand-made record: a wire from `a` to `b` with the two radii, or (with
// more corners) a plate; every other byte is `fill`.
inline std::string WireRecord(Vector3 a, Vector3 b, float radiusStart, float radiusEnd,
                              char fill = 0) {
  std::string r(MajorElementBytes, fill);
  Put16(r, 0, 2);
  Put16(r, 2, 0);
  PutReal(r, 4, radiusStart);
  PutReal(r, 8, radiusEnd);
  PutVector(r, 16, {a.x - b.x, a.y - b.y, a.z - b.z});
  PutVector(r, NodeOffset(0), a);
  PutVector(r, NodeOffset(1), b);
  return r;
}

inline std::string PlateRecord(std::initializer_list<Vector3> corners, int16_t startCorner = 0,
                               char fill = 0) {
  std::string r(MajorElementBytes, fill);
  Put16(r, 0, static_cast<int16_t>(corners.size()));
  Put16(r, 2, startCorner);
  int i = 0;
  for (const Vector3& c : corners) PutVector(r, NodeOffset(i++), c);
  return r;
}

inline std::string SegmentLengthBytes(float length) {
  std::string s(4, '\0');
  PutReal(s, 0, length);
  return s;
}

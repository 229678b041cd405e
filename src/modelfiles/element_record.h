// The byte layout of the model files: the 278-byte element record, the
// 4-byte segment-length file and the 252-byte records of the older ".sl"
// file. Every field is encoded on its own, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/store.h"

constexpr int SegmentLengthFileBytes = 4;
constexpr int OlderSegmentRecordBytes = 252;
// The offset of the segment length inside a qualifying ".sl" record.
constexpr int OlderSegmentLengthOffset = 146;

// Writes the record into out[0..277]. The bytes at offsets 4..27 are written
// as the variant NodeCount selects; both variants carry every bit, so the
// bytes a wire does not use come back unchanged.
void EncodeElement(const MajorElement& element, uint8_t* out);
void DecodeElement(const uint8_t* in, MajorElement& element);

// The element file of `count` records.
std::string EncodeElementFile(const MajorElement* elements, int count);
std::string EncodeSegmentLength(float length);

float DecodeFloat(const uint8_t* in);
int16_t DecodeInt16(const uint8_t* in);

// Number encodings of the profile file: big-endian integers, fixed-point
// numbers and the uInt16 entries of curves and tables.
#pragma once

#include <cstdint>

namespace profgen {

void PutU16(uint8_t* at, uint16_t value);
void PutU32(uint8_t* at, uint32_t value);
// Four ASCII characters in reading order.
void PutSignature(uint8_t* at, const char* signature);

// value x 65536 truncated toward zero, two's complement; out-of-range
// values saturate and NaN encodes as 0.
uint32_t EncodeS15Fixed16(double value);
// Integer part in the high half, truncated fraction in the low half;
// negative values and NaN encode as 0, large values saturate.
uint32_t EncodeU16Fixed16(double value);

// A curve value on 0..255 as trunc(v / 255 x 65535), limited to 0..65535.
uint16_t EncodeCurveEntry(double value);
// An output-curve value on 0..1 as trunc(f x 65535), limited to 0..65535.
uint16_t EncodeUnitEntry(double value);

}  // namespace profgen

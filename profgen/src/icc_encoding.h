// Number encodings of the profile file: big-endian integers, fixed-point
// numbers and the uInt16 entries of curves and tables.
#pragma once

#include <cstdint>

namespace profgen {

inline void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

inline void PutU32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// Four ASCII characters in reading order.
void PutSignature(uint8_t* at, const char* signature);

// value x 65536 truncated toward zero, two's complement; out-of-range
// values saturate and NaN encodes as 0.
uint32_t EncodeS15Fixed16(double value);
// Integer part in the high half, truncated fraction in the low half;
// negative values and NaN encode as 0, large values saturate.
uint32_t EncodeU16Fixed16(double value);

// A scaled table entry truncated toward zero and limited to 0..65535; NaN
// gives 0. Inline: the profile holds over 120,000 of them.
inline uint16_t SaturatedEntry(double scaled) {
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 65535.0) return 65535;
    return static_cast<uint16_t>(scaled);
}

// A curve value on 0..255 as trunc(v / 255 x 65535), limited to 0..65535.
inline uint16_t EncodeCurveEntry(double value) { return SaturatedEntry(value / 255.0 * 65535.0); }
// An output-curve value on 0..1 as trunc(f x 65535), limited to 0..65535.
inline uint16_t EncodeUnitEntry(double value) { return SaturatedEntry(value * 65535.0); }

}  // namespace profgen

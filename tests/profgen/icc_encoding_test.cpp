/*
 * Checks the scalar encoders behind the profile writer. Signed s15Fixed16 truncates toward zero
 * and saturates at the 32-bit limits, and NaN encodes as 0. Unsigned u16Fixed16 maps negative
 * input to 0. Curve entries scale 0–255 to v × 257 and clamp out-of-range input. Unit entries
 * scale 0–1 to 65535 by truncation and clamp outside that range.
 */
#include "icc_encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace profgen {
namespace {

TEST(IccEncoding, FixedPointMatchesKnownEncodings) {
    EXPECT_EQ(EncodeS15Fixed16(1.0), 0x00010000u);
    // 0.9642 × 65536 = 63189.81, which truncates to 0xF6D5 where rounding would give 0xF6D6.
    // Likewise 0.8249 × 65536 = 54060.65 gives 0xD32C.
    EXPECT_EQ(EncodeS15Fixed16(0.9642), 0x0000F6D5u);
    EXPECT_EQ(EncodeS15Fixed16(0.8249), 0x0000D32Cu);
    EXPECT_EQ(EncodeS15Fixed16(-0.5), 0xFFFF8000u);
    EXPECT_EQ(EncodeS15Fixed16(-1.25), 0xFFFEC000u);
}

TEST(IccEncoding, FixedPointTruncatesNegativeValuesTowardZero) {
    // -0.3 x 65536 = -19660.8; flooring would give FF FF B3 33.
    EXPECT_EQ(EncodeS15Fixed16(-0.3), 0xFFFFB334u);
    EXPECT_EQ(EncodeS15Fixed16(0.3), 0x00004CCCu);
}

TEST(IccEncoding, FixedPointSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(EncodeS15Fixed16(1e9), 0x7FFFFFFFu);
    EXPECT_EQ(EncodeS15Fixed16(-1e9), 0x80000000u);
    EXPECT_EQ(EncodeS15Fixed16(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(EncodeS15Fixed16(std::numeric_limits<double>::infinity()), 0x7FFFFFFFu);
}

TEST(IccEncoding, UnsignedFixedPointKeepsIntegerAndFraction) {
    EXPECT_EQ(EncodeU16Fixed16(1.5), 0x00018000u);
    EXPECT_EQ(EncodeU16Fixed16(-1.0), 0u);
}

TEST(IccEncoding, CurveEntriesScaleToSixteenBits) {
    EXPECT_EQ(EncodeCurveEntry(255.0), 65535);
    EXPECT_EQ(EncodeCurveEntry(0.0), 0);
    for (int v = 0; v <= 255; ++v) ASSERT_EQ(EncodeCurveEntry(v), v * 257) << v;
    EXPECT_EQ(EncodeCurveEntry(128.0 + 128.0 / 255.0 * 0.0), 32896);  // a* = 0
}

TEST(IccEncoding, CurveEntriesOutsideTheRangeAreLimited) {
    EXPECT_EQ(EncodeCurveEntry(300.0), 65535);
    EXPECT_EQ(EncodeCurveEntry(-4.0), 0);
    EXPECT_EQ(EncodeCurveEntry(std::nan("")), 0);
}

TEST(IccEncoding, UnitEntriesTruncate) {
    EXPECT_EQ(EncodeUnitEntry(1.0), 65535);
    // 0.5 × 65535 = 32767.5, which truncates to 32767.
    EXPECT_EQ(EncodeUnitEntry(0.5), 32767);
    // 4095/4096 × 65535 = 65519.0002, which truncates to 65519.
    EXPECT_EQ(EncodeUnitEntry(4095.0 / 4096.0), 65519);
    EXPECT_EQ(EncodeUnitEntry(1.5), 65535);
    EXPECT_EQ(EncodeUnitEntry(-0.1), 0);
}

}  // namespace
}  // namespace profgen

#include "imaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imaging {
namespace {

constexpr CurvePoint kIdentityCurve[] = {{0, 0}, {65535, 65535}};
// A lifting curve that reaches the top: its tables are capped below the scale.
constexpr CurvePoint kLift[] = {{0, 0}, {40000, 30000}, {65535, 65535}};

template <typename Entry>
struct Tables {
    Tables(int32_t entries, int16_t bytesPerEntry, Entry fill = 0xAB)
        : storage(4, std::vector<Entry>(static_cast<size_t>(entries) + 16, fill)) {
        set.entries = entries;
        set.bytesPerEntry = bytesPerEntry;
        for (int t = 0; t < 4; ++t) set.table[t] = storage[t].data();
    }
    Entry at(int t, int i) const { return storage[t][static_cast<size_t>(i)]; }
    bool Untouched(int t, Entry fill = 0xAB) const {
        return std::all_of(storage[t].begin(), storage[t].end(), [&](Entry e) { return e == fill; });
    }
    bool TailUntouched(int t, int32_t from, Entry fill = 0xAB) const {
        return std::all_of(storage[t].begin() + from, storage[t].end(), [&](Entry e) { return e == fill; });
    }
    ToneTableSet set{};
    std::vector<std::vector<Entry>> storage;
};

int16_t BuildOne(int16_t mode, const CurvePoint* curve, ToneTableSet* set) {
    return BuildToneTables(mode, kTable1, curve, nullptr, nullptr, nullptr, set);
}

TEST(BuildToneTables, TwoPointIdentityMapsEveryInputToItself) {
    for (int16_t mode : {int16_t{1}, int16_t{2}}) {
        Tables<uint8_t> t(256, 1);
        ASSERT_EQ(BuildOne(mode, kIdentityCurve, &t.set), 1);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(t.at(0, i), i) << "mode " << mode;
        EXPECT_TRUE(t.TailUntouched(0, 256));
    }
}

TEST(BuildToneTables, FirstInputAboveZeroMeansIdentity) {
    const CurvePoint curve[] = {{30000, 10}, {1000, 65535}};
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, curve, &t.set), 1);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(t.at(0, i), i);
}

TEST(BuildToneTables, IdentityByteTablesRepeatEachValue) {
    Tables<uint8_t> t(1024, 1);
    ASSERT_EQ(BuildOne(1, kIdentityCurve, &t.set), 1);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(t.at(0, i), i / 4);
    Tables<uint8_t> big(65536, 1);
    ASSERT_EQ(BuildOne(1, kIdentityCurve, &big.set), 1);
    EXPECT_EQ(big.at(0, 255), 0);
    EXPECT_EQ(big.at(0, 256), 1);
    EXPECT_EQ(big.at(0, 65535), 255);
    EXPECT_TRUE(big.TailUntouched(0, 65536));
}

TEST(BuildToneTables, IdentityWordTablesOfEveryDepth) {
    for (int32_t entries : {1024, 4096, 16384, 65536}) {
        Tables<uint16_t> t(entries, 2);
        ASSERT_EQ(BuildOne(1, kIdentityCurve, &t.set), 1);
        for (int i = 0; i < entries; ++i) ASSERT_EQ(t.at(0, i), i) << entries;
        EXPECT_TRUE(t.TailUntouched(0, entries));
    }
}

TEST(BuildToneTables, CurveTablesStopOneStepBelowTheTop) {
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, kLift, &t.set), 1);
    EXPECT_EQ(t.at(0, 255), 254);
    EXPECT_EQ(*std::max_element(t.storage[0].begin(), t.storage[0].begin() + 256), 254);

    for (int32_t entries : {1024, 4096, 16384, 65536}) {
        Tables<uint16_t> w(entries, 2);
        ASSERT_EQ(BuildOne(1, kLift, &w.set), 1);
        const auto cap = static_cast<uint16_t>(std::trunc((1.0 - 1.0 / entries) * (entries - 1)));
        EXPECT_EQ(w.at(0, entries - 1), cap) << entries;
        EXPECT_EQ(*std::max_element(w.storage[0].begin(), w.storage[0].begin() + entries), cap);
        EXPECT_TRUE(std::is_sorted(w.storage[0].begin(), w.storage[0].begin() + entries));
        EXPECT_TRUE(w.TailUntouched(0, entries));
    }
}

TEST(BuildToneTables, WideTablesWithByteEntriesUseTheByteScale) {
    Tables<uint8_t> t(4096, 1);
    ASSERT_EQ(BuildOne(1, kLift, &t.set), 1);
    EXPECT_EQ(t.at(0, 4095), 254);
    EXPECT_TRUE(t.TailUntouched(0, 4096));
    // 256 entries always give bytes, whatever the entry size says.
    Tables<uint8_t> b(256, 2);
    ASSERT_EQ(BuildOne(1, kLift, &b.set), 1);
    EXPECT_TRUE(b.TailUntouched(0, 256));
}

TEST(BuildToneTables, FirstEntryIsTheFirstOutputTruncated) {
    const CurvePoint curve[] = {{12345, 0}, {50000, 32768}, {65535, 65535}};
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, curve, &t.set), 1);
    EXPECT_EQ(t.at(0, 0), static_cast<int>(std::trunc(12345 / 65535.0 * 255)));
}

TEST(BuildToneTables, LinearModeInterpolatesStraightLines) {
    const CurvePoint half[] = {{0, 0}, {32767, 65535}};
    for (int16_t mode : {int16_t{0}, int16_t{2}, int16_t{7}}) {
        Tables<uint8_t> t(256, 1);
        ASSERT_EQ(BuildOne(mode, half, &t.set), 1);
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(t.at(0, j), static_cast<int>(j / 256.0 * (32767 / 65535.0) * 255)) << j;
    }
}

TEST(BuildToneTables, SplineFollowsACubicWithinOneOutputStep) {
    auto cubic = [](double x) { return x + 0.3 * x * (x - 0.5) * (x - 1.0); };
    std::vector<CurvePoint> curve;
    for (int k = 0; k <= 16; ++k) {
        double x = k / 16.0;
        curve.push_back({static_cast<uint16_t>(std::lround(cubic(x) * 65535)),
                         static_cast<uint16_t>(std::lround(x * 65535))});
    }
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, curve.data(), &t.set), 1);
    for (int j = 0; j < 256; ++j) {
        double expected = std::min(cubic(j / 256.0), 255.0 / 256) * 255;
        ASSERT_NEAR(t.at(0, j), expected, 1.0) << j;
    }
}

TEST(BuildToneTables, SplineIsFarCloserThanLinesToASmoothCurve) {
    // Flat in curvature at both ends, as the natural spline assumes.
    auto smooth = [](double x) { return x + 0.05 * std::sin(2 * M_PI * x); };
    std::vector<CurvePoint> curve;
    for (int k = 0; k <= 16; ++k) {
        double x = k / 16.0;
        curve.push_back({static_cast<uint16_t>(std::lround(smooth(x) * 65535)),
                         static_cast<uint16_t>(std::lround(x * 65535))});
    }
    Tables<uint16_t> spline(65536, 2), linear(65536, 2);
    ASSERT_EQ(BuildOne(1, curve.data(), &spline.set), 1);
    ASSERT_EQ(BuildOne(2, curve.data(), &linear.set), 1);
    double splineError = 0, linearError = 0;
    for (int j = 0; j < 65536; j += 97) {
        double expected = std::min(smooth(j / 65536.0), 1.0 - 1.0 / 65536) * 65535;
        splineError = std::max(splineError, std::abs(spline.at(0, j) - expected));
        linearError = std::max(linearError, std::abs(linear.at(0, j) - expected));
    }
    EXPECT_LT(splineError, 3.0);
    EXPECT_GT(linearError, 30.0);
}

TEST(BuildToneTables, CurveEndingBelowTheTopHoldsItsLastOutput) {
    const CurvePoint curve[] = {{0, 0}, {30000, 32768}, {0, 0}};
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(2, curve, &t.set), 1);
    const int last = static_cast<int>(30000 / 65535.0 * 255);
    for (int j = 129; j < 256; ++j) ASSERT_EQ(t.at(0, j), last) << j;
    EXPECT_EQ(t.at(0, 64), static_cast<int>(64 / 256.0 / (32768 / 65535.0) * (30000 / 65535.0) * 255));
}

TEST(BuildToneTables, CurvesBeyondThirtyTwoPointsAreRefused) {
    // Exactly sized heap arrays: reading past them is caught by the sanitizers.
    auto ramp = [](int n, uint16_t lastInput) {
        std::vector<CurvePoint> c(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            auto in = static_cast<uint16_t>(k * 2000);
            c[static_cast<size_t>(k)] = {static_cast<uint16_t>(in / 2), in};
        }
        c.back().input = lastInput;
        return c;
    };
    Tables<uint8_t> full(256, 1);
    auto thirtyTwo = ramp(32, 65535);
    EXPECT_EQ(BuildOne(1, thirtyTwo.data(), &full.set), 1);

    Tables<uint8_t> open(256, 1);
    auto unterminated = ramp(32, 63000);  // no end within 32 points
    EXPECT_EQ(BuildOne(1, unterminated.data(), &open.set), 0);
    EXPECT_TRUE(open.Untouched(0));
}

TEST(BuildToneTables, SinglePointCurveIsRefusedUnlessIdentity) {
    const CurvePoint lone[] = {{5000, 0}, {0, 0}};
    Tables<uint8_t> t(256, 1);
    EXPECT_EQ(BuildOne(1, lone, &t.set), 0);
    const CurvePoint loneIdentity[] = {{0, 0}, {0, 0}};
    EXPECT_EQ(BuildOne(1, loneIdentity, &t.set), 1);
    EXPECT_EQ(t.at(0, 200), 200);
}

TEST(BuildToneTables, UnsupportedEntryCountWritesNothing) {
    for (int32_t entries : {0, 255, 512, 2048, 65535, -256}) {
        Tables<uint8_t> t(1024, 1);
        t.set.entries = entries;
        EXPECT_EQ(BuildToneTables(1, 0xF, kLift, kLift, kLift, kLift, &t.set), 0) << entries;
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(t.Untouched(k));
    }
    EXPECT_EQ(BuildOne(1, kLift, nullptr), 0);
}

TEST(BuildToneTables, MaskSelectsTablesAndTableOneIsRequired) {
    Tables<uint8_t> t(256, 1);
    // Unrequested curves are never read, so they may be null.
    EXPECT_EQ(BuildToneTables(1, 0x5, kLift, nullptr, kIdentityCurve, nullptr, &t.set), 1);
    EXPECT_EQ(t.at(0, 255), 254);
    EXPECT_TRUE(t.Untouched(1));
    EXPECT_EQ(t.at(2, 255), 255);
    EXPECT_TRUE(t.Untouched(3));

    Tables<uint8_t> without1(256, 1);
    EXPECT_EQ(BuildToneTables(1, 0x6, nullptr, kLift, kLift, nullptr, &without1.set), 0);
    EXPECT_EQ(without1.at(1, 255), 254);  // still built, but the call reports 0

    Tables<uint8_t> nullTable(256, 1);
    nullTable.set.table[1] = nullptr;
    EXPECT_EQ(BuildToneTables(1, 0x3, kLift, kLift, nullptr, nullptr, &nullTable.set), 0);
    EXPECT_EQ(nullTable.at(0, 255), 254);
    EXPECT_TRUE(nullTable.Untouched(1));
}

TEST(BuildToneTables, RgbVariantNeverTouchesTheFourthTable) {
    Tables<uint8_t> t(256, 1);
    EXPECT_EQ(BuildToneTablesRGB(1, 0xF, kLift, kLift, kLift, &t.set), 1);
    EXPECT_TRUE(t.Untouched(3));
    EXPECT_EQ(t.at(2, 255), 254);
}

}  // namespace
}  // namespace imaging

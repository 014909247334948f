/*
 * Checks BuildToneTables by reading back the tables it fills. Curves are points whose first member
 * is the output and whose second is the input, both on a 0 to 65535 scale, and they become byte or
 * word tables of several sizes. Each test builds into Tables, whose spare prefilled entries show
 * whether anything was written past the requested count or into a table the mask left out. The
 * tests cover identity and lifted curves, the spline of mode 1 against the straight lines of modes
 * 0, 2 and 7, curves that end early, and the input the builder refuses.
 */
#include "imaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imaging {
namespace {

constexpr CurvePoint kIdentityCurve[] = {{0, 0}, {65535, 65535}};
constexpr CurvePoint kLift[] = {{0, 0}, {40000, 30000}, {65535, 65535}};

// Four tables with 16 spare entries each, prefilled to show what was written.
template <typename Entry>
struct Tables {
    // Each table holds entries + 16 values of 0xAB, which a uint16_t table stores as 0x00AB; set
    // points at all four, so the mask alone decides which get written.
    Tables(int32_t entries, int16_t bytesPerEntry) : storage(4, std::vector<Entry>(size_t(entries) + 16, 0xAB)) {
        set = {entries, bytesPerEntry, {storage[0].data(), storage[1].data(), storage[2].data(), storage[3].data()}};
    }
    Entry at(int t, int i) const { return storage[size_t(t)][size_t(i)]; }
    // True when every value from index from to the end still holds 0xAB; from 0 means the table
    // was not touched at all.
    bool UntouchedFrom(int t, int32_t from) const {
        return std::all_of(storage[size_t(t)].begin() + from, storage[size_t(t)].end(), [](Entry e) { return e == 0xAB; });
    }
    ToneTableSet set{};
    std::vector<std::vector<Entry>> storage;
};

// Builds only table 0 from the curve, passing null for the three curves the mask leaves out.
int16_t BuildOne(int16_t mode, const CurvePoint* curve, ToneTableSet* set) {
    return BuildToneTables(mode, kTable1, curve, nullptr, nullptr, nullptr, set);
}

TEST(BuildToneTables, IdentityCurvesGiveIdentityTablesOfEveryShape) {
    const CurvePoint offStart[] = {{30000, 10}, {1000, 65535}};  // first input not 0
    for (const CurvePoint* curve : {kIdentityCurve, offStart}) {
        Tables<uint8_t> t(256, 1);
        ASSERT_EQ(BuildOne(1, curve, &t.set), 1);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(t.at(0, i), i);
        EXPECT_TRUE(t.UntouchedFrom(0, 256));
    }
    // Mode 2 at 1024 byte entries gives i / 4, so entry 1023 holds 255.
    Tables<uint8_t> bytes(1024, 1);  // each value four times
    ASSERT_EQ(BuildOne(2, kIdentityCurve, &bytes.set), 1);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(bytes.at(0, i), i / 4);
    for (int32_t entries : {1024, 4096, 16384, 65536}) {
        Tables<uint16_t> words(entries, 2);
        ASSERT_EQ(BuildOne(1, kIdentityCurve, &words.set), 1);
        for (int i = 0; i < entries; ++i) ASSERT_EQ(words.at(0, i), i) << entries;
        EXPECT_TRUE(words.UntouchedFrom(0, entries));
    }
}

TEST(BuildToneTables, CurveTablesStopOneStepBelowFullScale) {
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, kLift, &t.set), 1);
    // With kLift the largest of 256 byte entries is 254, one below 255, and a 4096-entry byte
    // table ends on the same 254.
    EXPECT_EQ(*std::max_element(t.storage[0].begin(), t.storage[0].begin() + 256), 254);
    Tables<uint8_t> wideBytes(4096, 1);  // byte scale whatever the entry count
    ASSERT_EQ(BuildOne(1, kLift, &wideBytes.set), 1);
    EXPECT_EQ(wideBytes.at(0, 4095), 254);
    EXPECT_TRUE(wideBytes.UntouchedFrom(0, 4096));
    for (int32_t entries : {1024, 4096, 16384, 65536}) {
        Tables<uint16_t> w(entries, 2);
        ASSERT_EQ(BuildOne(1, kLift, &w.set), 1);
        // The last word entry ends two below the entry count: for 1024 entries the cap is
        // trunc(1023 / 1024 * 1023) = trunc(1022.001) = 1022.
        const auto cap = static_cast<uint16_t>(std::trunc((1.0 - 1.0 / entries) * (entries - 1)));
        EXPECT_EQ(w.at(0, entries - 1), cap) << entries;
        EXPECT_TRUE(std::is_sorted(w.storage[0].begin(), w.storage[0].begin() + entries));
        EXPECT_TRUE(w.UntouchedFrom(0, entries));
    }
}

TEST(BuildToneTables, LinearModeAndFirstEntry) {
    const CurvePoint half[] = {{12345, 0}, {32767, 65535}};
    for (int16_t mode : {int16_t{0}, int16_t{2}, int16_t{7}}) {
        Tables<uint8_t> t(256, 1);
        ASSERT_EQ(BuildOne(mode, half, &t.set), 1);
        // Entry 0 holds the first point's output scaled to a byte: 12345 / 65535 * 255 = 48.03,
        // truncated to 48.
        EXPECT_EQ(t.at(0, 0), static_cast<int>(12345 / 65535.0 * 255));
        const double y0 = 12345 / 65535.0, y1 = 32767 / 65535.0;
        // Entry j lies at input j / 256, not j / 255: entry 128 gives (0.18837 + 0.31162 * 0.5) *
        // 255 = 87.77, stored as 87, and modes 0, 2 and 7 must all match it.
        for (int j = 1; j < 256; ++j) ASSERT_EQ(t.at(0, j), static_cast<int>((y0 + (y1 - y0) * (j / 256.0)) * 255)) << j;
    }
}

// Samples f at segments + 1 evenly spaced inputs; each point stores f(x) as its output and x as
// its input, both scaled to 65535.
std::vector<CurvePoint> Through(double (*f)(double), int segments) {
    std::vector<CurvePoint> curve;
    for (int k = 0; k <= segments; ++k) {
        const double x = double(k) / segments;
        curve.push_back({static_cast<uint16_t>(std::lround(f(x) * 65535)), static_cast<uint16_t>(std::lround(x * 65535))});
    }
    return curve;
}

TEST(BuildToneTables, SplineFollowsACubicWithinOneOutputStep) {
    auto cubic = [](double x) { return x + 0.3 * x * (x - 0.5) * (x - 1.0); };
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(1, Through(cubic, 16).data(), &t.set), 1);
    // The expected value is capped at 255 / 256 because the top entry sits one step below full
    // scale.
    for (int j = 0; j < 256; ++j) ASSERT_NEAR(t.at(0, j), std::min(cubic(j / 256.0), 255.0 / 256) * 255, 1.0) << j;
}

TEST(BuildToneTables, SplineIsFarCloserThanLinesToASmoothCurve) {
    // No curvature at either end, as the natural spline assumes.
    auto smooth = [](double x) { return x + 0.05 * std::sin(2 * M_PI * x); };
    const std::vector<CurvePoint> curve = Through(smooth, 16);
    Tables<uint16_t> spline(65536, 2), linear(65536, 2);
    ASSERT_EQ(BuildOne(1, curve.data(), &spline.set), 1);
    ASSERT_EQ(BuildOne(2, curve.data(), &linear.set), 1);
    double splineError = 0, linearError = 0;
    // Every 97th of the 65536 entries is checked: the spline must stay within 3 steps of the sine
    // bump, while straight lines between the 17 points miss it by more than 30.
    for (int j = 0; j < 65536; j += 97) {
        const double expected = std::min(smooth(j / 65536.0), 1.0 - 1.0 / 65536) * 65535;
        splineError = std::max(splineError, std::abs(spline.at(0, j) - expected));
        linearError = std::max(linearError, std::abs(linear.at(0, j) - expected));
    }
    EXPECT_LT(splineError, 3.0);
    EXPECT_GT(linearError, 30.0);
}

TEST(BuildToneTables, CurveEndingBelowTheTopHoldsItsLastOutput) {
    // The third point's input of 0 stops the curve after input 32768, so from entry 129 on, past
    // 32768 / 65536, the table holds output 30000 as a byte, 116.
    const CurvePoint curve[] = {{0, 0}, {30000, 32768}, {0, 0}};
    Tables<uint8_t> t(256, 1);
    ASSERT_EQ(BuildOne(2, curve, &t.set), 1);
    for (int j = 129; j < 256; ++j) ASSERT_EQ(t.at(0, j), static_cast<int>(30000 / 65535.0 * 255)) << j;
}

TEST(BuildToneTables, MalformedCurvesAreRefused) {
    // Exactly sized heap arrays, so that reading past them is caught.
    auto ramp = [](uint16_t lastInput) {
        std::vector<CurvePoint> c(32);
        for (size_t k = 0; k < 32; ++k) c[k] = {uint16_t(k * 1000), uint16_t(k * 2000)};
        // Inputs run 0, 2000 and on to 60000 and the last is overwritten: 65535 gives a curve the
        // builder accepts, 63000 one it refuses after reading all 32 points.
        c.back().input = lastInput;
        return c;
    };
    Tables<uint8_t> t(256, 1);
    EXPECT_EQ(BuildOne(1, ramp(65535).data(), &t.set), 1);
    Tables<uint8_t> open(256, 1);
    EXPECT_EQ(BuildOne(1, ramp(63000).data(), &open.set), 0);  // no end within 32 points
    EXPECT_TRUE(open.UntouchedFrom(0, 0));
    // Both points have input 0, and the builder refuses the curve.
    const CurvePoint lone[] = {{5000, 0}, {0, 0}};
    EXPECT_EQ(BuildOne(1, lone, &open.set), 0);
}

TEST(BuildToneTables, EntryCountsMasksAndMissingTables) {
    // Entry counts other than those accepted elsewhere (256, 1024, 4096, 16384, 65536) are refused
    // before any table is written.
    for (int32_t entries : {0, 255, 512, 2048, 65535}) {
        Tables<uint8_t> t(1024, 1);
        t.set.entries = entries;
        EXPECT_EQ(BuildToneTables(1, 0xF, kLift, kLift, kLift, kLift, &t.set), 0) << entries;
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(t.UntouchedFrom(k, 0));
    }
    Tables<uint8_t> t(256, 1);
    // Mask bit k selects table k: 0x5 writes tables 0 and 2 from their curves and leaves table 1,
    // whose curve is null, alone.
    EXPECT_EQ(BuildToneTables(1, 0x5, kLift, nullptr, kIdentityCurve, nullptr, &t.set), 1);  // unread curves may be null
    EXPECT_TRUE(t.UntouchedFrom(1, 0));
    EXPECT_EQ(t.at(2, 255), 255);
    Tables<uint8_t> without1(256, 1);
    // A mask without bit 0 is refused, as is a selected table whose pointer is null.
    EXPECT_EQ(BuildToneTables(1, 0x6, nullptr, kLift, kLift, nullptr, &without1.set), 0);  // table 1 is required
    without1.set.table[1] = nullptr;
    EXPECT_EQ(BuildToneTables(1, 0x3, kLift, kLift, nullptr, nullptr, &without1.set), 0);
    Tables<uint8_t> rgb(256, 1);
    // The RGB variant writes no more than three tables: the fourth stays untouched even with its
    // bit set.
    EXPECT_EQ(BuildToneTablesRGB(1, 0xF, kLift, kLift, kLift, &rgb.set), 1);
    EXPECT_TRUE(rgb.UntouchedFrom(3, 0));
}

}  // namespace
}  // namespace imaging

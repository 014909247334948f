// Builds 16-bit tone tables from a 9-point curve, applies them and a slight
// desaturation to a generated 48-bit image, and prints what happened.
#include "imaging.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Every pixel takes six bytes: three 16-bit channels, each stored low byte first.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int16_t kSaturation = -10;

// A gentle lift of the shadows and mid-tones, output then input.
constexpr imaging::CurvePoint kCurve[] = {{0, 0},         {10240, 8192},  {19456, 16384}, {28160, 24576},
                                          {36352, 32768}, {44032, 40960}, {51456, 49152}, {58624, 57344},
                                          {65535, 65535}};

struct Pixel {
    uint16_t r, g, b;
};

// Rows are kWidth * 6 bytes apart, and each channel is assembled low byte first, as MakeImage
// wrote it.
Pixel At(const std::vector<uint8_t>& image, int32_t x, int32_t y) {
    const uint8_t* p = image.data() + (static_cast<size_t>(y) * kWidth + x) * 6;
    return {static_cast<uint16_t>(p[0] | p[1] << 8), static_cast<uint16_t>(p[2] | p[3] << 8),
            static_cast<uint16_t>(p[4] | p[5] << 8)};
}

// Red grows to the right, green downwards, blue against both.
std::vector<uint8_t> MakeImage() {
    // 640 x 480 x 6 = 1,843,200 bytes.
    std::vector<uint8_t> image(static_cast<size_t>(kWidth) * kHeight * 6);
    uint8_t* p = image.data();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            // Worked: red is 65535 at x = 639 and green is 65535 at y = 479; blue falls from 65535
            // at the origin to 0 at (639, 479), where x + y = 1118 = kWidth + kHeight - 2.
            const uint16_t channels[3] = {static_cast<uint16_t>(65535 * x / (kWidth - 1)),
                                          static_cast<uint16_t>(65535 * y / (kHeight - 1)),
                                          static_cast<uint16_t>(65535 - 65535 * (x + y) / (kWidth + kHeight - 2))};
            for (uint16_t c : channels) {
                *p++ = static_cast<uint8_t>(c);
                *p++ = static_cast<uint8_t>(c >> 8);
            }
        }
    return image;
}

void PrintSamples(const char* title, const std::vector<uint8_t>& image) {
    // Five points along the diagonal, from the first pixel to the last.
    const int32_t spots[][2] = {{0, 0}, {160, 120}, {320, 240}, {480, 360}, {639, 479}};
    std::printf("%s\n", title);
    for (const auto& s : spots) {
        Pixel p = At(image, s[0], s[1]);
        std::printf("  (%3d,%3d)  R %5u  G %5u  B %5u\n", s[0], s[1], p.r, p.g, p.b);
    }
}

}  // namespace

int main() {
    std::vector<uint16_t> tables(3 * 65536);
    // One vector holds one 65536-entry table per channel, at offsets 0, 65536 and 131072; the
    // fourth pointer is null.
    imaging::ToneTableSet set{65536, 2, {tables.data(), tables.data() + 65536, tables.data() + 131072, nullptr}};
    // kCurve is passed three times, once for each channel's table.
    if (!imaging::BuildToneTables(imaging::kModeSpline, 0x7, kCurve, kCurve, kCurve, nullptr, &set)) {
        std::fprintf(stderr, "imaging_demo: the tone tables could not be built\n");
        return 1;
    }
    std::printf("Tone tables: 3 x 65536 16-bit entries from a 9-point spline curve\n");
    std::printf("  T[0] = %u  T[16384] = %u  T[32768] = %u  T[49152] = %u  T[65535] = %u\n", tables[0],
                tables[16384], tables[32768], tables[49152], tables[65535]);

    std::vector<uint8_t> image = MakeImage();
    // The stride is kWidth * 6 bytes, matching At and MakeImage.
    imaging::ImageDesc desc{48, imaging::kLayoutInterleaved, kWidth * 6, kWidth, kHeight, image.data(), nullptr,
                            nullptr};
    PrintSamples("Generated 48-bit image, 640 x 480, before:", image);

    // Source and destination are the same descriptor, so the tables are applied in place and
    // PrintSamples reads the changed buffer.
    if (!imaging::ApplyToneTables(&desc, &desc, nullptr, nullptr, &set)) {
        std::fprintf(stderr, "imaging_demo: the tone tables could not be applied\n");
        return 1;
    }
    PrintSamples("After the tone curve:", image);

    // Works on the already toned image, again in place, with kSaturation at -10.
    if (!imaging::AdjustSaturation(&desc, &desc, nullptr, nullptr, kSaturation)) {
        std::fprintf(stderr, "imaging_demo: the saturation could not be adjusted\n");
        return 1;
    }
    PrintSamples("After saturation -10:", image);
    return 0;
}

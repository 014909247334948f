#include "engine/target_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tqx {
namespace {

constexpr int32_t kMaxTargetDimension = std::numeric_limits<uint16_t>::max();

uint16_t ReadWord(const uint8_t* at) {
    uint16_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

bool CheckScan(const RasterImage& scan, int bitsPerChannel, std::string& error) {
    if (scan.width <= 0 || scan.height <= 0) {
        error = "the scan has no pixels";
        return false;
    }
    // The image sizes are 16-bit counts; a larger image would wrap around.
    if (scan.width > kMaxTargetDimension || scan.height > kMaxTargetDimension) {
        error = "the scan is larger than 65535 pixels on a side";
        return false;
    }
    if ((scan.bitsPerSample != 8 && scan.bitsPerSample != 16) || (scan.channels != 1 && scan.channels != 3)) {
        error = "the scan is not 8- or 16-bit grey or RGB";
        return false;
    }
    if (scan.pixels.size() < scan.RowBytes() * static_cast<size_t>(scan.height)) {
        error = "the scan's pixel buffer is smaller than the image";
        return false;
    }
    const bool fits = scan.bitsPerSample == 8 ? bitsPerChannel == 8 : bitsPerChannel > 8 && bitsPerChannel <= 16;
    if (!fits) {
        error = "a " + std::to_string(scan.bitsPerSample) + "-bit scan cannot hold " +
                std::to_string(bitsPerChannel) + "-bit data";
        return false;
    }
    return true;
}

// Samples of the plane's own size, so that the copy is a plain loop over
// whole samples.
template <typename Sample, typename Read>
void SpreadToRgb(const RasterImage& scan, std::vector<Sample>& plane, Read read) {
    const size_t pixels = static_cast<size_t>(scan.width) * static_cast<size_t>(scan.height);
    plane.resize(pixels * 3);
    const uint8_t* in = scan.pixels.data();
    Sample* out = plane.data();
    if (scan.channels == 3) {
        for (size_t i = 0; i < pixels * 3; ++i) {
            out[i] = read(in + i * sizeof(Sample));
        }
        return;
    }
    for (size_t i = 0; i < pixels; ++i) {
        const Sample grey = read(in + i * sizeof(Sample));
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = grey;
    }
}

}  // namespace

bool LoadRawPlane(const RasterImage& scan, int bitsPerChannel, TargetImage& image, std::string& error) {
    if (bitsPerChannel == 0) {
        bitsPerChannel = scan.bitsPerSample;
    }
    if (!CheckScan(scan, bitsPerChannel, error)) {
        return false;
    }
    image = TargetImage{};
    image.width = static_cast<uint16_t>(scan.width);
    image.height = static_cast<uint16_t>(scan.height);
    image.bitsPerChannel = bitsPerChannel;
    if (bitsPerChannel == 8) {
        SpreadToRgb(scan, image.raw8, [](const uint8_t* at) { return *at; });
        return true;
    }
    const uint16_t maxValue = image.MaxRawValue();
    SpreadToRgb(scan, image.raw16, [maxValue](const uint8_t* at) { return std::min(ReadWord(at), maxValue); });
    return true;
}

void BuildGammaTable(TargetImage& image, double exponent) {
    const size_t entries = image.GammaEntries();
    const double maxValue = image.MaxRawValue();
    image.gamma.resize(entries * 3);
    for (size_t i = 0; i < entries; ++i) {
        const double value = std::floor(maxValue * std::pow(static_cast<double>(i) / maxValue, exponent) + 0.5);
        const auto code = static_cast<uint16_t>(std::clamp(value, 0.0, maxValue));
        image.gamma[i] = image.gamma[entries + i] = image.gamma[2 * entries + i] = code;
    }
}

namespace {

// Calls emit(index, value through the gamma table) for the raw samples
// first .. first + count - 1, index counted from first.
template <typename Emit>
void ForEachGammaSample(const TargetImage& image, size_t first, size_t count, Emit emit) {
    const size_t entries = image.GammaEntries();
    const uint16_t* tables[3] = {image.gamma.data(), image.gamma.data() + entries, image.gamma.data() + 2 * entries};
    if (image.RawIsWide()) {
        const uint16_t* raw = image.raw16.data() + first;
        for (size_t i = 0; i < count; i += 3) {
            for (size_t c = 0; c < 3; ++c) {
                emit(i + c, tables[c][raw[i + c]]);
            }
        }
        return;
    }
    const uint8_t* raw = image.raw8.data() + first;
    for (size_t i = 0; i < count; i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            emit(i + c, tables[c][raw[i + c]]);
        }
    }
}

bool RawPlaneReady(const TargetImage& image) {
    const size_t expected = image.SampleCount();
    const size_t have = image.RawIsWide() ? image.raw16.size() : image.raw8.size();
    return have == expected && image.gamma.size() == image.GammaEntries() * 3;
}

}  // namespace

void MapRawThroughGamma(const TargetImage& image, uint16_t* out) { MapRawThroughGamma(image, 0, image.height, out); }

void MapRawThroughGamma(const TargetImage& image, int32_t firstRow, int32_t rows, uint16_t* out) {
    if (!RawPlaneReady(image) || firstRow < 0 || rows < 0 || int64_t{firstRow} + rows > image.height) {
        return;
    }
    const size_t rowSamples = static_cast<size_t>(image.width) * 3;
    ForEachGammaSample(image, static_cast<size_t>(firstRow) * rowSamples, static_cast<size_t>(rows) * rowSamples,
                       [out](size_t i, uint16_t value) { out[i] = value; });
}

void MapRawToEightBits(const TargetImage& image, std::vector<uint8_t>& plane) {
    plane.assign(image.SampleCount(), 0);
    if (!RawPlaneReady(image)) {
        return;
    }
    const int drop = image.bitsPerChannel - 8;
    uint8_t* out = plane.data();
    ForEachGammaSample(image, 0, image.SampleCount(),
                       [out, drop](size_t i, uint16_t value) { out[i] = static_cast<uint8_t>(value >> drop); });
}

void RefreshDisplayPlane(TargetImage& image) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    image.display.resize(image.sampling.size());
    if (image.sampling.size() != rowBytes * image.height) {
        return;
    }
    for (size_t y = 0; y < image.height; ++y) {
        std::memcpy(image.display.data() + (image.height - 1 - y) * rowBytes, image.sampling.data() + y * rowBytes,
                    rowBytes);
    }
}

void BuildPlanes(TargetImage& image, bool film, const PresentRenderer& renderPresent) {
    image.marks = RegistrationMarks{};
    image.display = {};
    BuildGammaTable(image, film ? kFilmGamma : kReflectiveGamma);
    MapRawToEightBits(image, image.sampling);
    image.present = {};  // released before the new one is rendered
    if (!renderPresent || !renderPresent(image) || image.present.size() != image.SampleCount()) {
        image.present = image.sampling;
    }
}

}  // namespace tqx

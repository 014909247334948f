/*
 * Turns a scanned raster into a TargetImage's raw RGB plane and derives its viewing planes from
 * it. LoadRawPlane checks the scan and spreads grey or RGB samples into interleaved RGB, while
 * PrepareRawPlane with ClampRawPlane serves callers that fill the raw buffer themselves.
 * BuildPlanes then builds the gamma table, maps raw samples through it into the 8-bit sampling
 * plane, takes the present plane from the renderer or from sampling, and flips sampling into the
 * display plane, in that order because each step reads the one before.
 */
#include "engine/target_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/plane_storage.h"

namespace tqx {
namespace {

constexpr int32_t kMaxTargetDimension = std::numeric_limits<uint16_t>::max();

// memcpy tolerates an unaligned address; the word is read in the machine's byte order.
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
    // An 8-bit scan carries only 8-bit data; a 16-bit scan carries 9 to 16 bits, so 12-bit data in
    // 16-bit samples passes and 8-bit data in them does not.
    const bool fits = scan.bitsPerSample == 8 ? bitsPerChannel == 8 : bitsPerChannel > 8 && bitsPerChannel <= 16;
    if (!fits) {
        error = "a " + std::to_string(scan.bitsPerSample) + "-bit scan cannot hold " +
                std::to_string(bitsPerChannel) + "-bit data";
        return false;
    }
    return true;
}

template <typename Sample, typename Read>
void SpreadToRgb(const RasterImage& scan, std::vector<Sample>& plane, Read read) {
    const size_t pixels = static_cast<size_t>(scan.width) * static_cast<size_t>(scan.height);
    plane.resize(pixels * 3);
    const size_t sampleBytes = static_cast<size_t>(scan.bitsPerSample / 8);
    const uint8_t* in = scan.pixels.data();
    if (scan.channels == 3) {
        for (size_t i = 0; i < pixels * 3; ++i) {
            plane[i] = read(in + i * sampleBytes);
        }
        return;
    }
    for (size_t i = 0; i < pixels; ++i) {
        const Sample grey = read(in + i * sampleBytes);
        plane[3 * i] = plane[3 * i + 1] = plane[3 * i + 2] = grey;
    }
}

}  // namespace

bool LoadRawPlane(const RasterImage& scan, int bitsPerChannel, TargetImage& image, std::string& error) {
    // Zero means the data fills each sample, so the sample width is taken.
    if (bitsPerChannel == 0) {
        bitsPerChannel = scan.bitsPerSample;
    }
    if (!CheckScan(scan, bitsPerChannel, error)) {
        return false;
    }
    // The image is reset only after the checks pass, so a rejected scan leaves the caller's image
    // as it was.
    image = TargetImage{};
    image.width = static_cast<uint16_t>(scan.width);
    image.height = static_cast<uint16_t>(scan.height);
    image.bitsPerChannel = bitsPerChannel;
    if (bitsPerChannel == 8) {
        SpreadToRgb(scan, image.raw8, [](const uint8_t* at) { return *at; });
        return true;
    }
    const uint16_t maxValue = image.MaxRawValue();
    // A 16-bit sample can hold more than bitsPerChannel allows, so values above MaxRawValue are
    // clamped as they are spread.
    SpreadToRgb(scan, image.raw16, [maxValue](const uint8_t* at) { return std::min(ReadWord(at), maxValue); });
    return true;
}

// Resets the image and sizes the raw plane for the caller to fill, returning its storage as bytes;
// nothing here clamps what is written, ClampRawPlane does that.
uint8_t* PrepareRawPlane(TargetImage& image, uint16_t width, uint16_t height, int bitsPerChannel) {
    image = TargetImage{};
    image.width = width;
    image.height = height;
    image.bitsPerChannel = bitsPerChannel;
    if (!image.RawIsWide()) {
        SizePlane(image.raw8, image.SampleCount());
        return image.raw8.data();
    }
    SizePlane(image.raw16, image.SampleCount());
    return reinterpret_cast<uint8_t*>(image.raw16.data());
}

void ClampRawPlane(TargetImage& image) {
    // Only wide data narrower than 16 bits can exceed its maximum code.
    if (!image.RawIsWide() || image.bitsPerChannel >= 16) return;
    const uint16_t maxValue = image.MaxRawValue();
    for (uint16_t& v : image.raw16) v = std::min(v, maxValue);
}

void BuildGammaTable(TargetImage& image, double exponent) {
    const size_t entries = image.GammaEntries();
    const double maxValue = image.MaxRawValue();
    image.gamma.resize(entries * 3);
    for (size_t i = 0; i < entries; ++i) {
        // Rounds maxValue*(i/maxValue)^exponent to nearest: maxValue 255, exponent 0.5 and i = 64
        // give floor(127.75 + 0.5) = 128.
        const double value = std::floor(maxValue * std::pow(static_cast<double>(i) / maxValue, exponent) + 0.5);
        const auto code = static_cast<uint16_t>(std::clamp(value, 0.0, maxValue));
        // The same curve is stored three times, one table per channel, each GammaEntries long.
        image.gamma[i] = image.gamma[entries + i] = image.gamma[2 * entries + i] = code;
    }
}

namespace {

// Calls emit(index, value through the gamma table) for every raw sample.
template <typename Emit>
void ForEachGammaSample(const TargetImage& image, Emit emit) {
    const size_t entries = image.GammaEntries();
    // The channel tables sit back to back in gamma, channel c's starting at c*entries.
    const uint16_t* tables[3] = {image.gamma.data(), image.gamma.data() + entries, image.gamma.data() + 2 * entries};
    const size_t count = image.SampleCount();
    if (image.RawIsWide()) {
        for (size_t i = 0; i < count; i += 3) {
            for (size_t c = 0; c < 3; ++c) {
                emit(i + c, tables[c][image.raw16[i + c]]);
            }
        }
        return;
    }
    for (size_t i = 0; i < count; i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            emit(i + c, tables[c][image.raw8[i + c]]);
        }
    }
}

// The mapping functions do nothing unless the raw plane and the three tables all have their
// expected sizes.
bool RawPlaneReady(const TargetImage& image) {
    const size_t expected = image.SampleCount();
    const size_t have = image.RawIsWide() ? image.raw16.size() : image.raw8.size();
    return have == expected && image.gamma.size() == image.GammaEntries() * 3;
}

}  // namespace

void MapRawThroughGamma(const TargetImage& image, uint16_t* out) {
    if (!RawPlaneReady(image)) {
        return;
    }
    ForEachGammaSample(image, [out](size_t i, uint16_t value) { out[i] = value; });
}

void MapRawToEightBits(const TargetImage& image, std::vector<uint8_t>& plane) {
    SizePlane(plane, image.SampleCount());
    if (!RawPlaneReady(image)) {
        return;
    }
    // Shifts off the bits beyond eight: 12-bit data drops 4, so 4095 becomes 255; 8-bit data
    // shifts by zero.
    const int drop = image.bitsPerChannel - 8;
    uint8_t* out = plane.data();
    ForEachGammaSample(image, [out, drop](size_t i, uint16_t value) { out[i] = static_cast<uint8_t>(value >> drop); });
}

void RefreshDisplayPlane(TargetImage& image) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    // display takes sampling's size even when the check below then leaves it unfilled.
    SizePlane(image.display, image.sampling.size());
    if (image.sampling.size() != rowBytes * image.height) {
        return;
    }
    for (size_t y = 0; y < image.height; ++y) {
        // Row y of sampling goes to row height-1-y of display, turning the picture upside down.
        std::memcpy(image.display.data() + (image.height - 1 - y) * rowBytes, image.sampling.data() + y * rowBytes,
                    rowBytes);
    }
}

void BuildPlanes(TargetImage& image, bool film, const PresentRenderer& renderPresent) {
    // Marks from earlier planes are cleared because every plane is rebuilt.
    image.marks = RegistrationMarks{};
    BuildGammaTable(image, film ? kFilmGamma : kReflectiveGamma);
    MapRawToEightBits(image, image.sampling);
    image.present.clear();
    // A renderer that is missing, returns false or yields the wrong sample count is replaced by a
    // copy of the sampling plane.
    if (!renderPresent || !renderPresent(image) || image.present.size() != image.SampleCount()) {
        SizePlane(image.present, image.sampling.size());
        std::copy(image.sampling.begin(), image.sampling.end(), image.present.begin());
    }
    RefreshDisplayPlane(image);
}

}  // namespace tqx

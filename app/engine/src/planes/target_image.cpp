/*
 * Builds a target image's planes from a scan. The scan is checked, turned by a right angle if
 * asked, and copied into an interleaved RGB raw plane of 8- or 16-bit samples, with grey spread to
 * all three channels and values clamped to the maximum raw value. A per-channel gamma table chosen
 * by film or reflective mode then maps the raw plane into the 8-bit sampling plane. The present
 * plane comes from the caller's renderer or, when that fails, is a copy of sampling, and the
 * display plane is sampling with its rows in reverse order. The mapping functions do nothing
 * unless the raw plane and gamma table match the image's sizes, so BuildGammaTable must run before
 * them.
 */
#include "engine/planes/target_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "analysis/rotation/engine.h"
#include "base/string_table.h"
#include "planes/plane_storage.h"

namespace tqx::engine {
namespace {

// The largest side that fits the uint16_t width and height that LoadRawPlane stores.
constexpr int32_t kMaxTargetDimension = std::numeric_limits<uint16_t>::max();

base::Message NotUsable(std::string reason) { return base::Message(base::msg::kScanNotUsable, std::move(reason)); }

base::Status CheckScan(const RasterImage& scan, int bitsPerChannel) {
    if (scan.width <= 0 || scan.height <= 0) return NotUsable("the scan has no pixels");
    // The image sizes are 16-bit counts; a larger image would wrap around.
    if (scan.width > kMaxTargetDimension || scan.height > kMaxTargetDimension)
        return NotUsable("the scan is larger than 65535 pixels on a side");
    if ((scan.bitsPerSample != 8 && scan.bitsPerSample != 16) || (scan.channels != 1 && scan.channels != 3))
        return NotUsable("the scan is not 8- or 16-bit grey or RGB");
    // Later readers take RowBytes * height bytes from the buffer without checking its size again.
    if (scan.pixels.size() < scan.RowBytes() * static_cast<size_t>(scan.height))
        return NotUsable("the scan's pixel buffer is smaller than the image");
    // An 8-bit scan holds only 8-bit data and a 16-bit scan holds 9- to 16-bit data, so 12-bit
    // data in 16-bit samples is accepted while bitsPerChannel 8 with a 16-bit scan is refused;
    // this also makes the sample type chosen in LoadRawPlane match the scan's sample width.
    const bool fits = scan.bitsPerSample == 8 ? bitsPerChannel == 8 : bitsPerChannel > 8 && bitsPerChannel <= 16;
    if (!fits)
        return NotUsable("a " + std::to_string(scan.bitsPerSample) + "-bit scan cannot hold " +
                         std::to_string(bitsPerChannel) + "-bit data");
    return {};
}

// The scan's samples, read as the plane's own sample type and limited to
// maxValue; grey is spread to R, G and B.
template <typename Sample>
void SpreadToRgb(const RasterImage& scan, Sample maxValue, std::vector<Sample>& plane) {
    const size_t pixels = static_cast<size_t>(scan.width) * static_cast<size_t>(scan.height);
    SizePlane(plane, pixels * 3);
    const uint8_t* in = scan.pixels.data();
    Sample* out = plane.data();
    // memcpy reads a sample from the byte buffer in host byte order whatever its alignment.
    const auto read = [in, maxValue](size_t i) {
        Sample value;
        std::memcpy(&value, in + i * sizeof(Sample), sizeof value);
        // With a maxValue of 4095, a stored 5000 becomes 4095.
        return std::min(value, maxValue);
    };
    if (scan.channels == 3) {
        for (size_t i = 0; i < pixels * 3; ++i) {
            out[i] = read(i);
        }
        return;
    }
    for (size_t i = 0; i < pixels; ++i) {
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = read(i);
    }
}

template <typename Sample>
void Clamp(std::vector<Sample>& plane, Sample maxValue) {
    // No sample can exceed the type's maximum, so the pass over the plane is skipped, as it always
    // is for 8-bit planes.
    if (maxValue == std::numeric_limits<Sample>::max()) return;
    for (Sample& value : plane) value = std::min(value, maxValue);
}

// 90, 270 and -90 count as quarter turns, while 0, 180, 360 and 45 do not.
bool IsQuarterTurn(int16_t turn) { return turn % 180 != 0 && turn % 90 == 0; }

// The scan turned by a right angle into a new image.
bool Turned(const RasterImage& scan, int16_t turn, RasterImage& turned) {
    const bool quarter = IsQuarterTurn(turn);
    turned.width = quarter ? scan.height : scan.width;
    turned.height = quarter ? scan.width : scan.height;
    turned.bitsPerSample = scan.bitsPerSample;
    turned.channels = scan.channels;
    // Turning moves samples without changing their number, so the turned buffer has the same byte
    // size as the scan.
    turned.pixels.resize(scan.RowBytes() * static_cast<size_t>(scan.height));
    return analysis::RotateInterleaved(scan.pixels.data(), scan.width, scan.height, scan.channels, scan.bitsPerSample,
                                       turn, turned.pixels.data()) == 1;
}

// The raw plane from the scan, turned on the way. An RGB scan is turned
// straight into the plane, so that its samples are moved only once; grey is
// turned first and spread after.
template <typename Sample>
bool FillRawPlane(const RasterImage& scan, int16_t turn, Sample maxValue, std::vector<Sample>& plane) {
    // Any multiple of 360, including 0 and -360, needs no turning.
    if (turn % 360 == 0) {
        SpreadToRgb(scan, maxValue, plane);
        return true;
    }
    // A grey scan is turned at one sample per pixel into a temporary raster, and only then spread
    // to three channels.
    if (scan.channels == 1) {
        RasterImage turned;
        if (!Turned(scan, turn, turned)) return false;
        SpreadToRgb(turned, maxValue, plane);
        return true;
    }
    SizePlane(plane, static_cast<size_t>(scan.width) * static_cast<size_t>(scan.height) * 3);
    if (!analysis::RotateInterleaved(scan.pixels.data(), scan.width, scan.height, 3, scan.bitsPerSample, turn,
                                     reinterpret_cast<uint8_t*>(plane.data())))
        return false;
    // The rotation copies raw samples without limiting them, so the clamp SpreadToRgb applies
    // elsewhere is done here.
    Clamp(plane, maxValue);
    return true;
}

}  // namespace

base::Result<TargetImage> LoadRawPlane(const RasterImage& scan, int bitsPerChannel, int16_t turn) {
    // 0 means the data uses the scan's full sample depth.
    if (bitsPerChannel == 0) bitsPerChannel = scan.bitsPerSample;
    if (base::Status usable = CheckScan(scan, bitsPerChannel); !usable) return usable;
    if (turn % 90 != 0) return NotUsable("a scan is turned by right angles only");
    const bool quarter = IsQuarterTurn(turn);
    TargetImage image;
    // A quarter turn swaps width and height, so a 3000 x 2000 scan turned by 90 becomes 2000 x
    // 3000.
    image.width = static_cast<uint16_t>(quarter ? scan.height : scan.width);
    image.height = static_cast<uint16_t>(quarter ? scan.width : scan.height);
    image.bitsPerChannel = bitsPerChannel;
    const bool filled = bitsPerChannel == 8 ? FillRawPlane<uint8_t>(scan, turn, 255, image.raw8)
                                            : FillRawPlane<uint16_t>(scan, turn, image.MaxRawValue(), image.raw16);
    if (!filled) return NotUsable("the scan cannot be turned");
    return image;
}

// Square and wide images stay as they are; a tall one, such as 2000 wide and 3000 high, turns 90,
// or 270 when reversed.
int16_t LandscapeTurn(int32_t width, int32_t height, bool reversed) {
    constexpr int16_t kQuarter = 90, kThreeQuarters = 270;
    if (height <= width) return 0;
    return reversed ? kThreeQuarters : kQuarter;
}

void BuildGammaTable(TargetImage& image, double exponent) {
    const size_t entries = image.GammaEntries();
    const double maxValue = image.MaxRawValue();
    image.gamma.resize(entries * 3);
    for (size_t i = 0; i < entries; ++i) {
        // Each code is round(max * (i / max)^exponent); with max 255 and exponent 0.5, i = 64
        // gives 127.75, which rounds to 128.
        const double value = std::floor(maxValue * std::pow(static_cast<double>(i) / maxValue, exponent) + 0.5);
        const auto code = static_cast<uint16_t>(std::clamp(value, 0.0, maxValue));
        // The three channel tables are identical and stored one after another.
        image.gamma[i] = image.gamma[entries + i] = image.gamma[2 * entries + i] = code;
    }
}

namespace {

// Calls emit(index, value through the gamma table) for the raw samples
// first .. first + count - 1, index counted from first.
template <typename Emit>
void ForEachGammaSample(const TargetImage& image, size_t first, size_t count, Emit emit) {
    // Steps go three samples at a time, so first and count must cover whole pixels; each raw
    // sample indexes its channel's table directly, which relies on the clamp done when the plane
    // was filled.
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

// out receives rows * width * 3 values indexed from firstRow; an unready image or a bad row range
// leaves it untouched, and the 64-bit sum keeps firstRow + rows from wrapping.
void MapRawThroughGamma(const TargetImage& image, int32_t firstRow, int32_t rows, uint16_t* out) {
    if (!RawPlaneReady(image) || firstRow < 0 || rows < 0 || int64_t{firstRow} + rows > image.height) {
        return;
    }
    const size_t rowSamples = static_cast<size_t>(image.width) * 3;
    ForEachGammaSample(image, static_cast<size_t>(firstRow) * rowSamples, static_cast<size_t>(rows) * rowSamples,
                       [out](size_t i, uint16_t value) { out[i] = value; });
}

void MapRawToEightBits(const TargetImage& image, std::vector<uint8_t>& plane) {
    // The plane is sized and zeroed before the check, so an unready image yields zeros at the
    // expected size.
    SizePlane(plane, image.SampleCount());
    if (!RawPlaneReady(image)) {
        return;
    }
    // The shift keeps the top 8 bits, so with 12-bit data 4095 >> 4 is 255, and 8-bit data is not
    // shifted.
    const int drop = image.bitsPerChannel - 8;
    uint8_t* out = plane.data();
    ForEachGammaSample(image, 0, image.SampleCount(),
                       [out, drop](size_t i, uint16_t value) { out[i] = static_cast<uint8_t>(value >> drop); });
}

void RefreshDisplayPlane(TargetImage& image) {
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    SizePlane(image.display, image.sampling.size());
    // When sampling is not width * 3 * height bytes, display stays zeroed at sampling's size.
    if (image.sampling.size() != rowBytes * image.height) {
        return;
    }
    for (size_t y = 0; y < image.height; ++y) {
        // Row y of sampling becomes row height - 1 - y of display, so with a height of 3, row 0
        // lands in row 2.
        std::memcpy(image.display.data() + (image.height - 1 - y) * rowBytes, image.sampling.data() + y * rowBytes,
                    rowBytes);
    }
}

base::Result<TargetImage> MakeTargetImage(RasterImage scan, int bitsPerChannel, int16_t turn, bool film,
                                          const PresentRenderer& renderPresent) {
    try {
        base::Result<TargetImage> image = LoadRawPlane(scan, bitsPerChannel, turn);
        // Releasing the scan before the planes are built keeps its copy from adding to the peak
        // memory use.
        scan = RasterImage{};  // the raw plane holds the samples now
        if (image) BuildPlanes(*image, film, renderPresent);
        return image;
    } catch (const std::bad_alloc&) {
        // An allocation failure in any step, the renderer's included, becomes a not-enough-memory
        // message.
        return base::Message(base::msg::kNotEnoughMemory);
    }
}

void BuildPlanes(TargetImage& image, bool film, const PresentRenderer& renderPresent) {
    // Marks and display are reset because they describe planes that are rebuilt here.
    image.marks = RegistrationMarks{};
    image.display = {};
    BuildGammaTable(image, film ? kFilmGamma : kReflectiveGamma);
    MapRawToEightBits(image, image.sampling);
    image.present = {};  // released before the new one is rendered
    // With no renderer, a failing one, or a plane of the wrong size, present falls back to a copy
    // of the sampling plane.
    if (!renderPresent || !renderPresent(image) || image.present.size() != image.SampleCount()) {
        SizePlane(image.present, image.sampling.size());
        std::copy(image.sampling.begin(), image.sampling.end(), image.present.begin());
    }
}

}  // namespace tqx::engine

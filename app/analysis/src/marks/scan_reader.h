// How the mark finder reads a scan: every sample as a float from 0 to 1 on
// a roughly even lightness scale (wide samples are taken as linear and
// brought nearer to the eye's scale by a square root, so that the dark
// patches keep their edges), with nearest and bilinear reads.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/marks/finder.h"

namespace tqx::analysis {

// A rectangle of scan pixels; x1 and y1 lie just past its last column and row.
struct PixelRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t Width() const { return x1 - x0; }
    int32_t Height() const { return y1 - y0; }
};

class ScanReader {
public:
    // Valid() tells whether view describes a buffer the reader may use.
    explicit ScanReader(const ScanView& view);

    bool Valid() const { return valid_; }
    int32_t Width() const { return view_.width; }
    int32_t Height() const { return view_.height; }
    bool Wide() const { return view_.bitsPerSample > 8; }
    size_t Stride() const { return static_cast<size_t>(view_.stride); }
    const uint8_t* Pixels8() const { return static_cast<const uint8_t*>(view_.pixels); }
    const uint16_t* Pixels16() const { return static_cast<const uint16_t*>(view_.pixels); }

    // The tone of a raw sample value (or of a mean of raw values).
    float Tone(double raw) const {
        return static_cast<float>(Wide() ? std::sqrt(std::fmax(raw, 0.0) / maxRaw_) : raw / maxRaw_);
    }

    // The three tones of pixel (x, y), which must lie in the image.
    void Pixel(int32_t x, int32_t y, float rgb[3]) const {
        const size_t at = static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 3;
        for (int c = 0; c < 3; ++c) rgb[c] = table_[Wide() ? Pixels16()[at + c] : Pixels8()[at + c]];
    }

    // Bilinear tones at a point; false (rgb untouched) outside the image.
    bool Bilinear(double x, double y, float rgb[3]) const {
        if (!(x >= 0.0 && y >= 0.0 && x <= Width() - 1.0 && y <= Height() - 1.0)) return false;
        if (Wide()) {
            Interpolate(Pixels16(), x, y, rgb);
        } else {
            Interpolate(Pixels8(), x, y, rgb);
        }
        return true;
    }

private:
    template <typename Sample>
    void Interpolate(const Sample* pixels, double x, double y, float rgb[3]) const {
        const int32_t x0 = x < Width() - 1 ? static_cast<int32_t>(x) : Width() - 2;
        const int32_t y0 = y < Height() - 1 ? static_cast<int32_t>(y) : Height() - 2;
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        const Sample* top = pixels + static_cast<size_t>(y0) * Stride() + static_cast<size_t>(x0) * 3;
        const Sample* bottom = top + Stride();
        const float* tone = table_.data();
        for (int c = 0; c < 3; ++c) {
            const float upper = tone[top[c]] + fx * (tone[top[c + 3]] - tone[top[c]]);
            const float lower = tone[bottom[c]] + fx * (tone[bottom[c + 3]] - tone[bottom[c]]);
            rgb[c] = upper + fy * (lower - upper);
        }
    }

    ScanView view_;
    bool valid_ = false;
    double maxRaw_ = 255.0;
    std::vector<float> table_;  // tone of every raw value
};

}  // namespace tqx::analysis

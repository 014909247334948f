// A rectangle in the pixels of the image view, where the preview is drawn one
// pixel for one: the picture's place in the view, the operator's selection
// frame and the proposed frame. Left and top are the first covered column and
// row, right and bottom the edges just past the last, so that Width() is
// right - left. (The frame detection of the analysis library reports its last
// covered pixels instead; FrameFromDetection converts once.)
#pragma once

#include <cstdint>

namespace tqx {

struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

}  // namespace tqx

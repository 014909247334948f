// The target-frame detection on small arbitrary previews: any depth, colour
// flag, size and stride the descriptor can say. A refused image leaves the
// outputs alone; an accepted one gives a frame and points inside the image,
// and the frame proposed from it is a rectangle inside the image.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "analysis/frame/detection.h"
#include "engine/sampling/frame_proposal.h"
#include "fuzz_support.h"

namespace tqx::fuzz {
namespace {

using analysis::FramePoint;
using analysis::ImageBlock;
using analysis::TargetFrame;

constexpr int32_t kMaxSide = 96;
constexpr int32_t kUntouched = -777;

bool Inside(const FramePoint& p, const ImageBlock& image) {
    return p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height;
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx::fuzz;
    FuzzedDataProvider input(data, size);
    ImageBlock image;
    image.bitsPerPixel = input.PickValueInArray<int16_t>({8, 24, 8, 24, 16, 32, 0});
    image.isColour = input.ConsumeBool() ? 1 : 0;
    image.width = input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide);
    image.height = input.ConsumeIntegralInRange<int32_t>(-1, kMaxSide);
    const int32_t channels = image.isColour ? 3 : 1;
    image.stride = std::max(0, image.width) * channels + input.ConsumeIntegralInRange<int32_t>(-2, 5);
    const std::vector<uint8_t> content = input.ConsumeRemainingBytes<uint8_t>();
    const size_t bytes = static_cast<size_t>(std::max(0, image.stride)) * static_cast<size_t>(std::max(0, image.height));
    std::vector<uint8_t> pixels(bytes);
    for (size_t i = 0; i < bytes && !content.empty(); ++i) pixels[i] = content[i % content.size()];
    image.pixels = pixels.empty() ? nullptr : pixels.data();

    TargetFrame frame{kUntouched, kUntouched, kUntouched, kUntouched};
    FramePoint p[4];
    for (FramePoint& q : p) q = {kUntouched, kUntouched};
    const int16_t result = tqx::analysis::FindTargetFrame(image, frame, p[0], p[1], p[2], p[3]);
    FUZZ_CHECK(result == 0 || result == 1);
    if (result == 0) {
        if (image.bitsPerPixel != 8 && image.bitsPerPixel != 24) {
            FUZZ_CHECK(frame.top == kUntouched && frame.left == kUntouched && p[0].x == kUntouched);
        }
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.height > 0 && image.stride >= image.width * channels);
    FUZZ_CHECK(Inside({frame.left, frame.top}, image) && Inside({frame.right, frame.bottom}, image));
    for (const FramePoint& q : p) FUZZ_CHECK(Inside(q, image));
    // Sides found from blocks without an edge pixel may cross; the frame the
    // program proposes from them never does.
    const tqx::base::ViewRect proposed = tqx::engine::FrameFromDetection(true, frame, image.width, image.height);
    FUZZ_CHECK(proposed.left >= 0 && proposed.top >= 0 && proposed.left <= proposed.right &&
               proposed.top <= proposed.bottom && proposed.right <= image.width && proposed.bottom <= image.height);
    return 0;
}

// tqx-cli detect-frame: runs the automatic target-frame detection on a
// preview image file and prints the frame, the four points and the frame
// the profiling window would propose from them.
#include <cstdio>
#include <cstring>
#include <optional>
#include <new>
#include <string>
#include <vector>

#include "analysis/frame/detection.h"
#include "cli_options.h"
#include "command.h"
#include "engine/sampling/frame_proposal.h"
#include "engine/planes/image_file.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

// Declared ahead because kDetectFrame below refers to it before its definition.
int RunDetectFrame(const std::vector<std::string>& args);

const Command kDetectFrame{
    "detect-frame", "find the colour target's frame on a preview image",
    "usage: tqx-cli detect-frame --scan FILE\n"
    "  Reads the TIFF or PNG preview FILE (grey or RGB; 16-bit samples are\n"
    "  reduced to 8 bits) and prints the detected target frame (inclusive\n"
    "  pixel coordinates), the four corner points P0-P3 clockwise from the\n"
    "  top-left or leftmost one, and the scan frame proposed from them.\n"
    "  When no frame is found (a blank bed) it says so, prints the centred\n"
    "  half the profiling window proposes then, and exits with status 1.\n",
    RunDetectFrame};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "tqx-cli detect-frame: %s\n", reason.c_str());
    return kExitFailure;
}

// The detection reads 8-bit samples, as the preview scan delivers them.
void ReduceToEightBits(engine::RasterImage& image) {
    // Only 16-bit samples are reduced; any other depth is passed on unchanged.
    if (image.bitsPerSample != 16) return;
    const size_t samples = image.pixels.size() / 2;
    std::vector<uint8_t> reduced(samples);
    for (size_t i = 0; i < samples; ++i) {
        uint16_t word = 0;
        // memcpy reads each two-byte sample in native byte order without an unaligned access. The
        // high byte becomes the 8-bit sample: 0xABCD gives 0xAB.
        std::memcpy(&word, image.pixels.data() + 2 * i, sizeof word);
        reduced[i] = static_cast<uint8_t>(word >> 8);
    }
    // The buffer is replaced in place; width and height stay, and only the sample depth changes.
    image.pixels.swap(reduced);
    image.bitsPerSample = 8;
}

void PrintProposed(const base::ViewRect& proposed) {
    std::printf("proposed: left %d top %d right %d bottom %d\n", proposed.left, proposed.top,
                proposed.right, proposed.bottom);
}

void Print(const analysis::TargetFrame& f, const analysis::FramePoint (&p)[4], const base::ViewRect& proposed) {
    std::printf("frame: left %d top %d right %d bottom %d\n", f.left, f.top, f.right, f.bottom);
    for (int k = 0; k < 4; ++k) std::printf("P%d: %d %d\n", k, p[k].x, p[k].y);
    PrintProposed(proposed);
}

int RunDetectFrame(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(kDetectFrame, args, {"--scan"})) return options.usageStatus;
    if (!options.Positionals().empty()) return UsageError(kDetectFrame, "unexpected argument");
    const std::optional<std::string> file = options.Value("--scan");
    if (!file) return UsageError(kDetectFrame, "--scan FILE is required");

    base::Result<engine::RasterImage> read = engine::ReadImageFile(*file);
    if (!read) return Fail(base::AboutFile(*file, read.Failure()).Text());
    engine::RasterImage image = std::move(read).Value();
    analysis::TargetFrame frame;
    analysis::FramePoint p[4];
    int16_t result = 0;
    // Both the 8-bit reduction and the detection allocate, so running out of memory is reported
    // here with the program's message.
    try {
        ReduceToEightBits(image);
        result = analysis::FindTargetFrame(engine::DetectionBlock(image), frame, p[0], p[1], p[2], p[3]);
    } catch (const std::bad_alloc&) {
        return Fail(base::StringOrEmpty(base::msg::kNotEnoughMemory));
    }
    // A zero result means the detection could not run at all, which is reported apart from a run
    // that found no frame.
    if (result == 0) return Fail(*file + ": the frame detection could not run on this image");
    // An empty or inverted frame counts as not found. For example, left 10 and right 10 gives no
    // frame.
    const bool found = frame.right > frame.left && frame.bottom > frame.top;
    // The proposal is computed in both cases, so the not-found path can also print the fallback
    // frame it proposes.
    const base::ViewRect proposed = engine::FrameFromDetection(found, frame, image.width, image.height);
    if (!found) {
        std::printf("no target frame found\n");
        PrintProposed(proposed);
        // The proposed fallback has already been printed to stdout, and the run still ends with
        // status 1.
        return Fail(*file + ": no target frame found on this image; the centred half is proposed");
    }
    Print(frame, p, proposed);
    return kExitOk;
}

const CommandRegistration kRegistration{kDetectFrame};

}  // namespace
}  // namespace tqx::cli

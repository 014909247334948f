// tqx-cli rotate: turns an image file by any angle through the rotation
// engine. Right angles are exact and swap width and height for quarter
// turns; other angles keep the size and leave uncovered pixels black.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "analysis/rotation/engine.h"
#include "command.h"
#include "base/temporary_file.h"
#include "engine/planes/image_file.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

// Strips of about this many bytes keep the working set small for
// arbitrary angles.
constexpr int32_t kArbitraryTileBudget = 8 << 20;

// Declared ahead so that kRotate can name it as its handler before the definition below.
int RunRotate(const std::vector<std::string>& args);

// The name, summary, usage text and handler of the command; UsageError receives this object when
// the arguments are wrong.
const Command kRotate{"rotate", "rotate an image file by an angle",
                      "usage: tqx-cli rotate --angle A IN OUT\n"
                      "  Rotates the TIFF or PNG image IN clockwise by A degrees (an integer,\n"
                      "  negative turns counter-clockwise) and writes OUT, as PNG when its name\n"
                      "  ends in .png, else as TIFF. 90 and 270 swap width and height; other\n"
                      "  angles keep the size and leave pixels that no source pixel covers black.\n",
                      RunRotate};

// Prints the reason to standard error after the command's prefix and returns kExitFailure, so a
// caller can return its result at once.
int Fail(const std::string& reason) {
    std::fprintf(stderr, "tqx-cli rotate: %s\n", reason.c_str());
    return kExitFailure;
}

// Accepts a whole decimal integer with at most one leading plus; in "+-5" the plus is kept, so
// from_chars stops at it and the text is refused. Trailing text ("90x"), empty text or a value
// beyond long long also gives false.
bool ParseAngle(std::string_view text, int16_t& angle) {
    // "+90" is written as often as "90"; from_chars takes no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // The remainder keeps the sign of the value, so the result lies in -359..359 and fits int16_t:
    // "-450" gives -90, "720" gives 0.
    angle = static_cast<int16_t>(value % 360);
    return true;
}

// True for 0, ±90, ±180 and ±270, the only multiples of 90 that ParseAngle can return.
bool IsRightAngle(int16_t angle) { return angle % 90 == 0; }

// For example 3 channels of 16 bits give 48.
int16_t BitsPerPixel(const engine::RasterImage& image) {
    return static_cast<int16_t>(image.channels * image.bitsPerSample);
}

// The description points at image.pixels.data(), so the pixel buffer must already have its final
// size and must not be resized while the engine uses it.
imaging::ImageDesc Describe(engine::RasterImage& image) {
    return {BitsPerPixel(image), 1, static_cast<int32_t>(image.RowBytes()), image.width, image.height,
            image.pixels.data(), nullptr, nullptr};
}

// Reports 0 on success, else the engine's status.
int RotateArbitrary(engine::RasterImage& source, int16_t angle, engine::RasterImage& turned) {
    // Value-initialised so that every field not set below starts at zero.
    analysis::RotateRequest request{};
    request.angle = angle;
    request.source = Describe(source);
    request.destination = Describe(turned);
    request.tileBudget = kArbitraryTileBudget;
    int status = analysis::kRotateOk;
    // Processing runs only when creation returns 1 and Begin returns non-zero. RotateProcess is
    // called while it returns 1. Only a final -1 reads the engine's status; any other final value
    // leaves kRotateOk.
    if (analysis::RotateCreate(&request) == 1 && analysis::RotateBegin(&request) != 0) {
        int step = 1;
        while (step == 1) step = analysis::RotateProcess(&request);
        if (step == -1) status = analysis::RotateStatus(&request);
    } else {
        status = analysis::RotateStatus(&request);
    }
    // Reached on both branches, so the request is destroyed even when creation failed.
    analysis::RotateDestroy(&request);
    return status;
}

// Compares the last four characters case-blind: "OUT.PNG" gives true, "png" is too short and gives
// false. The cast to unsigned char keeps tolower away from negative char values.
bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// quarter also holds for arbitrary angles such as 45, so the swap needs IsRightAngle too. A
// 640x480 image becomes 480x640 at 90 or -270, and stays 640x480 at 180 or 45.
int Rotate(engine::RasterImage& source, int16_t angle, engine::RasterImage& turned) {
    const bool quarter = angle % 180 != 0;
    turned.width = quarter && IsRightAngle(angle) ? source.height : source.width;
    turned.height = quarter && IsRightAngle(angle) ? source.width : source.height;
    turned.bitsPerSample = source.bitsPerSample;
    turned.channels = source.channels;
    // Zero bytes make the black that uncovered pixels keep. The size is the source's byte count.
    turned.pixels.assign(source.pixels.size(), 0);
    // Also reached by 360 or -720, which ParseAngle reduces to 0.
    if (angle == 0) {
        turned.pixels = source.pixels;
        return analysis::kRotateOk;
    }
    // Right angles go to the interleaved routine, which is given the possibly negative angle as it
    // stands. Any result but 1 is reported as an unsupported format.
    if (IsRightAngle(angle))
        return analysis::RotateInterleaved(source.pixels.data(), source.width, source.height, source.channels,
                                           source.bitsPerSample, angle, turned.pixels.data()) == 1
                   ? analysis::kRotateOk
                   : analysis::kRotateUnsupportedFormat;
    // Other angles keep the size set above and go through the tiled engine.
    return RotateArbitrary(source, angle, turned);
}

// Every argument after --angle is taken as its value, so "--angle -90" works. Any other argument
// starting with "--" is refused. A repeated --angle overrides the earlier one.
int RunRotate(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    int16_t angle = 0;
    bool haveAngle = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--angle") {
            if (i + 1 == args.size()) return UsageError(kRotate, "--angle needs a value");
            if (!ParseAngle(args[++i], angle)) return UsageError(kRotate, "--angle must be an integer");
            haveAngle = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return UsageError(kRotate, "unknown option '" + args[i] + "'");
        } else {
            paths.push_back(args[i]);
        }
    }
    if (!haveAngle) return UsageError(kRotate, "--angle is required");
    // Exactly two plain arguments, IN then OUT, in that order.
    if (paths.size() != 2) return UsageError(kRotate, "IN and OUT are required");

    base::Result<engine::RasterImage> source = engine::ReadImageFile(paths[0]);
    if (!source) return Fail(base::AboutFile(paths[0], source.Failure()).Text());
    engine::RasterImage turned;
    // Allocation failures while sizing, copying or rotating the turned image end as a
    // not-enough-memory message. A non-zero status is printed with its number.
    try {
        if (int status = Rotate(*source, angle, turned))
            return Fail("the image cannot be rotated (status " + std::to_string(status) + ")");
    } catch (const std::bad_alloc&) {
        return Fail(base::StringOrEmpty(base::msg::kNotEnoughMemory));
    }
    // In place too: the source stays whole until the turned image is.
    const bool png = EndsWithPng(paths[1]);
    const base::Status written = base::WriteReplacing(paths[1], [&](const std::filesystem::path& file) {
        return png ? engine::WritePng(file, turned) : engine::WriteTiff(file, turned);
    });
    if (!written) return Fail(base::AboutFile(paths[1], written.Failure()).Text());
    return kExitOk;
}

// Defined after kRotate; objects in one file are initialised in order, so kRotate is ready when it
// is passed here.
const CommandRegistration kRegistration{kRotate};

}  // namespace
}  // namespace tqx::cli

// tqx-synthscan: renders a synthetic 16-bit scan of the target whose
// reference data file is given, writes it as TIFF (or PNG for a ".png"
// name) and prints the registration marks as ULx,ULy,URx,URy,BRx,BRy.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/planes/image_file.h"
#include "synthetic/reference_colours.h"
#include "synthetic/synth_scan.h"

namespace {

// Exit status 2 marks bad command-line usage, and 1 marks a failure while reading, rendering or
// writing; success returns 0.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: tqx-synthscan --target REF.Q60 --out SCAN.tif [options]\n"
    "  --target FILE   IT8.7 reference data file that gives the patch colours\n"
    "  --out FILE      scan to write: 16-bit RGB TIFF, or PNG when FILE ends in .png\n"
    "  --width W       scan width in pixels (default 3000)\n"
    "  --height H      scan height in pixels, at most the width (default 2000)\n"
    "  --angle DEG     clockwise tilt of the target, -10 to 10 (default 0.4)\n"
    "  --noise S       noise standard deviation in 16-bit codes (default 48)\n"
    "  --seed N        noise and dust seed (default 1)\n"
    "  --blur S        blur of the optics, standard deviation in pixels (default 0)\n"
    "  --dust N        specks of dust on the glass (default 0)\n"
    "Prints the registration marks as ULx,ULy,URx,URy,BRx,BRy.\n";

struct Arguments {
    std::string target, out;
    tqx::synth::ScanOptions options;
};

// Text is accepted only when from_chars consumes all of it without error, so empty text, trailing
// characters or an out-of-range value fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Every option takes a value, so an option left last without one fails. An unknown option fails
// too, a repeated one keeps its last value, and both --target and --out are required. Options not
// given keep their ScanOptions defaults, and the patch fill cannot be set here.
bool ParseArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--target") {
            args.target = value;
        } else if (name == "--out") {
            args.out = value;
        } else if (name == "--width") {
            ok = ParseNumber(value, args.options.width);
        } else if (name == "--height") {
            ok = ParseNumber(value, args.options.height);
        } else if (name == "--angle") {
            ok = ParseNumber(value, args.options.angleDegrees);
        } else if (name == "--noise") {
            ok = ParseNumber(value, args.options.noise);
        } else if (name == "--seed") {
            ok = ParseNumber(value, args.options.seed);
        } else if (name == "--blur") {
            ok = ParseNumber(value, args.options.blur);
        } else if (name == "--dust") {
            ok = ParseNumber(value, args.options.dustSpecks);
        } else {
            ok = false;
        }
        if (!ok) {
            return false;
        }
    }
    return !args.target.empty() && !args.out.empty();
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The interleaved 16-bit samples are copied byte for byte, in host byte order, into the image
// buffer. The writer is chosen by a case-sensitive ".png" suffix, and error is set only on
// failure.
bool WriteScan(const tqx::synth::SynthScan& scan, const std::string& path, std::string& error) {
    tqx::engine::RasterImage image;
    image.width = scan.width;
    image.height = scan.height;
    image.bitsPerSample = 16;
    image.channels = 3;
    image.pixels.resize(scan.pixels.size() * sizeof(uint16_t));
    std::memcpy(image.pixels.data(), scan.pixels.data(), image.pixels.size());
    const tqx::base::Status written =
        EndsWith(path, ".png") ? tqx::engine::WritePng(path, image) : tqx::engine::WriteTiff(path, image);
    if (!written) error = written.Failure().Text();
    return written.Ok();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    // --help or -h is honoured only as the sole argument; anywhere else it is an unknown option
    // and gives the usage error.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The height may not exceed the width; the other option limits are checked by RenderScan.
    if (!ParseArguments(argc, argv, args) || args.options.height > args.options.width) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    std::string error;
    tqx::synth::TargetColours colours;
    if (!tqx::synth::ReadReferenceColours(args.target, colours, &error)) {
        std::fprintf(stderr, "tqx-synthscan: %s cannot be drawn: %s\n", args.target.c_str(), error.c_str());
        return kExitFailure;
    }
    tqx::synth::SynthScan scan;
    // RenderScan returns 0 both for out-of-range options and when the scan is too small for the
    // minimum pitch.
    if (!tqx::synth::RenderScan(colours, args.options, scan)) {
        std::fprintf(stderr, "tqx-synthscan: the scan size, angle, noise or blur cannot give a usable scan\n");
        return kExitFailure;
    }
    if (!WriteScan(scan, args.out, error)) {
        std::fprintf(stderr, "tqx-synthscan: %s\n", error.c_str());
        return kExitFailure;
    }
    // The marks are printed only after the file has been written, so their appearance on stdout
    // means the scan exists.
    std::printf("%d,%d,%d,%d,%d,%d\n", scan.UL.x, scan.UL.y, scan.UR.x, scan.UR.y, scan.BR.x, scan.BR.y);
    return 0;
}

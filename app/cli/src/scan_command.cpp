// tqx-cli scan: the operator's first step without a window: preview the bed,
// take the proposed frame, scan it at full depth and save the planes.
#include <cstdio>
#include <string>

#include "cli_operator.h"
#include "cli_options.h"
#include "command.h"
#include "cli_start.h"
#include "core/warm_up.h"
#include "engine/sampling/frame_proposal.h"
#include "engine/planes/image_file.h"
#include "base/temporary_file.h"
#include "engine/planes/target_image.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx::cli {
namespace {

// Declared ahead so that kScan can hold it as its handler.
int RunScan(const std::vector<std::string>& args);

const Command kScan{
    "scan", "preview, frame and scan the target on the scanner",
    "usage: tqx-cli scan --out-raw RAW.tif [--out-sampling SAMPLING.png] [--out-preview PREVIEW.png]\n"
    "                    [--media reflective|film] [--view WxH] [--no-warmup]\n"
    "  Opens the scanner that enumeration chooses (see 'tqx-cli scanners'), waits\n"
    "  for the lamp to have been on for 300 seconds (unless --no-warmup), previews\n"
    "  the whole bed into an image view of WxH pixels (default 576x768), proposes\n"
    "  the target's frame, scans that frame at the scanner's deepest bit depth,\n"
    "  turned to landscape, and writes:\n"
    "    --out-raw       the raw scan as a 16-bit TIFF (values scaled to 16 bits)\n"
    "    --out-sampling  the 8-bit sampling plane as PNG\n"
    "    --out-preview   the preview as PNG\n"
    "  Prints the frame (preview pixels) and the scan's size and depth.\n",
    RunScan};

// Needs an integer, the lowercase letter x and another integer, each side in 16..8192. For
// example, "576x768" gives {0, 0, 576, 768], while "576X768" and "8x768" are refused.
bool ParseView(const std::string& text, base::ViewRect& view) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
        h > 8192)
        return false;
    view = base::ViewRect{0, 0, w, h};
    return true;
}

// The preview fills the view's picture; a frame in preview pixels becomes
// one in view pixels.
base::ViewRect ToViewFrame(const base::ViewRect& f, const engine::RasterImage& preview, const base::ViewRect& view) {
    // Scales each edge from preview pixels to view pixels in 64 bits and truncates. With a
    // 288-pixel-wide preview and a 576-pixel view, a left edge of 100 becomes 200.
    auto sx = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Width() / preview.width); };
    auto sy = [&](int32_t v) { return static_cast<int32_t>(int64_t{v} * view.Height() / preview.height); };
    return base::ViewRect{sx(f.left), sy(f.top), sx(f.right), sy(f.bottom)};
}

// Each raw sample is widened to 16 bits. A wide sample is shifted up by 16 minus the depth, so
// 12-bit 4095 becomes 65520. An 8-bit sample is multiplied by 257, so 255 becomes 65535. The
// buffer holds two bytes per sample.
engine::RasterImage RawAsSixteenBits(const engine::TargetImage& image) {
    engine::RasterImage out;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerSample = 16;
    out.channels = 3;
    out.pixels.resize(image.SampleCount() * 2);
    auto* words = reinterpret_cast<uint16_t*>(out.pixels.data());
    int shift = 16 - image.bitsPerChannel;
    for (size_t i = 0; i < image.SampleCount(); ++i)
        words[i] = image.RawIsWide() ? static_cast<uint16_t>(image.raw16[i] << shift)
                                     : static_cast<uint16_t>(image.raw8[i] * 257);
    return out;
}

// The writer is passed in, so one helper serves PNG and TIFF. Failures are printed to standard
// error with the file named, and the return value tells the caller whether to stop.
bool Save(base::Status (*write)(const std::filesystem::path&, const engine::RasterImage&), const std::string& path,
          const engine::RasterImage& image) {
    const base::Status saved =
        base::WriteReplacing(path, [&](const std::filesystem::path& file) { return write(file, image); });
    if (!saved) std::fprintf(stderr, "%s\n", base::AboutFile(path, saved.Failure()).Text().c_str());
    return saved.Ok();
}

int RunScan(const std::vector<std::string>& args) {
    Options o;
    if (!o.Parse(kScan, args, {"--out-raw", "--out-sampling", "--out-preview", "--media", "--view"}, {"--no-warmup"}))
        return o.usageStatus;
    if (!o.Positionals().empty()) return UsageError(kScan, "unexpected argument '" + o.Positionals()[0] + "'");
    // Only the raw file is required; the other outputs are written when named.
    if (!o.Value("--out-raw")) return UsageError(kScan, "--out-raw is required");
    std::string media = o.ValueOr("--media", "reflective");
    if (media != "reflective" && media != "film") return UsageError(kScan, "--media must be reflective or film");
    base::ViewRect view;
    if (!ParseView(o.ValueOr("--view", "576x768"), view)) return UsageError(kScan, "--view must be WxH");
    const bool film = media == "film";

    CliStart start;
    // On failure nothing reaches the scanner.
    if (!start.Start(true)) return kExitFailure;
    core::Session& session = start.GetSession();
    if (!session.SelectMedia(film)) {
        std::fprintf(stderr, "tqx-cli: the scanner offers no %s scanning\n", film ? "film" : "reflective");
        return kExitFailure;
    }
    CliOperator& op = start.Op();
    // Warm-up runs unless --no-warmup is given; a failed or cut-short wait ends the command before
    // the preview.
    if (!o.Has("--no-warmup")) {
        const base::Status warm = core::RunWarmUpGate(*start.App().Scanner(), film, start.GetClock(), op);
        op.Show(warm);
        if (!warm) return kExitFailure;
    }

    base::Result<engine::RasterImage> previewed = session.Preview(view).Run(op);
    op.Show(previewed);
    if (!previewed) return kExitFailure;
    const engine::RasterImage preview = std::move(previewed).Value();
    // The frame is proposed and printed in preview pixels and converted to view pixels only for
    // the scan request.
    base::ViewRect frame = engine::ProposeFrame(preview);
    std::printf("preview %dx%d, frame %d,%d - %d,%d\n", preview.width, preview.height, frame.left, frame.top,
                frame.right, frame.bottom);
    // The preview is saved before scanning, so a failed save stops before the scan starts.
    if (auto path = o.Value("--out-preview"); path && !Save(engine::WritePng, *path, preview)) return kExitFailure;

    base::Result<engine::TargetImage> scanned = session.Scan(ToViewFrame(frame, preview, view), view).Run(op);
    op.Show(scanned);
    if (!scanned) return kExitFailure;
    // The scan moves into the session, and the rest reads it back through session.Image().
    session.TakeScan(std::move(scanned).Value());
    const engine::TargetImage& image = session.Image();
    std::printf("scan %ux%u at %d bits per channel\n", image.width, image.height, image.bitsPerChannel);
    // The raw file comes before the sampling file; if it fails, no sampling file is written.
    if (!Save(engine::WriteTiff, *o.Value("--out-raw"), RawAsSixteenBits(image))) return kExitFailure;
    if (auto path = o.Value("--out-sampling")) {
        // The 8-bit sampling plane's bytes are copied into a raster of the scan's size for PNG
        // writing.
        engine::RasterImage sampling;
        sampling.width = image.width;
        sampling.height = image.height;
        sampling.pixels = image.sampling;
        if (!Save(engine::WritePng, *path, sampling)) return kExitFailure;
    }
    return kExitOk;
}

// Follows kScan, which is initialised first in this file.
const CommandRegistration kRegistration{kScan};

}  // namespace
}  // namespace tqx::cli

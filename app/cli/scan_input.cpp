#include "cli/scan_input.h"

#include <new>
#include <string>
#include <utility>

#include "analysis/rotate_engine.h"
#include "engine/image_file.h"
#include "shell/operator.h"
#include "shell/string_table.h"

namespace tqx::cli {
namespace {

constexpr int16_t kLandscapeTurn = 90;

bool TurnToLandscape(RasterImage& scan) {
    if (scan.width >= scan.height) return true;
    std::vector<uint8_t> turned(scan.pixels.size());
    if (!RotateInterleaved(scan.pixels.data(), scan.width, scan.height, scan.channels, scan.bitsPerSample,
                           kLandscapeTurn, turned.data()))
        return false;
    scan.pixels.swap(turned);
    std::swap(scan.width, scan.height);
    return true;
}

}  // namespace

bool LoadScanFile(const std::filesystem::path& file, bool film, const std::vector<int>& marks,
                  const PresentRenderer& renderPresent, TargetImage& image, Operator& op) {
    RasterImage scan;
    std::string error;
    if (!ReadImageFile(file, scan, error)) {
        op.ShowText(file.string() + ": " + error);
        return false;
    }
    // The planes take several times the file's pixels; running out of memory
    // for them is the operator's message, not an end of the program.
    try {
        if (!TurnToLandscape(scan)) {
            op.ShowMessage(msg::kNotEnoughMemory);
            return false;
        }
        TargetImage loaded;
        if (!LoadRawPlane(scan, scan.bitsPerSample, loaded, error)) {
            op.ShowText(file.string() + ": " + error);
            return false;
        }
        scan = RasterImage{};  // the raw plane holds the samples now
        BuildPlanes(loaded, film, renderPresent);
        if (marks.size() == 6) loaded.marks = {{marks[0], marks[1]}, {marks[2], marks[3]}, {marks[4], marks[5]}};
        image = std::move(loaded);
    } catch (const std::bad_alloc&) {
        op.ShowMessage(msg::kNotEnoughMemory);
        return false;
    }
    return true;
}

}  // namespace tqx::cli

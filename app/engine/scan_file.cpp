/*
 * Loads a scan file into a TargetImage. It reads the file, turns a portrait scan to landscape,
 * hands the samples over as the raw plane, and then builds the derived planes. Each failure is
 * shown to the operator and returns false with the image left empty.
 */
#include "engine/scan_file.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "analysis/rotate_engine.h"
#include "engine/image_file.h"
#include "shell/operator.h"
#include "shell/string_table.h"

namespace tqx {
namespace {

constexpr int16_t kLandscapeTurn = 90;

bool TurnToLandscape(RasterImage& scan) {
    // A square or landscape scan is left unturned.
    if (scan.width >= scan.height) return true;
    std::vector<uint8_t> turned(scan.pixels.size());
    if (!RotateInterleaved(scan.pixels.data(), scan.width, scan.height, scan.channels, scan.bitsPerSample,
                           kLandscapeTurn, turned.data()))
        return false;
    scan.pixels.swap(turned);
    // A quarter turn keeps the byte count but exchanges the sides, e.g. 3000 x 4000 becomes 4000 x
    // 3000.
    std::swap(scan.width, scan.height);
    return true;
}

}  // namespace

bool LoadTargetScan(const std::filesystem::path& file, bool film, const PresentRenderer& renderPresent,
                    TargetImage& image, Operator& op) {
    // Reset first, so every early return leaves an empty image.
    image = TargetImage{};
    try {
        RasterImage scan;
        std::string error;
        if (!ReadImageFile(file, scan, error)) {
            op.ShowText(file.string() + ": " + error);
            return false;
        }
        if (!TurnToLandscape(scan)) {
            op.ShowMessage(msg::kNotEnoughMemory);
            return false;
        }
        if (!LoadRawPlane(scan, scan.bitsPerSample, image, error)) {
            op.ShowText(file.string() + ": " + error);
            return false;
        }
        // Frees the scan's buffer before BuildPlanes allocates more.
        scan = RasterImage{};  // the raw plane holds the samples now
        BuildPlanes(image, film, renderPresent);
    } catch (const std::bad_alloc&) {
        // A failed allocation anywhere discards whatever planes were partly built.
        image = TargetImage{};
        op.ShowMessage(msg::kNotEnoughMemory);
        return false;
    }
    return true;
}

}  // namespace tqx

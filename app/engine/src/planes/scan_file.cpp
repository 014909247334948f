#include "engine/planes/scan_file.h"

#include <new>
#include <string>

#include "engine/planes/image_file.h"
#include "base/operator.h"
#include "base/string_table.h"

namespace tqx {
namespace {

constexpr int16_t kLandscapeTurn = 90;

// A scan taller than wide is turned to landscape on its way into the raw plane.
int16_t LandscapeTurn(const RasterImage& scan) { return scan.width < scan.height ? kLandscapeTurn : 0; }

}  // namespace

bool LoadTargetScan(const std::filesystem::path& file, bool film, const PresentRenderer& renderPresent,
                    TargetImage& image, Operator& op) {
    image = TargetImage{};
    try {
        Result<RasterImage> read = ReadImageFile(file);
        if (!read) {
            op.Show(AboutFile(file.string(), read.Failure()));
            return false;
        }
        RasterImage scan = std::move(read).Value();
        std::string error;
        if (!LoadRawPlane(scan, scan.bitsPerSample, image, error, LandscapeTurn(scan))) {
            op.ShowText(file.string() + ": " + error);
            return false;
        }
        scan = RasterImage{};  // the raw plane holds the samples now
        BuildPlanes(image, film, renderPresent);
    } catch (const std::bad_alloc&) {
        image = TargetImage{};
        op.ShowMessage(msg::kNotEnoughMemory);
        return false;
    }
    return true;
}

}  // namespace tqx

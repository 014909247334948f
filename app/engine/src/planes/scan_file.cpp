/*
 * Loads a scan file as a target image: the file is read into a raster, turned a quarter when it is
 * taller than wide, and handed with its own sample depth to MakeTargetImage; a read failure comes
 * back tagged with the file name.
 */
#include "engine/planes/scan_file.h"

#include "engine/planes/image_file.h"

namespace tqx::engine {

base::Result<TargetImage> LoadTargetScan(const std::filesystem::path& file, bool film,
                                         const PresentRenderer& renderPresent) {
    base::Result<RasterImage> scan = ReadImageFile(file);
    if (!scan) return base::AboutFile(file.string(), scan.Failure());
    const int16_t turn = LandscapeTurn(scan->width, scan->height);
    const int bits = scan->bitsPerSample;
    return MakeTargetImage(std::move(scan).Value(), bits, turn, film, renderPresent);
}

}  // namespace tqx::engine

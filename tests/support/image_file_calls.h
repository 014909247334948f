// The image reader and writers, and the raw plane's loader, as the image
// tests call them: the image or the reason beside a plain answer, so that
// one assertion line checks both.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "engine/planes/image_file.h"
#include "engine/planes/target_image.h"

namespace tqx::testing {

inline bool ReadImageInto(const std::filesystem::path& path, engine::RasterImage& image, std::string& error,
                          const engine::ImageLimits& limits = engine::ImageLimits::FromEnvironment()) {
    base::Result<engine::RasterImage> read = engine::ReadImageFile(path, limits);
    if (!read) {
        error = read.Failure().Text();
        return false;
    }
    image = std::move(read).Value();
    return true;
}

inline bool Answer(const base::Status& status, std::string& error) {
    if (!status) error = status.Failure().Text();
    return status.Ok();
}

inline bool WriteTiffFile(const std::filesystem::path& path, const engine::RasterImage& image, std::string& error) {
    return Answer(engine::WriteTiff(path, image), error);
}

inline bool WritePngFile(const std::filesystem::path& path, const engine::RasterImage& image, std::string& error) {
    return Answer(engine::WritePng(path, image), error);
}

inline bool LoadRawPlaneInto(const engine::RasterImage& scan, int bitsPerChannel, engine::TargetImage& image,
                             std::string& error, int16_t turn = 0) {
    base::Result<engine::TargetImage> loaded = engine::LoadRawPlane(scan, bitsPerChannel, turn);
    if (!loaded) {
        error = loaded.Failure().Text();
        return false;
    }
    image = std::move(loaded).Value();
    return true;
}

}  // namespace tqx::testing

// The per-format halves of image_file.cpp, and the limits every reader keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/image_file.h"

namespace tqx::image_file {

// A header may claim any size; nothing larger than this is allocated.
inline constexpr uint64_t kMaxImageBytes = uint64_t{1} << 31;
inline constexpr uint32_t kMaxDimension = 1u << 20;

// Checks the claimed size and allocates image.pixels; false with a reason
// when the image is empty or too large.
bool AllocatePixels(RasterImage& image, std::string& error);

// Checks an image handed to a writer.
bool CheckWritable(const RasterImage& image, std::string& error);

bool ReadTiff(const std::filesystem::path& path, RasterImage& image, std::string& error);
bool ReadPng(const std::filesystem::path& path, RasterImage& image, std::string& error);

}  // namespace tqx::image_file

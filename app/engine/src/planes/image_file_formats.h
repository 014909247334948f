// The per-format halves of image_file.cpp, and the limits every reader keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/planes/image_file.h"

namespace tqx::engine::image_file {

inline constexpr uint32_t kMaxDimension = 1u << 20;

// Checks the size a header declares against the limits before anything is
// allocated; false with a reason when the image is empty or too large.
bool CheckDeclaredSize(uint64_t width, uint64_t height, int bitsPerSample, const ImageLimits& limits,
                       std::string& error);

// Sets the image's size and layout and reserves room for its pixels without
// touching them: pixels stays empty and grows row by row as rows are decoded
// (AppendRow), so a file whose data is missing never costs the memory its
// header declares.
void PrepareRows(RasterImage& image, int32_t width, int32_t height, int bitsPerSample, int channels);

// Adds one row of zeros at the end of the decoded rows; returns it.
uint8_t* AppendRow(RasterImage& image);

// Checks an image handed to a writer.
bool CheckWritable(const RasterImage& image, std::string& error);

// The formats' readers and writers: false with a one-line reason, which
// image_file.cpp turns into the module's failure.
bool ReadTiff(const std::filesystem::path& path, const ImageLimits& limits, RasterImage& image, std::string& error);
bool ReadPng(const std::filesystem::path& path, const ImageLimits& limits, RasterImage& image, std::string& error);
bool WriteTiffFile(const std::filesystem::path& path, const RasterImage& image, std::string& error);
bool WritePngFile(const std::filesystem::path& path, const RasterImage& image, std::string& error);

}  // namespace tqx::engine::image_file

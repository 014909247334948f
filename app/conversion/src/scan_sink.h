// Where converted rows go: a TIFF written strip by strip, or a PNG row by
// row, either with an ICC profile embedded as it is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scan_layout.h"

namespace tqx::conversion {

class ScanSink {
public:
    virtual ~ScanSink() = default;
    // count rows of layout.RowBytes() each, in order from the top.
    virtual bool WriteRows(const uint8_t* rows, uint32_t count, std::string& error) = 0;
    virtual bool Finish(std::string& error) = 0;
};

// rowsPerStrip: the rows each WriteRows call brings (the last may bring fewer).
std::unique_ptr<ScanSink> CreateTiffSink(const std::filesystem::path& path, const ScanLayout& layout,
                                         uint32_t rowsPerStrip, const std::vector<uint8_t>& icc, std::string& error);

// Gray and RGB, with or without alpha; nullptr for other models.
std::unique_ptr<ScanSink> CreatePngSink(const std::filesystem::path& path, const ScanLayout& layout,
                                        const std::vector<uint8_t>& icc, std::string& error);

}  // namespace tqx::conversion

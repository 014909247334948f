// The rows of a scan, top of the file first: a contiguous TIFF strip by
// strip through libtiff, any other scan (PNG, TIFF with separate planes)
// through the engine's image files, read whole.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "scan_layout.h"

namespace tqx::conversion {

class ScanSource {
public:
    virtual ~ScanSource() = default;
    const ScanLayout& Layout() const { return layout_; }
    // The next count rows into rows (count x RowBytes()); false with a reason.
    virtual bool ReadRows(uint8_t* rows, uint32_t count, std::string& error) = 0;

protected:
    ScanLayout layout_;
};

// nullptr, with the reason, when the file cannot be read as a scan.
// notRgb is set when it could, but its pixels are not RGB.
std::unique_ptr<ScanSource> OpenScanSource(const std::filesystem::path& path, bool& notRgb, std::string& error);

}  // namespace tqx::conversion

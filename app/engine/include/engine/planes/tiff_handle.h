// A libtiff file handle whose messages go to the reason of the failing call,
// never to stderr, and whose single allocations keep to the image limits:
// what every reader and writer of TIFF files in the program opens.
#pragma once

#include <tiffio.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/planes/image_file.h"

namespace tqx::engine {

struct TiffMessages {
    std::string firstError;
};

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// mode as TIFFOpen takes it; messages must outlive the handle.
TiffHandle OpenTiff(const std::filesystem::path& path, const char* mode, const ImageLimits& limits,
                    TiffMessages& messages);

// what, followed by libtiff's first error in parentheses when there was one.
std::string TiffReason(const std::string& what, const TiffMessages& messages);

}  // namespace tqx::engine

// What every reader and writer of PNG files in the program shares: libpng's
// errors caught into a reason (libpng reports them by longjmp, so the
// functions that arm it hold only plain values), an owned FILE, and the
// byte order of 16-bit samples.
#pragma once

#include <png.h>

#include <cstdio>
#include <memory>

namespace tqx::engine {

struct PngError {
    char text[256] = {};
};

// Handlers for png_create_*_struct with a PngError as the error pointer:
// the first error's text is kept, warnings are dropped.
void OnPngError(png_structp png, png_const_charp message);
void OnPngWarning(png_structp png, png_const_charp message);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// PNG stores 16-bit samples big-endian; a little-endian host swaps them.
bool IsLittleEndianHost();

}  // namespace tqx::engine

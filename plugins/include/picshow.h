// The display library libPicshow32.so: draws rows of interleaved 8-bit R, G, B
// pixels into a caller's drawing target. The program calls, for every
// picture: StartShowImage(target, 24, 0, 1); ShowImage(...) once or more;
// EndShowImage(target).
//
// The drawing target (the "device context") is a pixel buffer of 24-bit
// R, G, B pixels with its own row stride (a QImage of Format_RGB888 has
// exactly this layout), or a callback that receives each clipped row.
#pragma once

#include <cstdint>

extern "C" {

// Receives one clipped row: the target coordinates of its first pixel, the
// pixels and their count.
typedef void (*PicshowRowFn)(void* context, int32_t x, int32_t y, const uint8_t* rgb, int32_t count);

struct PicshowTarget {
    uint8_t* pixels;      // top row first; may be null when drawRow is set
    int32_t width;        // pixels
    int32_t height;       // rows
    int32_t stride;       // bytes from one row to the next, at least 3 x width
    PicshowRowFn drawRow; // used instead of pixels when set
    void* context;        // handed to drawRow
};

// Non-zero when drawing may go on: a target with a usable buffer or
// callback, 24 bits per pixel.
typedef int32_t (*StartShowImageFn)(PicshowTarget* target, int32_t bitsPerPixel, int32_t reserved, int32_t mode);

// Draws height rows of width pixels starting at first, each rowBytes after
// the previous (0: rows follow each other, 3 x width), with the first pixel
// at (x, y) of the target. Rows and pixels outside the target are clipped.
// Returns the number of rows drawn.
typedef int32_t (*ShowImageFn)(PicshowTarget* target, int32_t x, int32_t y, const uint8_t* first, int32_t width,
                               int32_t height, int32_t rowBytes);

typedef int32_t (*EndShowImageFn)(PicshowTarget* target);
}

namespace picshow {
inline constexpr const char* kExportStartShowImage = "StartShowImage";
inline constexpr const char* kExportShowImage = "ShowImage";
inline constexpr const char* kExportEndShowImage = "EndShowImage";
inline constexpr int32_t kBitsPerPixel = 24;
}  // namespace picshow

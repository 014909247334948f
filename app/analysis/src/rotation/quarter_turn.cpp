#include "rotation/quarter_turn.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tqx::analysis {
namespace {

// A quarter turn reads source columns and writes destination rows. The tile
// is cut into strips of kStripColumns source columns, and each strip is
// moved in runs of a few source rows, in the order that fills its
// destination rows from left to right: a destination line is then finished
// while it is still cached instead of being fetched again for every strip.
// Every step down a column crosses a page, where the hardware prefetcher
// gives up, so each run fetches its successor while it moves.
constexpr int32_t kStripColumns = 128;
constexpr int64_t kCacheLine = 64;

// Rows a run spans: short enough that the pages of one column stay in the
// first-level translation buffer, long enough for whole cache lines of
// destination row.
template <int Bytes>
constexpr int32_t kRunRows = Bytes >= 6 ? 32 : 16;

// Pixels of 3 and 6 bytes are copied as 4 and 8: the extra bytes land on the
// next pixel of the same destination row, which is written after them.
template <int Bytes>
constexpr int kWideBytes = Bytes == 3 ? 4 : Bytes == 6 ? 8 : Bytes;

// One run of a strip: pixel k of its column i lies at in + i * Bytes +
// k * inStep and goes to out + i * outStep + k * Bytes.
struct Run {
    const uint8_t* in;
    int64_t inStep;  // plus or minus the source stride
    uint8_t* out;
    int64_t outStep;  // plus or minus the destination stride
    int32_t columns;
    int32_t length;
    int32_t columnsToRowEnd;  // from the run's first column to the end of the source row
};

// The pixels of one column. Wide copies read past the pixel, so they are
// used only where the source row goes on; the last pixel is always copied
// exactly, so nothing is written past the run.
template <int Bytes, bool Wide>
void MoveColumn(const uint8_t* in, int64_t inStep, uint8_t* out, int32_t length) {
    constexpr int kCopy = Wide ? kWideBytes<Bytes> : Bytes;
    for (int32_t k = 1; k < length; ++k, in += inStep, out += Bytes) std::memcpy(out, in, kCopy);
    if (length > 0) std::memcpy(out, in, Bytes);
}

// Neighbouring columns moved together, so that one load of a source row
// feeds several destination rows. The default moves one column at a time.
template <int Bytes>
struct ColumnGroup {
    static constexpr int32_t kColumns = 1;
    static constexpr int32_t kReadBytes = kWideBytes<Bytes>;
    static void Move(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t, int32_t length) {
        MoveColumn<Bytes, true>(in, inStep, out, length);
    }
};

// Four columns of 3-byte pixels from two 8-byte loads a source row, two
// source rows at a time.
template <>
struct ColumnGroup<3> {
    static constexpr int32_t kColumns = 4;
    static constexpr int32_t kReadBytes = 14;
    static void Move(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t outStep, int32_t length) {
        uint8_t* const row0 = out;
        uint8_t* const row1 = out + outStep;
        uint8_t* const row2 = out + 2 * outStep;
        uint8_t* const row3 = out + 3 * outStep;
        int32_t k = 0;
        constexpr uint64_t kPixel = 0xFFFFFF;
        // Two rows at a time: each 8-byte store carries a column's pixels of
        // both rows and runs 2 bytes into pixel k + 2, written next.
        for (; k + 2 < length; k += 2, in += 2 * inStep) {
            uint64_t a0, a1, b0, b1;
            std::memcpy(&a0, in, 8);
            std::memcpy(&a1, in + 6, 8);
            std::memcpy(&b0, in + inStep, 8);
            std::memcpy(&b1, in + inStep + 6, 8);
            Put8(row0 + 3 * k, (a0 & kPixel) | (b0 & kPixel) << 24);
            Put8(row1 + 3 * k, (a0 >> 24 & kPixel) | (b0 >> 24 & kPixel) << 24);
            Put8(row2 + 3 * k, (a1 & kPixel) | (b1 & kPixel) << 24);
            Put8(row3 + 3 * k, (a1 >> 24 & kPixel) | (b1 >> 24 & kPixel) << 24);
        }
        for (; k + 1 < length; ++k, in += inStep) {
            uint64_t first, second;
            std::memcpy(&first, in, 8);
            std::memcpy(&second, in + 6, 8);
            Put(row0 + 3 * k, static_cast<uint32_t>(first));
            Put(row1 + 3 * k, static_cast<uint32_t>(first >> 24));
            Put(row2 + 3 * k, static_cast<uint32_t>(second));
            Put(row3 + 3 * k, static_cast<uint32_t>(second >> 24));
        }
        if (length < 1) return;
        std::memcpy(row0 + 3 * k, in, 3);
        std::memcpy(row1 + 3 * k, in + 3, 3);
        std::memcpy(row2 + 3 * k, in + 6, 3);
        std::memcpy(row3 + 3 * k, in + 9, 3);
    }
    static void Put(uint8_t* at, uint32_t pixel) { std::memcpy(at, &pixel, 4); }
    static void Put8(uint8_t* at, uint64_t pixels) { std::memcpy(at, &pixels, 8); }
};

#if defined(__SSE2__)
// Squares of two by two 6-byte pixels: two source rows of two pixels become
// two destination rows of two pixels, one 16-byte load and store each.
template <>
struct ColumnGroup<6> {
    static constexpr int32_t kColumns = 2;
    static constexpr int32_t kReadBytes = 16;
    static void Move(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t outStep, int32_t length) {
        uint8_t* left = out;
        uint8_t* right = out + outStep;
        const __m128i firstPixel = _mm_set_epi32(0, 0, 0xFFFF, -1);
        int32_t k = 0;
        // The 16-byte stores run 4 bytes into pixel k + 2, written next.
        for (; k + 2 < length; k += 2, in += 2 * inStep) {
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + inStep));
            const __m128i leftPair = _mm_or_si128(_mm_and_si128(upper, firstPixel), _mm_slli_si128(lower, 6));
            const __m128i rightPair =
                _mm_or_si128(_mm_and_si128(_mm_srli_si128(upper, 6), firstPixel), _mm_andnot_si128(firstPixel, lower));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(left + 6 * k), leftPair);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(right + 6 * k), rightPair);
        }
        MoveColumn<6, false>(in, inStep, left + 6 * k, length - k);
        MoveColumn<6, false>(in + 6, inStep, right + 6 * k, length - k);
    }
};
#endif

template <int Bytes>
void MoveRun(const Run& run) {
    using Group = ColumnGroup<Bytes>;
    const auto readable = [&run](int32_t i, int32_t bytes) {
        return int64_t{run.columnsToRowEnd - i} * Bytes >= bytes;
    };
    int32_t i = 0;
    for (; i + Group::kColumns <= run.columns && readable(i, Group::kReadBytes); i += Group::kColumns)
        Group::Move(run.in + i * Bytes, run.inStep, run.out + i * run.outStep, run.outStep, run.length);
    for (; i < run.columns; ++i) {
        if (readable(i, kWideBytes<Bytes>))
            MoveColumn<Bytes, true>(run.in + i * Bytes, run.inStep, run.out + i * run.outStep, run.length);
        else
            MoveColumn<Bytes, false>(run.in + i * Bytes, run.inStep, run.out + i * run.outStep, run.length);
    }
}

// Every line of the span, into the second-level cache. The prefetches are
// forced inline: gcc takes a function that does nothing but prefetch for one
// without effect and drops its calls.
template <bool Write>
[[gnu::always_inline]] inline void PrefetchSpan(const uint8_t* first, int64_t bytes) {
    for (int64_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(first + offset, Write, 2);
    if (bytes > 0) __builtin_prefetch(first + bytes - 1, Write, 2);
}

template <int Bytes>
[[gnu::always_inline]] inline void Prefetch(const Run& run) {
    const int64_t rowBytes = int64_t{run.columns} * Bytes;
    const int64_t columnBytes = int64_t{run.length} * Bytes;
    for (int32_t k = 0; k < run.length; ++k) PrefetchSpan<false>(run.in + k * run.inStep, rowBytes);
    for (int32_t i = 0; i < run.columns; ++i) PrefetchSpan<true>(run.out + i * run.outStep, columnBytes);
}

inline uint8_t* PixelAt(const RotatePlane& plane, int64_t x, int64_t y) { return plane.base + y * plane.stride + x; }

// The runs of a tile, strip by strip. Within a strip they go the way its
// destination rows fill: clockwise from the tile's bottom row up (source
// (x, y) goes to (H - 1 - y, x)), otherwise from its top row down (source
// (x, y) goes to (y, W - 1 - x)).
template <int Bytes, bool Clockwise>
class RunWalk {
public:
    RunWalk(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h, const RotateRect& tile)
        : src_(src), dst_(dst), w_(w), h_(h), tile_(tile),
          runsPerStrip_((int64_t{tile.bottom} - tile.top + kRows - 1) / kRows),
          count_(runsPerStrip_ * ((int64_t{tile.right} - tile.left + kStripColumns - 1) / kStripColumns)) {}

    int64_t Count() const { return count_; }

    // The run with the given number; an empty one past the last.
    Run At(int64_t number) const {
        if (number < 0 || number >= count_) return {};
        const int32_t x0 = tile_.left + static_cast<int32_t>(number / runsPerStrip_) * kStripColumns;
        const int32_t columns = std::min(kStripColumns, tile_.right - x0);
        const int64_t skipped = number % runsPerStrip_ * kRows;
        const int64_t height = int64_t{tile_.bottom} - tile_.top;
        const auto length = static_cast<int32_t>(std::min<int64_t>(kRows, height - skipped));
        const int64_t left = int64_t{x0} * Bytes;
        if (Clockwise) {
            const int64_t below = tile_.bottom - skipped;  // one past the run's lowest source row
            return {PixelAt(src_, left, below - 1), -src_.stride, PixelAt(dst_, (h_ - below) * Bytes, x0),
                    dst_.stride, columns, length, w_ - x0};
        }
        const int64_t top = tile_.top + skipped;
        return {PixelAt(src_, left, top), src_.stride, PixelAt(dst_, top * Bytes, int64_t{w_} - 1 - x0), -dst_.stride,
                columns, length, w_ - x0};
    }

private:
    static constexpr int32_t kRows = kRunRows<Bytes>;
    const RotatePlane& src_;
    const RotatePlane& dst_;
    int32_t w_, h_;
    RotateRect tile_;
    int64_t runsPerStrip_, count_;
};

}  // namespace

template <int Bytes, bool Clockwise>
void QuarterTurn(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h, const RotateRect& tile) {
    if (tile.bottom <= tile.top || tile.right <= tile.left) return;
    const RunWalk<Bytes, Clockwise> walk(src, dst, w, h, tile);
    Run run = walk.At(0);
    for (int64_t number = 1; number <= walk.Count(); ++number) {
        const Run next = walk.At(number);
        Prefetch<Bytes>(next);
        MoveRun<Bytes>(run);
        run = next;
    }
}

#define TQX_QUARTER_TURN(bytes)                                                                              \
    template void QuarterTurn<bytes, true>(const RotatePlane&, const RotatePlane&, int32_t, int32_t,         \
                                           const RotateRect&);                                              \
    template void QuarterTurn<bytes, false>(const RotatePlane&, const RotatePlane&, int32_t, int32_t,        \
                                            const RotateRect&);
TQX_QUARTER_TURN(1)
TQX_QUARTER_TURN(2)
TQX_QUARTER_TURN(3)
TQX_QUARTER_TURN(4)
TQX_QUARTER_TURN(6)
#undef TQX_QUARTER_TURN

}  // namespace tqx::analysis

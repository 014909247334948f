/*
 * Runs one LittleCMS transform over a batch of rows split into up to eight bands. The calling
 * thread converts the first band, and helper threads convert the others. Each band reads and
 * writes its own run of rows in the shared buffers, and the caller joins every helper before
 * returning. A band whose thread cannot start runs on the caller instead.
 */
#include "row_transform.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tqx::conversion {
namespace {

constexpr unsigned kMostThreads = 8;
constexpr uint32_t kLeastBandRows = 16;  // below this a thread costs more than it saves

void Band(cmsHTRANSFORM transform, const uint8_t* in, size_t inRowBytes, uint8_t* out, size_t outRowBytes,
          uint32_t width, uint32_t first, uint32_t rows) {
    if (rows == 0) return;
    cmsDoTransformLineStride(transform, in + first * inRowBytes, out + first * outRowBytes, width, rows,
                             static_cast<cmsUInt32Number>(inRowBytes), static_cast<cmsUInt32Number>(outRowBytes), 0, 0);
}

}  // namespace

void TransformRows(cmsHTRANSFORM transform, const uint8_t* in, size_t inRowBytes, uint8_t* out, size_t outRowBytes,
                   uint32_t width, uint32_t rows) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    // Each band gets at least 16 rows. With 8 cores, 1000 rows give 8 bands of 125 rows, while 20
    // rows give 1 band done wholly by the caller.
    const uint32_t bands = std::max(1u, std::min(cores, rows / kLeastBandRows));
    const uint32_t bandRows = (rows + bands - 1) / bands;
    std::vector<std::thread> helpers;
    uint32_t first = bandRows;  // this thread takes the first band
    for (; first < rows; first += bandRows) {
        const uint32_t count = std::min(bandRows, rows - first);
        try {
            helpers.emplace_back(Band, transform, in, inRowBytes, out, outRowBytes, width, first, count);
        } catch (const std::system_error&) {
            // The band still gets converted, only in order on the caller, so the output never has
            // rows left out.
            Band(transform, in, inRowBytes, out, outRowBytes, width, first, count);  // no thread to be had
        }
    }
    Band(transform, in, inRowBytes, out, outRowBytes, width, 0, std::min(bandRows, rows));
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace tqx::conversion

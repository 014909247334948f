// A fixed-size little-endian record, filled field by field at named
// offsets: the byte image of the tone and colour files.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tqx::engine {

class CalibrationRecord {
public:
    explicit CalibrationRecord(size_t size) : bytes_(size, 0) {}

    void PutU16(size_t offset, uint16_t v) { PutLittleEndian(offset, v, 2); }
    void PutU32(size_t offset, uint32_t v) { PutLittleEndian(offset, v, 4); }
    void PutDouble(size_t offset, double v) { PutLittleEndian(offset, std::bit_cast<uint64_t>(v), 8); }
    // Zero-padded text; at least one zero byte always ends it.
    void PutText(size_t offset, size_t field, std::string_view text) {
        const size_t n = text.size() < field ? text.size() : field - 1;
        std::memcpy(bytes_.data() + offset, text.data(), n);
    }
    void Append(const CalibrationRecord& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void PutLittleEndian(size_t offset, uint64_t v, size_t width) {
        for (size_t i = 0; i < width; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> bytes_;
};

// Creates or replaces the file through a temporary file beside it, so that
// a write that fails leaves the file that was there, whole; the failure
// names the file.
base::Status WriteRecordFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace tqx::engine

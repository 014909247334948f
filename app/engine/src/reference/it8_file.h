// The plain byte reader under the reference data readers: a file read in
// fixed blocks, sequentially or from a given offset, plus the block sizes and
// keywords of the IT8.7 exchange format that the readers interpret.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tqx::engine::it8 {

inline constexpr size_t kHeaderBytes = 512;   // where the header keywords must lie
inline constexpr size_t kPreparseBlock = 512;
inline constexpr size_t kSearchBlock = 256;   // the full read's search for the data section
inline constexpr size_t kEntryBlock = 512;    // one entry read of the full read

inline constexpr std::string_view kSignature = "IT8.7";
inline constexpr size_t kVersionDigitIndex = 6;
inline constexpr std::string_view kDescriptor = "DESCRIPTOR";
inline constexpr std::string_view kManufacture = "MANUFACTURE";  // also matches "MANUFACTURER"
inline constexpr std::string_view kProductionDate = "PROD_DATE";
inline constexpr std::string_view kBeginDataFormat = "BEGIN_DATA_FORMAT";
inline constexpr std::string_view kEndData = "END_DATA";
inline constexpr size_t kEndDataWindow = 8;   // "END_DATA" is looked for in this many characters
inline constexpr std::string_view kEntryLetters = "ABCDEFGHIJKL";
inline constexpr std::string_view kKodakMaker = "Kodak";
inline constexpr size_t kMakerWindow = 50;

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool Open(const std::string& path);

    // Appends up to size bytes from the current position to buffer; returns
    // the number appended. A short read marks the end of the file.
    size_t Append(std::string& buffer, size_t size);

    // Replaces buffer with up to size bytes from offset.
    size_t ReadAt(int64_t offset, std::string& buffer, size_t size);

    bool AtEnd() const { return atEnd_; }
    int64_t Position() const { return position_; }

private:
    std::FILE* file_ = nullptr;
    int64_t position_ = 0;
    bool atEnd_ = false;
};

// Keeps only the last count bytes of buffer (all of it when shorter).
void KeepTail(std::string& buffer, size_t count);

}  // namespace tqx::engine::it8

// The writing procedure: the header, then each tag's table entry and data at
// two running cursors, the size field holding the end of the last tag.
#include "icc_writer.h"

#include <new>
#include <string_view>
#include <vector>

#include "icc_encoding.h"
#include "icc_layout.h"
#include "icc_output_file.h"
#include "icc_tags.h"

namespace profgen {
namespace {

using namespace icc;

struct TagSpec {
    const char* signature;
    uint32_t size;
    void (*put)(uint8_t*, const ProfileContent&);
};

// Table order, which is also the order of the data.
constexpr TagSpec kTags[kTagCount] = {
    {"desc", kDescSize, [](uint8_t* at, const ProfileContent& c) { PutDescTag(at, c.description); }},
    {"cprt", kCprtSize, [](uint8_t* at, const ProfileContent&) { PutCprtTag(at); }},
    {"wtpt", kXyzSize, [](uint8_t* at, const ProfileContent&) { PutWhitePointTag(at); }},
    {"rXYZ", kXyzSize, [](uint8_t* at, const ProfileContent& c) { PutColorantTag(at, c.colorant, 0); }},
    {"gXYZ", kXyzSize, [](uint8_t* at, const ProfileContent& c) { PutColorantTag(at, c.colorant, 1); }},
    {"bXYZ", kXyzSize, [](uint8_t* at, const ProfileContent& c) { PutColorantTag(at, c.colorant, 2); }},
    {"rTRC", kCurveSize, [](uint8_t* at, const ProfileContent& c) { PutCurveTag(at, c.inputCurves[0]); }},
    {"gTRC", kCurveSize, [](uint8_t* at, const ProfileContent& c) { PutCurveTag(at, c.inputCurves[1]); }},
    {"bTRC", kCurveSize, [](uint8_t* at, const ProfileContent& c) { PutCurveTag(at, c.inputCurves[2]); }},
    {"A2B0", kLutSize, [](uint8_t* at, const ProfileContent& c) { PutLutTag(at, c); }},
};

// The table holds the tags the public header lists, in its order.
constexpr bool SameSignatures() {
    for (uint32_t i = 0; i < kTagCount; ++i)
        if (std::string_view(kTags[i].signature) != kTagSignatures[i]) return false;
    return true;
}
static_assert(SameSignatures());

// Each tag's data starts at the end of the previous one, rounded up to a
// multiple of 4.
constexpr uint32_t NextTagData(uint32_t end) { return (end + 3) & ~3u; }

constexpr uint32_t EndOfTagData() {
    uint32_t cursor = kFirstTagData, end = kFirstTagData;
    for (const TagSpec& tag : kTags) {
        end = cursor + tag.size;
        cursor = NextTagData(end);
    }
    return end;
}
static_assert(EndOfTagData() == kProfileSize);

bool IsComplete(const ProfileContent& c) {
    if (c.colorant == nullptr) return false;
    for (int i = 0; i < 3; ++i)
        if (c.inputCurves[i] == nullptr || c.lutPlanes[i] == nullptr || c.outputCurves[i] == nullptr) return false;
    return true;
}

void PutTagEntry(uint8_t* entry, const TagSpec& tag, uint32_t dataCursor) {
    PutSignature(entry, tag.signature);
    PutU32(entry + 4, dataCursor);
    PutU32(entry + 8, tag.size);
}

// The whole file is laid out in memory and written at once: one system
// call instead of three a tag, and the file is never seen half-made anyway,
// since it only replaces the target when complete.
void LayOut(uint8_t* image, const ProfileContent& content, std::time_t created) {
    PutHeader(image, content, created);
    PutU32(image + kTagCountOffset, kTagCount);
    uint32_t tableCursor = kTagTableOffset;
    uint32_t dataCursor = kFirstTagData;
    for (const TagSpec& tag : kTags) {
        PutTagEntry(image + tableCursor, tag, dataCursor);
        tableCursor += kTagEntrySize;
        tag.put(image + dataCursor, content);
        dataCursor = NextTagData(dataCursor + tag.size);
    }
    PutU32(image + kSizeField, kProfileSize);
}

int WriteContents(ReplacingFile* file, const ProfileContent& content, std::time_t created) {
    std::vector<uint8_t> image(kProfileSize, 0);
    LayOut(image.data(), content, created);
    return WriteAt(file, 0, image.data(), image.size());
}

}  // namespace

int WriteProfileAt(const char* path, const ProfileContent& content, std::time_t created) {
    if (!IsComplete(content)) return 0;
    ReplacingFile file;
    try {
        if (!OpenReplacing(path, &file)) return 0;
        if (WriteContents(&file, content, created)) return CommitReplacing(&file);
    } catch (const std::bad_alloc&) {
        // Treated like a failed write.
    }
    DiscardReplacing(&file);
    return 0;
}

int WriteProfile(const char* path, const ProfileContent& content) {
    return WriteProfileAt(path, content, std::time(nullptr));
}

}  // namespace profgen

// The writing procedure: the header, then each tag's table entry and data at
// two running cursors, with the size field rewritten after every tag.
#include "icc_writer.h"

#include <new>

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
    TagBytes (*build)(const ProfileContent&);
};

// Table order, which is also the order of the data.
const TagSpec kTags[kTagCount] = {
    {"desc", kDescSize, [](const ProfileContent& c) { return BuildDescTag(c.description); }},
    {"cprt", kCprtSize, [](const ProfileContent&) { return BuildCprtTag(); }},
    {"wtpt", kXyzSize, [](const ProfileContent&) { return BuildWhitePointTag(); }},
    {"rXYZ", kXyzSize, [](const ProfileContent& c) { return BuildColorantTag(c.colorant, 0); }},
    {"gXYZ", kXyzSize, [](const ProfileContent& c) { return BuildColorantTag(c.colorant, 1); }},
    {"bXYZ", kXyzSize, [](const ProfileContent& c) { return BuildColorantTag(c.colorant, 2); }},
    {"rTRC", kCurveSize, [](const ProfileContent& c) { return BuildCurveTag(c.inputCurves[0]); }},
    {"gTRC", kCurveSize, [](const ProfileContent& c) { return BuildCurveTag(c.inputCurves[1]); }},
    {"bTRC", kCurveSize, [](const ProfileContent& c) { return BuildCurveTag(c.inputCurves[2]); }},
    {"A2B0", kLutSize, [](const ProfileContent& c) { return BuildLutTag(c); }},
};

bool IsComplete(const ProfileContent& c) {
    if (c.colorant == nullptr) return false;
    for (int i = 0; i < 3; ++i)
        if (c.inputCurves[i] == nullptr || c.lutPlanes[i] == nullptr || c.outputCurves[i] == nullptr) return false;
    return true;
}

int WriteU32At(ReplacingFile* file, uint32_t offset, uint32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, value);
    return WriteAt(file, offset, bytes, sizeof bytes);
}

int WriteTagEntry(ReplacingFile* file, uint32_t tableCursor, const TagSpec& tag, uint32_t dataCursor) {
    uint8_t entry[kTagEntrySize];
    PutSignature(entry, tag.signature);
    PutU32(entry + 4, dataCursor);
    PutU32(entry + 8, tag.size);
    return WriteAt(file, tableCursor, entry, sizeof entry);
}

int WriteContents(ReplacingFile* file, const ProfileContent& content, std::time_t created) {
    TagBytes header = BuildHeader(content, created);
    if (!WriteAt(file, 0, header.data(), header.size())) return 0;
    if (!WriteU32At(file, kTagCountOffset, kTagCount)) return 0;
    uint32_t tableCursor = kTagTableOffset;
    uint32_t dataCursor = kFirstTagData;
    for (const TagSpec& tag : kTags) {
        if (!WriteTagEntry(file, tableCursor, tag, dataCursor)) return 0;
        tableCursor += kTagEntrySize;
        TagBytes bytes = tag.build(content);
        if (!WriteAt(file, dataCursor, bytes.data(), bytes.size())) return 0;
        uint32_t end = dataCursor + tag.size;
        if (!WriteU32At(file, kSizeField, end)) return 0;
        dataCursor = (end + 3) & ~3u;
    }
    return 1;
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

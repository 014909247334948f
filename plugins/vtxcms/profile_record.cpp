/*
 * Fills one fixed-size record about an open profile. The record is zeroed first. Then these are
 * written at offsets from vtxcms.h: the description text, five header signatures byte by byte, the
 * model and the low 32 bits of the attributes in host byte order, the creation date as six 16-bit
 * fields, and the path. Callers check PathFitsRecord first, because FillRecord copies the path
 * without a length check.
 */
#include "profile_record.h"

#include <cstring>
#include <ctime>

#include "vtxcms.h"

namespace vtxcms {
namespace {

void PutSignature(uint8_t* record, size_t offset, uint32_t signature) {
    // Most significant byte first, so 0x12345678 is stored as 12 34 56 78 whatever the host byte
    // order.
    for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(signature >> (24 - 8 * i));
}

template <typename T>
void PutNumber(uint8_t* record, size_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

void PutCreationDate(uint8_t* record, cmsHPROFILE profile) {
    struct tm created {};
    // A header without a date leaves the six fields zero from the memset in FillRecord.
    if (!cmsGetHeaderCreationDateTime(profile, &created)) return;
    const int fields[6] = {created.tm_year + 1900, created.tm_mon + 1, created.tm_mday,
                           created.tm_hour,        created.tm_min,     created.tm_sec};
    for (int i = 0; i < 6; ++i)
        PutNumber(record, kRecCreated + 2 * i, static_cast<uint16_t>(fields[i]));
}

}  // namespace

// Strict less-than keeps at least one byte after the path, so a path of kRecPathSize - 1 bytes
// still fits.
bool PathFitsRecord(const std::string& path) { return path.size() < kRecPathSize; }

void FillRecord(cmsHPROFILE profile, const std::string& path, uint8_t* record) {
    std::memset(record, 0, kRecordSize);
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US",
                           reinterpret_cast<char*>(record + kRecDescription), kRecDescriptionSize);
    PutSignature(record, kRecDeviceClass, cmsGetDeviceClass(profile));
    PutSignature(record, kRecColourSpace, cmsGetColorSpace(profile));
    PutSignature(record, kRecConnectionSpace, cmsGetPCS(profile));
    PutSignature(record, kRecManufacturer, cmsGetHeaderManufacturer(profile));
    PutSignature(record, kRecCreator, cmsGetHeaderCreator(profile));
    PutNumber(record, kRecDeviceModel, static_cast<uint32_t>(cmsGetHeaderModel(profile)));
    cmsUInt64Number attributes = 0;
    cmsGetHeaderAttributes(profile, &attributes);
    PutNumber(record, kRecMedia, static_cast<uint32_t>(attributes));
    PutCreationDate(record, profile);
    // No terminator is copied; the zero after the path comes from the memset and the
    // PathFitsRecord precondition.
    std::memcpy(record + kRecPath, path.data(), path.size());
}

}  // namespace vtxcms

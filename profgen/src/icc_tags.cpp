/*
 * Turns the builder's numbers into profile bytes: each Put function fills one header or tag at a
 * pointer into the zeroed image, while the writer picks the place and the order. Every multi-byte
 * value is big-endian through the encoding helpers, and XYZ triples and 0..255 curves share the
 * helpers below, so the header and the tags encode alike.
 */
#include "icc_tags.h"

#include <cstring>

#include "icc_encoding.h"
#include "icc_layout.h"

namespace profgen {
namespace {

using namespace icc;

void PutXyz(uint8_t* at, double x, double y, double z) {
    PutU32(at, EncodeS15Fixed16(x));
    PutU32(at + 4, EncodeS15Fixed16(y));
    PutU32(at + 8, EncodeS15Fixed16(z));
}

// Each 0..255 value becomes trunc(v / 255 × 65535), so 127.5 gives 32767; values beyond the range
// saturate at 0 or 65535.
void PutCurveEntries(uint8_t* at, const double* curve) {
    for (uint32_t i = 0; i < kCurveEntries; ++i) PutU16(at + 2 * i, EncodeCurveEntry(curve[i]));
}

void PutDate(uint8_t* at, std::time_t created) {
    std::tm utc{};
    gmtime_r(&created, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    const int fields[6] = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
    for (int i = 0; i < 6; ++i) PutU16(at + 2 * i, static_cast<uint16_t>(fields[i]));
}

// Grid points in file order: red slowest, blue fastest, L', a', b' each.
void PutGrid(uint8_t* at, const double* const planes[3]) {
    // Each node's three values lie together, 6 bytes a node, in the caller's node order, which
    // already runs blue fastest.
    for (int node = 0; node < kGridNodes; ++node)
        for (int plane = 0; plane < 3; ++plane, at += 2) PutU16(at, EncodeCurveEntry(planes[plane][node]));
}

}  // namespace

// Size, flags, the high attribute word and the rendering intent are left zero; the low attribute
// word holds film as given.
void PutHeader(uint8_t* h, const ProfileContent& content, std::time_t created) {
    PutSignature(h + kCmmField, kCmm);
    PutU32(h + kVersionField, kVersion);
    PutSignature(h + kClassField, kDeviceClass);
    PutSignature(h + kColourSpaceField, kColourSpace);
    PutSignature(h + kConnectionSpaceField, kConnectionSpace);
    PutDate(h + kDateField, created);
    PutSignature(h + kMagicField, kMagic);
    PutSignature(h + kPlatformField, kPlatform);
    PutSignature(h + kManufacturerField, kMaker);
    PutU32(h + kModelField, content.modelId);
    PutU32(h + kAttributesLowField, static_cast<uint32_t>(content.film));
    PutXyz(h + kIlluminantField, kD50[0], kD50[1], kD50[2]);
    PutSignature(h + kCreatorField, kMaker);
}

void PutDescTag(uint8_t* tag, const char* description) {
    PutSignature(tag, "desc");
    // The count is always 36, whatever the text's length; bytes past the copied text stay zero
    // from the image.
    PutU32(tag + kDescAsciiCount, kDescTextLength);
    // strnlen, not strlen: a description without a zero in its first 36
    // bytes is read no further.
    std::size_t length = description == nullptr ? 0 : strnlen(description, kDescTextLength);
    if (length > 0) std::memcpy(tag + kDescAsciiText, description, length);
}

void PutCprtTag(uint8_t* tag) {
    PutSignature(tag, "text");
    std::memcpy(tag + kTagTypeHeader, kCopyright, std::strlen(kCopyright));
}

void PutWhitePointTag(uint8_t* tag) {
    PutSignature(tag, "XYZ ");
    PutXyz(tag + kTagTypeHeader, kD50[0], kD50[1], kD50[2]);
}

void PutColorantTag(uint8_t* tag, const double* colorant, int channel) {
    PutSignature(tag, "XYZ ");
    // The matrix is stored by rows, so channel 1 (green) takes X, Y and Z from indices 1, 4 and 7.
    PutXyz(tag + kTagTypeHeader, colorant[channel], colorant[3 + channel], colorant[6 + channel]);
}

void PutCurveTag(uint8_t* tag, const double* curve) {
    PutSignature(tag, "curv");
    PutU32(tag + kCurveCountOffset, kCurveEntries);
    PutCurveEntries(tag + kCurveDataOffset, curve);
}

void PutLutTag(uint8_t* t, const ProfileContent& content) {
    PutSignature(t, "mft2");
    t[kLutInputChannelsOffset] = 3;
    t[kLutInputChannelsOffset + 1] = 3;
    t[kLutInputChannelsOffset + 2] = kLutGridPoints;
    // Only words 0, 4 and 8 of the 3 × 3 matrix, 16 bytes apart, are written; the zero words
    // between them make it the identity.
    for (int i = 0; i < 3; ++i) PutU32(t + kLutMatrixOffset + 16 * i, EncodeS15Fixed16(1.0));
    PutU16(t + kLutInputEntriesOffset, kCurveEntries);
    PutU16(t + kLutOutputEntriesOffset, kLutOutputEntries);
    for (int c = 0; c < 3; ++c) PutCurveEntries(t + kLutInputTablesOffset + c * kCurveEntries * 2, content.inputCurves[c]);
    PutGrid(t + kLutClutOffset, content.lutPlanes);
    for (int c = 0; c < 3; ++c) {
        uint8_t* out = t + kLutOutputTablesOffset + c * kLutOutputEntries * 2;
        for (uint32_t i = 0; i < kLutOutputEntries; ++i) PutU16(out + 2 * i, EncodeUnitEntry(content.outputCurves[c][i]));
    }
}

}  // namespace profgen

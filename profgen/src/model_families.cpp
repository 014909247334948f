// The numeric model codes of each family. Codes are disjoint between
// families; the only code shared is kSharedFamilyCode, whose variant 2 belongs to
// F2 and variant 0 to F8 (other variants belong to no family).
#include "model_families.h"

#include <array>
#include <cstddef>

namespace profgen {
namespace {

struct FamilyMembers {
    Family family;
    std::array<uint16_t, 5> codes;
    std::size_t codeCount;
};

// Members matched on the model code alone. F3 appears here for the byte and
// tone tables only; the resource selection knows it by identifier.
constexpr std::array<FamilyMembers, kFamilyCount> kFamilies = {{
    {Family::F1, {0x0101, 0x0102}, 2},
    {Family::F2, {0x0201, 0x0202}, 2},
    {Family::F3, {0x0301, 0x0302}, 2},
    {Family::F4, {0x0401, 0x0402}, 2},
    {Family::F5, {0x0501}, 1},
    {Family::F6, {0x0601}, 1},
    {Family::F7, {0x0701, 0x0702}, 2},
    {Family::F8, {0x0801, 0x0802, 0x0803, 0x0804, 0x0805}, 5},
    {Family::F9, {0x0901}, 1},
    {Family::F10, {0x0A01, 0x0A02, 0x0A03}, 3},
    {Family::F11, {0x0B01}, 1},
    {Family::F12, {0x0C01}, 1},
}};

struct FamilyIdentifier {
    Family family;
    int32_t modelId;
};

constexpr std::array<FamilyIdentifier, 2> kSharedIdentifiers = {{
    {Family::F2, MakeModelId(kSharedFamilyCode, 2)},
    {Family::F8, MakeModelId(kSharedFamilyCode, 0)},
}};

// For the curve-table resources F3 is these two complete identifiers only.
constexpr std::array<int32_t, 2> kF3ResourceIdentifiers = {MakeModelId(0x0301, 0), MakeModelId(0x0302, 0)};

Family FamilyOfCode(uint16_t code) {
    for (const FamilyMembers& f : kFamilies)
        for (std::size_t i = 0; i < f.codeCount; ++i)
            if (f.codes[i] == code) return f.family;
    return Family::None;
}

Family FamilyOfIdentifier(int32_t modelId) {
    for (const FamilyIdentifier& f : kSharedIdentifiers)
        if (f.modelId == modelId) return f.family;
    return Family::None;
}

bool CodeIn(Family family, uint16_t code) { return FamilyOfCode(code) == family; }

}  // namespace

Family TableFamily(int32_t modelId) {
    Family byIdentifier = FamilyOfIdentifier(modelId);
    if (byIdentifier != Family::None) return byIdentifier;
    return FamilyOfCode(ModelCode(modelId));
}

Family ResourceFamily(int32_t modelId) {
    for (int32_t id : kF3ResourceIdentifiers)
        if (id == modelId) return Family::F3;
    Family family = TableFamily(modelId);
    return family == Family::F3 ? Family::None : family;
}

int FamilyCodes(Family family, uint16_t* codes, int capacity) {
    for (const FamilyMembers& f : kFamilies) {
        if (f.family != family) continue;
        for (std::size_t i = 0; i < f.codeCount && static_cast<int>(i) < capacity; ++i) codes[i] = f.codes[i];
        return static_cast<int>(f.codeCount);
    }
    return 0;
}

bool IsPlainCurveModel(int32_t modelId) {
    uint16_t code = ModelCode(modelId);
    return CodeIn(Family::F3, code) || CodeIn(Family::F9, code);
}

bool IsFilmNormalisedModel(int32_t modelId) { return CodeIn(Family::F1, ModelCode(modelId)); }

}  // namespace profgen

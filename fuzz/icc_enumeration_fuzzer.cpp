// The colour-matching stand-in's reading of profile files: one file of any
// bytes in a colour directory, opened for its header and tag table, listed
// as an installed input profile of the scanner and media its own header
// names, and described in a record. A file is listed only when it carries
// the builder's marking and tags; every record's texts end inside their
// fields and its path is the file's.
#include <cstring>
#include <string>
#include <vector>

#include "colour_directory.h"
#include "fuzz_support.h"
#include "input_profile_rule.h"
#include "profile_file.h"
#include "profile_record.h"
#include "vtxcms.h"

namespace tqx::fuzz {
namespace {

bool EndsInside(const uint8_t* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

void CheckRecord(const uint8_t* record, const std::string& path) {
    FUZZ_CHECK(EndsInside(record + vtxcms::kRecDescription, vtxcms::kRecDescriptionSize));
    FUZZ_CHECK(EndsInside(record + vtxcms::kRecPath, vtxcms::kRecPathSize));
    FUZZ_CHECK(path == reinterpret_cast<const char*>(record + vtxcms::kRecPath));
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx::fuzz;
    static const vtxcms::ProfileReader reader;
    std::error_code ec;
    const std::filesystem::path directory = WorkFolder() / "icc";
    std::filesystem::create_directories(directory, ec);
    const std::string path = WriteInput("icc/scanner.icm", data, size).string();

    const vtxcms::Profile profile = reader.Open(path);
    vtxcms::InputProfileKey key{0x4B170003u, vtxcms::kMediaReflective};
    bool installed = false;
    if (profile) {
        cmsUInt64Number attributes = 0;
        cmsGetHeaderAttributes(profile.get(), &attributes);
        key = {cmsGetHeaderModel(profile.get()), static_cast<uint32_t>(attributes)};
        installed = vtxcms::IsInstalledInputProfile(profile.get(), key);
        std::vector<uint8_t> record(vtxcms::kRecordSize, 0xEE);
        vtxcms::FillRecord(profile.get(), path, record.data());
        CheckRecord(record.data(), path);
    }
    const std::vector<uint8_t> listed = vtxcms::ListInputProfiles(directory, key);
    FUZZ_CHECK(listed.size() == (installed ? vtxcms::kRecordSize : 0));
    if (installed) CheckRecord(listed.data(), path);
    return 0;
}

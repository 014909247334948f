// The registry file on any text, and the driver editions read from it: every
// section opens as a key, every subkey named opens below its parent, and an
// edition is usable only with an install path. The same bytes are also an
// edition's scanner file (Scanners/*.bin), which names a supported model
// only behind its signature.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "scanhost_protocol.h"
#include "scanner/scanner_models.h"
#include "scanner/driver_editions.h"
#include "base/registry.h"

namespace tqx::fuzz {
namespace {

constexpr size_t kMaxCheckedKeys = 40;

// The blanks of the profile functions' rule, which the registry follows.
std::string Trimmed(std::string_view s) {
    const char* kBlanks = " \t\r\v\f";
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(kBlanks) - b + 1));
}

// The key names of the section lines, as written: from a line's leading "["
// up to its first "]".
std::vector<std::string> SectionNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size() && names.size() < kMaxCheckedKeys) {
        size_t end = text.find('\n', start);
        const std::string line = Trimmed(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!line.empty() && line.front() == '[') {
            const std::string_view inside = std::string_view(line).substr(1);
            names.push_back(Trimmed(inside.substr(0, inside.find(']'))));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return names;
}

void CheckKeys(const base::Registry& registry, std::string_view text) {
    for (std::string name : SectionNames(text)) {
        FUZZ_CHECK(registry.KeyOpens(name));
        while (!name.empty() && name.back() == '\\') name.pop_back();  // no part of the key's name
        for (const std::string& sub : registry.SubkeyNames(name)) {
            FUZZ_CHECK(!sub.empty() && sub.find('\\') == std::string::npos);
            FUZZ_CHECK(registry.KeyOpens(name + "\\" + sub));
        }
    }
}

void CheckEditions(const base::Registry& registry) {
    const scanner::DriverEditions editions = scanner::ReadDriverEditions(registry);
    for (int e = 0; e < scanner::kEditionCount; ++e) {
        const auto i = static_cast<size_t>(e);
        FUZZ_CHECK(editions.usable[i] == !editions.installPath[i].empty());
        if (editions.usable[i]) {
            FUZZ_CHECK(registry.KeyOpens(scanner::EditionKey(e)));
            FUZZ_CHECK(registry.Value(scanner::EditionKey(e), "InstallPath") == editions.installPath[i].string());
        }
        const std::filesystem::path tonal = editions.TonalFolderFor(e);
        FUZZ_CHECK(tonal.empty() || tonal == editions.installPath[i] ||
                   tonal == editions.installPath[scanner::kEditionAlpha]);
    }
    if (editions.newDriverGeneration)
        FUZZ_CHECK(registry.Value(scanner::EditionKey(scanner::kEditionAlpha), "Version").has_value());
}

void CheckScannerFile(const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(WorkFolder() / "edition" / "Scanners", ec);
    WriteInput("edition/Scanners/model.bin", bytes);
    const std::vector<scanner::SupportedModel> models = scanner::ReadSupportedModels(WorkFolder() / "edition");
    const bool signed_ = bytes.size() >= scanhost::kScannerFileName &&
                         bytes.compare(0, sizeof scanhost::kScannerFileMagic,
                                       std::string(scanhost::kScannerFileMagic, sizeof scanhost::kScannerFileMagic)) == 0;
    FUZZ_CHECK(models.size() == (signed_ ? 1u : 0u));
    if (signed_) {
        FUZZ_CHECK(models[0].code == scanhost::Get<uint16_t>(bytes.data(), scanhost::kScannerFileCode));
        FUZZ_CHECK(models[0].variant == scanhost::Get<uint16_t>(bytes.data(), scanhost::kScannerFileVariant));
    }
}

}  // namespace
}  // namespace tqx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tqx;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const base::Registry parsed = base::Registry::Parse(text);
    const base::Registry loaded = base::Registry::Load(fuzz::WriteInput("registry.ini", text));
    fuzz::CheckKeys(parsed, text);
    fuzz::CheckKeys(loaded, text);
    fuzz::CheckEditions(loaded);
    fuzz::CheckScannerFile(text);
    return 0;
}

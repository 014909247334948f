// The header checks of a reference data file: the custom-file check and the
// maker flag. Both look only at the first 512 bytes.
#include "engine/reference/reference_data.h"

#include <string>

#include "reference/it8_file.h"
#include "base/string_table.h"

namespace tqx::engine {

base::Status CheckTargetDataFile(const std::string& path, bool film) {
    it8::File file;
    if (!file.Open(path)) return base::Message(base::msg::kCannotOpenFile);
    std::string header;
    file.Append(header, it8::kHeaderBytes);
    // A film target needs version digit '1' and any other target needs '2'.
    const char version = film ? '1' : '2';
    if (header.compare(0, it8::kSignature.size(), it8::kSignature) != 0 ||
        header.size() <= it8::kVersionDigitIndex || header[it8::kVersionDigitIndex] != version) {
        return base::Message(base::msg::kInvalidTargetFile);
    }
    return {};
}

bool UpdateKodakFlag(const std::string& path, bool previous) {
    it8::File file;
    // A file that cannot be opened leaves the flag as the caller had it.
    if (!file.Open(path)) return previous;
    std::string header;
    file.Append(header, it8::kHeaderBytes);
    return NamesKodakMaker(header);
}

bool NamesKodakMaker(std::string_view header) {
    header = header.substr(0, it8::kHeaderBytes);
    const size_t maker = header.find(it8::kManufacture);
    // A header with no manufacturer keyword counts as Kodak.
    if (maker == std::string_view::npos) return true;
    // The Kodak name must appear within kMakerWindow bytes, counted from the keyword.
    return header.substr(maker, it8::kMakerWindow).find(it8::kKodakMaker) != std::string_view::npos;
}

}  // namespace tqx::engine

// The pre-parse at the start of profile creation: counts the entries of the
// data section and fills the reference X, Y, Z of the measurement table and
// the gray-scale targets. The file is read in 512-byte blocks into a text
// buffer. The header is held whole up to the data format (at most 1 MiB);
// from there on the buffer is cut in front of whatever has been consumed,
// so it never grows beyond a few blocks whatever the file holds.
#include <algorithm>
#include <cstdint>
#include <string>

#include "reference/it8_data_format.h"
#include "reference/it8_entry.h"
#include "reference/it8_file.h"
#include "engine/reference/reference_data.h"
#include "base/string_table.h"
#include "reference/reference_white.h"

namespace tqx::engine {
namespace {

constexpr std::string_view kHeaderKeywords[] = {it8::kDescriptor, it8::kManufacture, it8::kProductionDate};
constexpr std::string_view kFirstEntryMarks[] = {"A01", "a01", "A1", "a1"};
constexpr size_t kFirstEntryTail = 10;
// A header longer than this is no target's: the search for the data format ends there.
constexpr size_t kMaxHeaderBytes = 1u << 20;
constexpr std::string_view kShortRowLetters = "ABCDEFGHabcdefgh";
constexpr long kFirstLeftOutColumn = 20;
constexpr int kPreparseValues = 4;  // an entry needs four numbers; three are used

// The reference white scaled by 100 (9642, 10000, 8251): a neutral as
// bright as the white point maps to full scale.
constexpr uint32_t WhiteDivisor(double white) { return static_cast<uint32_t>(white * 100.0 + 0.5); }
constexpr uint32_t kWhiteX = WhiteDivisor(kReferenceWhite[0]);
constexpr uint32_t kWhiteY = WhiteDivisor(kReferenceWhite[1]);
constexpr uint32_t kWhiteZ = WhiteDivisor(kReferenceWhite[2]);
static_assert(kWhiteX == 9642 && kWhiteY == 10000 && kWhiteZ == 8251);

// trunc(value x 100) x (2^bits - 1) / divisor. Values below zero or above
// the white point are clamped to the code range rather than wrapped in the
// 16-bit word.
uint16_t DeviceCode(float value, uint32_t divisor, int bits) {
    const float scaled = value * 100.0f;
    const uint64_t fullScale = (uint64_t{1} << bits) - 1;
    if (!(scaled >= 1.0f)) return 0;  // also NaN
    if (scaled >= 1e9f) return static_cast<uint16_t>(fullScale);
    const uint64_t code = static_cast<uint64_t>(scaled) * fullScale / divisor;
    return static_cast<uint16_t>(std::min(code, fullScale));
}

void StoreNeutral(const it8::Entry& entry, const it8::FieldOrder& order, int bits, NeutralTable& neutrals) {
    const long k = it8::NeutralNumber(entry.name);
    if (k < 0 || k >= kNeutralCount) return;
    NeutralPatch& patch = neutrals[static_cast<size_t>(k)];
    patch.X = DeviceCode(order.Value(entry, 0), kWhiteX, bits);
    patch.Y = DeviceCode(order.Value(entry, 1), kWhiteY, bits);
    patch.Z = DeviceCode(order.Value(entry, 2), kWhiteZ, bits);
}

bool LeftOutOfMeasurements(std::string_view name) {
    return name.find_first_of(kShortRowLetters) != std::string_view::npos &&
           it8::NumberAfterFirst(name) >= kFirstLeftOutColumn;
}

size_t FindFirstEntry(std::string_view text) {
    for (std::string_view mark : kFirstEntryMarks) {
        const size_t at = text.find(mark);
        if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

class Preparse {
public:
    // The X, Y, Z go into a copy of the table first: a file the pre-parse
    // refuses leaves the measurement table as it was.
    Preparse(int bits, NeutralTable& neutrals, const MeasurementTable& measurements)
        : bits_(std::clamp(bits, 1, 16)), neutrals_(neutrals), measurements_(measurements) {}

    const MeasurementTable& Measurements() const { return measurements_; }

    int Run(const std::string& path) {
        if (!file_.Open(path)) return 0;
        if (file_.Append(buffer_, it8::kHeaderBytes) < it8::kHeaderBytes) return 0;
        if (!ReadHeader()) return 0;
        ReadFormat();
        if (!SkipToFirstEntry()) return 0;
        // Steps of an earlier file must not pass for present ones of this file.
        neutrals_ = {};
        const int count = ReadEntries();
        if (count == 0) neutrals_ = {};
        return count;
    }

private:
    bool AppendBlock() { return file_.Append(buffer_, it8::kPreparseBlock) > 0; }

    // Reads on to BEGIN_DATA_FORMAT; the header keywords may stand anywhere
    // in front of it (or in the first block), however long the header is.
    bool ReadHeader() {
        size_t at;
        while ((at = buffer_.find(it8::kBeginDataFormat)) == std::string::npos) {
            if (buffer_.size() >= kMaxHeaderBytes || !AppendBlock()) return false;
        }
        const std::string_view header = std::string_view(buffer_).substr(0, std::max(at, it8::kHeaderBytes));
        for (std::string_view keyword : kHeaderKeywords) {
            if (header.find(keyword) == std::string_view::npos) return false;
        }
        buffer_.erase(0, at);
        return true;
    }

    void ReadFormat() {
        while (buffer_.find(it8::kEndDataFormat) == std::string::npos && buffer_.size() < it8::kFormatWindow &&
               AppendBlock()) {
        }
        order_ = it8::ReadFieldOrder(buffer_);
        numbers_ = order_.NumbersNeeded(3, kPreparseValues);
    }

    // The first entry may lie any number of blocks after the data format
    // (a long format, or keywords between it and the data).
    bool SkipToFirstEntry() {
        size_t at;
        while ((at = FindFirstEntry(buffer_)) == std::string::npos) {
            it8::KeepTail(buffer_, kFirstEntryTail);
            if (!AppendBlock()) return false;
        }
        buffer_.erase(0, at);
        return true;
    }

    // Drops everything in front of the next entry letter; false when none follows.
    bool SkipToEntryLetter() {
        size_t at = buffer_.find_first_of(it8::kEntryLetters);
        if (at == std::string::npos) {
            buffer_.clear();  // nothing in it can start an entry
            if (!AppendBlock()) return false;
            at = buffer_.find_first_of(it8::kEntryLetters);
            if (at == std::string::npos) return false;
        }
        buffer_.erase(0, at);
        return true;
    }

    bool AtEndOfData() {
        // A block boundary inside "END_DATA" must not make it look like an entry.
        if (buffer_.size() < it8::kEndDataWindow) AppendBlock();
        return std::string_view(buffer_).substr(0, it8::kEndDataWindow).find(it8::kEndData) !=
               std::string_view::npos;
    }

    bool ParseNext(it8::Entry& entry) {
        it8::ParseResult result = it8::ParseEntry(buffer_, numbers_, file_.AtEnd(), entry, order_.extraNames);
        if (result == it8::ParseResult::kParsed) return true;
        if (file_.AtEnd() || !AppendBlock()) return false;
        return it8::ParseEntry(buffer_, numbers_, file_.AtEnd(), entry, order_.extraNames) ==
               it8::ParseResult::kParsed;
    }

    int ReadEntries() {
        int n = 0;
        size_t m = 0;
        for (;;) {
            if (!SkipToEntryLetter()) return 0;
            if (AtEndOfData()) return n;
            it8::Entry entry;
            if (!ParseNext(entry)) return 0;
            if (n < kMaxPatches) {
                StoreNeutral(entry, order_, bits_, neutrals_);
                if (!LeftOutOfMeasurements(entry.name) && m < measurements_.size()) {
                    PatchMeasurement& row = measurements_[m++];
                    row.X = order_.Value(entry, 0);
                    row.Y = order_.Value(entry, 1);
                    row.Z = order_.Value(entry, 2);
                }
                ++n;
            }
            buffer_.erase(0, entry.namesLength);
        }
    }

    it8::FieldOrder order_;
    int numbers_ = kPreparseValues;
    int bits_;
    NeutralTable& neutrals_;
    MeasurementTable measurements_;
    it8::File file_;
    std::string buffer_;
};

}  // namespace

base::Result<int> PreparseTargetData(const std::string& path, int bitsPerChannel, NeutralTable& neutrals,
                                     MeasurementTable& measurements) {
    Preparse preparse(bitsPerChannel, neutrals, measurements);
    const int count = preparse.Run(path);
    if (count > 0) {
        measurements = preparse.Measurements();
        return count;
    }
    // A file that is not there lists nothing, but that is not what is wrong.
    it8::File file;
    return base::Message(file.Open(path) ? base::msg::kNoPatchesInTarget : base::msg::kCannotOpenFile);
}

}  // namespace tqx::engine

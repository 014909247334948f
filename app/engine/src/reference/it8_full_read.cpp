// The full read of the reference values: the file is searched for the data
// section in 256-byte blocks and then read entry by entry from remembered
// file positions, one read per patch of the target's layout.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

#include "reference/it8_data_format.h"
#include "reference/it8_entry.h"
#include "reference/it8_file.h"
#include "engine/reference/reference_data.h"
#include "base/string_table.h"

namespace tqx::engine {
namespace {

constexpr size_t kFirstEntryTail = 2;
constexpr std::string_view kShortRowLetters = "ABCDEFGH";
constexpr long kLastShortRowColumn = 19;

// Searches from offset for the first of keys (tried in order on each state
// of the buffer), keeping tail bytes between blocks so that a key split over
// two blocks is still found. Sets found to the key's file offset.
bool FindKey(it8::File& file, int64_t offset, std::initializer_list<std::string_view> keys, size_t tail,
             int64_t& found) {
    std::string buffer;
    int64_t bufferStart = offset;
    file.ReadAt(offset, buffer, it8::kSearchBlock);
    for (;;) {
        for (std::string_view key : keys) {
            const size_t at = buffer.find(key);
            if (at != std::string::npos) {
                found = bufferStart + static_cast<int64_t>(at);
                return true;
            }
        }
        if (file.AtEnd()) return false;
        const size_t kept = std::min(tail, buffer.size());
        bufferStart += static_cast<int64_t>(buffer.size() - kept);
        it8::KeepTail(buffer, kept);
        if (file.Append(buffer, it8::kSearchBlock) == 0) return false;
    }
}

// Columns 20-22 of rows A-H do not count as a read of their own when the
// layout leaves them out.
bool ContinuesRead(std::string_view name) {
    const bool grayScale = name.size() >= 2 && std::toupper(static_cast<unsigned char>(name[0])) == 'G' &&
                           std::toupper(static_cast<unsigned char>(name[1])) == 'S';
    return !grayScale && it8::NumberAfterFirst(name) > kLastShortRowColumn &&
           name.find_first_of(kShortRowLetters) != std::string_view::npos;
}

class FullRead {
public:
    FullRead(it8::File& file, int64_t position, size_t capacity, const it8::FieldOrder& order,
             PatchReferenceArray& reference)
        : file_(file), position_(position), capacity_(capacity), order_(order), reference_(reference) {}

    // One entry read; false once nothing more can be stored.
    bool ReadOne(bool fullLayout) {
        for (;;) {
            if (Stored() >= capacity_) return false;
            std::string block;
            if (file_.ReadAt(position_, block, it8::kEntryBlock) == 0) return false;
            size_t i = block.find_first_of(it8::kEntryLetters);
            if (i == std::string::npos) return false;
            if (std::string_view(block).substr(i, it8::kEndDataWindow).find(it8::kEndData) != std::string::npos)
                return false;
            it8::Entry entry;
            it8::ParseResult result = it8::ParseEntry(std::string_view(block).substr(i), it8::kMaxEntryValues,
                                                      file_.AtEnd(), entry, order_.extraNames);
            if (result == it8::ParseResult::kNeedMore && i > 0) {
                // The entry crosses the end of the block: read it again from its start.
                position_ += static_cast<int64_t>(i);
                i = 0;
                file_.ReadAt(position_, block, it8::kEntryBlock);
                result = it8::ParseEntry(block, it8::kMaxEntryValues, file_.AtEnd(), entry, order_.extraNames);
            }
            // A broken entry stores nothing: its values would be whatever the parse left.
            if (result != it8::ParseResult::kParsed) return false;
            Append(entry);
            position_ += static_cast<int64_t>(i + entry.namesLength);
            if (fullLayout || !ContinuesRead(entry.name)) return true;
        }
    }

private:
    size_t Stored() const { return static_cast<size_t>(reference_.storedDoubles / it8::kMaxEntryValues); }

    void Append(const it8::Entry& entry) {
        PatchReference& record = reference_.records[Stored()];
        record = {order_.Value(entry, 0), order_.Value(entry, 1), order_.Value(entry, 2),
                  order_.Value(entry, 3), order_.Value(entry, 4), order_.Value(entry, 5)};
        reference_.storedDoubles += it8::kMaxEntryValues;
        reference_.names.emplace_back(entry.name);
    }

    it8::File& file_;
    int64_t position_;
    size_t capacity_;
    it8::FieldOrder order_;
    PatchReferenceArray& reference_;
};

}  // namespace

base::Status ReadReferenceData(const std::string& path, int entryCount, bool kodakTarget,
                               PatchReferenceArray& reference) {
    reference.storedDoubles = 0;
    reference.names.clear();
    const base::Message incomplete(base::msg::kReferenceNotReadInFull);
    it8::File file;
    if (entryCount <= 0 || !file.Open(path)) return incomplete;
    int64_t dataFormat = 0;
    int64_t firstEntry = 0;
    if (!FindKey(file, 0, {it8::kBeginDataFormat}, it8::kBeginDataFormat.size(), dataFormat)) return incomplete;
    if (!FindKey(file, dataFormat, {"A01", "A1"}, kFirstEntryTail, firstEntry)) return incomplete;

    const PatchLayout layout = PatchLayout::For(entryCount, kodakTarget);
    const size_t capacity = std::min(reference.records.size(), static_cast<size_t>(entryCount));
    // Under the full layout columns 20-22 are patches of their own, so they
    // take reads of their own; chaining them would leave reads over.
    const bool fullLayout = layout.kind() == PatchLayout::Kind::Full;
    std::string format;
    file.ReadAt(dataFormat, format, it8::kFormatWindow);
    FullRead read(file, firstEntry, capacity, it8::ReadFieldOrder(format), reference);
    for (int k = 0; k < layout.PatchCount(); ++k) {
        if (!read.ReadOne(fullLayout)) break;
    }
    if (reference.StoredRecords() < entryCount) return incomplete;
    return {};
}

}  // namespace tqx::engine

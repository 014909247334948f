/*
 * Reads an IT8 reference file with LittleCMS and places each set's XYZ in the chart's grid or gray
 * scale by its SAMPLE_ID. Reader::Read opens a context whose error logger keeps the first parse
 * error, loads the table under C-locale numbers, and lets ReadSets check the fields and set count.
 * ReadSet then places and parses each set, and Complete requires every gray step and at least one
 * grid patch. The caller's colours are written only when everything succeeds.
 */
#include "synthetic/reference_colours.h"

#include <lcms2.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tqx::synth {
namespace {

// More sets than any IT8.7 reference file lists (288 at most).
constexpr double kMostSets = 4096;
constexpr const char* kXyzFields[3] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};

// LittleCMS tells why a file was refused through its context's logger; the
// first text says where the parse went wrong.
void KeepFirstError(cmsContext context, cmsUInt32Number, const char* text) {
    // The context's user data is the reader's parseError_ string, passed when the context was
    // created; only the first message is kept, since later ones follow from it.
    auto* first = static_cast<std::string*>(cmsGetContextUserData(context));
    if (first && first->empty() && text) *first = text;
}

struct ContextFree {
    void operator()(std::remove_pointer_t<cmsContext>* context) const { cmsDeleteContext(context); }
};
struct TableFree {
    void operator()(void* table) const { cmsIT8Free(table); }
};
using Context = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextFree>;
using Table = std::unique_ptr<void, TableFree>;

template <typename Number>
bool WholeNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// LittleCMS keeps the numbers of an IT8 table as text that it writes again
// with the C library's formatting, which follows the locale: where the
// program runs under one with a decimal comma (the desktop program takes the
// environment's), "12.34" would come back as "12,34". So the table is read
// with the C locale's numbers, on this thread alone: the process's locale
// stays as it is.
class CNumbersOnThisThread {
public:
    // When newlocale fails, the thread keeps its locale and the destructor does nothing.
    CNumbersOnThisThread() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CNumbersOnThisThread() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t c_;
    locale_t previous_ = nullptr;
};

// Where a SAMPLE_ID puts a patch.
struct Place {
    bool gray = false;
    int row = 0, column = 0;  // grid: 1-12, 1-22
    int step = 0;             // gray scale: 0-23
};

// Example: "Dmin" and "GS0" both give step 0, so a file naming both is refused as listing a patch
// twice. "A01" gives row 1, column 1, while "GS" alone or "a1" give no place.
std::optional<Place> PlaceOf(std::string_view id) {
    constexpr int kLastStep = it8chart::kGraySteps - 1;
    if (id == "Dmin") return Place{true, 0, 0, 0};
    if (id == "Dmax") return Place{true, 0, 0, kLastStep};
    int number = -1;
    if (id.starts_with("GS")) {
        if (!WholeNumber(id.substr(2), number) || number < 0 || number > kLastStep) return std::nullopt;
        return Place{true, 0, 0, number};
    }
    if (id.empty() || id.front() < 'A' || id.front() >= 'A' + it8chart::kRows) return std::nullopt;
    if (!WholeNumber(id.substr(1), number) || number < 1 || number > it8chart::kColumns) return std::nullopt;
    return Place{false, id.front() - 'A' + 1, number, 0};
}

class Reader {
public:
    explicit Reader(std::string* reason) : reason_(reason) {}

    bool Read(const std::string& path, TargetColours& colours) {
        const CNumbersOnThisThread numbers;
        // parseError_ becomes the context's user data, which KeepFirstError writes into.
        Context context(cmsCreateContext(nullptr, &parseError_));
        if (!context) return Refuse("LittleCMS could not start");
        cmsSetLogErrorHandlerTHR(context.get(), KeepFirstError);
        Table table(cmsIT8LoadFromFile(context.get(), path.c_str()));
        if (!table) return Refuse(parseError_.empty() ? "it is no IT8 table" : parseError_);
        TargetColours read;
        if (!ReadSets(table.get(), read)) return false;
        // Colours are read into a fresh value and copied out only on success.
        colours = read;
        return true;
    }

private:
    bool Refuse(const std::string& why) {
        if (reason_) *reason_ = why;
        return false;
    }

    bool ReadSets(cmsHANDLE table, TargetColours& read) {
        const int idField = cmsIT8FindDataFormat(table, "SAMPLE_ID");
        int xyzFields[3];
        for (int c = 0; c < 3; ++c) xyzFields[c] = cmsIT8FindDataFormat(table, kXyzFields[c]);
        if (idField < 0 || xyzFields[0] < 0 || xyzFields[1] < 0 || xyzFields[2] < 0)
            return Refuse("it has no SAMPLE_ID, XYZ_X, XYZ_Y and XYZ_Z fields");
        const double sets = cmsIT8GetPropertyDbl(table, "NUMBER_OF_SETS");
        // The negated test also refuses a NaN count.
        if (!(sets >= 1 && sets <= kMostSets)) return Refuse("its NUMBER_OF_SETS is no count of patches");
        // The count is truncated to an int, so a fractional NUMBER_OF_SETS reads only its whole
        // sets.
        for (int set = 0; set < static_cast<int>(sets); ++set) {
            if (!ReadSet(table, set, idField, xyzFields, read)) return false;
        }
        return Complete(read);
    }

    bool ReadSet(cmsHANDLE table, int set, int idField, const int xyzFields[3], TargetColours& read) {
        const char* id = cmsIT8GetDataRowCol(table, set, idField);
        const std::string name = id ? id : "";
        const std::optional<Place> place = PlaceOf(name);
        if (!place) return Refuse("set " + std::to_string(set + 1) + " names no patch of the chart: \"" + name + "\"");
        PatchColour& patch = place->gray ? read.neutrals[static_cast<size_t>(place->step)]
                                         : read.grid[static_cast<size_t>(place->row - 1)]
                                                    [static_cast<size_t>(place->column - 1)];
        // The duplicate check relies on read starting with no patch present.
        if (patch.present) return Refuse("patch " + name + " is listed twice");
        double xyz[3];
        for (int c = 0; c < 3; ++c) {
            const char* value = cmsIT8GetDataRowCol(table, set, xyzFields[c]);
            // Each value must be a finite number; infinities and NaN are refused.
            if (!value || !WholeNumber(std::string_view(value), xyz[c]) || !std::isfinite(xyz[c]))
                return Refuse("patch " + name + " has no number for " + kXyzFields[c]);
        }
        patch = {xyz[0], xyz[1], xyz[2], true};
        return true;
    }

    bool Complete(const TargetColours& read) {
        // A file lacking any gray step is refused, whereas grid patches left out simply show the
        // paper.
        for (const PatchColour& step : read.neutrals)
            if (!step.present) return Refuse("its gray scale lacks a step");
        for (const auto& row : read.grid)
            for (const PatchColour& patch : row)
                if (patch.present) return true;
        return Refuse("it names no patch of the grid");
    }

    std::string* reason_;
    std::string parseError_;
};

}  // namespace

bool ReadReferenceColours(const std::string& path, TargetColours& colours, std::string* reason) {
    return Reader(reason).Read(path, colours);
}

}  // namespace tqx::synth

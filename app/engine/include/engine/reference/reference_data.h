// Checking and reading a target's reference data file (IT8.7/1 for film,
// IT8.7/2 for reflective targets): the header check of a custom file, the
// pre-parse that counts the entries and fills the measurement and gray-scale
// tables, the full read of the reference values, and the maker flag.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/reference/patch_tables.h"

namespace tqx::engine {

// Whether the file may be used for the media. Fails with 2013 when it
// cannot be opened, with 2012 when it lacks the "IT8.7" signature or its
// version digit does not match the media ('2' reflective, '1' film).
base::Status CheckTargetDataFile(const std::string& path, bool film);

// Counts the entries up to "END_DATA" (at most 288) and returns that count
// N, writing the reference X, Y, Z to measurements (file order, columns 20-22
// of rows A-H left out) and the gray-scale targets to neutrals as device
// codes of bitsPerChannel bits. Fails with 2013 when the file cannot be
// opened and with 2100 when it cannot be read as a target data file; the
// measurement table is then left as it was and the neutral table cleared if
// the entries had been reached.
base::Result<int> PreparseTargetData(const std::string& path, int bitsPerChannel, NeutralTable& neutrals,
                                     MeasurementTable& measurements);

// Reads all six values of every entry into reference (at most its capacity
// of records), making one entry read per grid position of the layout of N
// and kodakTarget and 24 more for the gray scale; reference.storedDoubles / 6
// records are stored. Fails with 2123 when fewer than N could be stored:
// entries the read cannot take whole would reach the builder as zeros.
base::Status ReadReferenceData(const std::string& path, int entryCount, bool kodakTarget,
                               PatchReferenceArray& reference);

// The maker flag of the file: NamesKodakMaker of its first 512 bytes, true
// when the file cannot be read; previous when it cannot be opened.
bool UpdateKodakFlag(const std::string& path, bool previous);

// Whether a file whose first 512 bytes are header is a Kodak target: true
// when they name no "MANUFACTURE" (which also matches "MANUFACTURER") or
// the 50 characters from it contain "Kodak". The one answer for the patch
// layout, the maker flag and the catalogue's names.
bool NamesKodakMaker(std::string_view header);

// What a file that passed the check holds.
struct TargetDataSummary {
    int entries = 0;
    bool kodakTarget = true;
};

// The check a reference data file passes before it is used: check-target,
// the Type menu's custom file and profile creation make the same one. The
// file is read whole (up to 16 MiB; CR, LF and CR LF line ends alike); the
// entries of its data section must be the patches of its layout
// (PatchLayout::For(count, NamesKodakMaker)) in their order, each with six
// numbers, its L*a*b* those of its X, Y, Z under D50 within the rounding of
// the decimals it prints; and the pre-parse and the full read must read the
// same values. Fails with 2013 when the file cannot be opened or is no
// regular file, 2100 when there is no data section with entries, 2102 when
// there are fewer entries than the layout needs, 2123 for an entry whose
// values cannot be read, 2170 when X, Y, Z and L*a*b* disagree, 2012 for
// anything else; the reason names the first failing entry and its line.
base::Result<TargetDataSummary> ValidateTargetData(const std::string& path);

// A file the operator names: CheckTargetDataFile for the media, then
// ValidateTargetData.
base::Result<TargetDataSummary> CheckCustomTargetFile(const std::string& path, bool film);

// A sample name in its short form: "Dmin" -> "N0", "Dmax" -> "N23",
// "GS<n>" -> "N<n>", any other name -> its first character followed by the
// decimal value of the digits after it ("A01" -> "A1"). Never longer than
// four characters.
std::string NormaliseSampleName(std::string_view name);

}  // namespace tqx::engine

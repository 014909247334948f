// Checking and reading a target's reference data file (IT8.7/1 for film,
// IT8.7/2 for reflective targets): the header check of a custom file, the
// pre-parse that counts the entries and fills the measurement and gray-scale
// tables, the full read of the reference values, and the maker flag.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "engine/reference/patch_tables.h"

namespace tqx {

// Whether the file may be used for the media. Fails with 2013 when it
// cannot be opened, with 2012 when it lacks the "IT8.7" signature or its
// version digit does not match the media ('2' reflective, '1' film).
Status CheckTargetDataFile(const std::string& path, bool film);

// Counts the entries up to "END_DATA" (at most 288) and returns that count
// N, writing the reference X, Y, Z to measurements (file order, columns 20-22
// of rows A-H left out) and the gray-scale targets to neutrals as device
// codes of bitsPerChannel bits. Fails with 2013 when the file cannot be
// opened and with 2100 when it cannot be read as a target data file; the
// measurement table is then left as it was and the neutral table cleared if
// the entries had been reached.
Result<int> PreparseTargetData(const std::string& path, int bitsPerChannel, NeutralTable& neutrals,
                               MeasurementTable& measurements);

// Reads all six values of every entry into reference (at most its capacity
// of records), making one entry read per grid position of the layout of N
// and kodakTarget and 24 more for the gray scale; reference.storedDoubles / 6
// records are stored. Fails with 2123 when fewer than N could be stored:
// entries the read cannot take whole would reach the builder as zeros.
Status ReadReferenceData(const std::string& path, int entryCount, bool kodakTarget,
                         PatchReferenceArray& reference);

// Whether the data section lists exactly the layout's entries: every grid
// position of PatchLayout::For(entryCount, kodakTarget) once, in file order
// (rows top to bottom, columns left to right), then the gray-scale steps
// (whose names vary by maker and are not checked), and nothing more.
bool MatchesPatchLayout(const std::string& path, int entryCount, bool kodakTarget);

// The maker flag of the file: true when its first 512 bytes name no
// "MANUFACTURE" or the 50 characters from it contain "Kodak", or when the
// file cannot be read; previous when it cannot be opened.
bool UpdateKodakFlag(const std::string& path, bool previous);

// A sample name in its short form: "Dmin" -> "N0", "Dmax" -> "N23",
// "GS<n>" -> "N<n>", any other name -> its first character followed by the
// decimal value of the digits after it ("A01" -> "A1"). Never longer than
// four characters.
std::string NormaliseSampleName(std::string_view name);

}  // namespace tqx

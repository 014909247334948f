/*
 * Loads a scanned target through LoadTargetScan and, when exactly six values were given, sets the
 * three marks from them as x,y pairs; any other count leaves image.marks as loading set it.
 */
#include "cli/scan_input.h"

#include "engine/scan_file.h"

namespace tqx::cli {

bool LoadScanFile(const std::filesystem::path& file, bool film, const std::vector<int>& marks,
                  const PresentRenderer& renderPresent, TargetImage& image, Operator& op) {
    if (!LoadTargetScan(file, film, renderPresent, image, op)) return false;
    if (marks.size() == 6) image.marks = {{marks[0], marks[1]}, {marks[2], marks[3]}, {marks[4], marks[5]}};
    return true;
}

}  // namespace tqx::cli

// The cursors of the image view: the standard arrow, the sizing and moving
// cursors over the selection frame, the drawing cursor over the preview
// (resource 135) and the pointer of each registration mark (resources 161,
// 160 and 159 for the upper-left, upper-right and bottom-right mark).
#pragma once

namespace tqx::workflow {

enum class CursorKind {
    Arrow,
    Draw,
    SizeNwse,  // top-left and bottom-right corners
    SizeNesw,  // top-right and bottom-left corners
    SizeWe,    // left and right edges
    SizeNs,    // top and bottom edges
    Move,      // inside the frame
    MarkUpperLeft,
    MarkUpperRight,
    MarkBottomRight,
};

}  // namespace tqx::workflow

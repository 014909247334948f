// The image view's cursors: the standard ones of the toolkit for the frame's
// handles, a drawing cross for the preview, and one pointer per registration
// mark, a cross hair with the mark's corner bracket beside it.
#pragma once

#include <QCursor>

#include "workflow/cursor_kind.h"

namespace tqx::ui {

class ImageCursors {
public:
    ImageCursors();
    QCursor For(workflow::CursorKind kind) const;

private:
    QCursor drawing_;
    QCursor upperLeft_;
    QCursor upperRight_;
    QCursor bottomRight_;
};

}  // namespace tqx::ui

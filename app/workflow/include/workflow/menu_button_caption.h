// The caption of a drop-down button of the main window (Model, Media,
// Type): the checked item's text, shortened with "..." and backed by a
// tooltip when it does not fit, and the blanks that widen a menu's first
// item so that the popup is at least as wide as its button. Widths come from
// the front end's font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tqx::workflow {

// The rendered width of a text, in pixels.
using TextWidth = std::function<int32_t(const std::string&)>;

// The button's drawing: a 2-pixel frame, the text left-aligned after a gap,
// and a 9-pixel down-pointing triangle at the right.
inline constexpr int32_t kButtonFrame = 2;
inline constexpr int32_t kButtonTextGap = 2;
inline constexpr int32_t kButtonTriangle = 9;
int32_t CaptionRoom(int32_t buttonWidth);

// The caption's greys when the button is disabled.
inline constexpr uint8_t kDisabledGrey = 125;

struct ButtonCaption {
    std::string text;     // what the button draws
    std::string tooltip;  // the whole caption while it is shortened, else empty
};

// The item's text when it fits in room; otherwise the text shortened one
// character at a time with "..." appended until it fits ("..." alone when
// nothing does). Characters are UTF-8 sequences, never cut apart.
ButtonCaption FitCaption(const std::string& item, int32_t room, const TextWidth& width);

// The first item of a Model, Media or Type menu, padded with trailing
// blanks until its width reaches the button's width.
std::string PadFirstItem(const std::string& item, int32_t buttonWidth, const TextWidth& width);

}  // namespace tqx::workflow

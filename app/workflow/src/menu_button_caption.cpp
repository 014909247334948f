/*
 * Fits text to menu buttons: CaptionRoom gives the width left for a caption, FitCaption shortens
 * an item behind an ellipsis until it fits, and PadFirstItem widens an item with blanks towards a
 * button's width, all measured through the caller's width function.
 */
#include "workflow/menu_button_caption.h"

namespace tqx::workflow {
namespace {

constexpr const char* kEllipsis = "...";

// A font in which a blank has no width would pad for ever.
constexpr int kMaxPadding = 256;

void DropLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

int32_t CaptionRoom(int32_t buttonWidth) {
    return buttonWidth - 2 * kButtonFrame - 2 * kButtonTextGap - kButtonTriangle;
}

ButtonCaption FitCaption(const std::string& item, int32_t room, const TextWidth& width) {
    if (width(item) <= room) return ButtonCaption{item, {}};
    std::string shortened = item;
    while (!shortened.empty()) {
        DropLastCharacter(shortened);
        // The second field holds the full item only when the caption was shortened.
        if (width(shortened + kEllipsis) <= room) return ButtonCaption{shortened + kEllipsis, item};
    }
    return ButtonCaption{kEllipsis, item};
}

std::string PadFirstItem(const std::string& item, int32_t buttonWidth, const TextWidth& width) {
    std::string padded = item;
    int32_t current = width(padded);
    for (int blanks = 0; current < buttonWidth && blanks < kMaxPadding; ++blanks) {
        padded += ' ';
        const int32_t wider = width(padded);
        // A blank that does not widen the text ends the padding; the last blank added may take the
        // text past buttonWidth.
        if (wider <= current) break;
        current = wider;
    }
    return padded;
}

}  // namespace tqx::workflow

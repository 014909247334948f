/*
 * Implements a drop-down button that paints its own frame, caption and triangle and opens a popup
 * menu on press. SetMenu rebuilds the menu and keeps the caption, FitCaption shortens that caption
 * to the room the current width leaves, and a resize fits it again. Width measurements reach the
 * workflow rules as a function wrapping font metrics, so the same rules can be run without
 * widgets.
 */
#include "menu_button.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "control_view.h"
#include "qt_text.h"
#include "workflow/menu_button_caption.h"

namespace tqx::ui {
namespace {

using workflow::kButtonFrame;
using workflow::kButtonTextGap;
using workflow::kButtonTriangle;

workflow::TextWidth WidthIn(const QFontMetrics& metrics) {
    // The metrics are copied into the function, so it stays usable after the caller's metrics are
    // gone; it returns the pixel width of a UTF-8 text.
    return [metrics](const std::string& text) { return metrics.horizontalAdvance(FromUtf8(text)); };
}

// A menu shows "&" as the mark of a shortcut key; a scanner's or a file's
// name keeps its own.
QString MenuText(const QString& text) { return QString(text).replace('&', "&&"); }

}  // namespace

// The menu is a child of the button and goes with it. pressed, not clicked, opens the menu, so it
// appears on mouse-down.
CMenuButton::CMenuButton(int controlId, QWidget* parent) : QAbstractButton(parent), menu_(new QMenu(this)) {
    setObjectName(ControlName(controlId));
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::pressed, this, &CMenuButton::OpenMenu);
}

void CMenuButton::SetMenu(const std::vector<MenuButtonItem>& items, int checkedCommand, const QString& caption) {
    menu_->clear();
    auto* group = new QActionGroup(menu_);
    // In an exclusive group, checking an item unchecks the previous one, so with duplicate
    // commands the last match stays checked; a checkedCommand that matches no item leaves nothing
    // checked.
    group->setExclusive(true);
    const QFontMetrics menuMetrics(menu_->font());
    for (const MenuButtonItem& item : items) {
        if (item.separator) {
            menu_->addSeparator();
            continue;
        }
        QString text = item.text;
        // The padding is measured in the menu's font against the button's width at this moment.
        if (item.padToButton)
            text = FromUtf8(workflow::PadFirstItem(text.toStdString(), width(), WidthIn(menuMetrics)));
        // An ampersand is doubled, so a name like A&B shows as A&B instead of underlining B.
        QAction* action = menu_->addAction(MenuText(text));
        action->setCheckable(true);
        action->setChecked(item.command == checkedCommand);
        action->setData(item.command);
        group->addAction(action);
        const int command = item.command;
        // The command is copied into each connection, so each action reports its own item.
        connect(action, &QAction::triggered, this, [this, command] { emit commandChosen(command); });
    }
    // The trimmed caption is kept so a later resize can fit it again.
    caption_ = caption.trimmed();
    FitCaption();
}

void CMenuButton::FitCaption() {
    const workflow::ButtonCaption fit =
        workflow::FitCaption(caption_.toStdString(), workflow::CaptionRoom(width()), WidthIn(fontMetrics()));
    shown_ = FromUtf8(fit.text);
    setToolTip(FromUtf8(fit.tooltip));
    update();
}

void CMenuButton::OpenMenu() {
    // The pressed state is cleared at once; popup returns straight away, placing the menu one
    // pixel below the bottom-left corner, which is just under the button.
    setDown(false);
    menu_->popup(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
}

// The width is a fixed 220; the height is the font's line height plus the frame and 3 pixels on
// each side.
QSize CMenuButton::sizeHint() const { return QSize(220, fontMetrics().height() + 2 * (kButtonFrame + 3)); }

void CMenuButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // The room for the caption depends on the width, so each resize fits the caption again.
    FitCaption();
}

void CMenuButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    // The frame takes the highlight colour while the button has focus, which is the only focus
    // mark it draws.
    p.setPen(QPen(hasFocus() ? palette().highlight().color() : palette().dark().color(), kButtonFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
    const QColor ink = isEnabled() ? QColor(Qt::black)
                                   : QColor(workflow::kDisabledGrey, workflow::kDisabledGrey, workflow::kDisabledGrey);
    p.setPen(ink);
    const int textLeft = kButtonFrame + kButtonTextGap;
    // The text starts after the frame and the gap and is clipped to the same room FitCaption
    // measured.
    const QRect textRect(textLeft, 0, workflow::CaptionRoom(r.width()), r.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_);
    // The triangle: 9 pixels wide at the right, pointing down.
    const int right = r.width() - kButtonFrame - kButtonTextGap;
    // The triangle's top edge lies 2 pixels above the middle, and its point lies half the
    // triangle's width lower.
    const int top = r.height() / 2 - 2;
    QPainterPath triangle;
    triangle.moveTo(right - kButtonTriangle, top);
    triangle.lineTo(right, top);
    triangle.lineTo(right - kButtonTriangle / 2.0, top + kButtonTriangle / 2.0);
    triangle.closeSubpath();
    // Antialiasing is switched on only now, so the frame and the text are drawn without it.
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(triangle, ink);
}

}  // namespace tqx::ui

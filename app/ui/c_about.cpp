/*
 * Builds a fixed-size window that is a frameless splash when it has no owner and a dialog over its
 * owner when it has one. It places itself with the workflow's about-window rule and paints a dark
 * gradient with the caption text. A left click closes it.
 */
#include "ui/c_about.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/qt_text.h"
#include "ui/screen_rects.h"
#include "workflow/window_placement.h"

using namespace tqx;

CAbout::CAbout(QWidget* owner) : QDialog(owner) {
    setWindowTitle(ui::Text(msg::kWarningCaption));
    setFixedSize(workflow::kSplashWidth, workflow::kSplashHeight);
    // Only the ownerless window gets the splash flags; with an owner it keeps the ordinary dialog
    // flags.
    if (!owner) setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    std::optional<workflow::ScreenRect> over;
    // Without an owner, over stays empty and the placement rule works from the screen rectangle
    // alone.
    if (owner) over = ui::ScreenRectOf(owner->frameGeometry());
    const workflow::ScreenRect place =
        workflow::AboutWindowPlace(over, ui::ScreenRectOf(QGuiApplication::primaryScreen()->geometry()));
    move(place.left, place.top);
}

void CAbout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(24, 56, 104));
    sky.setColorAt(1, QColor(8, 16, 32));
    p.fillRect(rect(), sky);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(18);
    title.setBold(true);
    p.setFont(title);
    // The text is inset 24 pixels on each side, kept out of the bottom 80 pixels, centred and
    // word-wrapped.
    p.drawText(rect().adjusted(24, 0, -24, -80), Qt::AlignCenter | Qt::TextWordWrap, ui::Text(msg::kWarningCaption));
}

void CAbout::mousePressEvent(QMouseEvent* event) {
    // Other mouse buttons are ignored.
    if (event->button() == Qt::LeftButton) close();
}

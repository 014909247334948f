/*
 * Shows the splash picture in a frameless dialog of the picture's size. It places itself with the
 * workflow's about-window rule each time it is shown, and a left click accepts it.
 */
#include "c_about.h"

#include <QMouseEvent>
#include <QPainter>

#include "dialog_placement.h"
#include "screen_rects.h"
#include "splash_picture.h"
#include "workflow/window_placement.h"

// The picture is fetched once, at construction, and the window's size is fixed to it.
CAbout::CAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), picture_(tqx::ui::SplashPicture()) {
    setObjectName("about");
    setFixedSize(picture_.size());
}

void CAbout::showEvent(QShowEvent* event) {
    // Placed on every showing: the owner may have moved since.
    std::optional<tqx::base::ScreenRect> owner;
    // Without a parent, owner stays empty and DisplayOf(nullptr) gives the primary display.
    if (parentWidget()) owner = tqx::ui::ScreenRectOf(parentWidget()->frameGeometry());
    const auto place =
        tqx::workflow::AboutWindowPlace(owner, tqx::ui::ScreenRectOf(tqx::ui::DisplayOf(parentWidget())));
    move(place.left, place.top);
    // The move happens before the base class handles the show.
    QDialog::showEvent(event);
}

void CAbout::paintEvent(QPaintEvent*) { QPainter(this).drawPixmap(0, 0, picture_); }

void CAbout::mousePressEvent(QMouseEvent* event) {
    // accept() closes the dialog with the Accepted result, which also ends a modal exec.
    if (event->button() == Qt::LeftButton) accept();
}

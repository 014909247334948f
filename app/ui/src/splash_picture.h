// The picture of the splash window and the about box: the program's name and
// version over a stylised IT8.7 target, drawn at run time in the size the
// window takes from it.
#pragma once

#include <QPixmap>

namespace tqx::ui {

QPixmap SplashPicture();

}  // namespace tqx::ui

// The pictures above the complete calibration's prompts: placing the
// calibration ruler on the bed under the open transparency adapter (prepare),
// plugging the adapter in (connect the adapter), and lifting the ruler off
// when the calibration is over (finished). Drawn at run time.
#pragma once

#include <QPixmap>

namespace tqx::ui {

inline constexpr int kCalibrationPictureWidth = 320;
inline constexpr int kCalibrationPictureHeight = 120;

// mode: the prompt's mode (workflow/main_window_opening.h); any other gives
// the finished picture.
QPixmap CalibrationPicture(int mode);

}  // namespace tqx::ui

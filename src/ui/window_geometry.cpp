/*
 * Works out the main window's opening size from the free screen height.
 */
#include "ui/window_geometry.h"

#include <algorithm>

namespace km::ui {

QSize main_window_size(int available_height)
{
    // 800 free gives 740, 1100 gives 920, and 420 gives 400 instead of 360.
    return {600, std::max(MAIN_WINDOW_MINIMUM_HEIGHT, std::min(920, available_height - 60))};
}

}  // namespace km::ui

#pragma once

#include <QSize>

namespace km::ui {

/// The smallest size the main window may be resized to.
inline constexpr QSize MAIN_WINDOW_MINIMUM{500, 600};

/// The main window's size when it opens on a screen whose free height (without menu bar
/// and dock) is `available_height`: 600 wide and 60 pixels short of that height, at most
/// 920 high. Pure.
QSize main_window_size(int available_height);

}  // namespace km::ui

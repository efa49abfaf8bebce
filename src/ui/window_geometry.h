#pragma once

#include <QSize>

namespace km::ui {

/// The lowest the main window may be made, low enough for a 1024 × 600 screen: the controls
/// scroll above the panes. Its least width is what its controls need.
inline constexpr int MAIN_WINDOW_MINIMUM_HEIGHT = 400;

/// The main window's size when it opens on a screen whose free height (without menu bar
/// and dock) is `available_height`: 600 wide and 60 pixels short of that height, at most
/// 920 high and at least its least height. Pure.
QSize main_window_size(int available_height);

}  // namespace km::ui

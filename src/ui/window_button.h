#pragma once

#include "ui/rounded_button.h"

#include <functional>

namespace km::ui {

/// The looks a button of the window may take.
struct BtnOptions {
    bool accent = false;  ///< filled with ACCENT, caption BG, ORANGE under the pointer, BG ring
    int width = 0;        ///< width in characters; 0: the caption's own
    int padx = 18;
};

/// A button of the window: a RoundedButton in BG3 with a TEXT caption, a lighter fill under
/// the pointer and an ACCENT ring while it has the focus, or the accented look. Window thread
/// only.
RoundedButton* _btn(QWidget* parent, const QString& text, std::function<void()> command,
                    const BtnOptions& options = {});

}  // namespace km::ui

/*
 * Translates the window's few button choices into RoundedButtonOptions, whose own defaults give
 * the plain look.
 */
#include "ui/window_button.h"

#include "ui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

RoundedButton* _btn(QWidget* parent, const QString& text, std::function<void()> command,
                    const BtnOptions& options)
{
    RoundedButtonOptions looks;
    if (options.accent) {
        looks.bg = ACCENT;
        looks.fg = BG;
        looks.hover_bg = ORANGE;
        // An ACCENT ring would not show against the ACCENT fill.
        looks.focus_ring = BG;
    }
    looks.char_width = options.width;
    looks.padx = options.padx;
    return new RoundedButton(parent, text, std::move(command), looks);
}

}  // namespace km::ui

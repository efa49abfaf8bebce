#pragma once

#include <QFont>
#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QLayout;
class QWidget;

namespace km::ui {

// Small builders for the window's layout, where every widget sits with a fixed space
// around it that shows the background behind it. Window thread only.

/// Space around a widget, in pixels.
struct Margins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

/// `x` pixels left and right, `top` above and `bottom` below.
constexpr Margins pad(int x, int top = 0, int bottom = 0)
{
    return {x, x, top, bottom};
}

/// Adds a widget to a row or column with space around it, at the end or before the item at
/// `index`. With no alignment it stretches across the layout (as far as it may grow);
/// otherwise it keeps its size and sits there.
void add_spaced(QBoxLayout* layout, QWidget* widget, Margins margins, Qt::Alignment align = {},
                int stretch = 0, int index = -1);

/// A row or column layout without margins or spacing of its own.
QBoxLayout* bare_row(QWidget* parent = nullptr);
QBoxLayout* bare_column(QWidget* parent = nullptr);

/// A frame that fills itself with `bg`.
QFrame* make_frame(QWidget* parent, const QString& bg);

/// A label in a font and colour on `bg`, without inner margins.
QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const QString& colour,
                   const QString& bg);

/// A separator: a line 1 pixel high in BG3.
QFrame* make_separator(QWidget* parent);

/// The width of `chars` average characters of a font, as text entries are measured.
int char_width(const QFont& font, int chars);

}  // namespace km::ui

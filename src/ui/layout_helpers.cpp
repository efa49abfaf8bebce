/*
 * Builds the plain layouts, frames and labels that the window is put together from. Nothing here
 * keeps state: each builder makes a Qt object, sets it up and hands it to its parent, which then
 * owns it. A row or column made without a parent belongs to the caller until it is put into a
 * widget or another layout.
 */
#include "ui/layout_helpers.h"

#include "ui/theme.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace km::ui {

void add_spaced(QBoxLayout* layout, QWidget* widget, Margins margins, Qt::Alignment align,
                int stretch, int index)
{
    // The space is the margin of a nested layout holding just this widget; a layout paints
    // nothing, so the background shows there.
    auto* cell = new QBoxLayout(layout->direction());
    cell->setContentsMargins(margins.left, margins.top, margins.right, margins.bottom);
    cell->setSpacing(0);
    cell->addWidget(widget, 0, align);
    // The stretch belongs to the cell, since the outer layout shares out its room among cells; -1
    // as index appends.
    layout->insertLayout(index, cell, stretch);
}

QBoxLayout* bare_row(QWidget* parent)
{
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

QBoxLayout* bare_column(QWidget* parent)
{
    auto* column = new QBoxLayout(QBoxLayout::TopToBottom, parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QFrame* make_frame(QWidget* parent, const QString& bg)
{
    auto* frame = new QFrame(parent);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor::fromString(bg));
    frame->setPalette(palette);
    // Without this a child widget leaves its background unpainted, and the palette colour above
    // would not show.
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const QString& colour,
                   const QString& bg)
{
    auto* label = new QLabel(parent);
    // Texts of the window and paths are shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setMargin(0);
    label->setStyleSheet(label_style(colour, bg));
    return label;
}

QFrame* make_separator(QWidget* parent)
{
    QFrame* line = make_frame(parent, BG3);
    line->setFixedHeight(1);
    return line;
}

int char_width(const QFont& font, int chars)
{
    // With a "0" 7 pixels wide, 20 characters give 140.
    return chars * QFontMetrics(font).horizontalAdvance(u'0');
}

}  // namespace km::ui

#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPoint>
#include <QWidget>
#include <QtTest/QTest>

namespace km::test {

// The pointer as a person moves it, sent straight to a widget. Presses, moves with the
// button held and releases go through QTest; entering and leaving are sent as the window
// system would send them when no button is held.

inline QPoint outside(const QWidget* widget)
{
    return {widget->width() + 5, widget->height() + 5};
}

inline void enter(QWidget* widget)
{
    const QPointF at = widget->rect().center();
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

inline void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, QPoint at = {})
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

inline void release(QWidget* widget, QPoint at = {})
{
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

/// Moves the pointer while the primary button is held.
inline void drag_to(QWidget* widget, QPoint at)
{
    QTest::mouseMove(widget, at);
}

inline void click(QWidget* widget)
{
    press(widget);
    release(widget);
}

}  // namespace km::test

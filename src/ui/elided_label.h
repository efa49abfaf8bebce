#pragma once

#include <QLabel>

namespace km::ui {

/// A one-line label that never cuts its text off: what does not fit is left out in the
/// middle, "…" in its place, so that both the start and the end of a long file name stay in
/// view. text() is the whole text, and the tool tip shows it whole while it is cut. Window
/// thread only.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    /// The text as it is painted in the label's present width.
    QString shown_text() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace km::ui

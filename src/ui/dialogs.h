#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace km::ui {

/// The answer to a question box.
enum class Answer { yes, no, cancel };

/// The window's questions and file pickers. Each shows its box over `parent` without a
/// nested event loop and hands the outcome to its continuation, which runs once, later, on
/// the window's thread (or never, when the window goes away first). Tests answer through a
/// double. Window thread only.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// Asks a question with the buttons Yes and No, and Cancel when `with_cancel`. Return
    /// answers No: every question asks before something is thrown away. Closing the box
    /// answers Cancel, or No when there is no Cancel.
    virtual void ask(QWidget* parent, const QString& title, const QString& text, bool with_cancel,
                     std::function<void(Answer)> then) = 0;

    /// Lets the user pick one existing file, starting in `folder` (the platform's choice when
    /// empty), offering `filters` ("NML files (*.nml)") in order. `then` runs with the path
    /// only when a file was picked.
    virtual void choose_file(QWidget* parent, const QString& title, const QString& folder,
                             const QStringList& filters,
                             std::function<void(const QString& path)> then) = 0;
};

/// The real boxes: QMessageBox and QFileDialog, modal to the parent's window.
class QtDialogs final : public Dialogs {
public:
    void ask(QWidget* parent, const QString& title, const QString& text, bool with_cancel,
             std::function<void(Answer)> then) override;
    void choose_file(QWidget* parent, const QString& title, const QString& folder,
                     const QStringList& filters,
                     std::function<void(const QString& path)> then) override;
};

}  // namespace km::ui

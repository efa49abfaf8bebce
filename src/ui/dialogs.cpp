/*
 * Shows Qt's message box and file dialog without blocking, and passes the outcome to the caller's
 * continuation. Both functions return as soon as the box is open, so whatever depends on the
 * answer belongs in `then`. Each box is created on the heap and deletes itself when it closes.
 */
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace km::ui {

void QtDialogs::ask(QWidget* parent, const QString& title, const QString& text, bool with_cancel,
                    std::function<void(Answer)> then)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (with_cancel) {
        buttons |= QMessageBox::Cancel;
    }
    auto* box = new QMessageBox(QMessageBox::Question, title, text, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Return never confirms what a question is about (a removal, say): it answers No.
    box->setDefaultButton(QMessageBox::No);
    // Escape and the window's close button act as this button, so dismissing a question never
    // counts as Yes.
    box->setEscapeButton(with_cancel ? QMessageBox::Cancel : QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box, [box, with_cancel, then = std::move(then)] {
        switch (box->standardButton(box->clickedButton())) {
            case QMessageBox::Yes:
                then(Answer::yes);
                return;
            case QMessageBox::No:
                then(Answer::no);
                return;
            default:
                // Reached for Cancel and for a box that finished without a clicked button; a
                // caller that offered no Cancel never receives that answer.
                then(with_cancel ? Answer::cancel : Answer::no);
                return;
        }
    });
    box->open();
}

void QtDialogs::choose_file(QWidget* parent, const QString& title, const QString& folder,
                            const QStringList& filters,
                            std::function<void(const QString& path)> then)
{
    auto* dialog = new QFileDialog(parent, title, folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(filters);
    // Cancelling the dialog emits no fileSelected, so `then` does not run and the caller hears
    // nothing.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [then = std::move(then)](const QString& path) {
                         if (!path.isEmpty()) {
                             then(path);
                         }
                     });
    dialog->open();
}

}  // namespace km::ui

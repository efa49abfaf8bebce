#pragma once

#include "ui/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace km::test {

/// Answers the window's questions and file pickers at once from queued answers, and keeps
/// what was asked. A question or picker without a queued answer fails the test and is
/// left unanswered, as if the user never replied.
class ScriptedDialogs final : public ui::Dialogs {
public:
    struct Question {
        QString title;
        QString text;
        bool with_cancel = false;
    };
    struct Picker {
        QString title;
        QString folder;
        QStringList filters;
    };

    void set_next_answer(ui::Answer answer) { m_answers.push_back(answer); }
    /// The file the next picker returns; nothing cancels it.
    void set_next_file(std::optional<QString> path) { m_files.push_back(std::move(path)); }

    QList<Question> questions;
    QList<Picker> pickers;

    void ask(QWidget* /*parent*/, const QString& title, const QString& text, bool with_cancel,
             std::function<void(ui::Answer)> then) override
    {
        questions.append({title, text, with_cancel});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << title.toStdString();
            return;
        }
        const ui::Answer answer = m_answers.front();
        m_answers.pop_front();
        then(answer);
    }

    void choose_file(QWidget* /*parent*/, const QString& title, const QString& folder,
                     const QStringList& filters,
                     std::function<void(const QString& path)> then) override
    {
        pickers.append({title, folder, filters});
        if (m_files.empty()) {
            ADD_FAILURE() << "unexpected file picker: " << title.toStdString();
            return;
        }
        const std::optional<QString> file = m_files.front();
        m_files.pop_front();
        if (file) {
            then(*file);
        }
    }

private:
    std::deque<ui::Answer> m_answers;
    std::deque<std::optional<QString>> m_files;
};

}  // namespace km::test

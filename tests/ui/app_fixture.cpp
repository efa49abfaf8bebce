/*
 * Builds a real window and its controller on doubles of the host, then drives and reads them for
 * tests. Almost every step goes through app(), which makes the controller on first use and hands
 * it callbacks that read and record in the fixture's own fields. Input reaches the widgets as Qt
 * events, while jobs leave lines and results in queues that nothing takes until poll() runs.
 * Settings that shape the host, such as real_threads and probe_at_once, must therefore be set
 * before the first step.
 */
#include "app_fixture.h"

#include "ui/log_view.h"
#include "ui/name_editor.h"
#include "ui/nudge_control.h"
#include "ui/track_count_control.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest/QTest>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

AppFixture::AppFixture()
{
    // Kept as a plain pointer because app() moves the owner into the controller, and tests still
    // script answers afterwards.
    dialogs = m_dialogs.get();
}

AppFixture::~AppFixture()
{
    // The controller goes before the window it built into.
    m_app.reset();
}

ui::App& AppFixture::app()
{
    if (m_app) {
        return *m_app;
    }
    ui::HostSeams host;
    // The callbacks capture this rather than values, so a field changed after the controller is
    // made still counts at the next call.
    host.is_lexicon_running = [this] { return lexicon_running; };
    host.font_families = [this] { return font_families; };
    host.find_traktor_history_folder = [this] { return traktor_history; };
    host.open_in_kestrine = [this](const QString& path) -> std::optional<QString> {
        opened_in_kestrine.append(path);
        return kestrine_answer;
    };
    host.open_url = [this](const QUrl& address) { opened_urls.append(address); };
    host.clock_ms = [this] { return now_ms; };
    host.check_ai_service = [this](names::AiServiceId, const names::AiService& service) {
        checked.append(service);
        return check_answer;
    };
    // With real_threads the host keeps its own starter and jobs, and none of the inline doubles
    // are put in.
    if (!real_threads) {
        set_up_inline_jobs(host);
    }
    m_app = std::make_unique<ui::App>(&root, std::move(m_dialogs), std::move(host));
    // m_app is already set here, so the app() calls inside these two steps return at once instead
    // of building a second controller.
    if (probe_at_once) {
        window_painted();
        poll();
    }
    return *m_app;
}

void AppFixture::set_up_inline_jobs(ui::HostSeams& host)
{
    // Unless deferred, the job has finished by the time the starter returns, so a test needs no
    // waiting, only a poll.
    host.start_job = [this](std::function<void()> job) {
        if (defer_jobs) {
            m_deferred.append(std::move(job));
        } else {
            job();
        }
    };
    host.do_preview = [this](const jobs::PreviewArgs& args, LogQueue& log, DoneQueue& done) {
        // Counted when the work begins, not when it is handed over: a deferred job adds nothing
        // until run_deferred_jobs(). Arguments and queues are recorded before preview_job runs, so
        // it may already look at them.
        ++jobs_started;
        preview_args = args;
        job_log = &log;
        job_done = &done;
        if (preview_job) {
            preview_job(args, log, done);
        } else {
            // An empty result still gives the job an end for poll() to take.
            done.put(std::monostate());
        }
    };
    host.do_generate = [this](const jobs::GenerateArgs& args, LogQueue& log, DoneQueue& done) {
        ++jobs_started;
        generate_args = args;
        job_log = &log;
        job_done = &done;
        if (generate_job) {
            generate_job(args, log, done);
        } else {
            done.put(std::monostate());
        }
    };
}

void AppFixture::run_deferred_jobs()
{
    // The list is emptied before the first job runs. A job that starts another while defer_jobs is
    // set appends to the fresh list, not the one being walked, and that work waits for the next
    // call.
    for (const std::function<void()>& job : std::exchange(m_deferred, {})) {
        job();
    }
}

bool AppFixture::has(const QString& name)
{
    app();
    return root.findChild<QWidget*>(name) != nullptr;
}

QAbstractButton* AppFixture::button(const QString& text)
{
    app();
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        // A check or radio button shows "&&" as "&"; another window's buttons are not ours.
        if (button->window() == &root && QString(button->text()).replace(u"&&"_s, u"&"_s) == text) {
            found.append(button);
        }
    }
    // Two buttons with the same text fail as surely as none, since a click on either would be a
    // guess. The null returned makes press() do nothing more.
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " buttons show " << text.toStdString();
        return nullptr;
    }
    return found.first();
}

QAbstractButton* AppFixture::open_button()
{
    app();
    return root.findChild<QAbstractButton*>(u"openMockupButton"_s);
}

// The paint is sent before app() is asked for, so a test that turned probe_at_once off makes the
// controller first.
void AppFixture::window_painted()
{
    QPaintEvent paint(root.rect());
    QCoreApplication::sendEvent(&root, &paint);
    // The window starts its asking once the paint is done, through the event loop.
    QCoreApplication::sendPostedEvents(&app(), QEvent::MetaCall);
}

void AppFixture::poll()
{
    app()._poll_queue();
}

bool AppFixture::poll_until(const std::function<bool()>& done)
{
    // Each check polls before asking, so `done` sees what worker threads have queued so far;
    // qWaitFor runs the event loop between checks.
    return QTest::qWaitFor(
        [this, &done] {
            poll();
            return done();
        },
        20000);
}

void AppFixture::choose_playlist(const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    drop(find(u"dropZone"_s), data);
}

void AppFixture::drop(QWidget* target, QMimeData& data)
{
    const QPoint at = target->rect().center();
    // Both events are sent synchronously, so the mime data need only live until this method
    // returns.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

void AppFixture::press(const QString& text)
{
    if (QAbstractButton* pressed = button(text)) {
        pressed->click();
    }
}

void AppFixture::press_keys(QKeyCombination keys)
{
    app();
    QTest::keyClick(&root, keys.key(), keys.keyboardModifiers());
}

void AppFixture::choose_method(const QString& label)
{
    press(label);
}

void AppFixture::type_into(const QString& name, const QString& text)
{
    auto* entry = find<QLineEdit>(name);
    // Selecting and deleting first clears the old text even when the new one is empty, where
    // keyClicks would send nothing.
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, text);
}

void AppFixture::type_date(const QString& year, const QString& month, const QString& day)
{
    type_into(u"yearEntry"_s, year);
    type_into(u"monthEntry"_s, month);
    type_into(u"dayEntry"_s, day);
}

void AppFixture::nudge(const QString& name, int minutes)
{
    QWidget* control = find(name);
    // One key press per minute: -10 sends ten Down keys, 0 sends none.
    for (int i = 0; i < std::abs(minutes); ++i) {
        QTest::keyClick(control, minutes < 0 ? Qt::Key_Down : Qt::Key_Up);
    }
}

void AppFixture::type_track_count(int count)
{
    QLineEdit* entry = find<ui::TrackCountControl>(u"trackCount"_s)->entry();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Delete);
    QTest::keyClicks(entry, QString::number(count));
    QTest::keyClick(entry, Qt::Key_Return);
}

void AppFixture::write_names(const QString& text)
{
    find<ui::NameEditor>(u"nameEditor"_s)->setPlainText(text);
}

QStringList AppFixture::log_lines()
{
    QStringList lines = find<ui::LogView>(u"log"_s)->toPlainText().split(u'\n');
    // A log of "a\n" splits into "a" and an empty string, and an empty log into one empty string,
    // which leaves no lines. Only one is dropped, so blank lines written on purpose before it
    // stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QTextCharFormat AppFixture::log_line_format(qsizetype line)
{
    const QTextBlock block =
        find<ui::LogView>(u"log"_s)->document()->findBlockByNumber(static_cast<int>(line));
    // Reads the first fragment only, so it speaks for the whole line just when the line has a
    // single format.
    return block.begin().fragment().charFormat();
}

QString AppFixture::text_of(const QString& name)
{
    QWidget* widget = find(name);
    // A missing widget arrives as null, fails each cast and ends in the second failure below with
    // an empty text.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* entry = qobject_cast<const QLineEdit*>(widget)) {
        return entry->text();
    }
    if (const auto* nudge = qobject_cast<const ui::NudgeControl*>(widget)) {
        return nudge->value_label()->text();
    }
    ADD_FAILURE() << name.toStdString() << " shows no text";
    return {};
}

QString AppFixture::chosen_playlist()
{
    // The path wraps after each slash at a zero-width space.
    return text_of(u"pathLabel"_s).remove(u'\u200B');
}

QStringList AppFixture::method_labels()
{
    QStringList labels;
    for (const QAbstractButton* button : find<QButtonGroup>(u"methods"_s)->buttons()) {
        labels.append(button->text());
    }
    return labels;
}

QString AppFixture::chosen_method()
{
    const QAbstractButton* chosen = find<QButtonGroup>(u"methods"_s)->checkedButton();
    return chosen ? chosen->text() : QString();
}

QStringList AppFixture::date_fields()
{
    return {text_of(u"yearEntry"_s), text_of(u"monthEntry"_s), text_of(u"dayEntry"_s)};
}

QString AppFixture::editor_text()
{
    return find<ui::NameEditor>(u"nameEditor"_s)->toPlainText();
}

QStringList AppFixture::real_names()
{
    return find<ui::NameEditor>(u"nameEditor"_s)->real_names();
}

bool AppFixture::editor_shown()
{
    // isHidden() reads the widget's own state; isVisible() would also be false whenever a parent
    // is not on screen.
    return !find(u"editorPane"_s)->isHidden();
}

bool AppFixture::job_runs()
{
    return !find<QProgressBar>(u"busyBar"_s)->isHidden();
}

}  // namespace km::test

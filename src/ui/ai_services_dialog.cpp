/*
 * Builds the window where keys, models and the address are edited, stored and tried out.
 * add_service makes one block of rows per service, and add_field records each entry in m_fields
 * with its last stored text. Losing the focus, Return, Escape and the "check" button all end in
 * store, which saves only changed text. run_check stores first, then asks the service on a worker;
 * the outcome comes back through the application's event loop to show_check. Whatever changes a
 * label that wraps calls fit_height afterwards.
 */
#include "ui/ai_services_dialog.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "services/ai_client.h"
#include "services/api_key_store.h"
#include "ui/layout_helpers.h"
#include "ui/rounded_button.h"
#include "ui/theme.h"
#include "ui/tick_check_box.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using km::names::AiServiceId;

namespace km::ui {

namespace {

constexpr int DIALOG_WIDTH = 520;
// Left and right margin. Wrapped text gets 520 - 2 * 24 = 472 pixels.
constexpr int SIDE_X = 24;
// Lines that wrap fill the width between the sides.
constexpr int TEXT_WIDTH = DIALOG_WIDTH - 2 * SIDE_X;
// This and the next are widths in characters, turned into pixels by char_width for the font in
// use.
constexpr int LABEL_CHARS = 8;
constexpr int ENTRY_CHARS = 36;
constexpr int ENTRY_INNER_Y = 4;

// There is no default case, so compilers that check switches over enums can point out a new
// service. The last case leaves the switch to share the return that ends the function.
names::AiService service_of(AiServiceId id)
{
    switch (id) {
        case AiServiceId::claude:
            return names::claude_service();
        case AiServiceId::gemini:
            return names::gemini_service();
        case AiServiceId::openai:
            break;
    }
    return names::openai_service();
}

QLabel* heading(QWidget* parent, const QString& text)
{
    return make_label(parent, text, make_font(FONT_UI, 11), ACCENT, BG);
}

}  // namespace

AiServicesDialog::AiServicesDialog(QWidget* owner, Seams seams)
    : QWidget(owner, Qt::Window), m_seams(std::move(seams))
{
    // Closing deletes the window, so anything that may outlive it, such as a running check, must
    // not hold a bare pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("AI services"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromString(BG));
    setPalette(palette);
    setAutoFillBackground(true);

    QBoxLayout* column = bare_column(this);
    // As wide from the start as a result or a warning makes it later: nothing moves, least of
    // all the "check" button under the pointer.
    column->addStrut(DIALOG_WIDTH);
    add_spaced(column, make_label(this, tr("AI services"), make_font(FONT_UI, 14), ACCENT, BG),
               {.top = 20, .bottom = 4}, Qt::AlignHCenter);
    add_spaced(column,
               make_label(this, tr("stored in ") + names::shown_settings_file(),
                          make_font(FONT_UI, 10), DIM, BG),
               {.bottom = 8}, Qt::AlignHCenter);
    add_spaced(
        column,
        make_label(this,
                   tr("cost per run: Claude ~€0.002  ·  Gemini Flash — free tier (60 req/min)"),
                   make_font(FONT_UI, 10), GREEN, BG),
        {.bottom = 4}, Qt::AlignHCenter);

    // Shared by the whole window: the state of the settings file, failed saves and refused blanks
    // all appear here, and the next successful save hides it.
    m_status = make_label(this, QString(), make_font(FONT_UI, 10), WARN, BG);
    m_status->setObjectName(u"settingsStatus"_s);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignHCenter);
    m_status->setFixedWidth(TEXT_WIDTH);
    m_status->hide();
    add_spaced(column, m_status, pad(SIDE_X, 4, 0));
    if (const std::optional<QString> problem = names::settings_file_problem()) {
        m_status->setText(*problem + tr(": what it holds cannot be used until it is mended."));
        m_status->show();
    }

    add_service(AiServiceId::claude, tr("Anthropic (Claude)"));
    add_service(AiServiceId::gemini, tr("Google (Gemini)"));
    add_service(AiServiceId::openai, tr("Local or OpenAI-compatible model"));

    m_no_fallback = new TickCheckBox(
        tr("no fallback: when the chosen AI service fails, stop rather than use auto"), this);
    m_no_fallback->setObjectName(u"noFallbackCheck"_s);
    // Set before the signal is connected, so that showing the stored value does not write it back.
    m_no_fallback->setChecked(names::no_fallback_setting());
    connect(m_no_fallback, &QCheckBox::toggled, this, [this](bool on) {
        try {
            names::save_setting(names::NO_FALLBACK_MEMBER, on ? u"true"_s : u"false"_s);
            m_status->hide();
        } catch (const std::exception& error) {
            // The box shows what holds: the setting as it was.
            const QSignalBlocker quiet(m_no_fallback);
            // With signals blocked, putting the tick back does not run this handler again, which
            // would try another save.
            m_no_fallback->setChecked(!on);
            m_status->setText(error_text(error));
            m_status->show();
        }
        fit_height();
    });
    add_spaced(column, m_no_fallback, pad(SIDE_X, 16, 0));

    m_close = new RoundedButton(this, tr("Close"), [this] { close(); });
    m_close->setObjectName(u"closeButton"_s);
    add_spaced(column, m_close, {.top = 16, .bottom = 16}, Qt::AlignHCenter);
    // Keys typed as the window opens (a Return or Space meant for the main window) find no
    // field to land in: the focus starts on Close until a field is chosen.
    m_close->setFocus(Qt::OtherFocusReason);
    // Comes last because it measures the outcome labels that add_service has put in m_services.
    fit_height();
}

// As tall as what it shows, lines that wrap included; the layout keeps the window at its
// size hint. A wrapping label is given the height its text needs at its fixed width.
void AiServicesDialog::fit_height()
{
    std::vector<QLabel*> wrapping{m_status};
    for (const ServiceRows& rows : m_services) {
        wrapping.push_back(rows.outcome);
    }
    for (QLabel* label : wrapping) {
        // A label's height is fixed by hand because its text changes while the window is open; a
        // negative answer from heightForWidth becomes 0.
        label->setFixedHeight(std::max(0, label->heightForWidth(TEXT_WIDTH)));
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Applies the new heights now rather than at a later pass of the event loop.
    layout()->activate();
}

AiServicesDialog::~AiServicesDialog()
{
    // A check under way ends at once; its answer has nowhere to go.
    m_stop.request_stop();
}

void AiServicesDialog::add_service(AiServiceId id, const QString& title)
{
    const names::AiServiceInfo& info = names::ai_service_info(id);
    auto* section = new QWidget(this);
    QBoxLayout* lines = bare_column(section);
    // Filled in step by step and copied into m_services at the end, so nothing may keep a pointer
    // to this local.
    ServiceRows rows{id};

    auto* top = new QWidget(section);
    QBoxLayout* top_row = bare_row(top);
    top_row->addWidget(heading(top, title));
    top_row->addStretch(1);
    // Captures the id and looks the rows up on each click: a reference to `rows` would dangle once
    // this method returns, and elements of m_services may move as later services are added.
    rows.check = new RoundedButton(top, tr("check"), [this, id] {
        for (ServiceRows& service : m_services) {
            if (service.id == id) {
                run_check(service);
            }
        }
    });
    top_row->addWidget(rows.check);
    add_spaced(lines, top, pad(0, 0, 2));

    if (id == AiServiceId::openai) {
        m_address = add_field(
            section, tr("address"), names::OPENAI_BASE_URL_MEMBER,
            names::get_setting(names::OPENAI_BASE_URL_VARIABLE, names::OPENAI_BASE_URL_MEMBER),
            names::OPENAI_DEFAULT_BASE_URL, false);
    }
    rows.key =
        add_field(section, tr("key"), info.key_name, names::get_api_key(info.key_name),
                  info.key_required ? QString() : tr("none needed for a local server"), true);
    // The setting fills the field, while the default is only the greyed text behind an empty one.
    // A DJ can thus tell a chosen model from the default, and the default is not saved by leaving
    // the field.
    rows.model = add_field(
        section, tr("model"), info.model_member,
        names::get_setting(info.model_variable, info.model_member),
        info.default_model.isEmpty() ? tr("the first the server lists") : info.default_model,
        false);

    // Takes both the "✓ saved" of store and the result of a check; whichever comes last replaces
    // the other.
    rows.outcome = make_label(section, QString(), make_font(FONT_UI, 10), DIM, BG);
    rows.outcome->setWordWrap(true);
    rows.outcome->setFixedWidth(TEXT_WIDTH);
    rows.outcome->hide();
    add_spaced(lines, rows.outcome, pad(0, 2, 0));

    add_spaced(static_cast<QBoxLayout*>(layout()), section, pad(SIDE_X, 8, 4));
    m_services.push_back(rows);
}

// Adds a labelled entry to `parent`, whose layout must already be a QBoxLayout, as the cast at the
// end relies on it. `member` is the name that store saves under; `greyed` shows only while the
// entry is empty.
QLineEdit* AiServicesDialog::add_field(QWidget* parent, const QString& label, const QString& member,
                                       const QString& value, const QString& greyed, bool masked)
{
    auto* row_widget = new QWidget(parent);
    QBoxLayout* row = bare_row(row_widget);

    const QFont label_font = make_font(FONT_UI, 11);
    QLabel* name = make_label(row_widget, label, label_font, TEXT, BG);
    name->setFixedWidth(char_width(label_font, LABEL_CHARS));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(name);

    auto* entry = new QLineEdit(row_widget);
    entry->setFont(make_font(FONT_MONO, 10));
    if (masked) {
        entry->setEchoMode(QLineEdit::Password);
    }
    entry->setFrame(false);
    entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    // 42 is "*": every character shows as a star, whatever the platform's usual mask.
    entry->setStyleSheet(
        u"QLineEdit { color: %1; background-color: %2; border: none; "
        u"padding: %3px 2px; selection-background-color: %4; "
        u"lineedit-password-character: 42; }"_s.arg(TEXT, BG2)
            .arg(ENTRY_INNER_Y)
            .arg(BG3));
    QPalette palette = entry->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromString(HINT));
    entry->setPalette(palette);
    entry->setPlaceholderText(greyed);
    // The added 2 * 2 makes up for the 2 pixels of padding that the style sheet puts on the left
    // and right, so that 36 characters still fit.
    entry->setFixedWidth(char_width(entry->font(), ENTRY_CHARS) + 2 * 2);
    entry->setText(value);
    // The value shown counts as already stored, so passing through an untouched field writes
    // nothing.
    m_fields.push_back({entry, member, value});
    entry->installEventFilter(this);
    // Finds the field by its entry at the time of the key press, since m_fields may move its
    // elements while it grows.
    connect(entry, &QLineEdit::returnPressed, this, [this, entry] {
        for (Field& field : m_fields) {
            if (field.entry == entry) {
                store(field);
            }
        }
    });
    row->addWidget(entry);
    row->addStretch(1);

    add_spaced(static_cast<QBoxLayout*>(parent->layout()), row_widget, pad(0, 2, 2));
    return entry;
}

// Watches the entries for the loss of focus, which Qt also sends when another window becomes
// active, so typed text is stored then too. The event is passed on, as the entry needs it itself.
bool AiServicesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (Field& field : m_fields) {
            if (field.entry == watched) {
                store(field);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AiServicesDialog::store(Field& field)
{
    const QString value = field.entry->text();
    // Several events can ask to store the same text, Return and then the loss of focus for one;
    // only the first of them writes.
    if (value == field.stored) {
        return;
    }
    // Blanks are no key, model or address: a setting is never replaced by what a stray Space
    // typed (an empty field is how a DJ removes one).
    if (!value.isEmpty() && value.trimmed().isEmpty()) {
        m_status->setText(tr("a field of blanks is not stored; nothing changed."));
        m_status->show();
        fit_height();
        return;
    }
    try {
        names::save_setting(field.member, value);
    } catch (const std::exception& error) {
        m_status->setText(error_text(error));
        m_status->show();
        fit_height();
        return;
    }
    // Set only after the save went through. Until then the text differs from `stored`, so the next
    // loss of focus tries again and store_all can tell that the field is not saved.
    field.stored = value;
    m_status->hide();
    // Said under the service's fields, so that a DJ sees the key went where it should.
    for (const ServiceRows& rows : m_services) {
        if (field.entry == rows.key || field.entry == rows.model ||
            (rows.id == AiServiceId::openai && field.entry == m_address)) {
            rows.outcome->setStyleSheet(u"color: %1;"_s.arg(GREEN));
            rows.outcome->setText(tr("✓ saved"));
            rows.outcome->show();
        }
    }
    fit_height();
}

// Qt hands a key that the focused child ignores on to its parent, which is how Escape reaches the
// window from a field.
void AiServicesDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // As the Close button does, once the field being typed in has given up the focus.
    for (Field& field : m_fields) {
        if (field.entry->hasFocus()) {
            store(field);
        }
    }
    close();
}

// Stores what the service's fields hold, so that the check asks with what is typed there.
bool AiServicesDialog::store_all(const ServiceRows& rows)
{
    bool stored = true;
    for (Field& field : m_fields) {
        if (field.entry == rows.key || field.entry == rows.model ||
            (rows.id == AiServiceId::openai && field.entry == m_address)) {
            store(field);
            // Judged by comparing the texts, as store returns nothing: a field of three blanks
            // over a stored "abc" is refused, still differs, and gives false. The remaining fields
            // are stored even after one has failed.
            stored = stored && field.entry->text() == field.stored;
        }
    }
    return stored;
}

void AiServicesDialog::run_check(ServiceRows& rows)
{
    // The disabled button marks a check under way, so each service has one at a time while
    // different services may be checked side by side. show_check enables it again, so every path
    // that leaves the window open must end there.
    if (!rows.check->isEnabled()) {
        return;
    }
    // Going on would test the settings as last saved, not what the DJ sees in the fields.
    if (!store_all(rows)) {
        show_check(rows.id, {false, tr("✗ not checked: what is typed above could not be stored")});
        return;
    }
    // Made after store_all, so that the service is built once the fields have been saved.
    names::AiService service = service_of(rows.id);
    service.picks = m_seams.picks;
    // All checks share this stop source, so the destructor's single request reaches each of them.
    service.stop = m_stop.get_token();
    rows.check->setEnabled(false);
    rows.outcome->setStyleSheet(u"color: %1;"_s.arg(DIM));
    rows.outcome->setText(tr("checking…"));
    rows.outcome->show();
    fit_height();

    // Becomes null when the window is deleted. The worker only carries it along; it is tested on
    // the application's thread.
    const QPointer<AiServicesDialog> self(this);
    // Works on copies of the id, the service and the check function, and touches no widget,
    // because it runs on another thread and may outlast the window.
    const auto work = [self, id = rows.id, service, check = m_seams.check] {
        names::ServiceCheck outcome;
        try {
            outcome = check(id, service);
        } catch (const JobStopped&) {
            return;  // the window has closed
        } catch (const std::exception& error) {
            outcome = {false, u"✗ "_s + error_text(error)};
        }
        // Posted to the application object, which outlives this window. The queued call runs on
        // the thread that also deletes the window, so it cannot vanish between the test of `self`
        // and show_check.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, outcome] {
                if (self) {
                    self->show_check(id, outcome);
                }
            },
            Qt::QueuedConnection);
    };
    try {
        m_seams.start_worker(work);
    } catch (const std::exception& error) {
        // A worker that did not start posts no outcome, so the button has to be enabled again from
        // here.
        show_check(rows.id, {false, tr("✗ the check could not be started: ") + error_text(error)});
    }
}

void AiServicesDialog::show_check(AiServiceId id, const names::ServiceCheck& check)
{
    const ServiceRows& rows = rows_of(id);
    rows.check->setEnabled(true);
    rows.outcome->setStyleSheet(u"color: %1;"_s.arg(check.works ? GREEN : WARN));
    rows.outcome->setText(check.line);
    rows.outcome->show();
    fit_height();
}

// `id` must be one that add_service was called for; the constructor does so for all three.
// Reaching the end of the loop is undefined behaviour, not an error a caller can catch.
const AiServicesDialog::ServiceRows& AiServicesDialog::rows_of(AiServiceId id) const
{
    for (const ServiceRows& rows : m_services) {
        if (rows.id == id) {
            return rows;
        }
    }
    Q_UNREACHABLE();
}

// The widgets given out here and below belong to the window and are gone once it closes.
QLineEdit* AiServicesDialog::key_entry(AiServiceId id) const
{
    return rows_of(id).key;
}

QLineEdit* AiServicesDialog::model_entry(AiServiceId id) const
{
    return rows_of(id).model;
}

RoundedButton* AiServicesDialog::check_button(AiServiceId id) const
{
    return rows_of(id).check;
}

// Its text is not always a check's result: after a save it reads "✓ saved", and while a check runs
// "checking…".
QLabel* AiServicesDialog::check_label(AiServiceId id) const
{
    return rows_of(id).outcome;
}

}  // namespace km::ui

/*
 * Builds a small window of masked key entries and writes a changed key to the key store once the
 * user leaves its entry or presses Return. The constructor calls add_key_row per service, which
 * loads the key, fills an entry and records both in m_fields. FocusOut events, caught by
 * eventFilter, and the Return signal then look the entry up in m_fields and end in store, which
 * skips unchanged text and shows a failed save in m_status.
 */
#include "ui/api_keys_dialog.h"

#include "base/error.h"
#include "names/api_key_store.h"
#include "ui/layout_helpers.h"
#include "ui/rounded_button.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

constexpr QSize DIALOG_SIZE{460, 260};
constexpr int LABEL_CHARS = 20;
constexpr int ENTRY_CHARS = 28;
constexpr int ENTRY_INNER_Y = 4;

}  // namespace

ApiKeysDialog::ApiKeysDialog(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"API Keys"_s);
    setFixedSize(DIALOG_SIZE);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromString(BG));
    setPalette(palette);
    setAutoFillBackground(true);

    QBoxLayout* column = bare_column(this);
    add_spaced(column, make_label(this, u"API keys"_s, make_font(FONT_UI, 14), ACCENT, BG),
               {.top = 20, .bottom = 4}, Qt::AlignHCenter);
    add_spaced(column,
               make_label(this, u"stored in ~/.config/kestrine-mockup/config.json"_s,
                          make_font(FONT_UI, 10), DIM, BG),
               {.bottom = 8}, Qt::AlignHCenter);
    add_spaced(
        column,
        make_label(this,
                   u"cost per run: Claude ~€0.002  ·  Gemini Flash — free tier (60 req/min)"_s,
                   make_font(FONT_UI, 10), u"#5DBB63"_s, BG),
        {.bottom = 12}, Qt::AlignHCenter);

    // Needs the column layout made above: add_key_row appends its row to layout(), so the order of
    // these calls is the order on screen.
    m_claude = add_key_row(u"Anthropic (Claude)"_s, u"ANTHROPIC_API_KEY"_s);
    m_gemini = add_key_row(u"Google (Gemini)"_s, u"GEMINI_API_KEY"_s);

    m_status = make_label(this, QString(), make_font(FONT_UI, 10), WARN, BG);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignHCenter);
    m_status->hide();
    add_spaced(column, m_status, pad(24, 6, 0));

    // Closing a WA_DeleteOnClose widget leaves the deletion to the event loop, so the button still
    // exists when its own click handler returns.
    m_close = new RoundedButton(this, u"Close"_s, [this] { close(); });
    add_spaced(column, m_close, {.top = 20}, Qt::AlignHCenter);
    column->addStretch(1);
}

QLineEdit* ApiKeysDialog::add_key_row(const QString& label, const QString& key_name)
{
    auto* row_widget = new QWidget(this);
    QBoxLayout* row = bare_row(row_widget);

    const QFont label_font = make_font(FONT_UI, 11);
    QLabel* name = make_label(row_widget, label, label_font, TEXT, BG);
    name->setFixedWidth(char_width(label_font, LABEL_CHARS));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(name);

    auto* entry = new QLineEdit(row_widget);
    entry->setFont(make_font(FONT_MONO, 10));
    entry->setEchoMode(QLineEdit::Password);
    entry->setFrame(false);
    entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    // 42 is "*": every character shows as a star, whatever the platform's usual mask.
    entry->setStyleSheet(
        u"QLineEdit { color: %1; background-color: %2; border: none; "
        u"padding: %3px 2px; selection-background-color: %4; "
        u"lineedit-password-character: 42; }"_s.arg(TEXT, BG2)
            .arg(ENTRY_INNER_Y)
            .arg(BG3));
    // 28 characters of the entry's font, plus the 2px of padding that the style sheet puts on the
    // left and on the right.
    entry->setFixedWidth(char_width(entry->font(), ENTRY_CHARS) + 2 * 2);
    const QString stored = names::get_api_key(key_name);
    entry->setText(stored);
    m_fields.push_back({entry, key_name, stored});
    entry->installEventFilter(this);
    // Searches for the field on each press: a captured reference to the KeyField would dangle once
    // a later push_back makes m_fields move its elements.
    connect(entry, &QLineEdit::returnPressed, this, [this, entry] {
        for (KeyField& field : m_fields) {
            if (field.entry == entry) {
                store(field);
            }
        }
    });
    row->addWidget(entry);
    row->addStretch(1);

    add_spaced(static_cast<QBoxLayout*>(layout()), row_widget, pad(24, 4, 4));
    return entry;
}

bool ApiKeysDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (KeyField& field : m_fields) {
            if (field.entry == watched) {
                store(field);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ApiKeysDialog::store(KeyField& field)
{
    const QString value = field.entry->text();
    if (value == field.stored) {
        return;
    }
    // Runs inside Qt's event delivery, which an exception must not cross, so a failed save becomes
    // text in the window.
    try {
        names::save_api_key(field.key_name, value);
    } catch (const std::exception& error) {
        m_status->setText(error_text(error));
        m_status->show();
        return;
    }
    // Changed only after a save that did not throw. With "a" stored and "b" typed, a failure keeps
    // "a" here, so the next focus loss sees a difference and saves again.
    field.stored = value;
    m_status->hide();
}

}  // namespace km::ui

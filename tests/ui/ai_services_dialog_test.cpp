#include "ui/ai_services_dialog.h"

#include "app_fixture.h"
#include "pointer.h"
#include "services/api_key_store.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/rounded_button.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

using names::AiServiceId;

const QString CLAUDE = u"ANTHROPIC_API_KEY"_s;
const QString GEMINI = u"GEMINI_API_KEY"_s;

class AiServices : public AppTest {
protected:
    void SetUp() override
    {
        // Each test starts from an empty store.
        QDir(names::settings_dir()).removeRecursively();
    }

    ui::AiServicesDialog* open_dialog()
    {
        const QList<ui::AiServicesDialog*> before = root.findChildren<ui::AiServicesDialog*>();
        press(u"⚙️  AI services"_s);
        for (ui::AiServicesDialog* dialog : root.findChildren<ui::AiServicesDialog*>()) {
            if (!before.contains(dialog)) {
                return dialog;
            }
        }
        ADD_FAILURE() << "no new dialog";
        return nullptr;
    }

    static void leave(QLineEdit* entry)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(entry, &event);
    }

    static QString settings_file() { return names::settings_dir() + u"/config.json"_s; }
};

TEST_F(AiServices, a_fixed_window_of_its_own_with_masked_keys_and_greyed_defaults)
{
    names::save_api_key(CLAUDE, u"sk-ant-123"_s);
    names::save_setting(u"gemini_model"_s, u"gemini-9-flash"_s);
    ui::AiServicesDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), &root);
    EXPECT_EQ(dialog->windowTitle(), u"AI services"_s);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->close_button()->size(), QSize(76, 34));

    EXPECT_EQ(dialog->key_entry(AiServiceId::claude)->text(), u"sk-ant-123"_s);
    EXPECT_EQ(dialog->key_entry(AiServiceId::gemini)->text(), QString());
    for (const AiServiceId id : {AiServiceId::claude, AiServiceId::gemini, AiServiceId::openai}) {
        QLineEdit* key = dialog->key_entry(id);
        EXPECT_EQ(key->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(key->styleSheet().contains(u"lineedit-password-character: 42"_s));
        EXPECT_EQ(dialog->model_entry(id)->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(dialog->check_label(id)->isHidden());
    }
    // Empty means the default, which shows greyed in the empty field.
    EXPECT_EQ(dialog->model_entry(AiServiceId::claude)->text(), QString());
    EXPECT_EQ(dialog->model_entry(AiServiceId::claude)->placeholderText(), u"claude-sonnet-4-6"_s);
    EXPECT_EQ(dialog->model_entry(AiServiceId::gemini)->text(), u"gemini-9-flash"_s);
    EXPECT_EQ(dialog->model_entry(AiServiceId::openai)->placeholderText(),
              u"the first the server lists"_s);
    EXPECT_EQ(dialog->address_entry()->placeholderText(), u"http://127.0.0.1:11434/v1"_s);

    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isHidden()) {
            texts.append(label->text());
        }
    }
    EXPECT_TRUE(dialog->status_label()->isHidden());
    for (const QString& text :
         {u"AI services"_s, u"stored in ~/.config/kestrine-mockup/config.json"_s,
          u"Anthropic (Claude)"_s, u"Google (Gemini)"_s, u"Local or OpenAI-compatible model"_s}) {
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    }
    EXPECT_FALSE(texts.join(u' ').contains(u"sk-ant"_s));
}

TEST_F(AiServices, each_field_is_stored_on_return_and_on_leaving_it)
{
    ui::AiServicesDialog* dialog = open_dialog();
    dialog->key_entry(AiServiceId::claude)->setText(u"sk-ant-new"_s);
    QTest::keyClick(dialog->key_entry(AiServiceId::claude), Qt::Key_Return);
    EXPECT_EQ(names::get_api_key(CLAUDE), u"sk-ant-new"_s);
    EXPECT_EQ(names::get_api_key(GEMINI), QString());

    dialog->key_entry(AiServiceId::gemini)->setText(u"gm-key"_s);
    leave(dialog->key_entry(AiServiceId::gemini));
    dialog->model_entry(AiServiceId::openai)->setText(u"qwen3:8b"_s);
    leave(dialog->model_entry(AiServiceId::openai));
    dialog->address_entry()->setText(u"http://127.0.0.1:1234/v1"_s);
    QTest::keyClick(dialog->address_entry(), Qt::Key_Return);
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-key"_s);
    EXPECT_EQ(names::model_choice(AiServiceId::openai).id, u"qwen3:8b"_s);
    EXPECT_EQ(names::openai_base_url(), u"http://127.0.0.1:1234/v1"_s);

    dialog->key_entry(AiServiceId::claude)->clear();
    leave(dialog->key_entry(AiServiceId::claude));
    EXPECT_EQ(names::get_api_key(CLAUDE), QString());
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-key"_s);
}

// A stray Space is no key: blanks never replace what is stored, and a window opened by a key
// takes no more keys into its fields.
TEST_F(AiServices, blanks_are_never_stored_and_the_window_opens_outside_its_fields)
{
    names::save_api_key(CLAUDE, u"sk-kept"_s);
    ui::AiServicesDialog* dialog = open_dialog();
    EXPECT_FALSE(dialog->key_entry(AiServiceId::claude)->hasFocus());
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QWidget*>(u"closeButton"_s));
    for (QLineEdit* entry : {dialog->key_entry(AiServiceId::claude),
                             dialog->model_entry(AiServiceId::gemini), dialog->address_entry()}) {
        entry->setText(u"  "_s);
        QTest::keyClick(entry, Qt::Key_Return);
        leave(entry);
    }
    EXPECT_EQ(names::get_api_key(CLAUDE), u"sk-kept"_s);
    EXPECT_EQ(names::get_setting(u"KESTRINE_MOCKUP_GEMINI_MODEL"_s, u"gemini_model"_s), QString());
    EXPECT_EQ(dialog->findChild<QLabel*>(u"settingsStatus"_s)->text(),
              u"a field of blanks is not stored; nothing changed."_s);
}

TEST_F(AiServices, two_dialogs_are_independent_and_close_stores_nothing)
{
    names::save_api_key(CLAUDE, u"old"_s);
    ui::AiServicesDialog* first = open_dialog();
    ui::AiServicesDialog* second = open_dialog();
    ASSERT_NE(first, second);
    first->key_entry(AiServiceId::claude)->setText(u"new"_s);
    QTest::keyClick(first->key_entry(AiServiceId::claude), Qt::Key_Return);
    EXPECT_EQ(second->key_entry(AiServiceId::claude)->text(), u"old"_s);
    leave(second->key_entry(AiServiceId::claude));  // untouched: it does not put the old key back
    EXPECT_EQ(names::get_api_key(CLAUDE), u"new"_s);

    second->key_entry(AiServiceId::claude)->setText(u"typed, not confirmed"_s);
    const QPointer<ui::AiServicesDialog> closing(second);
    second->show();
    click(second->close_button());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(names::get_api_key(CLAUDE), u"new"_s);
}

TEST_F(AiServices, a_stored_key_says_saved_and_esc_closes_the_window)
{
    ui::AiServicesDialog* dialog = open_dialog();
    dialog->show();
    QLineEdit* key = dialog->key_entry(AiServiceId::gemini);
    key->setText(u"gm-key"_s);
    QTest::keyClick(key, Qt::Key_Return);
    EXPECT_EQ(dialog->check_label(AiServiceId::gemini)->text(), u"✓ saved"_s);
    EXPECT_TRUE(dialog->check_label(AiServiceId::claude)->isHidden());

    // Esc stores what is being typed, as leaving the field would, and closes.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    key->setFocus();
    key->setText(u"gm-newer"_s);
    const QPointer<ui::AiServicesDialog> closing(dialog);
    QTest::keyClick(key, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-newer"_s);
}

TEST_F(AiServices, check_stores_what_is_typed_and_says_the_outcome_under_the_service)
{
    ui::AiServicesDialog* dialog = open_dialog();
    dialog->show();
    QCoreApplication::processEvents();
    const int width = dialog->width();
    const QPoint check_at = dialog->check_button(AiServiceId::gemini)->mapTo(dialog, QPoint(0, 0));
    dialog->key_entry(AiServiceId::gemini)->setText(u"gm-typed"_s);
    check_answer = {true, u"✓ works: 14 models; names will come from gemini-flash-latest"_s};
    click(dialog->check_button(AiServiceId::gemini));
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-typed"_s);  // asked with what is typed
    ASSERT_EQ(checked.size(), 1);
    EXPECT_NE(checked[0].picks, nullptr);  // the window's own, shared with its jobs

    QCoreApplication::processEvents();  // the answer comes back through the event loop
    QLabel* outcome = dialog->check_label(AiServiceId::gemini);
    EXPECT_FALSE(outcome->isHidden());
    EXPECT_EQ(outcome->text(), check_answer.line);
    EXPECT_TRUE(dialog->check_button(AiServiceId::gemini)->isEnabled());
    EXPECT_TRUE(dialog->check_label(AiServiceId::claude)->isHidden());

    check_answer = {false, u"✗ the key was refused (HTTP 401)"_s};
    click(dialog->check_button(AiServiceId::gemini));
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome->text(), u"✗ the key was refused (HTTP 401)"_s);
    // The window keeps its width, and the button stays under the pointer.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->width(), width);
    EXPECT_EQ(dialog->check_button(AiServiceId::gemini)->mapTo(dialog, QPoint(0, 0)).x(),
              check_at.x());
}

TEST_F(AiServices, a_check_that_has_not_answered_yet_shows_it_and_is_dropped_when_closed)
{
    defer_jobs = true;
    ui::AiServicesDialog* dialog = open_dialog();
    click(dialog->check_button(AiServiceId::claude));
    EXPECT_EQ(dialog->check_label(AiServiceId::claude)->text(), u"checking…"_s);
    EXPECT_FALSE(dialog->check_button(AiServiceId::claude)->isEnabled());

    dialog->show();
    click(dialog->close_button());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run_deferred_jobs();  // the answer has nowhere to go, and nothing breaks
    QCoreApplication::processEvents();
    EXPECT_TRUE(root.findChildren<ui::AiServicesDialog*>().isEmpty());
}

TEST_F(AiServices, a_damaged_settings_file_is_said_where_and_never_replaced)
{
    const QByteArray damaged = "{\"GEMINI_API_KEY\": \"g\",\n}";
    write_file(settings_file(), damaged);
    ui::AiServicesDialog* dialog = open_dialog();
    EXPECT_FALSE(dialog->status_label()->isHidden());
    EXPECT_TRUE(dialog->status_label()->text().contains(u"is not valid JSON (line 2, column 1"_s));

    dialog->key_entry(AiServiceId::claude)->setText(u"sk-ant-new"_s);
    QTest::keyClick(dialog->key_entry(AiServiceId::claude), Qt::Key_Return);
    EXPECT_TRUE(dialog->status_label()->text().contains(
        u"“~/.config/kestrine-mockup/config.json” is not valid JSON (line 2, column 1"_s));
    EXPECT_TRUE(dialog->status_label()->text().contains(u"nothing was stored"_s));
    EXPECT_FALSE(dialog->status_label()->text().contains(u"sk-ant"_s));
    QFile file(settings_file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);

    // A check would ask with what could not be stored: it is not made.
    click(dialog->check_button(AiServiceId::claude));
    EXPECT_TRUE(checked.isEmpty());
    EXPECT_TRUE(dialog->check_label(AiServiceId::claude)->text().startsWith(u"✗ not checked"_s));

    ASSERT_TRUE(QFile::remove(settings_file()));
    leave(dialog->key_entry(AiServiceId::claude));
    EXPECT_EQ(names::get_api_key(CLAUDE), u"sk-ant-new"_s);
    EXPECT_TRUE(dialog->status_label()->isHidden());
}

TEST_F(AiServices, no_fallback_is_stored_when_ticked_and_shown_when_opened_again)
{
    ui::AiServicesDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->no_fallback_check()->isChecked());

    dialog->no_fallback_check()->click();
    EXPECT_TRUE(names::no_fallback_setting());
    dialog->close();
    ui::AiServicesDialog* again = open_dialog();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->no_fallback_check()->isChecked());

    again->no_fallback_check()->click();
    EXPECT_FALSE(names::no_fallback_setting());
}

}  // namespace
}  // namespace km::test

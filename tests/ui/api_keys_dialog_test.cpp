#include "ui/api_keys_dialog.h"

#include "app_fixture.h"
#include "names/api_key_store.h"
#include "pointer.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/rounded_button.h"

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

const QString CLAUDE = u"ANTHROPIC_API_KEY"_s;
const QString GEMINI = u"GEMINI_API_KEY"_s;

class ApiKeys : public AppTest {
protected:
    void SetUp() override
    {
        // Each test starts from an empty store.
        QDir(names::settings_dir()).removeRecursively();
    }

    ui::ApiKeysDialog* open_dialog()
    {
        const QList<ui::ApiKeysDialog*> before = root.findChildren<ui::ApiKeysDialog*>();
        app()._show_api_settings();
        for (ui::ApiKeysDialog* dialog : root.findChildren<ui::ApiKeysDialog*>()) {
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
};

TEST_F(ApiKeys, dialog_is_a_fixed_window_of_its_own_with_masked_stored_keys)
{
    names::save_api_key(CLAUDE, u"sk-ant-123"_s);
    ui::ApiKeysDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->parentWidget(), &root);
    EXPECT_EQ(dialog->windowTitle(), u"API Keys"_s);
    EXPECT_EQ(dialog->size(), QSize(460, 260));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->close_button()->size(), QSize(76, 34));
    EXPECT_EQ(dialog->claude_entry()->text(), u"sk-ant-123"_s);
    EXPECT_EQ(dialog->gemini_entry()->text(), QString());
    for (QLineEdit* entry : {dialog->claude_entry(), dialog->gemini_entry()}) {
        EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(entry->styleSheet().contains(u"lineedit-password-character: 42"_s));
    }
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label != dialog->status_label()) {
            texts.append(label->text());
        }
    }
    EXPECT_TRUE(dialog->status_label()->isHidden());
    EXPECT_EQ(
        texts,
        (QStringList{u"API keys"_s, u"stored in ~/.config/kestrine-mockup/config.json"_s,
                     u"cost per run: Claude ~€0.002  ·  Gemini Flash — free tier (60 req/min)"_s,
                     u"Anthropic (Claude)"_s, u"Google (Gemini)"_s}));
    EXPECT_FALSE(texts.join(u' ').contains(u"sk-ant"_s));
}

TEST_F(ApiKeys, a_key_is_stored_on_return_and_on_leaving_its_entry)
{
    ui::ApiKeysDialog* dialog = open_dialog();
    dialog->claude_entry()->setText(u"sk-ant-new"_s);
    QTest::keyClick(dialog->claude_entry(), Qt::Key_Return);
    EXPECT_EQ(names::get_api_key(CLAUDE), u"sk-ant-new"_s);
    EXPECT_EQ(names::get_api_key(GEMINI), QString());

    dialog->gemini_entry()->setText(u"gm-key"_s);
    leave(dialog->gemini_entry());
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-key"_s);

    dialog->claude_entry()->clear();
    leave(dialog->claude_entry());
    EXPECT_EQ(names::get_api_key(CLAUDE), QString());
    EXPECT_EQ(names::get_api_key(GEMINI), u"gm-key"_s);
}

TEST_F(ApiKeys, two_dialogs_are_independent_and_close_stores_nothing)
{
    names::save_api_key(CLAUDE, u"old"_s);
    ui::ApiKeysDialog* first = open_dialog();
    ui::ApiKeysDialog* second = open_dialog();
    ASSERT_NE(first, second);
    first->claude_entry()->setText(u"new"_s);
    QTest::keyClick(first->claude_entry(), Qt::Key_Return);
    EXPECT_EQ(second->claude_entry()->text(), u"old"_s);
    leave(second->claude_entry());  // untouched: it does not put the old key back
    EXPECT_EQ(names::get_api_key(CLAUDE), u"new"_s);

    second->claude_entry()->setText(u"typed, not confirmed"_s);
    const QPointer<ui::ApiKeysDialog> closing(second);
    second->show();
    click(second->close_button());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(names::get_api_key(CLAUDE), u"new"_s);
}

TEST_F(ApiKeys, a_key_that_cannot_be_stored_is_said_so_and_tried_again)
{
    const QString file = names::settings_dir() + u"/config.json"_s;
    write_file(file, R"(["not", "settings"])");
    ui::ApiKeysDialog* dialog = open_dialog();
    dialog->claude_entry()->setText(u"sk-ant-new"_s);
    QTest::keyClick(dialog->claude_entry(), Qt::Key_Return);
    EXPECT_FALSE(dialog->status_label()->isHidden());
    EXPECT_TRUE(dialog->status_label()->text().contains(u"nothing was stored"_s));
    EXPECT_FALSE(dialog->status_label()->text().contains(u"sk-ant"_s));

    ASSERT_TRUE(QFile::remove(file));
    leave(dialog->claude_entry());
    EXPECT_EQ(names::get_api_key(CLAUDE), u"sk-ant-new"_s);
    EXPECT_TRUE(dialog->status_label()->isHidden());
}

}  // namespace
}  // namespace km::test

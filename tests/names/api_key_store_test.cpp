#include "services/api_key_store.h"

#include "base/error.h"

#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

const QString CLAUDE = u"ANTHROPIC_API_KEY"_s;
const QString GEMINI = u"GEMINI_API_KEY"_s;

class KeyStore : public testing::Test {
protected:
    void SetUp() override { QDir(folder()).removeRecursively(); }
    void TearDown() override { QDir(folder()).removeRecursively(); }

    static QString folder() { return test::home_dir() + u"/.config/kestrine-mockup"_s; }
    static QString file() { return folder() + u"/config.json"_s; }

    static QByteArray contents()
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    static void write(const QByteArray& bytes, mode_t mode = 0600)
    {
        test::write_file(file(), bytes);
        ::chmod(QFile::encodeName(file()).constData(), mode);
    }

    static mode_t mode_of(const QString& path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    static QStringList folder_entries()
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(KeyStore, first_store_creates_a_private_folder_and_file_with_one_member)
{
    EXPECT_EQ(settings_dir(), folder());
    EXPECT_EQ(get_api_key(CLAUDE), QString());

    save_api_key(CLAUDE, u"sk-ant-1"_s);

    EXPECT_EQ(mode_of(folder()), 0700u);
    EXPECT_EQ(mode_of(file()), 0600u);
    EXPECT_EQ(contents(), R"({"ANTHROPIC_API_KEY": "sk-ant-1"})");
    EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
    EXPECT_EQ(get_api_key(CLAUDE), u"sk-ant-1"_s);
    EXPECT_EQ(get_api_key(GEMINI), QString());
}

TEST_F(KeyStore, members_keep_their_places_and_a_new_one_goes_last)
{
    save_api_key(CLAUDE, u"a1"_s);
    save_api_key(GEMINI, u"g1"_s);
    save_api_key(CLAUDE, u"a2"_s);
    EXPECT_EQ(contents(), R"({"ANTHROPIC_API_KEY": "a2", "GEMINI_API_KEY": "g1"})");

    save_api_key(GEMINI, QString());
    EXPECT_EQ(contents(), R"({"ANTHROPIC_API_KEY": "a2", "GEMINI_API_KEY": ""})");
    EXPECT_EQ(get_api_key(GEMINI), QString());
    EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
}

TEST_F(KeyStore, key_beyond_ascii_is_written_as_escapes_and_reads_back)
{
    const QString key = u"ключ-é-🎧"_s;
    save_api_key(GEMINI, key);
    EXPECT_EQ(contents(), R"({"GEMINI_API_KEY": "\u043a\u043b\u044e\u0447-\u00e9-\ud83c\udfa7"})");
    EXPECT_EQ(get_api_key(GEMINI), key);
}

TEST_F(KeyStore, unknown_and_non_string_members_survive_in_their_form)
{
    write(R"({"theme":{"größe":[1.5,null,true,"🎧",{}]},"ANTHROPIC_API_KEY":42,"x":[]})");
    EXPECT_EQ(get_api_key(CLAUDE), QString());

    save_api_key(GEMINI, u"g"_s);
    EXPECT_EQ(contents(),
              R"({"theme": {"gr\u00f6\u00dfe": [1.5, null, true, "\ud83c\udfa7", {}]}, )"
              R"("ANTHROPIC_API_KEY": 42, "x": [], "GEMINI_API_KEY": "g"})");

    save_api_key(CLAUDE, u"a"_s);
    EXPECT_EQ(contents(),
              R"({"theme": {"gr\u00f6\u00dfe": [1.5, null, true, "\ud83c\udfa7", {}]}, )"
              R"("ANTHROPIC_API_KEY": "a", "x": [], "GEMINI_API_KEY": "g"})");
    EXPECT_EQ(get_api_key(CLAUDE), u"a"_s);
}

TEST_F(KeyStore, blank_file_holds_nothing_and_is_replaced_on_store)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray(" \n\t\r\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        EXPECT_EQ(get_api_key(CLAUDE), QString());
        EXPECT_EQ(settings_file_problem(), std::nullopt);
        save_api_key(GEMINI, u"g"_s);
        EXPECT_EQ(contents(), R"({"GEMINI_API_KEY": "g"})");
    }
}

TEST_F(KeyStore, damaged_file_is_never_replaced_and_says_where_it_is_damaged)
{
    const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
    const struct {
        const char* what;
        QByteArray bytes;
        const char* fault;
    } cases[] = {
        {"trailing comma", "{\"GEMINI_API_KEY\": \"g\",\n}",
         "is not valid JSON (line 2, column 1;"},
        {"comment", "{\n  // mine\n  \"GEMINI_API_KEY\": \"g\"}",
         "is not valid JSON (line 2, column 3;"},
        {"cut short", R"({"GEMINI_API_KEY": "g")", "is not valid JSON (line 1, column 23;"},
        {"not JSON at all", "not json", "is not valid JSON (line 1, column 2;"},
        {"Latin-1 byte", "{\"GEMINI_API_KEY\": \"g\",\n \"note\": \"caf\xe9\"}",
         "is not UTF-8 text (line 2, column 14)"},
        {"200,000 levels", deep, "is nested deeper than 64 levels (line 1, column 65)"},
        {"65 levels in a member",
         "{\"GEMINI_API_KEY\": \"[{\", \"x\": " + QByteArray(64, '[') + QByteArray(64, ']') + "}",
         "is nested deeper than 64 levels (line 1, column 94)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes, 0644);
        EXPECT_EQ(get_api_key(GEMINI), QString());
        const QString fault = QString::fromUtf8(c.fault);
        const std::optional<QString> problem = settings_file_problem();
        ASSERT_TRUE(problem);
        EXPECT_THAT(
            problem->toStdString(),
            testing::HasSubstr("the settings file “~/.config/kestrine-mockup/config.json” " +
                               fault.toStdString()));
        EXPECT_THAT([] { save_api_key(CLAUDE, u"a"_s); },
                    testing::ThrowsMessage<Error>(testing::AllOf(
                        testing::HasSubstr(c.fault),
                        testing::HasSubstr("it was left as it is and nothing was stored."))));
        EXPECT_EQ(contents(), c.bytes);
        EXPECT_EQ(mode_of(file()), 0644u);
        EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
    }
    // 64 levels are still settings.
    write(R"({"GEMINI_API_KEY": "g", "x": )" + QByteArray(63, '[') + QByteArray(63, ']') + "}");
    EXPECT_EQ(get_api_key(GEMINI), u"g"_s);
}

TEST_F(KeyStore, a_settings_file_that_is_a_link_is_updated_where_it_points)
{
    const QString dotfiles = test::home_dir() + u"/dotfiles"_s;
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    const QString target = dotfiles + u"/kestrine.json"_s;
    test::write_file(target, R"({"GEMINI_API_KEY": "g"})");
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::link(u"../../dotfiles/kestrine.json"_s, file()));

    EXPECT_EQ(get_api_key(GEMINI), u"g"_s);
    save_api_key(CLAUDE, u"a"_s);

    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(file()), target);
    QFile stored(target);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), R"({"GEMINI_API_KEY": "g", "ANTHROPIC_API_KEY": "a"})");
    EXPECT_EQ(mode_of(target), 0600u);
    EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"kestrine.json"_s});

    // A link to where nothing is yet: the first store makes the file there.
    ASSERT_TRUE(QFile::remove(target));
    save_api_key(CLAUDE, u"b"_s);
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    EXPECT_EQ(get_api_key(CLAUDE), u"b"_s);
    EXPECT_TRUE(QFileInfo(target).isFile());
}

TEST_F(KeyStore, other_settings_are_read_and_stored_beside_the_keys)
{
    save_api_key(GEMINI, u"g"_s);
    save_setting(u"openai_base_url"_s, u"http://127.0.0.1:1234/v1"_s);
    save_setting(u"claude_model"_s, u"claude-x"_s);
    EXPECT_EQ(contents(),
              R"({"GEMINI_API_KEY": "g", "openai_base_url": "http://127.0.0.1:1234/v1", )"
              R"("claude_model": "claude-x"})");
    EXPECT_EQ(get_setting(u"KESTRINE_MOCKUP_CLAUDE_MODEL"_s, u"claude_model"_s), u"claude-x"_s);
    const test::ScopedEnv model("KESTRINE_MOCKUP_CLAUDE_MODEL", QByteArray("claude-env"));
    EXPECT_EQ(get_setting(u"KESTRINE_MOCKUP_CLAUDE_MODEL"_s, u"claude_model"_s), u"claude-env"_s);
}

TEST_F(KeyStore, json_that_is_not_an_object_is_never_overwritten)
{
    for (const QByteArray& bytes :
         {QByteArray(R"(["ANTHROPIC_API_KEY", "a"])"), QByteArray(R"("ANTHROPIC_API_KEY")"),
          QByteArray("42"), QByteArray("null")}) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes, 0644);
        EXPECT_EQ(get_api_key(CLAUDE), QString());
        EXPECT_THROW(save_api_key(CLAUDE, u"a"_s), Error);
        EXPECT_EQ(contents(), bytes);
        EXPECT_EQ(mode_of(file()), 0644u);
        EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
    }
}

TEST_F(KeyStore, wider_existing_file_ends_readable_by_its_owner_only)
{
    write(R"({"GEMINI_API_KEY": "g"})", 0666);
    save_api_key(CLAUDE, u"a"_s);
    EXPECT_EQ(mode_of(file()), 0600u);
    EXPECT_EQ(contents(), R"({"GEMINI_API_KEY": "g", "ANTHROPIC_API_KEY": "a"})");
}

TEST_F(KeyStore, environment_wins_unless_it_is_empty)
{
    write(R"({"ANTHROPIC_API_KEY": "file-a", "GEMINI_API_KEY": "file-g"})");
    {
        const test::ScopedEnv gemini("GEMINI_API_KEY", QByteArray("env-g"));
        const test::ScopedEnv claude("ANTHROPIC_API_KEY", QByteArray());
        EXPECT_EQ(get_api_key(GEMINI), u"env-g"_s);
        EXPECT_EQ(get_api_key(CLAUDE), u"file-a"_s);

        save_api_key(GEMINI, u"typed-g"_s);
        EXPECT_EQ(get_api_key(GEMINI), u"env-g"_s);
    }
    EXPECT_EQ(get_api_key(GEMINI), u"typed-g"_s);
}

TEST_F(KeyStore, failed_store_leaves_the_old_file_and_no_stray_files)
{
    const test::PermissionsBind bind;
    if (!bind.active()) {
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    write(R"({"GEMINI_API_KEY": "g"})");
    ::chmod(QFile::encodeName(folder()).constData(), 0500);
    EXPECT_THROW(save_api_key(CLAUDE, u"a"_s), Error);
    ::chmod(QFile::encodeName(folder()).constData(), 0700);

    EXPECT_EQ(contents(), R"({"GEMINI_API_KEY": "g"})");
    EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
}

TEST_F(KeyStore, a_file_that_cannot_be_read_whole_is_refused_and_kept)
{
    const test::PermissionsBind bind;
    // Valid settings beyond the reading limit: replacing them would lose every other member.
    const QByteArray large =
        R"({"GEMINI_API_KEY": "g", "notes": ")" + QByteArray(5 * 1024 * 1024, 'n') + R"("})";
    const struct {
        const char* what;
        QByteArray bytes;
        mode_t mode;
        bool needs_permissions;
        const char* message;
    } cases[] = {
        {"over the limit", large, 0600, false, "is larger than the 4 MB this tool reads"},
        {"no permission", R"({"GEMINI_API_KEY": "g"})", 0200, true, "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_permissions && !bind.active()) {
            continue;
        }
        write(c.bytes, c.mode);
        EXPECT_THAT([] { save_api_key(CLAUDE, u"a"_s); },
                    testing::ThrowsMessage<Error>(testing::AllOf(
                        testing::HasSubstr(c.message),
                        testing::HasSubstr("it was left as it is and nothing was stored"))));
        ::chmod(QFile::encodeName(file()).constData(), 0600);
        EXPECT_EQ(contents(), c.bytes);
        EXPECT_EQ(folder_entries(), QStringList{u"config.json"_s});
    }
}

TEST_F(KeyStore, a_full_disk_never_empties_the_settings_file)
{
    const test::SmallDisk disk(folder());
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system cannot be mounted here (the superuser can)";
    }
    save_api_key(GEMINI, u"g"_s);
    disk.fill();
    EXPECT_THAT([] { save_api_key(CLAUDE, QString(5000, u'a')); },
                testing::ThrowsMessage<Error>(
                    testing::HasSubstr("config.json” could not be written (the disk is full).")));
    EXPECT_EQ(contents(), R"({"GEMINI_API_KEY": "g"})");
    EXPECT_EQ(get_api_key(GEMINI), u"g"_s);
    EXPECT_EQ(folder_entries(), (QStringList{u".filler"_s, u"config.json"_s}));
}

}  // namespace
}  // namespace km::names

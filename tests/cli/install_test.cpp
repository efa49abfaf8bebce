#include "base/utf8_file.h"
#include "nml/nml.h"
#include "program_run.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::IsSubsetOf;

namespace km::test {
namespace {

using Install = VolumeFixture;

// Qt starts pgrep, as the window does to look for Lexicon, with a vfork-like clone that
// ThreadSanitizer takes for a fork of the whole process: the window's next thread then ends
// it. The window is started by the other builds' run of this test.
#if defined(__SANITIZE_THREAD__)
constexpr bool thread_sanitized = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool thread_sanitized = true;
#else
constexpr bool thread_sanitized = false;
#endif
#else
constexpr bool thread_sanitized = false;
#endif

// One install into a prefix with a space in it, as a user's folder may have.
TEST_F(Install, puts_the_program_where_the_desktop_finds_it_and_the_program_finds_its_list)
{
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(u"my apps"_s);
    // The install writes its list of files into the build folder, where `make uninstall`
    // reads the list of the user's own install: it is put back as it was.
    const QString manifest = QString::fromUtf8(KM_BUILD_DIR) + u"/install_manifest.txt"_s;
    std::optional<QByteArray> users_manifest;
    if (QFile file(manifest); file.open(QIODevice::ReadOnly)) {
        users_manifest = file.readAll();
    }
    const auto restore_manifest = qScopeGuard([&] {
        if (users_manifest) {
            write_file(manifest, *users_manifest);
        } else {
            QFile::remove(manifest);
        }
    });
    // Something of the user's in a folder that the install shares, which must stay.
    write_file(prefix + u"/share/applications/mine.desktop"_s, "[Desktop Entry]\n");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QString::fromUtf8(KM_CMAKE_COMMAND),
                  {u"--install"_s, QString::fromUtf8(KM_BUILD_DIR), u"--config"_s,
                   QString::fromUtf8(KM_CONFIG), u"--prefix"_s, prefix});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString program = prefix + u"/bin/kestrine-mockup"_s;
    const QString list = prefix + u"/share/kestrine-mockup/mockup-fake-names.txt"_s;
    EXPECT_TRUE(QFileInfo(program).isExecutable());
#ifndef __APPLE__
    // The window is a module of its own that the installed program finds and opens: still
    // running after two seconds, it did not stop at "the window could not be loaded".
    EXPECT_TRUE(QFileInfo::exists(prefix + u'/' + QString::fromUtf8(KM_MODULE_DIR) +
                                  u"/kestrine-mockup-window.so"_s));
    if (!thread_sanitized) {
        QProcess window;
        set_up_program(window, program, {});
        QProcessEnvironment environment = window.processEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        window.setProcessEnvironment(environment);
        window.start();
        EXPECT_FALSE(window.waitForFinished(2000)) << window.readAllStandardError().toStdString();
        window.kill();
        window.waitForFinished();
    }
#endif
    EXPECT_TRUE(QFileInfo::exists(list));
    EXPECT_TRUE(QFileInfo::exists(prefix + u"/share/kestrine-mockup/Orlo.png"_s));
    EXPECT_EQ(
        QImageReader(prefix + u"/share/icons/hicolor/256x256/apps/kestrine-mockup.png"_s).size(),
        QSize(256, 256));

    const QString entry = prefix + u"/share/applications/kestrine-mockup.desktop"_s;
    EXPECT_TRUE(non_blank_lines(read_utf8_file(entry)).contains(u"Exec=\"%1\""_s.arg(program)));
    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-utils missing: run scripts/install-deps.sh";
    QProcess validation;
    validation.setProcessChannelMode(QProcess::MergedChannels);
    validation.start(validate, {entry});
    ASSERT_TRUE(validation.waitForFinished(10000));
    EXPECT_EQ(validation.exitCode(), 0);
    EXPECT_EQ(validation.readAll(), QByteArray()) << "no error, warning or hint";

    // Nothing lies beside the installed program: the list comes from share/kestrine-mockup.
    const QString history =
        write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)});
    const ProgramRun run = run_program(
        {u"generate"_s, history, u"--method"_s, u"txt_default"_s, u"--tracks"_s, u"2"_s}, {},
        program);
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    const QStringList names =
        non_blank_lines(read_utf8_file(nml::sidecar_path(run.out_lines().last())));
    EXPECT_EQ(names.size(), 2);
    EXPECT_THAT(names, IsSubsetOf(non_blank_lines(read_utf8_file(list))));

    for (const QString& installed :
         {u"/share/man/man1/kestrine-mockup.1.gz"_s, u"/share/doc/kestrine-mockup/copyright"_s,
          u"/share/doc/kestrine-mockup/changelog.gz"_s,
          u"/share/bash-completion/completions/kestrine-mockup"_s,
          u"/share/zsh/site-functions/_kestrine-mockup"_s,
          u"/share/fish/vendor_completions.d/kestrine-mockup.fish"_s}) {
        EXPECT_TRUE(QFileInfo::exists(prefix + installed)) << installed.toStdString();
    }

    // The uninstall takes away every file and every folder it left empty, and nothing else.
    QProcess uninstall;
    uninstall.setProcessChannelMode(QProcess::MergedChannels);
    uninstall.start(QString::fromUtf8(KM_CMAKE_COMMAND),
                    {u"-DKM_MANIFEST="_s + manifest, u"-DKM_PREFIX="_s + prefix, u"-P"_s,
                     QString::fromUtf8(KM_SOURCE_DIR) + u"/cmake/uninstall.cmake"_s});
    ASSERT_TRUE(uninstall.waitForFinished(60000));
    ASSERT_EQ(uninstall.exitCode(), 0) << uninstall.readAll().toStdString();
    QStringList left;
    QDirIterator everything(prefix, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        left.append(everything.next().sliced(prefix.size()));
    }
    left.sort();
    EXPECT_EQ(left, (QStringList{u"/share"_s, u"/share/applications"_s,
                                 u"/share/applications/mine.desktop"_s}));
}

}  // namespace
}  // namespace km::test

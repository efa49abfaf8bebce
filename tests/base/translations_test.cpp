/*
 * Checks the translations from two sides: what the running program says after use_language has
 * chosen a language, and what the .ts files hold. The first tests switch the language of the whole
 * process and look at counts, plural forms and labels. The last one walks through each translation
 * file with an XML reader and compares every message with its source text.
 */
#include "base/translations.h"
#include "base/counts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// A test that chooses a language leaves English behind, as the other tests expect.
class Languages : public ::testing::Test {
protected:
    // The fixture is destroyed even when an ASSERT has ended the test early, so the language is
    // set back on that path too.
    ~Languages() override { use_language(QLocale(QLocale::English)); }

    // The count does two things: it picks the plural form and it replaces %Ln, grouped as the
    // language writes numbers. English needs this as well, since "track(s)" has to become "track"
    // or "tracks".
    static QString found_tracks(int count)
    {
        return QCoreApplication::translate("km::jobs", "found %Ln track(s).", nullptr, count);
    }
};

TEST_F(Languages, german_counts_with_its_own_plural_forms_and_digit_groups)
{
    ASSERT_EQ(use_language(QLocale(QLocale::German, QLocale::Germany)), QLocale::German);
    EXPECT_EQ(count_text(6000), u"6.000"_s);
    EXPECT_EQ(found_tracks(1), u"1 Track gefunden."_s);
    EXPECT_EQ(found_tracks(6000), u"6.000 Tracks gefunden."_s);
    EXPECT_EQ(QCoreApplication::translate("km::ui::App", "generate mockup"), u"Mockup erzeugen"_s);
}

// English, and any language the program has no translation of, read as the program always
// has; a second choice replaces the first.
TEST_F(Languages, every_other_language_reads_english)
{
    // Starting from German shows that the choices below really replace a language, rather than
    // find English already in place.
    use_language(QLocale(QLocale::German, QLocale::Germany));
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
          QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English)}) {
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(use_language(locale), QLocale::English);
        EXPECT_EQ(count_text(6000), u"6,000"_s);
        EXPECT_EQ(found_tracks(1), u"found 1 track."_s);
        EXPECT_EQ(found_tracks(2180), u"found 2,180 tracks."_s);
        EXPECT_EQ(QCoreApplication::translate("km::ui::App", "generate mockup"),
                  u"generate mockup"_s);
    }
}

// The placeholders of a text, each once: a translation that lost one would drop a count, a
// name or a path from its sentence.
QSet<QString> placeholders(const QString& text)
{
    // Finds %n and %1 to %9, each with or without an L. The L is part of what is captured, so a
    // translation that turns %Ln into %n does not match its source.
    static const QRegularExpression placeholder(u"%L?(?:n|[1-9])"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

// What lupdate leaves unfinished falls back to English in the middle of another language.
TEST(TranslationFiles, every_message_is_finished_and_keeps_the_placeholders_of_its_source)
{
    const QStringList files =
        QDir(QStringLiteral(KM_TRANSLATIONS_DIR)).entryList({u"kestrine-mockup_*.ts"_s});
    // With no files listed the loop below would check nothing and pass.
    ASSERT_TRUE(files.contains(u"kestrine-mockup_de.ts"_s)) << files.join(u' ').toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(QDir(QStringLiteral(KM_TRANSLATIONS_DIR)).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        QString type;
        QString text;
        QStringList forms;
        bool in_translation = false;
        qsizetype messages = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"source"_s) {
                // This reads on to the closing tag, so the source text does not come by again as
                // characters.
                source = xml.readElementText();
                ++messages;
            } else if (xml.isStartElement() && xml.name() == u"translation"_s) {
                in_translation = true;
                // A finished message has no type attribute, which reads as an empty string here.
                type = xml.attributes().value(u"type"_s).toString();
                text.clear();
                forms.clear();
            } else if (xml.isStartElement() && xml.name() == u"numerusform"_s) {
                forms.append(xml.readElementText());
            } else if (xml.isCharacters() && in_translation) {
                // A translation without plural forms has its text directly inside the element,
                // perhaps in several pieces. Between plural forms this gathers only the white
                // space of the layout, which is ignored once forms has entries.
                text += xml.text();
            } else if (xml.isEndElement() && xml.name() == u"translation"_s) {
                in_translation = false;
                SCOPED_TRACE(source.toStdString());
                EXPECT_EQ(type, QString());
                for (const QString& form : forms.isEmpty() ? QStringList{text} : forms) {
                    EXPECT_FALSE(form.isEmpty());
                    // Sets are compared, so a translation may reorder or repeat its placeholders
                    // but not drop or add one. With plurals each form must pass by itself.
                    EXPECT_EQ(placeholders(form), placeholders(source)) << form.toStdString();
                }
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(messages, 0);
    }
}

}  // namespace
}  // namespace km::test

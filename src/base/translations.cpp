#include "base/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace km {

namespace {

// Every translator this file installs carries this name, so that a later call finds and
// removes them.
constexpr QStringView TRANSLATOR_NAME = u"km_translation";

// Installs the translation found by `load` under the application's ownership; one that
// cannot be loaded is dropped. True when it was installed.
template <class Load>
bool install(QCoreApplication& app, Load load)
{
    auto* const translator = new QTranslator(&app);
    translator->setObjectName(TRANSLATOR_NAME.toString());
    if (!load(*translator) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace

QLocale::Language use_language(const QLocale& locale)
{
    QCoreApplication* const app = QCoreApplication::instance();
    Q_ASSERT(app);
    for (QTranslator* const old :
         app->findChildren<QTranslator*>(TRANSLATOR_NAME.toString(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // English needs a file only for its plural forms ("1 track", "2 tracks"); it is installed
    // first, so that a language installed after it is asked first.
    install(*app, [](QTranslator& t) { return t.load(u":/i18n/kestrine-mockup_en.qm"_s); });
    const bool translated =
        locale.language() != QLocale::English && install(*app, [&locale](QTranslator& t) {
            return t.load(locale, u"kestrine-mockup"_s, u"_"_s, u":/i18n"_s);
        });
    if (!translated) {
        QLocale::setDefault(QLocale(QLocale::English));
        return QLocale::English;
    }
    // Qt's own texts (a dialog's standard buttons), where the system has Qt's translations.
    install(*app, [&locale](QTranslator& t) {
        return t.load(locale, u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    });
    QLocale::setDefault(QLocale(locale.language(), locale.territory()));
    return locale.language();
}

}  // namespace km

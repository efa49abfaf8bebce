#pragma once

#include <QLocale>

namespace km {

/// Puts the program's texts in `locale`'s language when the program ships a translation of
/// it (German today), else in English, and makes that language's number format the default
/// (`QLocale()`): "6.000" in German, "6,000" in English. Loads the English plural forms too,
/// which every language falls back on. Call on the main thread once the application object
/// exists, before any text is worded; a second call replaces what the first loaded. Returns
/// the language the texts are in.
QLocale::Language use_language(const QLocale& locale = QLocale::system());

}  // namespace km

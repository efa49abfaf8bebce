#pragma once

#include <QString>
#include <QStringView>

namespace km {

// Names and texts that come from outside (an AI service, a list file, the editor, a history's
// numeric references) may hold characters that break an XML file, split one name into two
// lines or drive a terminal. These keep what a person can read and nothing else.

/// A name made safe to show, link and write: control characters (C0, C1 and DEL) removed,
/// a tab or any line or paragraph break a blank, byte-order marks, noncharacters and lone
/// surrogates dropped, white space at both ends trimmed. Pure.
QString safe_name_text(QStringView name);

/// Whether a name, made safe, can stand for a track: not empty, and not only dots and
/// blanks (which no file may be named). Pure.
bool is_usable_name(QStringView name);

/// A text for a terminal: the same characters removed as in a name, but line feeds kept and
/// blanks at the ends left as they are, so that no escape sequence from outside reaches it.
/// Pure.
QString printable_text(QStringView text);

}  // namespace km

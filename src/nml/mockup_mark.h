#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace km::nml {

/// The comment that marks a file as a mockup by its content, whatever its name: an XML
/// comment, which every reader of the file passes over, and which says nothing of the set.
inline constexpr QByteArrayView MOCKUP_MARK = "<!-- a mockup made by kestrine-mockup -->";

/// The text with the mark after its XML declaration (at its start when it has none), on a
/// line of its own. Pure.
QByteArray with_mockup_mark(QByteArrayView text);

/// Whether the text carries the mark where with_mockup_mark puts it: after the declaration
/// and blanks only, so that a name in the text that spells the mark does not count. Pure.
bool has_mockup_mark(QByteArrayView text);

/// Whether the file at `path` carries the mark; false when it cannot be read. Reads only the
/// file's start.
bool file_has_mockup_mark(const QString& path);

}  // namespace km::nml

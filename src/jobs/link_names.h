#pragma once

#include <QString>

namespace km::jobs {

/// The longest file name, in bytes of UTF-8, that the file systems a DJ uses accept.
constexpr qsizetype MAX_FILE_NAME_BYTES = 255;

/// The ending a link takes from its audio file, lower-cased: the last component's text from
/// its last dot on (dots at the start of the component do not count), with a stem's
/// ".stem" kept before it, so the player still knows a stem for one; ".mp3" when the
/// component has no such dot. Pure.
QString link_extension(const QString& real_path);

/// A link's file name: `base`, then " (number)" when `number` is 2 or more, then
/// `extension`. When that is longer than MAX_FILE_NAME_BYTES, the base is shortened on a
/// character boundary (and trailing blanks dropped), so the number and the ending stay. Pure.
QString link_file_name(const QString& base, int number, const QString& extension);

/// A file name as the disks of a Mac compare names: letter case and the two Unicode forms
/// of accented letters (NFC, NFD) folded, so that names the disk takes for one are one here
/// too. Elsewhere this may take two names for one that are not, which only costs a number.
/// Pure.
QString folded_file_name(QStringView name);

}  // namespace km::jobs

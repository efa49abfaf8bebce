#pragma once

#include <QString>
#include <QStringView>

namespace km {

/// A count as the tool writes it everywhere, digits grouped by thousands as the language in use
/// groups them (see use_language): "5,927" in English, "5.927" in German.
QString count_text(qint64 count);

/// A count with its English noun, the singular for one: "1 file", "2,180 files". A text that
/// is translated words its count with Qt's "%Ln" plural forms instead.
QString counted(qint64 count, QStringView one, QStringView many);

}  // namespace km

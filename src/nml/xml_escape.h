#pragma once

#include <QString>
#include <QStringView>

namespace km::nml {

/// A text in the escaped form that a history playlist's attribute values use: "&", "<", ">",
/// the double quote and the apostrophe become "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;",
/// in one pass. Pure.
QString xml_escape(QStringView text);

}  // namespace km::nml

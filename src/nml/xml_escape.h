#pragma once

#include <QString>
#include <QStringView>

namespace km::nml {

/// A text in the escaped form that a history playlist's attribute values use: "&", "<", ">",
/// the double quote and the apostrophe become "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;",
/// in one pass. Pure.
QString xml_escape(QStringView text);

/// A text of a history playlist's attribute value read as the characters it stands for: the
/// five named references ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;") and numeric ones
/// ("&#39;", "&#x27;") decoded in one pass from the left, the text a reference gives never
/// read again ("&amp;lt;" gives "&lt;"). What is no reference, or names no character XML
/// allows (NUL, a lone surrogate), stays as it is. Pure.
QString xml_unescape(QStringView text);

/// The same, appended to `out`.
void append_xml_unescaped(QString& out, QStringView text);

}  // namespace km::nml

#pragma once

#include <QString>

namespace km::fuzz {

/// True when the text, up to the end of its root element, is well-formed XML made of
/// elements, attributes and text alone, as Traktor writes it: no comments, CDATA sections,
/// processing instructions or DTD, whose contents the text functions would rightly take for
/// markup.
bool is_plain_xml(const QString& text);

/// True when the text, up to the end of its root element, is well-formed XML.
bool is_well_formed(const QString& text);

}  // namespace km::fuzz

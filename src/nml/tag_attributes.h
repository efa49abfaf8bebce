#pragma once

#include <QByteArrayView>
#include <QList>

namespace km::nml {

/// One `NAME="value"` of a start tag, as it stands in a history's UTF-8 text.
struct TagAttribute {
    QByteArrayView name;
    QByteArrayView value;
    qsizetype value_start = 0;  ///< the value's first byte in the text
};

/// A start tag's attributes, in order, and where the tag ends.
struct TagAttributes {
    QList<TagAttribute> attributes;
    qsizetype end = 0;  ///< one past the tag's ">", or the text's end when it has none

    /// The first attribute of that name, or null.
    const TagAttribute* find(QByteArrayView name) const;
};

/// Reads the `NAME="value"` pairs of a start tag from `from` (just after "<NAME") up to its
/// ">". A value may hold a raw ">", so the tag ends at the first ">" outside quotes; a value
/// never holds a double quote. What is not an attribute as Traktor writes one is stepped
/// over. Pure.
TagAttributes read_tag_attributes(QByteArrayView text, qsizetype from);

}  // namespace km::nml

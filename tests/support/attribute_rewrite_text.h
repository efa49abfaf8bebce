#pragma once

#include "nml/attribute_rewrite.h"

#include <QList>
#include <QString>

namespace km::nml {

// The byte rewrite of the program, on a text: the form its tests and fuzz target state it in.

/// Replace the first remaining occurrence of `name="old_value"` by `name="new_value"`, or,
/// when `at` is not negative, the occurrence whose value starts at offset `at` of the
/// original text, provided that it still is an occurrence of `name="old_value"` (otherwise
/// nothing changes). Names and values hold no double quote.
struct AttributeRewrite {
    QString name;
    QString old_value;
    QString new_value;
    qsizetype at = -1;
};

/// Applies the rewrites in order, each to the text as the ones before left it, exactly as
/// repeated "replace the first occurrence of this text" (or "replace the text at this place")
/// would, including occurrences that an earlier rewrite created or destroyed. The text is
/// indexed once, so the time grows linearly with the text and the number of rewrites, not
/// with their product. Pure.
QString rewrite_first_occurrences(const QString& content, const QList<AttributeRewrite>& rewrites);

}  // namespace km::nml

#pragma once

#include "nml/text_edits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace km::nml {

/// Replace the first remaining occurrence of `name="old_value"` by `name="new_value"`, or,
/// when `at` is not negative, the occurrence whose value starts at byte offset `at` of the
/// original text, provided that it still is an occurrence of `name="old_value"` (otherwise
/// nothing changes). Names and values hold no double quote. The old value is a view that
/// must live as long as the call (a view into the text itself does).
struct Utf8AttributeRewrite {
    QByteArrayView name;
    QByteArrayView old_value;
    QByteArray new_value;
    qsizetype at = -1;
};

/// The rewrites as edits of the original bytes, sorted by place: each rewritten value once,
/// with the value it ends with, exactly as repeated "replace the first occurrence of this
/// text" (or "replace the text at this place") would, including occurrences that an earlier
/// rewrite created or destroyed. Pure; linear in the text and the number of rewrites.
QList<TextEdit> first_occurrence_edits(QByteArrayView content,
                                       const QList<Utf8AttributeRewrite>& rewrites);

}  // namespace km::nml

#pragma once

#include <QList>
#include <QString>

namespace km::nml {

/// Replace the first remaining occurrence of `name="old_value"` by `name="new_value"`.
/// Names and values hold no double quote.
struct AttributeRewrite {
    QString name;
    QString old_value;
    QString new_value;
};

/// Applies the rewrites in order, each to the text as the ones before left it, exactly as
/// repeated "replace the first occurrence of this text" would, including occurrences that an
/// earlier rewrite created or destroyed. The text is indexed once, so the time grows linearly
/// with the text and the number of rewrites, not with their product. Pure.
QString rewrite_first_occurrences(const QString& content, const QList<AttributeRewrite>& rewrites);

}  // namespace km::nml

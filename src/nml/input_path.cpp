/*
 * Turns typed or dropped text into a path by string edits alone, without looking at the file
 * system: dropped text loses its braces first, then goes through the same cleaning as typed text.
 */
#include "nml/input_path.h"

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

bool is_quote(QChar c)
{
    return c == u'\'' || c == u'"';
}

}  // namespace

QString clean_input_path(const QString& raw)
{
    const QString trimmed = raw.trimmed();
    qsizetype first = 0;
    qsizetype end = trimmed.size();
    while (first < end && is_quote(trimmed[first])) {
        ++first;
    }
    // Stopping at `first` leaves an empty path when the text is nothing but quotes.
    while (end > first && is_quote(trimmed[end - 1])) {
        --end;
    }
    QString path = trimmed.sliced(first, end - first);
    path.replace(u"\\ "_s, u" "_s);
    return path;
}

QString dropped_text_path(const QString& data)
{
    QString text = data.trimmed();
    if (text.size() >= 2 && text.startsWith(u'{') && text.endsWith(u'}')) {
        text = text.sliced(1, text.size() - 2);
    }
    return clean_input_path(text);
}

bool is_nml_path(const QString& path)
{
    return path.endsWith(u".nml"_s, Qt::CaseInsensitive);
}

}  // namespace km::nml

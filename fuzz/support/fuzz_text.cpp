/*
 * Turns raw fuzzer bytes into the text, lines and random seed that the checks work on. Bytes that
 * do not decode come back as nothing, not as an exception.
 */
#include "support/fuzz_text.h"

#include "base/error.h"
#include "base/random.h"
#include "base/utf8_file.h"

using namespace Qt::Literals::StringLiterals;

namespace km::fuzz {

std::optional<QString> history_text(const std::string& bytes)
{
    const std::optional<QString> text = utf8_text(bytes);
    if (!text) {
        return std::nullopt;
    }
    return normalize_line_ends(*text);
}

std::optional<QString> utf8_text(const std::string& bytes)
{
    try {
        return decode_utf8_strict(QByteArray::fromStdString(bytes), u"the input"_s);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QStringList lines_of(const QString& text)
{
    // An empty text gives one empty line, and "a\n" gives "a" and an empty line.
    return text.split(u'\n');
}

void reseed_random(const uint8_t* data, size_t size)
{
    // FNV-1a: any fixed function of the bytes will do.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 1099511628211ull;
    }
    rng().seed(hash);
}

QString shown(const QString& text)
{
    // The cut comes before the escaping, so line ends shown as two characters can lengthen it
    // again.
    QString cut = text.size() > 300 ? text.first(300) + u"…"_s : text;
    return cut.replace(u'\n', u"\\n"_s);
}

}  // namespace km::fuzz

#include "names/track_name_cleaning.h"

#include "base/code_points.h"
#include "base/text_rules.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

const QRegularExpression& bloat_patterns()
{
    static const QRegularExpression pattern = unicode_regex(
        uR"~([\[\(]\s*(remaster(?:ed)?(?:\s+\d{4})?|\d{4}\s+remaster(?:ed)?|radio\s+edit|single\s+edit|album\s+version|original\s+mix|extended\s+(?:mix|version|edit)|club\s+(?:mix|edit|version)|12["\x{2019}]?\s*(?:mix|version|edit|single)|7["\x{2019}]?\s*(?:mix|version|edit|single)|(?:official\s+)?(?:music\s+)?video|hd|hq|4k|live(?:\s+version)?|acoustic(?:\s+version)?|unplugged|mono(?:\s+version)?|stereo(?:\s+version)?|instrumental(?:\s+version)?|karaoke(?:\s+version)?|bonus\s+track|deluxe(?:\s+edition)?|anniversary\s+edition|\d{4})\s*[\]\)])~"_s,
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& feat_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~([\[\(]\s*f(?:ea)?t\.?\s+[^\]\)]+[\]\)])~"_s,
                      QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

namespace {

// What "\s" matches in the patterns: Qt's white space, and U+180E, which the pattern engine
// still counts although Unicode no longer does.
bool is_pattern_space(QChar c)
{
    return c.isSpace() || c.unicode() == 0x180E;
}

bool is_closing(QChar c)
{
    return c == u']' || c == u')';
}

bool is_letter(QChar c, char16_t lower)
{
    return c.unicode() == lower || c.unicode() == lower - (u'a' - u'A');
}

// Where a match of feat_pattern() that starts at `start` ends (one past its closing bracket),
// or -1. `next_closing[i]` is the first closing bracket at or after i, or -1.
qsizetype feat_tag_end(QStringView text, qsizetype start,
                       const std::vector<qsizetype>& next_closing)
{
    const qsizetype n = text.size();
    qsizetype i = start + 1;
    while (i < n && is_pattern_space(text[i])) {
        ++i;
    }
    if (i >= n || !is_letter(text[i], u'f')) {
        return -1;
    }
    ++i;
    if (i + 1 < n && is_letter(text[i], u'e') && is_letter(text[i + 1], u'a')) {
        i += 2;
    }
    if (i >= n || !is_letter(text[i], u't')) {
        return -1;
    }
    ++i;
    if (i < n && text[i] == u'.') {
        ++i;
    }
    // At least one blank, then at least one character that closes nothing, up to the first
    // closing bracket; blanks close nothing either, so that is all the pattern asks.
    if (i >= n || !is_pattern_space(text[i])) {
        return -1;
    }
    const qsizetype closing = i + 1 < n ? next_closing[i + 1] : -1;
    return closing >= i + 2 ? closing + 1 : -1;
}

}  // namespace

QString remove_feat_tags(const QString& text)
{
    const qsizetype n = text.size();
    std::vector<qsizetype> next_closing(n + 1, -1);
    for (qsizetype i = n - 1; i >= 0; --i) {
        next_closing[i] = is_closing(text[i]) ? i : next_closing[i + 1];
    }
    QString result;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n;) {
        if (text[i] == u'[' || text[i] == u'(') {
            if (const qsizetype end = feat_tag_end(text, i, next_closing); end >= 0) {
                result += QStringView(text).sliced(copied, i - copied);
                copied = i = end;
                continue;
            }
        }
        ++i;
    }
    if (copied == 0) {
        return text;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QString sanitize_track_name(const QString& name)
{
    static const QRegularExpression track_number = unicode_regex(uR"~(^\d+[\s._-]+)~"_s);
    static const QRegularExpression leading_separators = unicode_regex(uR"~(^[\s._-]+)~"_s);
    static const QRegularExpression hyphen_runs = unicode_regex(u"-{2,}"_s);
    static const QRegularExpression space_runs = unicode_regex(u"  +"_s);

    // A set holds thousands of names: each pass runs only when its pattern could match.
    QString text = name;
    if (!text.isEmpty()) {
        qsizetype i = 0;
        if (QChar::isDigit(next_code_point(text, i))) {
            text = replace_literal(text, track_number, QString());
        }
    }
    if (!text.isEmpty() &&
        (is_pattern_space(text[0]) || text[0] == u'.' || text[0] == u'_' || text[0] == u'-')) {
        text = replace_literal(text, leading_separators, QString());
    }
    text.replace(u'_', u' ');
    if (text.contains(u'(') || text.contains(u'[')) {
        text = replace_literal(text, bloat_patterns(), QString());
        text = remove_feat_tags(text);
    }
    bool hyphen_run = false;
    bool space_run = false;
    char16_t previous = 0;
    for (QChar& c : text) {
        switch (c.unicode()) {
            case u'/':
            case u'\\':
            case u':':
            case u'*':
            case u'?':
            case u'"':
            case u'<':
            case u'>':
            case u'|':
                c = u'-';
                break;
            default:
                break;
        }
        hyphen_run = hyphen_run || (previous == u'-' && c == u'-');
        space_run = space_run || (previous == u' ' && c == u' ');
        previous = c.unicode();
    }
    if (hyphen_run) {
        text = replace_literal(text, hyphen_runs, u"-"_s);
    }
    if (space_run) {
        text = replace_literal(text, space_runs, u" "_s);
    }
    return text.trimmed();
}

}  // namespace km::names

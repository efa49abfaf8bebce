#include "names/track_name_cleaning.h"

#include "base/text_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace km::names {

const QRegularExpression BLOAT_PATTERNS = unicode_regex(
    uR"~([\[\(]\s*(remaster(?:ed)?(?:\s+\d{4})?|\d{4}\s+remaster(?:ed)?|radio\s+edit|single\s+edit|album\s+version|original\s+mix|extended\s+(?:mix|version|edit)|club\s+(?:mix|edit|version)|12["\x{2019}]?\s*(?:mix|version|edit|single)|7["\x{2019}]?\s*(?:mix|version|edit|single)|(?:official\s+)?(?:music\s+)?video|hd|hq|4k|live(?:\s+version)?|acoustic(?:\s+version)?|unplugged|mono(?:\s+version)?|stereo(?:\s+version)?|instrumental(?:\s+version)?|karaoke(?:\s+version)?|bonus\s+track|deluxe(?:\s+edition)?|anniversary\s+edition|\d{4})\s*[\]\)])~"_s,
    QRegularExpression::CaseInsensitiveOption);

const QRegularExpression FEAT_PATTERN = unicode_regex(
    uR"~([\[\(]\s*f(?:ea)?t\.?\s+[^\]\)]+[\]\)])~"_s, QRegularExpression::CaseInsensitiveOption);

QString sanitize_track_name(const QString& name)
{
    static const QRegularExpression track_number = unicode_regex(uR"~(^\d+[\s._-]+)~"_s);
    static const QRegularExpression leading_separators = unicode_regex(uR"~(^[\s._-]+)~"_s);
    static const QRegularExpression file_name_characters = unicode_regex(uR"~([/\\:*?"<>|])~"_s);
    static const QRegularExpression hyphen_runs = unicode_regex(u"-{2,}"_s);
    static const QRegularExpression space_runs = unicode_regex(u"  +"_s);

    QString text = replace_literal(name, track_number, QString());
    text = replace_literal(text, leading_separators, QString());
    text.replace(u'_', u' ');
    text = replace_literal(text, BLOAT_PATTERNS, QString());
    text = replace_literal(text, FEAT_PATTERN, QString());
    text = replace_literal(text, file_name_characters, u"-"_s);
    text = replace_literal(text, hyphen_runs, u"-"_s);
    text = replace_literal(text, space_runs, u" "_s);
    return text.trimmed();
}

}  // namespace km::names

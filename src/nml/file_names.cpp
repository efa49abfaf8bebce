/*
 * Holds the naming rules that tie a history to its mockup and the mockup to its companion files,
 * and finds those files in a folder. Paths are derived from the mockup's path alone: its stem plus
 * a fixed ending, which mockup_of_file undoes. The patterns read the stamp in a history's name and
 * differ in what they capture. The folder searches go by name only and open no file.
 */
#include "nml/file_names.h"

#include "base/code_points.h"
#include "base/text_rules.h"
#include "base/utf8_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

// Captures six numbers, year to second. Like the other patterns here it is built on first use and
// then shared.
const QRegularExpression& stamp_fields_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~(history_(\d{4})y(\d{2})m(\d{2})d_(\d{2})h(\d{2})m(\d{2})s)~"_s,
                      QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& stamp_time_part_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~(history_\d{4}y\d{2}m\d{2}d_(\d{2}h\d{2}m\d{2}s))~"_s,
                      QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& stamp_clock_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~(history_\d{4}y\d{2}m\d{2}d_(\d{2})h(\d{2})m(\d{2})s)~"_s,
                      QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Captures all up to the time of day, and unlike its siblings matches lower case only.
const QRegularExpression& stamp_date_part_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~((history_\d{4}y\d{2}m\d{2}d_)\d{2}h\d{2}m\d{2}s)~"_s);
    return pattern;
}

const QRegularExpression& stamp_pattern()
{
    static const QRegularExpression pattern =
        unicode_regex(uR"~(history_\d{4}y\d{2}m\d{2}d_\d{2}h\d{2}m\d{2}s)~"_s,
                      QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString read_history_file(const QString& path)
{
    return normalize_line_ends(read_utf8_file(path, MAX_HISTORY_FILE_BYTES));
}

// The same limit and line ends as read_history_file, but kept as bytes, so offsets into the result
// are byte offsets.
QByteArray read_history_bytes(const QString& path)
{
    QByteArray bytes = read_utf8_bytes(path, MAX_HISTORY_FILE_BYTES);
    normalize_line_ends(bytes);
    return bytes;
}

// The mockup lies in the history's own folder. With the prefix "Foo", a name made of just the
// stamp and ".nml" gives "mockup_Foo.nml"; with no prefix, or an empty one, the stamp stays.
QString mockup_path_for(const QString& nml_path, const std::optional<QString>& fake_prefix)
{
    const QFileInfo input(nml_path);
    QString base_name = input.fileName();
    if (fake_prefix && !fake_prefix->isEmpty()) {
        base_name = replace_literal(base_name, stamp_pattern(), *fake_prefix);
    }
    return QDir(input.path()).filePath(u"mockup_"_s + base_name);
}

namespace {

// The mockup's path without its final ".nml" (any case); a name without that ending keeps
// it whole, so a file named from it can never be the mockup itself.
QStringView mockup_stem(const QString& mockup_path)
{
    // The result is a view into `mockup_path`, so callers make a string of it while that path
    // lives.
    constexpr QStringView nml_ending = u".nml";
    return QStringView(mockup_path)
        .first(mockup_path.endsWith(nml_ending, Qt::CaseInsensitive)
                   ? mockup_path.size() - nml_ending.size()
                   : mockup_path.size());
}

}  // namespace

// "mockup_a.nml" and "mockup_a" both give "mockup_a.fakenames.txt".
QString sidecar_path(const QString& mockup_path)
{
    return mockup_stem(mockup_path).toString() + u".fakenames.txt"_s;
}

QString record_path(const QString& mockup_path)
{
    return mockup_stem(mockup_path).toString() + u".links.tsv"_s;
}

QString unfinished_record_path(const QString& mockup_path)
{
    return record_path(mockup_path) + u".unfinished"_s;
}

// No path can end with two of these endings, so their order does not matter. The result ends in
// lower-case ".nml" whatever the case before, and the name is not checked for "mockup_".
std::optional<QString> mockup_of_file(const QString& path)
{
    for (const QStringView ending :
         {u".links.tsv.unfinished", u".links.tsv", u".fakenames.txt", u".nml"}) {
        if (path.endsWith(ending, Qt::CaseInsensitive)) {
            return path.chopped(ending.size()) + u".nml"_s;
        }
    }
    return std::nullopt;
}

bool is_mockup_name(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(u"mockup_"_s);
}

namespace {

// Sorted by name, each path starting with `folder`. Wildcards match the whole name and its case,
// and hidden files are not listed.
QStringList files_matching(const QString& folder, const QString& wildcard)
{
    QDir dir(folder, wildcard, QDir::Name,
             QDir::Files | QDir::System | QDir::CaseSensitive | QDir::NoDotAndDotDot);
    QStringList paths;
    for (const QString& name : dir.entryList()) {
        paths.append(dir.filePath(name));
    }
    return paths;
}

}  // namespace

QStringList mockup_files_in(const QString& folder)
{
    // A history named "….NML" gets a mockup of that ending, which must be found as well.
    QStringList paths;
    // The wildcard minds case, so the ending is checked apart from it.
    for (const QString& path : files_matching(folder, u"mockup_*"_s)) {
        if (path.endsWith(u".nml"_s, Qt::CaseInsensitive)) {
            paths.append(path);
        }
    }
    return paths;
}

// Needs no "mockup_" in front, unlike the searches for records and journals.
QStringList sidecar_files_in(const QString& folder)
{
    return files_matching(folder, u"*.fakenames.txt"_s);
}

// The whole name must match, so unfinished records are not among these.
QStringList record_files_in(const QString& folder)
{
    return files_matching(folder, u"mockup_*.links.tsv"_s);
}

QStringList journal_files_in(const QString& folder)
{
    return files_matching(folder, u"mockup_*.links.tsv.unfinished"_s);
}

// Matches a name such as ".mockup_a.nml.x1.tmp": a leading dot, then a last part of lower-case
// letters or digits before ".tmp".
bool is_pending_mockup_file_name(const QString& file_name)
{
    static const QRegularExpression pending =
        unicode_regex(uR"~(^\.mockup_.+\.[0-9a-z]+\.tmp$)~"_s);
    return pending.match(file_name).hasMatch();
}

// Newest means greatest by file name, not by file time. Stamps run from year to second in fixed
// widths, so names that differ only in the stamp sort by time.
std::optional<QString> newest_mockup(const QString& folder)
{
    const QStringList paths = mockup_files_in(folder);
    if (paths.isEmpty()) {
        return std::nullopt;
    }
    return *std::max_element(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return code_point_less(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
}

}  // namespace km::nml

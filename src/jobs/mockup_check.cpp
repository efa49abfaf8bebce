#include "jobs/mockup_check.h"

#include "base/counts.h"
#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/link_record.h"
#include "names/real_names.h"
#include "names/track_name_cleaning.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"
#include "nml/packed_dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// Enough to say what is wrong; a mockup gone wrong everywhere need not be listed whole.
constexpr qsizetype MAX_PROBLEMS = 8;

// How much of a file the XML reader is given at a time.
constexpr qsizetype XML_PIECE_BYTES = 256 * 1024;

struct PlayEntry {
    QString key;  ///< decoded, as a reader of the file sees it
    QString duration;
    std::optional<QDate> date;
    std::optional<qint64> time;
};

// Called with each element of the file, by its name, with its attributes.
using ElementFn = std::function<void(QStringView element, const QXmlStreamAttributes& attributes)>;

// What a check needs of an NML file, read as any XML reader reads it.
struct NmlRead {
    QString error;  ///< where and why it is not well-formed; empty when it is
    QList<PlayEntry> playlist;
    QList<std::pair<qint64, qsizetype>> playlist_counts;  ///< ENTRIES written, entries held
    bool has_collection = false;
    std::optional<qint64> collection_count;
    qsizetype collection_children = 0;
    QHash<QString, int> collection_keys;  ///< VOLUME + DIR + FILE, decoded
    QStringList names;                    ///< "Artist - Title" of each collection entry
    QStringList albums;                   ///< album titles of collection entries
};

// The name a collection entry shows, as a set list would: "Artist - Title", or the title.
QString shown_name(const QXmlStreamAttributes& attributes)
{
    const QStringView artist = attributes.value(u"ARTIST"_s);
    const QStringView title = attributes.value(u"TITLE"_s);
    return artist.trimmed().isEmpty() ? title.toString()
                                      : artist.toString() + u" - "_s + title.toString();
}

bool is_digits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || c == u'.' || c == u'-';
    });
}

// The elements whose place the read follows; any other is "other".
enum class Element { other, collection, entry, playlist };

Element element_of(QStringView name)
{
    if (name == u"ENTRY") {
        return Element::entry;
    }
    if (name == u"COLLECTION") {
        return Element::collection;
    }
    return name == u"PLAYLIST" ? Element::playlist : Element::other;
}

NmlRead read_nml(QByteArrayView bytes, const ElementFn& each_element = {})
{
    NmlRead read;
    // Given a piece at a time, the reader holds that piece in its own text rather than the
    // whole file, twice its size in UTF-16.
    QXmlStreamReader xml;
    qsizetype given = 0;
    const auto give_more = [&] {
        const qsizetype size = std::min(XML_PIECE_BYTES, bytes.size() - given);
        xml.addData(QByteArray(bytes.data() + given, size));
        given += size;
    };
    give_more();
    QList<Element> path;  // the open elements
    bool in_collection_entry = false;
    qsizetype playlist_open = -1;  // index in playlist_counts of the PLAYLIST being read
    for (;;) {
        if (xml.atEnd()) {
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
                given == bytes.size()) {
                break;
            }
            give_more();
        }
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            const Element closed = path.takeLast();
            if (closed == Element::entry && in_collection_entry) {
                in_collection_entry = false;
            }
            if (closed == Element::playlist) {
                playlist_open = -1;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        const Element parent = path.isEmpty() ? Element::other : path.last();
        path.append(element_of(name));
        if (each_element) {
            each_element(name, attributes);
        }
        if (name == u"COLLECTION"_s && !read.has_collection) {
            read.has_collection = true;
            if (attributes.hasAttribute(u"ENTRIES"_s)) {
                read.collection_count = attributes.value(u"ENTRIES"_s).toLongLong();
            }
        } else if (name == u"ENTRY"_s && parent == Element::collection) {
            in_collection_entry = true;
            ++read.collection_children;
            read.names << shown_name(attributes);
        } else if (name == u"LOCATION"_s && in_collection_entry) {
            const QString key = attributes.value(u"VOLUME"_s).toString() +
                                attributes.value(u"DIR"_s).toString() +
                                attributes.value(u"FILE"_s).toString();
            ++read.collection_keys[key];
        } else if (name == u"ALBUM"_s && in_collection_entry) {
            read.albums << attributes.value(u"TITLE"_s).toString();
        } else if (name == u"PLAYLIST"_s) {
            read.playlist_counts.append({attributes.value(u"ENTRIES"_s).toLongLong(), 0});
            playlist_open = read.playlist_counts.size() - 1;
        } else if (name == u"PRIMARYKEY"_s && playlist_open >= 0) {
            read.playlist.append({attributes.value(u"KEY"_s).toString(), {}, {}, {}});
            ++read.playlist_counts[playlist_open].second;
        } else if (name == u"EXTENDEDDATA"_s && playlist_open >= 0 && !read.playlist.isEmpty()) {
            PlayEntry& entry = read.playlist.last();
            entry.duration = attributes.value(u"DURATION"_s).toString();
            entry.date = nml::packed_date(attributes.value(u"STARTDATE"_s).toUtf8());
            bool number = false;
            const qint64 time = attributes.value(u"STARTTIME"_s).toLongLong(&number);
            if (number) {
                entry.time = time;
            }
        }
    }
    if (xml.hasError()) {
        read.error = QCoreApplication::translate("km::jobs", "line %1, column %2: %3")
                         .arg(xml.lineNumber())
                         .arg(xml.columnNumber())
                         .arg(xml.errorString());
    }
    return read;
}

// The file part of a key: after its last "/:".
QString key_file(const QString& key)
{
    const qsizetype at = key.lastIndexOf(u"/:"_s);
    return at < 0 ? key : key.sliced(at + 2);
}

QString without_audio_ending(const QString& file)
{
    static const QRegularExpression ending(u"(\\.stem\\.mp4|\\.[A-Za-z0-9]{1,5})$"_s);
    QString name = file;
    return name.remove(ending);
}

QString folded(QStringView text)
{
    return text.trimmed().toString().toCaseFolded();
}

// A real name worth looking for: one that can only be the track's, not a word any value has.
bool is_telling(const QString& name)
{
    return name.size() >= 3 &&
           std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

// The audio file a decoded key names under `root`, or nothing when it would leave its volume.
// A file as the disk knows it, whichever path leads to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file at the end of `path`, links followed; none when there is
// none there.
std::optional<FileIdentity> regular_file_identity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

bool is_symbolic_link(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<QString> path_of_key(const QString& key, const QString& root)
{
    const QStringList parts = key.split(u"/:"_s);
    if (parts.size() < 2 || parts.first().isEmpty() || parts.first().contains(u'/')) {
        return std::nullopt;
    }
    for (const QString& part : parts) {
        if (part == u"."_s || part == u".."_s || part.contains(QChar(u'\0'))) {
            return std::nullopt;
        }
    }
    return root + u'/' + parts.first() + u'/' + parts.sliced(1).join(u'/');
}

QString quoted(const QString& text)
{
    return u"“"_s + text + u"”"_s;
}

}  // namespace

QString MockupCheck::details() const
{
    QString line = QCoreApplication::translate(
                       "km::jobs", "%1 entries, each whole, no real name, times in order")
                       .arg(count_text(entries));
    if (entries > 0) {
        line += QCoreApplication::translate("km::jobs", ", %1 of %2 linked to their audio")
                    .arg(count_text(linked), count_text(entries));
    }
    return line;
}

QString MockupCheck::summary() const
{
    return QCoreApplication::translate("km::jobs", "✓ safe to share: %1").arg(details());
}

MockupCheck check_mockup(QByteArrayView mockup, QByteArrayView history, const QString& root)
{
    MockupCheck check;
    const auto problem = [&check](const QString& text) {
        if (check.problems.size() < MAX_PROBLEMS) {
            check.problems.append(text);
        }
    };
    // The real names first, so that each value of the mockup is looked at as it is read: a
    // name as a set list shows it, "Artist - Title" (a remix of the set's artists and titles
    // shows none), and the albums.
    const NmlRead real = read_nml(history);
    QStringList raw = real.names;
    for (const PlayEntry& entry : real.playlist) {
        raw.append(without_audio_ending(key_file(entry.key)));
    }
    QStringList cleaned;
    cleaned.reserve(raw.size());
    for (const QString& name : raw) {
        cleaned.append(names::sanitize_track_name(name));
    }
    const names::RealNames real_names(raw, cleaned);
    QSet<QString> real_albums;
    for (const QString& album : real.albums) {
        if (const QString key = folded(album); is_telling(key)) {
            real_albums.insert(key);
        }
    }
    const auto shows_real = [&real_names](const QString& text) {
        return !text.trimmed().isEmpty() &&
               (real_names.shown_in(text) || real_names.shown_in(without_audio_ending(text)));
    };
    static const QSet<QString> no_names = {u"DIR"_s, u"VOLUME"_s, u"VOLUMEID"_s, u"AUDIO_ID"_s,
                                           u"UUID"_s};
    // No real name in any value but a path's folders.
    const auto look_at = [&](QStringView element, const QXmlStreamAttributes& attributes) {
        if (element == u"ENTRY"_s && attributes.hasAttribute(u"TITLE"_s)) {
            if (const QString name = shown_name(attributes); shows_real(name)) {
                problem(QCoreApplication::translate(
                            "km::jobs", "it shows the real name %1 (an entry of its collection)")
                            .arg(quoted(name)));
            }
        }
        if (element == u"ALBUM"_s &&
            real_albums.contains(folded(attributes.value(u"TITLE"_s).toString()))) {
            problem(QCoreApplication::translate("km::jobs", "it shows the real album %1")
                        .arg(quoted(attributes.value(u"TITLE"_s).toString())));
        }
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QString name = attribute.name().toString();
            // An entry's artist and title are a name together, looked at above: a remix may
            // pair a real artist with another track's title.
            if (no_names.contains(name) || (name == u"KEY"_s && element != u"PRIMARYKEY"_s) ||
                (element == u"ENTRY"_s && (name == u"TITLE"_s || name == u"ARTIST"_s))) {
                continue;
            }
            const QString value = attribute.value().toString();
            const QString text = name == u"KEY"_s ? key_file(value) : value;
            if (!is_digits(text) && shows_real(text)) {
                problem(
                    QCoreApplication::translate("km::jobs", "it shows the real name %1 (%2 of %3)")
                        .arg(quoted(text), name, element.toString()));
            }
        }
    };
    const NmlRead shown = read_nml(mockup, look_at);
    if (!shown.error.isEmpty()) {
        check.problems =
            QStringList{QCoreApplication::translate("km::jobs", "it is not well-formed XML (%1)")
                            .arg(shown.error)};
        return check;
    }
    check.entries = shown.playlist.size();

    // Whole: each entry found in the collection once, and the counts true.
    if (shown.has_collection) {
        for (qsizetype i = 0; i < shown.playlist.size(); ++i) {
            const int found = shown.collection_keys.value(shown.playlist[i].key);
            if (found != 1) {
                problem(found == 0 ? QCoreApplication::translate("km::jobs",
                                                                 "entry %1 has no collection entry")
                                         .arg(i + 1)
                                   : QCoreApplication::translate(
                                         "km::jobs", "entry %1 has %2 collection entries")
                                         .arg(i + 1)
                                         .arg(found));
            }
        }
        if (shown.collection_count && *shown.collection_count != shown.collection_children) {
            problem(QCoreApplication::translate("km::jobs",
                                                "its collection says %1 entries and holds %2")
                        .arg(*shown.collection_count)
                        .arg(shown.collection_children));
        }
    }
    for (const auto& [written, held] : shown.playlist_counts) {
        if (written != held) {
            problem(
                QCoreApplication::translate("km::jobs", "its playlist says %1 entries and holds %2")
                    .arg(written)
                    .arg(held));
        }
    }

    // Time runs forward.
    std::optional<qint64> before;
    for (qsizetype i = 0; i < shown.playlist.size(); ++i) {
        const PlayEntry& entry = shown.playlist[i];
        if (!entry.date || !entry.time) {
            continue;
        }
        const qint64 moment = entry.date->toJulianDay() * 86400 + *entry.time;
        if (before && moment < *before) {
            problem(
                QCoreApplication::translate("km::jobs", "entry %1 starts before the one above it")
                    .arg(i + 1));
        }
        before = moment;
    }

    // Each entry plays its own audio: its link leads to the very file its track names, told
    // by the disk's own identity of the file, which no spelling of a path changes.
    if (!real.playlist.isEmpty()) {
        QHash<QString, std::optional<FileIdentity>> audio_files;
        for (qsizetype i = 0; i < shown.playlist.size(); ++i) {
            const std::optional<QString> audio =
                path_of_key(real.playlist[i % real.playlist.size()].key, root);
            std::optional<FileIdentity> audio_file;
            if (audio) {
                auto known = audio_files.constFind(*audio);
                if (known == audio_files.cend()) {
                    known = audio_files.insert(*audio, regular_file_identity(*audio));
                }
                audio_file = *known;
            }
            if (!audio_file) {
                ++check.without_audio;
                continue;
            }
            const std::optional<QString> link = path_of_key(shown.playlist[i].key, root);
            if (!link || !is_symbolic_link(*link)) {
                problem(
                    QCoreApplication::translate("km::jobs",
                                                "entry %1 leads nowhere: its link %2 is not there")
                        .arg(i + 1)
                        .arg(quoted(link ? QFileInfo(*link).fileName() : shown.playlist[i].key)));
            } else if (regular_file_identity(*link) != audio_file) {
                problem(QCoreApplication::translate(
                            "km::jobs", "entry %1’s link %2 leads to another file than its track's")
                            .arg(i + 1)
                            .arg(quoted(QFileInfo(*link).fileName())));
            } else {
                ++check.linked;
            }
        }
    }
    return check;
}

QString history_of_mockup(const QString& mockup_path)
{
    const QFileInfo mockup(mockup_path);
    // Its record names it.
    try {
        if (const std::optional<RecordContent> record =
                read_record_file(nml::record_path(mockup_path));
            record && record->history) {
            const QString named = mockup.dir().filePath(*record->history);
            if (QFileInfo(named).isFile()) {
                return named;
            }
        }
    } catch (const Error&) {
        // An unreadable record names nothing; the mockup's name and entries may.
    }
    const QString name = mockup.fileName();
    if (name.startsWith(u"mockup_"_s)) {
        const QString made_from = mockup.dir().filePath(name.sliced(7));
        if (QFileInfo(made_from).isFile()) {
            return made_from;
        }
    }
    // A new date gave the mockup a name of its own: the history is the one whose entries it
    // shows, by their lengths.
    QStringList shown_durations;
    try {
        for (const PlayEntry& entry : read_nml(nml::read_history_bytes(mockup_path)).playlist) {
            shown_durations.append(entry.duration);
        }
    } catch (const Error&) {
        return {};
    }
    QStringList found;
    const QStringList candidates =
        mockup.dir().entryList({u"*.nml"_s, u"*.NML"_s}, QDir::Files, QDir::Name);
    for (const QString& candidate : candidates) {
        if (nml::is_mockup_name(candidate)) {
            continue;
        }
        const QString path = mockup.dir().filePath(candidate);
        try {
            const QList<PlayEntry> entries = read_nml(nml::read_history_bytes(path)).playlist;
            bool same = !entries.isEmpty();
            for (qsizetype i = 0; same && i < std::min(entries.size(), shown_durations.size());
                 ++i) {
                same = entries[i].duration == shown_durations[i];
            }
            if (same) {
                found.append(path);
            }
        } catch (const Error&) {
        }
    }
    return found.size() == 1 ? found.first() : QString();
}

MockupCheck verify_mockup_file(const QString& mockup_path)
{
    const QByteArray mockup = nml::read_history_bytes(mockup_path);
    const QString history = history_of_mockup(mockup_path);
    if (history.isEmpty()) {
        throw Error(QCoreApplication::translate(
                        "km::jobs",
                        "the history %1 was made from is not beside it, so it cannot be checked.")
                        .arg(quoted_file_name(mockup_path)));
    }
    return check_mockup(mockup, nml::read_history_bytes(history), nml::volume_root());
}

}  // namespace km::jobs

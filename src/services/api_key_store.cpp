#include "services/api_key_store.h"

#include "base/error.h"
#include "base/pending_file.h"
#include "base/utf8_file.h"
#include "services/ai_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <string>
#include <variant>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {

namespace {

// Far above a few keys and settings; a larger file counts as unreadable.
constexpr qint64 MAX_SETTINGS_BYTES = 4 * 1024 * 1024;
// Deeper than any settings a person writes; the parser and the writer recurse, so deeper
// text is refused before either sees it.
constexpr int MAX_DEPTH = 64;
// As the system's own limit on links followed in one path.
constexpr int MAX_LINK_HOPS = 40;

// Said after a fault of the settings file.
QString kept()
{
    return QCoreApplication::translate("km::names",
                                       "; it was left as it is and nothing was stored.");
}

QString settings_file()
{
    return QDir(settings_dir()).filePath(u"config.json"_s);
}

// The settings file as a DJ finds it: under "~" when it is in the home folder.
QString shown_name()
{
    return u"“"_s + shown_settings_file() + u"”"_s;
}

// A file larger than the tool reads, found by its size or by reading past it.
Error too_large()
{
    return Error(QCoreApplication::translate(
                     "km::names", "the settings file %1 is larger than the %2 MB this tool reads")
                     .arg(shown_name())
                     .arg(MAX_SETTINGS_BYTES / (1024 * 1024)) +
                 kept());
}

// Line and column (both from 1, the column in characters) of the byte at `offset`.
QString place_of(const QByteArray& bytes, qsizetype offset)
{
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < std::min(offset, bytes.size()); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QCoreApplication::translate("km::names", "line %1, column %2").arg(line).arg(column);
}

// Where the first bracket that opens level MAX_DEPTH + 1 stands, counted outside strings.
std::optional<qsizetype> too_deep_at(const QByteArray& bytes)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// What a settings file holds: JSON, nothing (no file, or blank), or why it cannot be read.
using SettingsRead = std::variant<ordered_json, std::monostate, QString>;

SettingsRead parse_settings(const QByteArray& bytes)
{
    if (const std::optional<qsizetype> at = first_invalid_utf8(bytes)) {
        return QCoreApplication::translate("km::names",
                                           "the settings file %1 is not UTF-8 text (%2)")
            .arg(shown_name(), place_of(bytes, *at));
    }
    if (QByteArrayView(bytes).trimmed().isEmpty()) {
        return std::monostate();
    }
    if (const std::optional<qsizetype> at = too_deep_at(bytes)) {
        return QCoreApplication::translate(
                   "km::names", "the settings file %1 is nested deeper than %2 levels (%3)")
            .arg(shown_name())
            .arg(MAX_DEPTH)
            .arg(place_of(bytes, *at));
    }
    try {
        return ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const ordered_json::parse_error& error) {
        // `byte` counts the bytes read, the faulty one included.
        const qsizetype at = error.byte > 0 ? static_cast<qsizetype>(error.byte) - 1 : 0;
        return QCoreApplication::translate(
                   "km::names",
                   "the settings file %1 is not valid JSON (%2; JSON allows no comments and no "
                   "comma before a closing bracket)")
            .arg(shown_name(), place_of(bytes, at));
    } catch (const ordered_json::exception&) {
        // Well-formed but unreadable, such as a number too large for a double.
        return QCoreApplication::translate("km::names",
                                           "the settings file %1 holds a value that cannot be read")
            .arg(shown_name());
    }
}

// The file that is read and written: config.json, or where its links lead. A link that
// leads nowhere yet gives where it points, so the first store makes the file there.
QString real_settings_file()
{
    QString path = settings_file();
    for (int hops = 0; hops < MAX_LINK_HOPS; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink()) {
            return path;
        }
        path = info.symLinkTarget();
    }
    throw Error(QCoreApplication::translate(
                    "km::names", "the settings file %1 is a link that leads round in a circle")
                    .arg(shown_name()) +
                kept());
}

// A settings file that is there but cannot be read whole is refused rather than replaced:
// replacing it would lose every other member.
std::optional<QByteArray> read_whole(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return std::nullopt;
    }
    if (!info.isFile()) {
        throw Error(
            QCoreApplication::translate("km::names", "the settings file %1 is not a regular file")
                .arg(shown_name()) +
            kept());
    }
    if (info.size() > MAX_SETTINGS_BYTES) {
        throw too_large();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(
            QCoreApplication::translate("km::names", "the settings file %1 could not be read (%2)")
                .arg(shown_name(), file.errorString()) +
            kept());
    }
    QByteArray bytes = file.read(MAX_SETTINGS_BYTES + 1);
    if (bytes.size() > MAX_SETTINGS_BYTES) {
        throw too_large();
    }
    return bytes;
}

// The settings as the lookups see them: any failure reads as no settings.
SettingsRead read_settings()
{
    try {
        const std::optional<QByteArray> bytes = read_whole(real_settings_file());
        return bytes ? parse_settings(*bytes) : SettingsRead(std::monostate());
    } catch (const std::exception& error) {
        return error_text(error);
    }
}

// One line, ", " and ": " between the parts and every non-ASCII character as a \u escape,
// at every depth, so members the store does not know come back in the form they were
// written in. nlohmann's own dump has no spaces after its separators.
void append_single_line(const ordered_json& value, std::string& out)
{
    constexpr int no_indent = -1;
    constexpr bool ascii_only = true;
    if (value.is_object()) {
        out += '{';
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) {
                out += ", ";
            }
            out += ordered_json(it.key()).dump(no_indent, ' ', ascii_only);
            out += ": ";
            append_single_line(it.value(), out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) {
                out += ", ";
            }
            append_single_line(*it, out);
        }
        out += ']';
    } else {
        out += value.dump(no_indent, ' ', ascii_only);
    }
}

// Creates the settings folder for its owner only. A folder that exists already is used as
// it is.
void ensure_settings_dir()
{
    const QString& dir = settings_dir();
    if (QFileInfo(dir).isDir()) {
        return;
    }
    QDir().mkpath(QFileInfo(dir).path());
    const QByteArray native = QFile::encodeName(dir);
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && !(errno == EEXIST && QFileInfo(dir).isDir())) {
        throw Error(QCoreApplication::translate("km::names",
                                                "the settings folder %1 could not be made (%2).")
                        .arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The umask may have taken bits away; the owner needs all three.
    if (made && ::chmod(native.constData(), 0700) != 0) {
        throw Error(QCoreApplication::translate("km::names",
                                                "the settings folder %1 could not be made private.")
                        .arg(dir));
    }
}

}  // namespace

const QString& settings_dir()
{
    // The XDG convention: a relative XDG_CONFIG_HOME is to be ignored.
    static const QString dir = [] {
        const QString config_home = qEnvironmentVariable("XDG_CONFIG_HOME");
        const QString base = QDir::isAbsolutePath(config_home)
                                 ? config_home
                                 : QDir(QDir::homePath()).filePath(u".config"_s);
        return QDir(base).filePath(u"kestrine-mockup"_s);
    }();
    return dir;
}

QString shown_settings_file()
{
    const QString path = settings_file();
    const QString home = QDir::homePath();
    return path.startsWith(home + u'/') ? u'~' + path.sliced(home.size()) : path;
}

QString get_setting(const QString& variable, const QString& member)
{
    const QByteArray name = variable.toUtf8();
    if (!qEnvironmentVariableIsEmpty(name.constData())) {
        return qEnvironmentVariable(name.constData());
    }
    const SettingsRead settings = read_settings();
    const auto* json = std::get_if<ordered_json>(&settings);
    if (json == nullptr || !json->is_object()) {
        return QString();
    }
    const auto found = json->find(member.toStdString());
    if (found == json->end() || !found->is_string()) {
        return QString();
    }
    return QString::fromStdString(found->get<std::string>());
}

QString get_api_key(const QString& name)
{
    return get_setting(name, name);
}

bool no_fallback_setting()
{
    // Only in the file: no variable of the environment stands for it.
    return get_setting(QString(), NO_FALLBACK_MEMBER) == u"true"_s;
}

void save_setting(const QString& member, const QString& value)
{
    ensure_settings_dir();
    const QString path = real_settings_file();
    const std::optional<QByteArray> bytes = read_whole(path);
    const SettingsRead read = bytes ? parse_settings(*bytes) : SettingsRead(std::monostate());
    if (const auto* problem = std::get_if<QString>(&read)) {
        throw Error(*problem + kept());
    }
    const auto* existing = std::get_if<ordered_json>(&read);
    ordered_json settings = existing ? *existing : ordered_json::object();
    if (!settings.is_object()) {
        throw Error(QCoreApplication::translate(
                        "km::names", "the settings file %1 holds something other than settings")
                        .arg(shown_name()) +
                    kept());
    }
    settings[member.toStdString()] = value.toStdString();
    std::string line;
    append_single_line(settings, line);
    // Written beside the file and put in its place in one step: a reader meets the old file
    // or the new one, never a part, and a crash or a full disk leaves the old one.
    PendingFile(
        path, [&line](QIODevice& file) { file.write(line.data(), qint64(line.size())); },
        AtLink::refuse, FileAccess::owner_only)
        .commit();
}

void save_api_key(const QString& name, const QString& value)
{
    save_setting(name, value);
}

std::optional<QString> settings_file_problem()
{
    const SettingsRead read = read_settings();
    if (const auto* problem = std::get_if<QString>(&read)) {
        return problem->endsWith(kept()) ? problem->chopped(kept().size()) : *problem;
    }
    if (const auto* json = std::get_if<ordered_json>(&read); json && !json->is_object()) {
        return QCoreApplication::translate(
                   "km::names", "the settings file %1 holds something other than settings")
            .arg(shown_name());
    }
    return std::nullopt;
}

}  // namespace km::names

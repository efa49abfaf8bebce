#include "names/api_key_store.h"

#include "base/error.h"
#include "base/utf8_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {

namespace {

// Far above two keys and a few hand-added members; a larger file counts as unreadable.
constexpr qint64 MAX_SETTINGS_BYTES = 4 * 1024 * 1024;

QString settings_file()
{
    return QDir(settings_dir()).filePath(u"config.json"_s);
}

// Any failure (no file, not UTF-8, not JSON) gives nothing; JSON of another kind than an
// object is still given, so the store can tell it apart and leave it alone.
std::optional<ordered_json> read_settings()
{
    try {
        const QString text = read_utf8_file(settings_file(), MAX_SETTINGS_BYTES);
        return ordered_json::parse(text.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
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
    const QString dir = settings_dir();
    if (QFileInfo(dir).isDir()) {
        return;
    }
    QDir().mkpath(QFileInfo(dir).path());
    const QByteArray native = QFile::encodeName(dir);
    const bool made = ::mkdir(native.constData(), 0700) == 0;
    if (!made && !(errno == EEXIST && QFileInfo(dir).isDir())) {
        throw Error(u"the settings folder %1 could not be made (%2)."_s.arg(
            dir, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The umask may have taken bits away; the owner needs all three.
    if (made && ::chmod(native.constData(), 0700) != 0) {
        throw Error(u"the settings folder %1 could not be made private."_s.arg(dir));
    }
}

// A settings file that is there but cannot be read whole is refused rather than replaced:
// replacing it would lose every other member.
void check_readable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return;
    }
    const QString name = quoted_file_name(path);
    if (!info.isFile()) {
        throw Error(u"the settings file %1 is not a regular file; it was left as it is and the key "
                    u"was not stored."_s.arg(name));
    }
    if (info.size() > MAX_SETTINGS_BYTES) {
        throw Error(u"the settings file %1 is larger than the %2 MB this tool reads; it was left "
                    u"as it is and the key was not stored."_s.arg(name)
                        .arg(MAX_SETTINGS_BYTES / (1024 * 1024)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"the settings file %1 could not be read (%2); it was left as it is and the "
                    u"key was not stored."_s.arg(name, file.errorString()));
    }
}

// The temporary file is made 0600 from its first moment and beside the target, so the
// rename that puts it in place is one step on the same file system: a reader meets the old
// file or the new one, never a part, and a crash or a full disk leaves the old one.
void replace_file_privately(const QString& path, const QByteArray& bytes)
{
    const QString name = quoted_file_name(path);
    QTemporaryFile temp(path + u".XXXXXX"_s);
    if (!temp.open()) {
        throw Error(u"the settings file %1 could not be written (%2)."_s.arg(name, temp.errorString()));
    }
    if (::fchmod(temp.handle(), 0600) != 0 || temp.write(bytes) != bytes.size() || !temp.flush() ||
        ::fsync(temp.handle()) != 0) {
        throw Error(u"the settings file %1 could not be written (%2)."_s.arg(
            name, errno == ENOSPC ? u"the disk is full"_s : QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        throw Error(u"the settings file %1 could not be replaced (%2)."_s.arg(
            name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    temp.setAutoRemove(false);
}

}  // namespace

const QString& settings_dir()
{
    static const QString dir = QDir(QDir::homePath()).filePath(u".config/kestrine-mockup"_s);
    return dir;
}

QString get_api_key(const QString& name)
{
    const QByteArray variable = name.toUtf8();
    if (!qEnvironmentVariableIsEmpty(variable.constData())) {
        return qEnvironmentVariable(variable.constData());
    }
    const std::optional<ordered_json> settings = read_settings();
    if (!settings || !settings->is_object()) {
        return QString();
    }
    const auto member = settings->find(name.toStdString());
    if (member == settings->end() || !member->is_string()) {
        return QString();
    }
    return QString::fromStdString(member->get<std::string>());
}

void save_api_key(const QString& name, const QString& value)
{
    ensure_settings_dir();
    check_readable(settings_file());
    ordered_json settings = read_settings().value_or(ordered_json::object());
    if (!settings.is_object()) {
        throw Error(u"the settings file %1 holds something other than settings; it was left as "
                    u"it is and the key was not stored."_s.arg(quoted_file_name(settings_file())));
    }
    settings[name.toStdString()] = value.toStdString();
    std::string line;
    append_single_line(settings, line);
    replace_file_privately(settings_file(), QByteArray::fromStdString(line));
}

}  // namespace km::names

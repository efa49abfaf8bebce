#include "names/api_key_store.h"

#include "base/utf8_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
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
bool ensure_settings_dir()
{
    const QString dir = settings_dir();
    if (QFileInfo(dir).isDir()) {
        return true;
    }
    QDir().mkpath(QFileInfo(dir).path());
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0) {
        return errno == EEXIST && QFileInfo(dir).isDir();
    }
    // The umask may have taken bits away; the owner needs all three.
    return ::chmod(native.constData(), 0700) == 0;
}

// The temporary file is made 0600 from its first moment and beside the target, so the
// rename that puts it in place is one step on the same file system: a reader meets the old
// file or the new one, never a part, and a crash leaves the old one.
bool replace_file_privately(const QString& path, const QByteArray& bytes)
{
    QTemporaryFile temp(path + u".XXXXXX"_s);
    if (!temp.open()) {
        return false;
    }
    if (::fchmod(temp.handle(), 0600) != 0 || temp.write(bytes) != bytes.size() || !temp.flush() ||
        ::fsync(temp.handle()) != 0) {
        return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        return false;
    }
    temp.setAutoRemove(false);
    return true;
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
    try {
        if (!ensure_settings_dir()) {
            return;
        }
        ordered_json settings = read_settings().value_or(ordered_json::object());
        if (!settings.is_object()) {
            return;
        }
        settings[name.toStdString()] = value.toStdString();
        std::string line;
        append_single_line(settings, line);
        replace_file_privately(settings_file(), QByteArray::fromStdString(line));
    } catch (const std::exception&) {
        // Nothing to report: a key that did not stick shows up as "not set" when it is used.
    }
}

}  // namespace km::names

#include "base/utf8_file.h"

#include "base/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km {

QString quoted_file_name(const QString& path)
{
    return u"“"_s + QFileInfo(path).fileName() + u"”"_s;
}

QString decode_utf8_strict(const QByteArray& bytes, const QString& what)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw Error(u"%1 is not UTF-8 text: it may be damaged, or not the kind of file "
                    u"expected here."_s.arg(what));
    }
    return text;
}

namespace {

QString size_in_megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

}  // namespace

QString read_utf8_file(const QString& path, qint64 max_bytes)
{
    const QString name = quoted_file_name(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        throw Error(u"%1 was not found at %2."_s.arg(name, path));
    }
    if (info.isDir()) {
        throw Error(u"%1 is a folder, not a file."_s.arg(name));
    }
    // A named pipe or a device would hold the reading thread for ever, waiting for a writer.
    if (!info.isFile()) {
        throw Error(u"%1 is not an ordinary file (it may be a pipe or a device), so it cannot "
                    u"be read."_s.arg(name));
    }
    if (info.size() > max_bytes) {
        throw Error(u"%1 is %2, more than the %3 this tool reads."_s.arg(
            name, size_in_megabytes(info.size()), size_in_megabytes(max_bytes)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const bool refused = errno == EACCES || errno == EPERM;
        throw Error(u"%1 could not be opened (%2)."_s.arg(
            name, refused ? u"no permission to read it"_s : file.errorString()));
    }
    // Read one byte past the limit, so a file that grew since the size check is caught too.
    const QByteArray bytes = file.read(max_bytes + 1);
    if (file.error() != QFileDevice::NoError) {
        throw Error(u"%1 could not be read (%2)."_s.arg(name, file.errorString()));
    }
    if (bytes.size() > max_bytes) {
        throw Error(u"%1 is more than the %2 this tool reads."_s.arg(
            name, size_in_megabytes(max_bytes)));
    }
    return decode_utf8_strict(bytes, name);
}

namespace {

// Why a write failed, in a DJ's words, from the error number the system gave.
QString write_failure(int error, const QString& fallback)
{
    switch (error) {
        case ENOSPC:
            return u"the disk is full"_s;
        case EDQUOT:
            return u"the disk quota is used up"_s;
        case EROFS:
            return u"the disk is read-only"_s;
        case EACCES:
        case EPERM:
            return u"no permission to write there"_s;
        default:
            return fallback;
    }
}

}  // namespace

void write_utf8_file(const QString& path, const QString& text)
{
    const QString name = quoted_file_name(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Error(u"%1 could not be written (%2)."_s.arg(
            name, write_failure(errno, file.errorString())));
    }
    // Every byte written and on the disk before the new file takes the old one's place: a
    // full disk must never leave an empty or cut file where a good one stood.
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const QString why = write_failure(errno, file.errorString());
        file.cancelWriting();
        throw Error(u"%1 could not be written (%2)."_s.arg(name, why));
    }
    if (!file.commit()) {
        throw Error(u"%1 could not be written (%2)."_s.arg(
            name, write_failure(errno, file.errorString())));
    }
}

QString normalize_line_ends(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QStringList non_blank_lines(const QString& text)
{
    QStringList lines;
    const QString normalized = normalize_line_ends(text);
    for (const QStringView line : QStringView(normalized).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed.toString());
        }
    }
    return lines;
}

}  // namespace km

/*
 * Reads files as checked UTF-8, writes them through a pending file, and tidies line ends. Both
 * readers go through read_checked(), which tests the path, the size and the read itself before a
 * byte is judged as text; one then decodes to UTF-16, the other only validates. Failures on the
 * way leave as Error with the quoted file name in a translated sentence. Both writers end in
 * PendingFile, whose commit() is the last step.
 */
#include "base/utf8_file.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace km {

QString system_error_text(int error)
{
    // Common causes get a translated wording of the program's own; other numbers fall back on the
    // C library's text, which comes in the locale's encoding and so needs fromLocal8Bit().
    switch (error) {
        case ENOSPC:
            return QCoreApplication::translate("km", "the disk is full");
        case EDQUOT:
            return QCoreApplication::translate("km", "the disk quota is used up");
        case EROFS:
            return QCoreApplication::translate("km", "the disk is read-only");
        case EACCES:
        case EPERM:
            return QCoreApplication::translate("km", "no permission to write there");
        case ENAMETOOLONG:
            return QCoreApplication::translate("km", "the name is too long for the disk");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString quoted_file_name(const QString& path)
{
    return u"“"_s + QFileInfo(path).fileName() + u"”"_s;
}

std::optional<qsizetype> first_invalid_utf8(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int length = 0;
        // Only the second byte has limits that depend on the lead. E0 80 80 is refused because E0
        // needs A0 or more (shorter forms exist below that), ED stops at 9F before the surrogates,
        // F0 starts at 90, and F4 stops at 8F, the end of Unicode.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            // A stray continuation byte, C0 or C1 (which could only start overlong forms), or F5
            // and above.
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= size) {
                // A sequence cut short is reported at its lead byte, not at the end: 41 E2 82
                // gives 1.
                return i;
            }
            const unsigned char next = data[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return i;
            }
        }
        i += length;
    }
    return std::nullopt;
}

QString decode_utf8_strict(const QByteArray& bytes, const QString& what)
{
    // Stateless makes a sequence cut off at the end an error; a decoder that keeps state would
    // hold it back and wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // decode() gives a proxy that does its work when it becomes a QString, so hasError() means
    // something only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw Error(QCoreApplication::translate(
                        "km",
                        "%1 is not UTF-8 text: it may be damaged, or not the kind of file "
                        "expected here.")
                        .arg(what));
    }
    return text;
}

namespace {

QString size_in_megabytes(qint64 bytes)
{
    // Binary megabytes to one decimal: 1572864 bytes read "1.5 MB".
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

// The whole file, after the checks that name what is wrong with it, not yet decoded.
QByteArray read_checked(const QString& path, qint64 max_bytes)
{
    const QString name = quoted_file_name(path);
    const QFileInfo info(path);
    // Existence comes first, because isDir() and isFile() are both false for a missing path and
    // the message would then speak of a pipe or a device.
    if (!info.exists()) {
        throw Error(QCoreApplication::translate("km", "%1 was not found at %2.").arg(name, path));
    }
    if (info.isDir()) {
        throw Error(QCoreApplication::translate("km", "%1 is a folder, not a file.").arg(name));
    }
    // A named pipe or a device would hold the reading thread for ever, waiting for a writer.
    if (!info.isFile()) {
        throw Error(QCoreApplication::translate(
                        "km",
                        "%1 is not an ordinary file (it may be a pipe or a device), so it cannot "
                        "be read.")
                        .arg(name));
    }
    if (info.size() > max_bytes) {
        throw Error(QCoreApplication::translate("km", "%1 is %2, more than the %3 this tool reads.")
                        .arg(name, size_in_megabytes(info.size()), size_in_megabytes(max_bytes)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // errno is taken right after the failed open, before another call can overwrite it.
        const bool refused = errno == EACCES || errno == EPERM;
        throw Error(
            QCoreApplication::translate("km", "%1 could not be opened (%2).")
                .arg(name, refused ? QCoreApplication::translate("km", "no permission to read it")
                                   : file.errorString()));
    }
    // One byte past the size seen, so a file that grew since the size check is read whole
    // (and caught when it passed the limit); a buffer of the limit's size would be wasted, and
    // so would one that grows while it is read, which holds up to twice the file.
    QByteArray bytes(std::min(info.size(), max_bytes) + 1, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    // read() gives -1 on failure; the array is then emptied and the error is reported below.
    bytes.resize(std::max<qint64>(got, 0));
    // A full buffer means the file grew. With 100 bytes seen and a limit of 1000, the buffer holds
    // 101; if all are filled, up to 900 more are read, so the total stops at 1001, just enough to
    // show that the limit was passed.
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError) {
        bytes += file.read(max_bytes + 1 - bytes.size());
    }
    if (file.error() != QFileDevice::NoError) {
        throw Error(QCoreApplication::translate("km", "%1 could not be read (%2).")
                        .arg(name, file.errorString()));
    }
    if (bytes.size() > max_bytes) {
        throw Error(QCoreApplication::translate("km", "%1 is more than the %2 this tool reads.")
                        .arg(name, size_in_megabytes(max_bytes)));
    }
    return bytes;
}

}  // namespace

QString read_utf8_file(const QString& path, qint64 max_bytes)
{
    return decode_utf8_strict(read_checked(path, max_bytes), quoted_file_name(path));
}

QByteArray read_utf8_bytes(const QString& path, qint64 max_bytes)
{
    QByteArray bytes = read_checked(path, max_bytes);
    // Validated in place, without the UTF-16 copy that would take two bytes for each ASCII
    // character.
    if (!QUtf8StringView(bytes).isValidUtf8()) {
        throw Error(QCoreApplication::translate(
                        "km",
                        "%1 is not UTF-8 text: it may be damaged, or not the kind of file "
                        "expected here.")
                        .arg(quoted_file_name(path)));
    }
    return bytes;
}

void write_file_atomically(const QString& path, const std::function<void(QIODevice&)>& fill,
                           AtLink at_link)
{
    // The PendingFile is a temporary, so it is destroyed at the end of this statement, also when
    // commit() throws.
    PendingFile(path, fill, at_link).commit();
}

void write_utf8_file(const QString& path, const QString& text, AtLink at_link)
{
    write_file_atomically(
        path, [&text](QIODevice& file) { file.write(text.toUtf8()); }, at_link);
}

QString normalize_line_ends(QString text)
{
    // The pairs go first: were lone CRs replaced before them, each CR LF would become two line
    // feeds.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

void normalize_line_ends(QByteArray& text)
{
    // Leaves before data(), which would detach a shared array and copy it for nothing.
    if (!text.contains('\r')) {
        return;
    }
    char* const data = text.data();
    const qsizetype size = text.size();
    // The write position never passes the read position, so the bytes can be moved within one
    // buffer: "a\r\nb\r" becomes "a\nb\n" with kept at 4 of 5 bytes.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == '\r') {
            data[kept++] = '\n';
            if (i + 1 < size && data[i + 1] == '\n') {
                ++i;
            }
        } else {
            data[kept++] = data[i];
        }
    }
    text.truncate(kept);
}

QStringList non_blank_lines(const QString& text)
{
    QStringList lines;
    // Held in a local because the views split from it point into its characters; each line kept is
    // copied out by toString().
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

#include "jobs/link_maker.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <optional>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

std::optional<int> error_named(QStringView name)
{
    static const struct {
        QStringView name;
        int error;
    } known[] = {{u"ENOSYS", ENOSYS}, {u"EPERM", EPERM},   {u"EOPNOTSUPP", EOPNOTSUPP},
                 {u"EROFS", EROFS},   {u"EACCES", EACCES}, {u"EIO", EIO}};
    for (const auto& entry : known) {
        if (entry.name == name) {
            return entry.error;
        }
    }
    return std::nullopt;
}

// The error the tests chose for the folder of `link`, if any. Looked up afresh on each call,
// so that one test program can try several drives; unset, it costs one look.
std::optional<int> chosen_error(const QString& link)
{
    if (qEnvironmentVariableIsEmpty("KESTRINE_MOCKUP_TEST_LINK_ERRORS")) {
        return std::nullopt;
    }
    const QString folder =
        QDir::cleanPath(link.first(std::max<qsizetype>(link.lastIndexOf(u'/'), 0)));
    const QStringList lines =
        qEnvironmentVariable("KESTRINE_MOCKUP_TEST_LINK_ERRORS").split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            continue;
        }
        const QString chosen = QDir::cleanPath(line.sliced(colon + 1));
        if (folder == chosen || folder.startsWith(chosen + u'/')) {
            if (const std::optional<int> error = error_named(QStringView(line).first(colon))) {
                return error;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

int make_symbolic_link(const QString& target, const QString& link)
{
    if (const std::optional<int> error = chosen_error(link)) {
        return *error;
    }
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
        0) {
        return 0;
    }
    return errno;
}

bool cannot_hold_links(int error)
{
#if ENOTSUP != EOPNOTSUPP
    // A Mac says so of some shares with an error of its own.
    if (error == ENOTSUP) {
        return true;
    }
#endif
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == EROFS;
}

}  // namespace km::jobs

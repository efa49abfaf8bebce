#include "base/resource_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace km {

QString resource_folder_for(const QString& program_folder)
{
    const QStringList parts = QDir::cleanPath(program_folder).split(u'/');
    const qsizetype n = parts.size();
    const bool in_bundle = n >= 3 && parts[n - 1] == u"MacOS"_s && parts[n - 2] == u"Contents"_s &&
                           parts[n - 3].size() > 4 && parts[n - 3].endsWith(u".app"_s);
    if (!in_bundle) {
        return program_folder;
    }
    return (parts.first(n - 1) + QStringList{u"Resources"_s}).join(u'/');
}

QString resource_path(const QString& filename)
{
    // Qt fills its cache of the program's path on first use without a lock; one guarded
    // initialisation keeps a job and the window from racing there.
    static const QString folder = resource_folder_for(QCoreApplication::applicationDirPath());
    return folder + u'/' + filename;
}

}  // namespace km

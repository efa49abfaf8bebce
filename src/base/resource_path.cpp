#include "base/resource_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km {

namespace {

// An installed program lives in PREFIX/bin and its resources in PREFIX/share/kestrine-mockup.
const QString INSTALLED_RESOURCES = u"../share/kestrine-mockup"_s;

bool is_bundle_program_folder(const QStringList& parts)
{
    const qsizetype n = parts.size();
    return n >= 3 && parts[n - 1] == u"MacOS"_s && parts[n - 2] == u"Contents"_s &&
           parts[n - 3].size() > 4 && parts[n - 3].endsWith(u".app"_s);
}

}  // namespace

QString resource_folder_for(const QString& program_folder)
{
    const QStringList parts = QDir::cleanPath(program_folder).split(u'/');
    if (!is_bundle_program_folder(parts)) {
        return program_folder;
    }
    return (parts.first(parts.size() - 1) + QStringList{u"Resources"_s}).join(u'/');
}

QStringList resource_folders_for(const QString& program_folder)
{
    QStringList folders{program_folder,
                        QDir::cleanPath(program_folder + u'/' + INSTALLED_RESOURCES)};
    const QString packaged = resource_folder_for(program_folder);
    if (packaged != program_folder) {
        folders.append(packaged);
    }
    return folders;
}

QString resource_path_for(const QString& program_folder, const QString& filename)
{
    for (const QString& folder : resource_folders_for(program_folder)) {
        const QString path = folder + u'/' + filename;
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return resource_folder_for(program_folder) + u'/' + filename;
}

QString resource_path(const QString& filename)
{
    // Qt fills its cache of the program's path on first use without a lock; one guarded
    // initialisation keeps a job and the window from racing there.
    static const QString folder = QCoreApplication::applicationDirPath();
    return resource_path_for(folder, filename);
}

}  // namespace km

#pragma once

#include <QString>
#include <QStringList>

namespace km {

/// The folder that holds the program's resource files when none of the places it looks in
/// has the file asked for: "Contents/Resources" of the bundle when `program_folder` is the
/// "X.app/Contents/MacOS" of an application bundle, else `program_folder` itself. Pure.
QString resource_folder_for(const QString& program_folder);

/// The folders in which a program that lives in `program_folder` looks for a resource file,
/// in order: its own folder (a built program), "../share/kestrine-mockup" (an installed one),
/// and the bundle's "Contents/Resources" when it runs inside an application bundle. Pure.
QStringList resource_folders_for(const QString& program_folder);

/// The path of `filename` in the first of `resource_folders_for(program_folder)` that holds
/// it, or in `resource_folder_for(program_folder)` when none does. Reads the file system;
/// any thread. Never fails.
QString resource_path_for(const QString& program_folder, const QString& filename);

/// `resource_path_for` the running program's folder: the path of `filename` among the
/// program's resource files, whether or not the file exists. Needs the QCoreApplication to
/// exist; callable from any thread after that. Never fails.
QString resource_path(const QString& filename);

}  // namespace km

#pragma once

#include <QString>

namespace km {

/// The folder that holds the program's resource files, for a program that lives in
/// `program_folder`: "Contents/Resources" of the bundle when that folder is the
/// "X.app/Contents/MacOS" of an application bundle, else `program_folder` itself. Pure.
QString resource_folder_for(const QString& program_folder);

/// The path of `filename` in the program's resource folder, whether or not the file exists.
/// Needs the QCoreApplication to exist; callable from any thread after that. Never fails.
QString resource_path(const QString& filename);

}  // namespace km

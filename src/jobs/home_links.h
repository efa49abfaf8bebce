#pragma once

#include "jobs/link_record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace km::jobs {

// Music on a drive that holds no links (exFAT, FAT32, many shares), and a DJ who wants no
// folder of the music shown, get their links in a folder of the tool's own on the drive that
// holds the home folder, one subfolder per mockup.

/// The member of the settings file that keeps the window's choice of links in one folder
/// ("yes" when chosen).
inline const QString LINKS_IN_ONE_FOLDER_SETTING = QStringLiteral("links_in_one_folder");

/// The name of the tool's folder of links.
inline const QString HOME_LINKS_NAME = QStringLiteral("kestrine-mockup links");

/// The tool's folder of links: "kestrine-mockup links" in ~/Music on a Mac; elsewhere in the
/// music folder of the desktop's user folders (XDG_MUSIC_DIR), else in ~/Music. Made of HOME
/// as it is at the call. Any thread.
QString home_links_folder();

/// The subfolder of home_links_folder() for the links of the mockup at `mockup_path`: its
/// file name without ".nml". Any thread.
QString home_links_folder_of(const QString& mockup_path);

/// A path as a DJ reads it, with "~" for the home folder. Any thread.
QString shown_with_tilde(const QString& path);

/// Whether `folder` is a subfolder of home_links_folder(), spelled plainly: the only folders
/// outside the volume root where the tool's links may stand. Any thread.
bool is_home_links_subfolder(const QString& folder);

/// Makes the folder for the links of the mockup at `mockup_path` (and the tool's folder
/// above it) when it is missing, and gives its path. Throws km::Error in words when it
/// cannot be made, or when either is anything but a folder (a link to elsewhere, a file).
/// Any thread; the caller holds the History folder's lock.
QString make_home_links_folder(const QString& mockup_path);

/// Removes the tool's folders that the removal of `links` left empty: each link's folder when
/// it is a subfolder of home_links_folder(), then home_links_folder() itself; a folder that
/// holds anything at all stays, and nothing else is ever removed. Never fails; any thread.
void remove_emptied_home_folders(const QList<RecordedLink>& links);
/// The same for the folders of links at `folders`.
void remove_emptied_home_folders(const QStringList& folders);

}  // namespace km::jobs

#pragma once

#include "KVCoreGlobal.h"

#include <QString>
#include <QStringList>

// File handling of the update chain, where a folder another process filled is taken into the
// program folder: nothing here follows a symbolic link, and a file is replaced by renaming a
// finished copy over it, so a running program keeps its old file and a reader never sees half
// a file.
class KVCORE_EXPORT ZOLTUpdateFiles {
public:
    ZOLTUpdateFiles() = delete;

    // Empty when Folder is a real folder inside a private temporary folder of this user: below
    // TempRoot, with the folder directly below TempRoot owned by this user and open to nobody
    // else, and no part of the path below TempRoot a symbolic link. Otherwise the reason.
    static QString CheckPrivateTempFolder(const QString &Folder, const QString &TempRoot);

    // The entries directly in Folder, by name: regular files, and everything that is neither a
    // regular file nor a folder (links, devices, pipes). Sub-folders are in neither list.
    static void ListFolder(const QString &Folder, QStringList &RegularFiles, QStringList &Others);

    // Copies the regular file From to To through a temporary file beside To, renamed over it;
    // keeps From's permission bits and modification date. A link at From is refused, a link at
    // To is replaced. EFOpenError when From cannot be read or is no regular file; EFCreateError
    // when To cannot be made (its folder missing or read-only, a folder in its place).
    static void CopyRegularFile(const QString &From, const QString &To);

    // RelativeName ("\" taken as "/") names something inside Folder: not absolute, no ".."
    // part, and the nearest existing folder on its way, resolved, is Folder or below it.
    static bool InsideFolder(const QString &Folder, const QString &RelativeName);
    // Folder + RelativeName with "/" separators.
    static QString PathInFolder(const QString &Folder, const QString &RelativeName);

    // Removes a file or a link (never what it points to); a folder with its content, links in
    // it removed as links. True when nothing is left at Path.
    static bool RemoveEntry(const QString &Path);
    // An entry (a link included, not followed) is at Path.
    static bool EntryExists(const QString &Path);
};

#pragma once

#include <QString>

// The image repository's permission (and data ID) "IMGREPFOLDER".
struct TImageRepositoryConstsSharedPermissions {
    QString Folders;
    QString FoldersCaption() const;
};

class TImageRepositoryConstsShared {
public:
    TImageRepositoryConstsShared();
    TImageRepositoryConstsSharedPermissions Permissions;
};

// Made on first use, freed at program end.
const TImageRepositoryConstsShared &ImageRepositoryConstsShared();

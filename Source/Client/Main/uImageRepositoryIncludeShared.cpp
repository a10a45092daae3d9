/*
 * Supplies one shared constants object with the data ID of the folders; their caption is not
 * stored in it but translated anew at each call.
 */
#include "uImageRepositoryIncludeShared.h"

#include <QCoreApplication>

QString TImageRepositoryConstsSharedPermissions::FoldersCaption() const {
    return QCoreApplication::translate("uImageRepositoryIncludeShared",
                                       "Image Repository - Folders");
}

TImageRepositoryConstsShared::TImageRepositoryConstsShared() {
    Permissions.Folders = QStringLiteral("IMGREPFOLDER");
}

const TImageRepositoryConstsShared &ImageRepositoryConstsShared() {
    static const TImageRepositoryConstsShared Consts;
    return Consts;
}

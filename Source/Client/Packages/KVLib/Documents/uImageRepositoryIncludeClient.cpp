/*
 * Defines the constructors and destructors of the shared message, image record and drag classes;
 * the folder message passes its fixed identifier to the base class and merely points to the
 * folder.
 */
#include "uImageRepositoryIncludeClient.h"

TImageRepositoryFolderModified::TImageRepositoryFolderModified(TImageRepositoryFolder *AFolder)
    : TZOLTMessage(QString(ImageRepositoryConstsClient.Messages.FolderModified))
    , Folder(AFolder) {}

TImageRepositoryFolderModified::~TImageRepositoryFolderModified() = default;

TImgRepImage::TImgRepImage() = default;
TImgRepImage::~TImgRepImage() = default;

IImgRepDrag::~IImgRepDrag() = default;

TImgRepDragObj::TImgRepDragObj() = default;
TImgRepDragObj::~TImgRepDragObj() = default;

TBitmapToImgRepDragObj::TBitmapToImgRepDragObj() = default;
TBitmapToImgRepDragObj::~TBitmapToImgRepDragObj() = default;

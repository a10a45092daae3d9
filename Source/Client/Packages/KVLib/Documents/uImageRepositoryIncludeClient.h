#pragma once

#include "KVLibGlobal.h"

#include "uZOLTMessageInclude.h"

#include "RTL/Interfaces.h"

#include <QImage>
#include <QLatin1StringView>
#include <QMimeData>
#include <QString>

class TImageRepositoryFolder;
class TStream;

// What the image-repository window and the image fields share: message identifiers, the image
// record and the drag objects (in-process drag data).

struct TImageRepositoryConstsClientMessages {
    QLatin1StringView FolderModified;
    QLatin1StringView FolderDeleted;
    QLatin1StringView ImageModified;
    QLatin1StringView ImageDeleted;
};
struct TImageRepositoryConstsClient {
    TImageRepositoryConstsClientMessages Messages;
};
inline constexpr TImageRepositoryConstsClient ImageRepositoryConstsClient{
    {QLatin1StringView("{F3330083-B706-4331-A6A0-08BAFF8E6AD3}"),
     QLatin1StringView("{0427AABE-BCD3-48FE-B801-2487686EBD0E}"),
     QLatin1StringView("{433D1FED-D3C6-4E14-9544-B05BECE0D755}"),
     QLatin1StringView("{115B6B97-10FA-47B5-8A48-3C8BB0CA3E86}")}};

// A folder saved: sent on the bus while its sender holds the folder (not owned).
class KVLIB_EXPORT TImageRepositoryFolderModified : public TZOLTMessage {
public:
    explicit TImageRepositoryFolderModified(TImageRepositoryFolder *AFolder);
    ~TImageRepositoryFolderModified() override;
    TImageRepositoryFolder *Folder = nullptr;
};

class KVLIB_EXPORT TImgRepImage : public TObject {
public:
    TImgRepImage();
    ~TImgRepImage() override;
    QString ImgRepImageID;
    QString ImgRepImageName;
    QString ImgRepFolderID;
    QImage Thumbnail;
};

// The source window of a dragged image: fills Stream with the stored picture (a bitmap).
class KVLIB_EXPORT IImgRepDrag : public virtual IInterface {
public:
    KV_INTERFACE_ID("{2138F62D-CD88-43BC-BF22-2B679697A6F0}")
    virtual void GetBitmap(const QString &ImgRepImageID, TStream *Stream) = 0;

protected:
    ~IImgRepDrag() override;
};

// An image dragged from the repository.
class KVLIB_EXPORT TImgRepDragObj : public QMimeData {
    Q_OBJECT

public:
    TImgRepDragObj();
    ~TImgRepDragObj() override;
    // Not owned.
    TImgRepImage *ImgRepImage = nullptr;
    TInterfacePtr<IImgRepDrag> ImgRep;
};

// A picture dragged into the repository.
class KVLIB_EXPORT TBitmapToImgRepDragObj : public QMimeData {
    Q_OBJECT

public:
    TBitmapToImgRepDragObj();
    ~TBitmapToImgRepDragObj() override;
    QImage Bitmap;
};

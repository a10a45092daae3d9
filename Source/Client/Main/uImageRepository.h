#pragma once

#include "uImageRepositoryIncludeClient.h"
#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCore_Intf.h"

#include <QImage>
#include <QListWidget>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class TImageRepositoryEventHandler;
class TDataSet;
class TImageRepositorySvcClient;
class TZOLTScannerSettingMatches;

// A stored picture as the thumbnails show it (at most 96 pixels each way); raises
// EInvalidGraphic for a damaged or oversized one.
QImage ImgRepThumbnail(const QByteArray &Picture);

// The folder list: takes a dragged repository picture onto the folder under the cursor.
class TImgRepFolderTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit TImgRepFolderTree(QWidget *Parent);
    ~TImgRepFolderTree() override;

    // The picture and the folder item it was dropped on.
    std::function<void(const TImgRepDragObj &Dragged, QTreeWidgetItem *Target)> OnImageDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
};

// The thumbnails, one item per entry of the window's image list, in the same order. A left
// press selects the thumbnail under the mouse; moving 15 pixels with it held drags the
// picture out. Takes a dropped bitmap.
class TImgRepThumbnailView : public QListWidget {
    Q_OBJECT

public:
    explicit TImgRepThumbnailView(QWidget *Parent);
    ~TImgRepThumbnailView() override;

    std::function<void()> OnStartDrag;
    std::function<void(const TBitmapToImgRepDragObj &Dropped)> OnBitmapDrop;

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    QPoint FPressPos;
    bool FPressed = false;
};

// The practice's picture store as a tool window of the main window's dock site: the shared
// folders and the user's own, the pictures of the current one as thumbnails.
class TfrmImageRepository : public TfrmZOLTDBForm, public IImageRepositoryEvt, public IImgRepDrag {
    Q_OBJECT
    KV_CLASS(TfrmImageRepository, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IImageRepositoryEvt, IImgRepDrag)

public:
    explicit TfrmImageRepository(TComponent *AOwner);
    ~TfrmImageRepository() override;

    // With a parent the window takes it and shows.
    void Prepare(QWidget *ParentControl);
    // The dock item's pass object (not owned); its menu entry then shows the window's caption,
    // checked.
    void SetPassObj(TZOLTPlugInItemDockItemPassObj *PassObj);
    // The shared folders and the user's own, the first one current and its pictures loaded.
    void RefreshFolders();
    // Empty: the current folder's pictures afresh; an ID: that one picture (again), at the end.
    void LoadImages(const QString &ImgRepImageID = QString());
    // Stores the picture as a Windows bitmap in the current folder and shows it; its new ID.
    QString AddBitmap(const QImage &Bitmap);
    void DeleteImage(bool Verify, const QString &ImgRepImageID);
    // Moves the picture into the folder of the item and shows that folder; nothing when it is
    // there already.
    void MoveImage(const QString &ImgRepImageID, QTreeWidgetItem *Target);
    void UpdateActions();
    // The current folder's ID; empty without folders.
    QString CurrentFolderID() const;
    // The selected picture; nullptr when none.
    TImgRepImage *SelectedImage() const;
    // The drag object of the selected picture; nullptr when none.
    std::unique_ptr<TImgRepDragObj> NewDragObject();
    const std::vector<std::unique_ptr<TImgRepImage>> &Images() const { return FImages; }
    // A folder is read in pages of pictures of about this many bytes, each answer well under
    // the message limit of 64 MB.
    qint64 PageBytes() const { return FPageBytes; }
    void SetPageBytes(qint64 Value) { FPageBytes = std::max<qint64>(Value, 1); }

    // IImgRepDrag: the stored picture; raises "<class>: Image not found in repository!".
    void GetBitmap(const QString &ImgRepImageID, TStream *Stream) override;
    // IImageRepositoryEvt
    void FolderDeleted(const QString &FolderID) override;
    void FolderModified(TImageRepositoryFolder *Folder) override;
    void ImageDeleted(const QString &ImageID) override;
    void ImageModified(const QString &ImageID) override;

    // 59 and 60 reload the folders.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void LoadFromFile();
    void PasteFromClipboard();
    void CopyToClipboard();
    void ViewFullSize();
    void FillScannerSettings();
    void ScanItemClick(int SettingIndex);

    QLabel *lblHeader = nullptr;
    QToolBar *tbrFolders = nullptr;
    QToolBar *tbrImages = nullptr;
    TImgRepFolderTree *tlsFolders = nullptr;
    QLabel *lblNoFolders = nullptr;
    QWidget *pnlImages = nullptr;
    TImgRepThumbnailView *imgThumbnails = nullptr;
    QLabel *lblNoImages = nullptr;
    QLabel *lblLoading = nullptr;
    QProgressBar *ggeLoading = nullptr;
    QAction *itmAddFolder = nullptr;
    QAction *itmEditFolder = nullptr;
    QAction *itmDeleteFolder = nullptr;
    QAction *itmRefreshFolder = nullptr;
    QMenu *mnuAdd = nullptr;
    QMenu *itmScan = nullptr;
    QAction *itmManageScannerSettings = nullptr;
    QAction *itmLoad = nullptr;
    QAction *itmPaste = nullptr;
    QAction *itmDeleteImage = nullptr;
    QAction *itmCopy = nullptr;
    QAction *itmViewFullSize = nullptr;

protected:
    // The open-picture dialog; empty when cancelled. Tests answer it.
    virtual QString ExecuteOpenPictureDialog();
    // The delete question; true for Yes.
    virtual bool ConfirmDeleteImage();

private:
    // The pictures from FirstID to LastID, Count of them.
    struct TImgRepPage {
        QString FirstID;
        QString LastID;
        int Count = 0;
    };
    std::vector<TImgRepPage> ImagePages(const QString &FolderID) const;
    // The row's picture as a thumbnail and an entry of the list; nothing for a NULL or damaged
    // one.
    void AddThumbnail(TDataSet &Row);
    void BuildActions();
    // Removes the picture from the list and the view (the last match).
    void RemoveImage(const QString &ImgRepImageID);
    void ClearImages();
    void FolderChanged();
    void QueueRefreshFolders();

    std::vector<std::unique_ptr<TImgRepImage>> FImages;
    std::unique_ptr<TImageRepositorySvcClient> FSvc;
    TImageRepositoryEventHandler *FEventHandler = nullptr;
    std::unique_ptr<TZOLTScannerSettingMatches> FMatches;
    QList<QAction *> FScanItems;
    // Counts the loads: a load whose count went on while messages ran stops.
    int FLoadCount = 0;
    qint64 FPageBytes = 16 * 1024 * 1024;
    TZOLTPlugInItemDockItemPassObj *FPassObj = nullptr;
    bool FRefreshing = false;
    bool FRefreshQueued = false;
};

// The dock item of the main toolbar's "Image Repository": the window in the main window's
// dock site.
class TImageRepositoryDockWrapper : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemIntf,
                                    public IZOLTPlugInItemDockItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemDockItemIntf)

public:
    TImageRepositoryDockWrapper();
    ~TImageRepositoryDockWrapper() override;

    void Init(TZOLTPlugInItemDockItemPassObj *PassObj) override;
    void Prepare(QWidget *AParent) override;
    QWidget *GetWinControl() override;
    void FreePanel() override;

    TfrmImageRepository *Form() const { return FForm; }

private:
    QPointer<TfrmImageRepository> FForm;
    TZOLTPlugInItemDockItemPassObj *FPassObj = nullptr;
};

// The factory of the toolbar item: a new dock wrapper.
TZOLTPlugInFactoryProc ImageRepositoryDockFactory();

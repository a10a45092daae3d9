/*
 * Shows image folders in a tree and the current folder's pictures as thumbnails, and lets the user
 * add, move, copy, delete and view pictures. Selecting a folder leads to LoadImages, which reads
 * the pictures page by page and keeps list rows and FImages in step by index. Loading processes
 * messages, so the window may close or another load may start meanwhile; FLoadCount and a QPointer
 * make the older load stop. Pictures from a file, the clipboard, a scanner or a drop all end in
 * AddBitmap. Folder messages lead to a queued refresh, and the dock wrapper creates and owns the
 * window.
 */
#include "uImageRepository.h"

#include "uImageRepositoryFolderEditor.h"
#include "uImageRepositorySvcClient.h"

#include "uAdministration.h"
#include "uDBImageFrame.h"
#include "uDBImageMagnify.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTChatInclude.h"
#include "uZOLTMessageBox.h"
#include "uZOLTScanManager.h"
#include "uZOLTScannerSettings.h"

#include "Log/CodeSite.h"
#include "Report/QuickRpt.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Streams.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmImageRepository, TfrmZOLTDBForm)

namespace {

QString ImgRepText(const char *Source) {
    return QCoreApplication::translate("uImageRepository", Source);
}

const QString ScannerSettingsChanged = QStringLiteral("FA527946932A44459F4213BAE04364C8");
// The folder's ID sits under this role in column 0; the role after it holds the index of the
// folder's icon.
constexpr int ImgRepFolderIDRole = Qt::UserRole;
constexpr int ImgRepThumbnailSize = 96;
// The image list's pictures of a folder: shared with everyone, or one user's own.
constexpr int ImgRepGroupImage = 13;
constexpr int ImgRepUserImage = 14;
// Icons are addressed by position, so the order matters: BuildActions passes literal indexes, and
// 13 and 14 must stay the group and user pictures. New names belong at the end.
const char *const ImgRepImageNames[] = {
    "ZOLTRefreshSmall", "ZOLTAddSmall",   "ZOLTEditSmall",    "ZOLTDeleteSmall", "ZOLTScanSmall",
    "ZOLTPreviewSmall", "ZOLTEditsSave",  "ZOLTEditsOpenDoc", "ZOLTEditsPaste",  "ZOLTEditsCopy",
    "ZOLTEditsCut",     "ZOLTImageSmall", "ZOLTPrintSmall",   "ZOLTGroup",       "ZOLTUser"};

// The index is not checked; it must lie within ImgRepImageNames, that is 0 to 14.
QIcon ImgRepIcon(int Index) {
    return QIcon(QPixmap::fromImage(ZOLTResImage(QLatin1String(ImgRepImageNames[Index]))));
}

// The result is -1 without a login. It must not be 0, since a folder with UserID 0 is one shared
// with everyone.
int ImgRepUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

// Null when there are no application globals, or when their scan manager is missing or of another
// class. Callers then offer or do no scanning.
TZOLTScanManager *ImgRepScanManager() {
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return Globals ? dynamic_cast<TZOLTScanManager *>(Globals->ScanManager.get()) : nullptr;
}

// Pictures are stored as BMP whatever they came from, so a loaded JPEG is written to the database
// as a bitmap.
QByteArray AsWindowsBitmap(const QImage &Bitmap) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Bitmap.save(&Buffer, "BMP");
    return Bytes;
}

// A picture handed over already decoded (the clipboard, a drop) is held to the same limit as
// one decoded here.
void CheckHandedPicture(const QImage &Bitmap) {
    // The null test comes first, so an unreadable picture is reported as such and not judged by
    // its size.
    if (Bitmap.isNull())
        throw EInvalidGraphic(ImgRepText("The picture could not be read."));
    CheckPictureSize(Bitmap.size());
}

} // namespace

// Scales to fit a square of 96 pixels and keeps the proportions: 800 x 400 becomes 96 x 48.
// Smaller pictures are enlarged in the same way, so 48 x 24 also becomes 96 x 48.
QImage ImgRepThumbnail(const QByteArray &Picture) {
    return DecodeDBImage(Picture).scaled(ImgRepThumbnailSize, ImgRepThumbnailSize,
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// -- folder tree

TImgRepFolderTree::TImgRepFolderTree(QWidget *Parent)
    : QTreeWidget(Parent) {
    setAcceptDrops(true);
    setRootIsDecorated(false);
    setHeaderLabels({ImgRepText("Folder")});
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Drops reach the viewport, which takes them only when it accepts drops itself.
    viewport()->setAcceptDrops(true);
}

TImgRepFolderTree::~TImgRepFolderTree() = default;

// Within one process Qt hands over the very mime object the drag was started with, so the cast
// recognises this program's own drags and gives null for those from other programs. The position
// is not tested yet: a drag refused on entry would get no move events, even if it later came over
// a folder.
void TImgRepFolderTree::dragEnterEvent(QDragEnterEvent *Event) {
    Guarded([&] {
        if (qobject_cast<const TImgRepDragObj *>(Event->mimeData()))
            Event->acceptProposedAction();
        else
            Event->ignore();
    });
}

// Repeated for each move, so the cursor shows that a picture can be dropped on a folder but not on
// the empty space below the folders.
void TImgRepFolderTree::dragMoveEvent(QDragMoveEvent *Event) {
    Guarded([&] {
        if (qobject_cast<const TImgRepDragObj *>(Event->mimeData()) &&
            itemAt(Event->position().toPoint()))
            Event->acceptProposedAction();
        else
            Event->ignore();
    });
}

void TImgRepFolderTree::dropEvent(QDropEvent *Event) {
    Guarded([&] {
        const auto *Dragged = qobject_cast<const TImgRepDragObj *>(Event->mimeData());
        // The target is looked up again at the place of the drop, and the handler gets the
        // folder's item and not just a position.
        QTreeWidgetItem *Target = itemAt(Event->position().toPoint());
        if (!Dragged || !Target) {
            Event->ignore();
            return;
        }
        Event->acceptProposedAction();
        if (OnImageDrop)
            OnImageDrop(*Dragged, Target);
    });
}

// -- thumbnails

TImgRepThumbnailView::TImgRepThumbnailView(QWidget *Parent)
    : QListWidget(Parent) {
    // Icon mode would let the user move thumbnails about; Static movement below forbids that. The
    // rows must keep their order, because row N of the list belongs to FImages[N].
    setViewMode(QListView::IconMode);
    setIconSize(QSize(ImgRepThumbnailSize, ImgRepThumbnailSize));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

TImgRepThumbnailView::~TImgRepThumbnailView() = default;

// Remembers where a left press on a thumbnail began, which mouseMoveEvent needs to tell a drag
// from a click. A press on empty space or with another button clears the mark, so moving the mouse
// afterwards starts no drag.
void TImgRepThumbnailView::mousePressEvent(QMouseEvent *Event) {
    Guarded([&] {
        FPressed = false;
        if (Event->button() == Qt::LeftButton) {
            if (QListWidgetItem *Item = itemAt(Event->position().toPoint())) {
                // The pressed picture becomes current at once, since NewDragObject takes the
                // current row as the picture to drag.
                if (!Item->isSelected())
                    setCurrentItem(Item);
                FPressed = true;
                FPressPos = Event->position().toPoint();
            }
        }
        QListWidget::mousePressEvent(Event);
    });
}

// A drag starts when the horizontal and vertical distances from the press add up to 15 pixels: a
// move by 10 and 4 is still a click, one by 10 and 5 is a drag.
void TImgRepThumbnailView::mouseMoveEvent(QMouseEvent *Event) {
    Guarded([&] {
        if (FPressed && (Event->buttons() & Qt::LeftButton) &&
            (Event->position().toPoint() - FPressPos).manhattanLength() >= 15) {
            // Cleared before the handler is called, because the handler runs the whole drag before
            // it returns and one press must start only one drag.
            FPressed = false;
            if (OnStartDrag)
                OnStartDrag();
            // The base class does not see this move, so it does not begin a selection of its own
            // on top of the drag.
            return;
        }
        QListWidget::mouseMoveEvent(Event);
    });
}

// A QDragEnterEvent is a QDragMoveEvent in Qt, so entering and moving share one test; the guard
// sits in dragMoveEvent.
void TImgRepThumbnailView::dragEnterEvent(QDragEnterEvent *Event) {
    dragMoveEvent(Event);
}

// In contrast to the folder tree, no item is needed under the cursor: a dropped bitmap goes into
// the current folder, wherever in the view it lands.
void TImgRepThumbnailView::dragMoveEvent(QDragMoveEvent *Event) {
    Guarded([&] {
        if (qobject_cast<const TBitmapToImgRepDragObj *>(Event->mimeData()))
            Event->acceptProposedAction();
        else
            Event->ignore();
    });
}

void TImgRepThumbnailView::dropEvent(QDropEvent *Event) {
    Guarded([&] {
        const auto *Dropped = qobject_cast<const TBitmapToImgRepDragObj *>(Event->mimeData());
        if (!Dropped) {
            Event->ignore();
            return;
        }
        Event->acceptProposedAction();
        if (OnBitmapDrop)
            OnBitmapDrop(*Dropped);
    });
}

// -- the window

TfrmImageRepository::TfrmImageRepository(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(ImgRepText("Image Repository"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);
    lblHeader = new QLabel(ImgRepText("  Image Repository"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    Layout->addWidget(lblHeader);
    auto *Bars = new QHBoxLayout;
    tbrFolders = new QToolBar(ImgRepText("Folders"), this);
    tbrFolders->setObjectName(QStringLiteral("tbrFolders"));
    tbrImages = new QToolBar(ImgRepText("Images"), this);
    tbrImages->setObjectName(QStringLiteral("tbrImages"));
    Bars->addWidget(tbrFolders);
    Bars->addWidget(tbrImages);
    Bars->addStretch();
    Layout->addLayout(Bars);

    auto *Splitter = new QSplitter(Qt::Vertical, this);
    Layout->addWidget(Splitter, 1);
    auto *FolderArea = new QWidget(Splitter);
    auto *FolderLayout = new QVBoxLayout(FolderArea);
    FolderLayout->setContentsMargins(0, 0, 0, 0);
    tlsFolders = new TImgRepFolderTree(FolderArea);
    tlsFolders->setObjectName(QStringLiteral("tlsFolders"));
    lblNoFolders = new QLabel(ImgRepText("There are no image folders. "), FolderArea);
    lblNoFolders->setObjectName(QStringLiteral("lblNoFolders"));
    lblNoFolders->setWordWrap(true);
    lblNoFolders->hide();
    FolderLayout->addWidget(tlsFolders);
    FolderLayout->addWidget(lblNoFolders);

    pnlImages = new QWidget(Splitter);
    pnlImages->setObjectName(QStringLiteral("pnlImages"));
    auto *ImageLayout = new QVBoxLayout(pnlImages);
    ImageLayout->setContentsMargins(0, 0, 0, 0);
    imgThumbnails = new TImgRepThumbnailView(pnlImages);
    imgThumbnails->setObjectName(QStringLiteral("imgThumbnails"));
    lblNoImages = new QLabel(ImgRepText("There are no images in this folder."), pnlImages);
    lblNoImages->setObjectName(QStringLiteral("lblNoImages"));
    // The panel may be narrower than the note: it wraps.
    lblNoImages->setWordWrap(true);
    lblLoading = new QLabel(ImgRepText("Loading..."), pnlImages);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->hide();
    ggeLoading = new QProgressBar(pnlImages);
    ggeLoading->setObjectName(QStringLiteral("ggeLoading"));
    ggeLoading->setRange(0, 100);
    ggeLoading->hide();
    ImageLayout->addWidget(imgThumbnails, 1);
    ImageLayout->addWidget(lblNoImages);
    ImageLayout->addWidget(lblLoading);
    ImageLayout->addWidget(ggeLoading);

    // The actions must exist before the widths are measured, before the signals below are
    // connected and before UpdateActions runs, since all of these use them.
    BuildActions();
    // Wide enough for both bars' buttons: none goes behind an overflow arrow.
    setMinimumWidth(tbrFolders->sizeHint().width() + tbrImages->sizeHint().width() +
                    Bars->spacing());

    connect(tlsFolders, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { FolderChanged(); }); });
    // A double click goes through the action and not straight to the editor, so it does nothing
    // while the action is disabled.
    connect(tlsFolders, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([&] { itmEditFolder->trigger(); }); });
    connect(imgThumbnails, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([&] { ViewFullSize(); }); });
    connect(imgThumbnails, &QListWidget::currentRowChanged, this,
            [this] { Guarded([&] { UpdateActions(); }); });
    // The dropped object may carry no picture, in which case nothing is moved.
    tlsFolders->OnImageDrop = [this](const TImgRepDragObj &Dragged, QTreeWidgetItem *Target) {
        if (Dragged.ImgRepImage)
            MoveImage(Dragged.ImgRepImage->ImgRepImageID, Target);
    };
    imgThumbnails->OnBitmapDrop = [this](const TBitmapToImgRepDragObj &Dropped) {
        AddBitmap(Dropped.Bitmap);
    };
    imgThumbnails->OnStartDrag = [this] {
        std::unique_ptr<TImgRepDragObj> Data = NewDragObject();
        // Nothing is selected, so there is nothing to drag.
        if (!Data)
            return;
        auto *Drag = new QDrag(imgThumbnails);
        // QDrag takes over the mime data here, which is why the unique_ptr releases it. The call
        // to exec returns only when the drag has ended.
        Drag->setMimeData(Data.release());
        Drag->exec(Qt::CopyAction | Qt::MoveAction);
    };

    FSvc = std::make_unique<TImageRepositorySvcClient>();
    // Without a session's event director no server event can come.
    if (ZOLTEventDirector())
        FEventHandler = TZOLTSingletonObject::Create<TImageRepositoryEventHandler>();
    FMatches = std::make_unique<TZOLTScannerSettingMatches>();
    FillScannerSettings();
    // The tree is still empty at this point, so the folder and image actions start out disabled.
    // The constructor reads no folders; that is left to RefreshFolders, which the dock wrapper
    // calls.
    UpdateActions();
}

TfrmImageRepository::~TfrmImageRepository() {
    // Any load still running stops at its next row.
    ++FLoadCount;
    FMatches.reset();
    // The member is already null while the handler is being freed, and the handler goes before the
    // pictures and the service client.
    if (TImageRepositoryEventHandler *Handler = std::exchange(FEventHandler, nullptr))
        Handler->Free();
    FImages.clear();
    FSvc.reset();
}

void TfrmImageRepository::BuildActions() {
    // Creates an action owned by the window and runs its work inside Guarded, so an exception is
    // dealt with there and does not travel through Qt's signal code.
    const auto Action = [this](const char *Name, const QString &Caption, int Image,
                               const std::function<void()> &Run) {
        auto *A = new QAction(ImgRepIcon(Image), Caption, this);
        A->setObjectName(QLatin1String(Name));
        connect(A, &QAction::triggered, this, [Run] { Guarded(Run); });
        return A;
    };
    itmAddFolder = Action("itmAddFolder", ImgRepText("Add Folder"), 1, [] {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmImageRepositoryFolderEditor>(&Application());
        Editor->Add(nullptr);
    });
    itmEditFolder = Action("itmEditFolder", ImgRepText("Edit Folder"), 2, [this] {
        // The action is enabled as soon as there are folders, but that does not prove one is
        // current; hence the test for an empty ID here and in the delete action.
        if (!CurrentFolderID().isEmpty())
            EditImageRepositoryFolder(CurrentFolderID());
    });
    itmDeleteFolder = Action("itmDeleteFolder", ImgRepText("Delete Folder"), 3, [this] {
        if (!CurrentFolderID().isEmpty())
            DeleteImageRepositoryFolder(CurrentFolderID(), true, this, *FSvc);
    });
    itmRefreshFolder =
        Action("itmRefreshFolder", ImgRepText("Refresh"), 0, [this] { RefreshFolders(); });
    itmLoad = Action("itmLoad", ImgRepText("Load From File"), 7, [this] { LoadFromFile(); });
    itmPaste = Action("itmPaste", ImgRepText("Paste"), 8, [this] { PasteFromClipboard(); });
    itmDeleteImage = Action("itmDeleteImage", ImgRepText("Delete Image"), 3, [this] {
        if (TImgRepImage *Image = SelectedImage())
            DeleteImage(true, Image->ImgRepImageID);
    });
    itmCopy = Action("itmCopy", ImgRepText("Copy"), 9, [this] { CopyToClipboard(); });
    itmViewFullSize =
        Action("itmViewFullSize", ImgRepText("View Full Size"), 5, [this] { ViewFullSize(); });
    itmManageScannerSettings =
        Action("itmManageScannerSettings", ImgRepText("Manager Scanner Settings"), 4,
               [this] { OpenAdministrationMain(this, QStringLiteral("Scanner Settings")); });

    itmScan = new QMenu(ImgRepText("Scan"), this);
    itmScan->setObjectName(QStringLiteral("itmScan"));
    itmScan->setIcon(ImgRepIcon(4));
    mnuAdd = new QMenu(ImgRepText("Add"), this);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    mnuAdd->setIcon(ImgRepIcon(1));
    // The scan submenu is still empty when it is added; FillScannerSettings fills it later and may
    // do so again at any time.
    mnuAdd->addMenu(itmScan);
    mnuAdd->addAction(itmLoad);
    mnuAdd->addAction(itmPaste);

    for (QAction *A : {itmAddFolder, itmEditFolder, itmDeleteFolder, itmRefreshFolder})
        tbrFolders->addAction(A);
    tbrImages->addAction(mnuAdd->menuAction());
    // With InstantPopup a click on the button opens the menu directly, as the button has no action
    // of its own to run.
    if (auto *Button =
            qobject_cast<QToolButton *>(tbrImages->widgetForAction(mnuAdd->menuAction())))
        Button->setPopupMode(QToolButton::InstantPopup);
    for (QAction *A : {itmDeleteImage, itmCopy, itmViewFullSize})
        tbrImages->addAction(A);

    // The popups repeat the toolbars.
    tlsFolders->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects as on the toolbars, so UpdateActions enables or disables
    // both places at once.
    tlsFolders->addActions(tbrFolders->actions());
    imgThumbnails->setContextMenuPolicy(Qt::ActionsContextMenu);
    imgThumbnails->addActions(tbrImages->actions());
}

// Without a parent the call does nothing, and the window is not shown either.
void TfrmImageRepository::Prepare(QWidget *ParentControl) {
    if (!ParentControl)
        return;
    setParent(ParentControl);
    show();
}

// Empty when no folder is current. Callers have to test for that before they use the ID in a
// statement.
QString TfrmImageRepository::CurrentFolderID() const {
    QTreeWidgetItem *Item = tlsFolders->currentItem();
    return Item ? Item->data(0, ImgRepFolderIDRole).toString() : QString();
}

// Maps the current row to its FImages entry. The upper bound matters while AddThumbnail runs: it
// adds the list row first, so for a moment there is one row more than there are entries. The
// pointer is valid only until the entry is removed or the list is cleared.
TImgRepImage *TfrmImageRepository::SelectedImage() const {
    const int Row = imgThumbnails->currentRow();
    return Row >= 0 && size_t(Row) < FImages.size() ? FImages[size_t(Row)].get() : nullptr;
}

// Rereads the folders the user may see, selects the first and loads its pictures. Whatever folder
// was selected before is not restored.
void TfrmImageRepository::RefreshFolders() {
    // Clearing the tree and selecting a folder both signal a change of the current item. The flag
    // keeps FolderChanged from loading on these signals, so the pictures are loaded once,
    // explicitly, further down.
    FRefreshing = true;
    tlsFolders->setUpdatesEnabled(false);
    try {
        tlsFolders->clear();
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT * FROM ImgRepF\n"
                                            "WHERE UserID = 0 OR UserID = :UserID\n"
                                            "ORDER BY ImgRepFolderName"));
        Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(ImgRepUserID());
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            // The tree sorts by its own column, so the order on the screen and the meaning of the
            // first item below come from the tree, not just from the ORDER BY.
            auto *Item = new QTreeWidgetItem(tlsFolders);
            Item->setText(0, Query.FieldByName(QStringLiteral("ImgRepFolderName"))->AsString());
            Item->setData(0, ImgRepFolderIDRole,
                          Query.FieldByName(QStringLiteral("ImgRepFolderID"))->AsString());
            // UserID 0 marks a shared folder and gets the group picture; any other value is a
            // user's own folder.
            const int ImageIndex = Query.FieldByName(QStringLiteral("UserID"))->AsInteger() != 0
                                       ? ImgRepUserImage
                                       : ImgRepGroupImage;
            Item->setData(0, Qt::UserRole + 1, ImageIndex);
            Item->setIcon(0, ImgRepIcon(ImageIndex));
        }
    } catch (...) {
        // After a failed query the tree must repaint again and react to clicks, so both states are
        // restored before the exception goes on.
        FRefreshing = false;
        tlsFolders->setUpdatesEnabled(true);
        throw;
    }
    const bool Any = tlsFolders->topLevelItemCount() > 0;
    if (Any)
        tlsFolders->setCurrentItem(tlsFolders->topLevelItem(0));
    FRefreshing = false;
    tlsFolders->setUpdatesEnabled(true);
    if (Any)
        LoadImages();
    else
        ClearImages();
    // Without folders the note takes the place of the tree and the picture area is hidden
    // altogether.
    lblNoFolders->setVisible(!Any);
    tlsFolders->setVisible(Any);
    pnlImages->setVisible(Any);
    UpdateActions();
}

// Also ignores the signal that comes when the current item disappears, as there is then no folder
// to load.
void TfrmImageRepository::FolderChanged() {
    if (!FRefreshing && tlsFolders->currentItem())
        LoadImages();
}

void TfrmImageRepository::ClearImages() {
    // Raising the count ends a load still in progress; otherwise it would go on adding its rows to
    // the emptied list.
    ++FLoadCount;
    imgThumbnails->clear();
    FImages.clear();
}

// The folder's pictures in pages of IDs, in ID order: together they may pass the message limit,
// a page stays under PageBytes (a larger picture alone in its own).
std::vector<TfrmImageRepository::TImgRepPage>
TfrmImageRepository::ImagePages(const QString &FolderID) const {
    std::vector<TImgRepPage> Pages;
    TZOLTAbstractQuery Sizes;
    // Only IDs and lengths are read here, so planning the pages transfers no picture data.
    Sizes.SQL()->SetText(
        QStringLiteral("SELECT ImgRepImageID, LENGTH(ImgRepImage) AS ImgRepImageSize FROM "
                       "ImgRepI\nWHERE ImgRepFolderID = :FolderID\nORDER BY ImgRepImageID"));
    Sizes.ParamByName(QStringLiteral("FolderID"))->SetAsString(FolderID);
    Sizes.Open();
    qint64 PageSize = 0;
    for (; !Sizes.Eof(); Sizes.Next()) {
        const QString ID = Sizes.FieldByName(QStringLiteral("ImgRepImageID"))->AsString();
        const qint64 Size = Sizes.FieldByName(QStringLiteral("ImgRepImageSize"))->AsLargeInt();
        // With a limit of 100 and sizes 60, 30, 50, 200 and 10, the first two share a page (90),
        // 50 would make 140 and opens the second, 200 stands alone in the third, and 10 opens the
        // fourth. The test for PageSize > 0 keeps a page that holds no bytes yet from being
        // closed, however large the next picture is.
        if (Pages.empty() || (PageSize > 0 && PageSize + Size > FPageBytes)) {
            // The count starts at 0 because the lines below count this first picture like the
            // others.
            Pages.push_back({ID, ID, 0});
            PageSize = 0;
        }
        Pages.back().LastID = ID;
        ++Pages.back().Count;
        PageSize += Size;
    }
    return Pages;
}

// Without an ID it empties the list and loads the whole current folder. With an ID it loads that
// one picture again: an older thumbnail of it is removed first, so it is not shown twice, and the
// new one goes to the end of the list.
void TfrmImageRepository::LoadImages(const QString &ImgRepImageID) {
    const QString FolderID = CurrentFolderID();
    if (ImgRepImageID.isEmpty())
        ClearImages();
    else
        RemoveImage(ImgRepImageID);
    // This load's own number. When FLoadCount differs from it later, the list has been cleared or
    // a newer load has begun, and this one must add nothing more.
    const int Load = ++FLoadCount;
    // Becomes null if the window is destroyed while messages are processed. It has to be tested
    // before any member is touched, FLoadCount included.
    const QPointer<TfrmImageRepository> Self(this);
    lblNoImages->hide();
    ggeLoading->setValue(0);
    lblLoading->show();
    ggeLoading->show();
    // Runs on success, on an early stop and on an exception. A newer load runs nested inside
    // ProcessMessages and has returned by the time the older one gets here, so hiding the progress
    // display does not cut the newer one short.
    const auto Finish = [&] {
        if (!Self)
            return;
        imgThumbnails->setUpdatesEnabled(true);
        // The first picture is selected only by the load that is still current, and only if the
        // user has not already chosen one.
        if (Load == FLoadCount && imgThumbnails->count() > 0 && !SelectedImage())
            imgThumbnails->setCurrentRow(0);
        // The label has to be hidden before UpdateActions, which shows the note about an empty
        // folder only when the loading label is not shown.
        lblLoading->hide();
        ggeLoading->hide();
        UpdateActions();
    };
    try {
        // A single picture is a page whose first and last ID are the same, so both cases run
        // through the same loop. The query still asks for the folder, so a picture that is not in
        // the current folder is not added.
        const std::vector<TImgRepPage> Pages =
            ImgRepImageID.isEmpty() ? ImagePages(FolderID)
                                    : std::vector<TImgRepPage>{{ImgRepImageID, ImgRepImageID, 1}};
        int Count = 0;
        for (const TImgRepPage &Page : Pages)
            Count += Page.Count;
        imgThumbnails->setUpdatesEnabled(false);
        int Row = 0;
        for (const TImgRepPage &Page : Pages) {
            // One query per page keeps each answer within the size planned by ImagePages. The ID
            // range matches the pages because both queries sort by ImgRepImageID.
            TZOLTAbstractQuery Query;
            Query.SQL()->SetText(QStringLiteral(
                "SELECT * FROM ImgRepI\nWHERE ImgRepFolderID = :FolderID\nAND ImgRepImageID >= "
                ":FirstID AND ImgRepImageID <= :LastID\nORDER BY ImgRepImageID"));
            Query.ParamByName(QStringLiteral("FolderID"))->SetAsString(FolderID);
            Query.ParamByName(QStringLiteral("FirstID"))->SetAsString(Page.FirstID);
            Query.ParamByName(QStringLiteral("LastID"))->SetAsString(Page.LastID);
            Query.Open();
            for (; !Query.Eof(); Query.Next()) {
                ++Row;
                // Of 3 pictures the first gives 33, the second 66 and the third 100. The upper
                // limit is needed because pictures added since the sizes were read can fall into a
                // page's range, so Row may pass Count.
                ggeLoading->setValue(Count > 0 ? std::min(Row * 100 / Count, 100) : 100);
                // Keeps the window responsive and the progress bar moving. In exchange, any
                // handler may run here, including one that closes this window or selects another
                // folder.
                Application().ProcessMessages();
                // Closed, or another load began meanwhile: its rows are the ones to show.
                if (!Self || Load != FLoadCount)
                    break;
                AddThumbnail(Query);
            }
            // The break above leaves only the loop over the rows; this one ends the loop over the
            // pages.
            if (!Self || Load != FLoadCount)
                break;
            Query.Close();
        }
    } catch (...) {
        // Painting was switched off and the progress display is showing, so the window is put in
        // order before the caller sees the exception.
        Finish();
        throw;
    }
    Finish();
}

// Adds one row as a thumbnail. Only the small picture stays in memory; GetBitmap reads the full
// one again when it is needed. A row without a picture is skipped, as is one that cannot be
// decoded, while other exceptions end the load.
void TfrmImageRepository::AddThumbnail(TDataSet &Row) {
    TField *Picture = Row.FieldByName(QStringLiteral("ImgRepImage"));
    if (Picture->IsNull())
        return;
    QImage Thumbnail;
    try {
        Thumbnail = ImgRepThumbnail(Picture->AsBytes());
    } catch (const EInvalidGraphic &E) {
        // One damaged row does not hide the others.
        CodeSite().SendException(QStringLiteral("ImageRepository"), E);
        return;
    }
    auto Image = std::make_unique<TImgRepImage>();
    Image->ImgRepImageID = Row.FieldByName(QStringLiteral("ImgRepImageID"))->AsString();
    Image->ImgRepImageName = Row.FieldByName(QStringLiteral("ImgRepImageName"))->AsString();
    Image->ImgRepFolderID = Row.FieldByName(QStringLiteral("ImgRepFolderID"))->AsString();
    Image->Thumbnail = Thumbnail;
    auto *Item = new QListWidgetItem(QIcon(QPixmap::fromImage(Thumbnail)), QString());
    Item->setToolTip(Image->ImgRepImageName);
    // The list row and the FImages entry are added as a pair, both at the end, which keeps their
    // indexes equal.
    imgThumbnails->addItem(Item);
    FImages.push_back(std::move(Image));
}

void TfrmImageRepository::RemoveImage(const QString &ImgRepImageID) {
    for (size_t I = FImages.size(); I-- > 0;)
        if (FImages[I]->ImgRepImageID == ImgRepImageID) {
            // takeItem hands the item over to the caller, so it has to be deleted here. The entry
            // with the same index goes next, so both lists stay in step. An ID that is not in the
            // list changes nothing.
            delete imgThumbnails->takeItem(int(I));
            FImages.erase(FImages.begin() + std::ptrdiff_t(I));
            return;
        }
}

// The common way in for new pictures. Checks the picture, stores it in the current folder in a
// transaction and returns its new ID, or an empty string when there is no current folder. An
// unreadable or oversized picture raises an exception before anything is written.
QString TfrmImageRepository::AddBitmap(const QImage &Bitmap) {
    CheckHandedPicture(Bitmap);
    const QString FolderID = CurrentFolderID();
    if (FolderID.isEmpty())
        return QString();
    // The ID is made on the client, so it is known without asking the database and can be used to
    // load just this picture afterwards.
    const QString ImageID = ZOLTLib::CreateGUIDAsString();
    InDefaultTrans([&] {
        TZOLTAbstractQuery Insert;
        Insert.SQL()->SetText(QStringLiteral(
            "INSERT INTO ImgRepI (ImgRepImageID, ImgRepFolderID, ImgRepImageName, ImgRepImage) "
            "VALUES (:ImgRepImageID, :ImgRepFolderID, :ImgRepImageName, :ImgRepImage)"));
        Insert.ParamByName(QStringLiteral("ImgRepImageID"))->SetAsString(ImageID);
        Insert.ParamByName(QStringLiteral("ImgRepFolderID"))->SetAsString(FolderID);
        Insert.ParamByName(QStringLiteral("ImgRepImageName"))->SetAsString(QString());
        Insert.ParamByName(QStringLiteral("ImgRepImage"))->SetAsBlob(AsWindowsBitmap(Bitmap));
        Insert.ExecSQL();
    });
    // The list is filled from the stored row and not from Bitmap, so it shows what the database
    // now holds. This runs after the transaction block.
    LoadImages(ImageID);
    return ImageID;
}

// Puts the picture into the target folder, then makes that folder current. Nothing is written when
// it is already there, for example after a drop on the folder it came from.
void TfrmImageRepository::MoveImage(const QString &ImgRepImageID, QTreeWidgetItem *Target) {
    if (!Target)
        return;
    const QString TargetID = Target->data(0, ImgRepFolderIDRole).toString();
    // Where it is now, as the server lets this user see it: a picture out of his reach is as
    // good as gone (a view's UPDATE counts no rows, so the count cannot tell).
    TZOLTAbstractQuery Current;
    Current.SQL()->SetText(
        QStringLiteral("SELECT ImgRepFolderID FROM ImgRepI WHERE ImgRepImageID = :ImgRepImageID"));
    Current.ParamByName(QStringLiteral("ImgRepImageID"))->SetAsString(ImgRepImageID);
    Current.Open();
    if (Current.Eof())
        throw Exception(ClassName() + ImgRepText(": Image not found in repository!"));
    if (Current.FieldByName(QStringLiteral("ImgRepFolderID"))->AsString() == TargetID)
        return;
    Current.Close();
    TZOLTAbstractQuery Update;
    Update.SQL()->SetText(QStringLiteral("UPDATE ImgRepI SET ImgRepFolderID = :ImgRepFolderID\n"
                                         "WHERE ImgRepImageID = :ImgRepImageID"));
    Update.ParamByName(QStringLiteral("ImgRepFolderID"))->SetAsString(TargetID);
    Update.ParamByName(QStringLiteral("ImgRepImageID"))->SetAsString(ImgRepImageID);
    Update.ExecSQL();
    // Selecting the folder signals a change of the current item, and FolderChanged then loads the
    // pictures, the moved one among them.
    tlsFolders->setCurrentItem(Target);
}

bool TfrmImageRepository::ConfirmDeleteImage() {
    return KelMsgBox(ImgRepText("Confirm"), ImgRepText("Confirm"),
                     ImgRepText("Are you sure you want to delete this image?"), QString(),
                     QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, 1, 0, true) == TZOLTMessageBoxResult::frYes;
}

// Deletes through the server's service and then announces it on the bus; an exception from the
// service means nothing is announced. The thumbnail is not removed here but in ImageDeleted, when
// a message of this kind reaches the window.
void TfrmImageRepository::DeleteImage(bool Verify, const QString &ImgRepImageID) {
    if (Verify && !ConfirmDeleteImage())
        return;
    FSvc->ImageRepositorySvc()->DeleteImages(ImgRepImageID);
    ZOLTChat::SendOnBus(
        this, new TZOLTMessageStringID(QString(ImageRepositoryConstsClient.Messages.ImageModified),
                                       TZOLTDataChangeMessageChangeType::ctDeleted, ImgRepImageID));
}

// Packs the current picture for a drag. It carries a pointer to the FImages entry, which stays
// owned by this window, and an interface to the window itself, but no picture data.
std::unique_ptr<TImgRepDragObj> TfrmImageRepository::NewDragObject() {
    TImgRepImage *Image = SelectedImage();
    if (!Image)
        return nullptr;
    auto Data = std::make_unique<TImgRepDragObj>();
    Data->ImgRepImage = Image;
    Data->ImgRep = TInterfacePtr<IImgRepDrag>(static_cast<IImgRepDrag *>(this));
    return Data;
}

void TfrmImageRepository::GetBitmap(const QString &ImgRepImageID, TStream *Stream) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT ImgRepImage FROM ImgRepI WHERE ImgRepImageID = :ImgRepImageID"));
    Query.ParamByName(QStringLiteral("ImgRepImageID"))->SetAsString(ImgRepImageID);
    Query.Open();
    if (Query.Eof())
        throw Exception(ClassName() + ImgRepText(": Image not found in repository!"));
    Stream->WriteBytes(Query.FieldByName(QStringLiteral("ImgRepImage"))->AsBytes());
    // Writing leaves the position at the end; the caller can read from the start without moving
    // it.
    Stream->SetPosition(0);
}

void TfrmImageRepository::LoadFromFile() {
    const QString FileName = ExecuteOpenPictureDialog();
    if (FileName.isEmpty())
        return;
    // The suffix is compared in lower case, so photo.JPG gives .jpg and is read as jpeg. The
    // dialog also offers all files; a name with another suffix, such as .png, ends at the test
    // below.
    const QString Extension = QLatin1Char('.') + QFileInfo(FileName).suffix().toLower();
    const char *Format = Extension == QLatin1String(".jpg")   ? "jpeg"
                         : Extension == QLatin1String(".bmp") ? "bmp"
                                                              : nullptr;
    if (!Format)
        return;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    // No picture within the limit is this large as a file either.
    if (File.size() > MaxPictureBytes)
        throw EInvalidGraphic(ImgRepText("The picture is too large to be loaded."));
    AddBitmap(DecodeDBImage(File.readAll(), Format));
}

QString TfrmImageRepository::ExecuteOpenPictureDialog() {
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        ImgRepText("Pictures (*.jpg *.bmp);;All files (*)"));
}

// Looks for encoded data first and takes the already decoded picture only as the last choice. The
// first format present wins, in the order BMP, PNG, JPEG.
void TfrmImageRepository::PasteFromClipboard() {
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    if (!Data || !Data->hasImage()) {
        KelMsgBox(ImgRepText("Information"), ImgRepText("Information"),
                  ImgRepText("The clipboard does not contain a picture that can be pasted."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, true);
        return;
    }
    // Encoded data is decoded here, under the limit.
    for (const char *Type : {"image/bmp", "image/png", "image/jpeg"})
        if (Data->hasFormat(QLatin1String(Type))) {
            AddBitmap(DecodeDBImage(Data->data(QLatin1String(Type))));
            return;
        }
    // This picture was decoded outside DecodeDBImage, so its size is checked only by AddBitmap.
    AddBitmap(qvariant_cast<QImage>(Data->imageData()));
}

void TfrmImageRepository::CopyToClipboard() {
    TImgRepImage *Image = SelectedImage();
    if (!Image)
        return;
    TMemoryStream Stream;
    // The thumbnail in memory is too small to be of use elsewhere, so the stored picture is
    // fetched and decoded.
    GetBitmap(Image->ImgRepImageID, &Stream);
    QGuiApplication::clipboard()->setImage(DecodeDBImage(Stream.Bytes()));
}

void TfrmImageRepository::ViewFullSize() {
    TImgRepImage *Image = SelectedImage();
    if (!Image)
        return;
    TMemoryStream Stream;
    GetBitmap(Image->ImgRepImageID, &Stream);
    // Decoded before the viewer is created, so a picture that cannot be read does not leave an
    // empty viewer window behind.
    const QImage Picture = DecodeDBImage(Stream.Bytes());
    auto *Magnify = TfrmDBImageMagnify::CreateMDI(&Application());
    Magnify->SetBitmap(Picture);
    Magnify->SetCaption(Caption());
    Magnify->Open(this);
}

// Rebuilds the scan menu; it runs at the start and again whenever the scanner settings have
// changed. Without a scan manager only the entry for managing the settings remains.
void TfrmImageRepository::FillScannerSettings() {
    for (QAction *A : FScanItems)
        delete A;
    FScanItems.clear();
    // Takes the remaining entries out of the menu. The action for managing the settings belongs to
    // the window and not to the menu, so it survives and is added again at the end.
    itmScan->clear();
    // The menu entries refer to settings by index, so the list and the menu have to be renewed
    // together.
    FMatches = std::make_unique<TZOLTScannerSettingMatches>();
    if (TZOLTScanManager *Manager = ImgRepScanManager())
        Manager->SelectAllScannerSettings(FMatches.get());
    for (int I = 0; I < FMatches->Count(); ++I) {
        QString Caption = FMatches->Items(I)->ScanSettingName;
        // A single ampersand marks a shortcut letter in a Qt menu. A setting named A & B becomes A
        // && B and is displayed as A & B.
        Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *A = itmScan->addAction(Caption);
        A->setData(I);
        connect(A, &QAction::triggered, this, [this, I] { Guarded([&] { ScanItemClick(I); }); });
        FScanItems << A;
    }
    if (!FScanItems.isEmpty())
        itmScan->addSeparator();
    itmScan->addAction(itmManageScannerSettings);
}

// Scans with the chosen setting and stores the result in the current folder. The index is checked
// against the present list, and without a scan manager nothing happens.
void TfrmImageRepository::ScanItemClick(int SettingIndex) {
    TZOLTScanManager *Manager = ImgRepScanManager();
    if (!Manager || SettingIndex < 0 || SettingIndex >= FMatches->Count())
        return;
    TMemoryStream Stream;
    Manager->Scan(*FMatches->Items(SettingIndex), &Stream, TZOLTScanFormat::sfBitmap);
    // The main window is brought to the front again whether or not a picture came back from the
    // scan.
    if (QWidget *Main = Application().MainForm()) {
        Main->raise();
        Main->activateWindow();
    }
    // An empty stream means there is no picture to add, so it is not decoded, which would only
    // raise an error.
    if (Stream.Size() > 0)
        AddBitmap(DecodeDBImage(Stream.Bytes(), "bmp"));
}

// Keeps the pointer without owning it and reports the window's caption to the dock, if the dock
// has supplied a callback.
void TfrmImageRepository::SetPassObj(TZOLTPlugInItemDockItemPassObj *PassObj) {
    FPassObj = PassObj;
    if (FPassObj && FPassObj->UpdateUI)
        FPassObj->UpdateUI(FPassObj->LinkedItem, Caption(), true, true, true);
}

void TfrmImageRepository::UpdateActions() {
    const bool Folders = tlsFolders->topLevelItemCount() > 0;
    itmEditFolder->setEnabled(Folders);
    itmDeleteFolder->setEnabled(Folders);
    const bool Images = imgThumbnails->count() > 0;
    // Asks whether the label would be visible within pnlImages. A plain isVisible would be false
    // as long as the window itself is not shown, and the note would then appear during a load.
    lblNoImages->setVisible(!Images && !lblLoading->isVisibleTo(pnlImages));
    itmCopy->setEnabled(Images);
    itmDeleteImage->setEnabled(Images);
    itmViewFullSize->setEnabled(Images);
}

void TfrmImageRepository::FolderDeleted(const QString &FolderID) {
    CodeSite().Send(QStringLiteral("Received FolderDeleted"), FolderID);
    QueueRefreshFolders();
}

// The changed folder itself is not used: its name may have altered its place in the tree, so the
// whole tree is read again.
void TfrmImageRepository::FolderModified(TImageRepositoryFolder *) {
    QueueRefreshFolders();
}

// Loading lets messages run, which may free windows (a released editor): never inside the
// sender of the message, always from the event loop.
void TfrmImageRepository::QueueRefreshFolders() {
    // Several messages in a row lead to one refresh: three that arrive before the event loop runs
    // again set one timer.
    if (FRefreshQueued)
        return;
    FRefreshQueued = true;
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        Guarded([&] {
            // Cleared before the refresh and not after it. A message that arrives while the
            // pictures load then queues another refresh and is not lost.
            FRefreshQueued = false;
            RefreshFolders();
        });
    });
}

// Removes the one thumbnail without reading the folder again. Pictures of other folders are not in
// the list, so for them nothing changes but the state of the actions.
void TfrmImageRepository::ImageDeleted(const QString &ImageID) {
    RemoveImage(ImageID);
    UpdateActions();
}

void TfrmImageRepository::ImageModified(const QString &) {}

void TfrmImageRepository::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                      TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Either message number leads to the same queued refresh; the parameters are not looked at.
    if (Msg == 59 || Msg == 60)
        QueueRefreshFolders();
}

// The base class handles the message first, then its type decides what happens here. A message
// with a known type but an unexpected class fails the cast and is ignored.
void TfrmImageRepository::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    const auto &Messages = ImageRepositoryConstsClient.Messages;
    if (Msg->IsType(ScannerSettingsChanged)) {
        FillScannerSettings();
    } else if (Msg->IsType(QString(Messages.FolderDeleted))) {
        if (const auto *M = dynamic_cast<const TZOLTMessageStringID *>(Msg))
            FolderDeleted(M->ID);
    } else if (Msg->IsType(QString(Messages.FolderModified))) {
        if (const auto *M = dynamic_cast<const TImageRepositoryFolderModified *>(Msg))
            FolderModified(M->Folder);
    } else if (Msg->IsType(QString(Messages.ImageModified))) {
        const auto *M = dynamic_cast<const TZOLTMessageStringID *>(Msg);
        // Only deletions are acted on; for other kinds of change the list stays as it is.
        if (M && M->ChangeType == TZOLTDataChangeMessageChangeType::ctDeleted)
            ImageDeleted(M->ID);
    }
}

// -- dock wrapper

TImageRepositoryDockWrapper::TImageRepositoryDockWrapper() = default;

// The wrapper owns the form. Deleting a null pointer does nothing, so this also holds when no form
// was created.
TImageRepositoryDockWrapper::~TImageRepositoryDockWrapper() {
    delete FForm.data();
}

// May come before or after Prepare: the object is remembered for a form still to be created and
// passed on at once to one that exists.
void TImageRepositoryDockWrapper::Init(TZOLTPlugInItemDockItemPassObj *PassObj) {
    FPassObj = PassObj;
    if (FForm)
        FForm->SetPassObj(PassObj);
}

void TImageRepositoryDockWrapper::Prepare(QWidget *AParent) {
    // A second call replaces the form, so the earlier one has to go first.
    delete FForm.data();
    FForm = TfrmZOLTForm::Create<TfrmImageRepository>(nullptr);
    // The folders are loaded before the form gets its parent and is shown, so it appears already
    // filled.
    FForm->RefreshFolders();
    FForm->Prepare(AParent);
    if (FPassObj)
        FForm->SetPassObj(FPassObj);
}

QWidget *TImageRepositoryDockWrapper::GetWinControl() {
    return FForm.data();
}

void TImageRepositoryDockWrapper::FreePanel() {
    delete FForm.data();
}

// Each call of the returned function creates a new wrapper, so docks do not share a form.
TZOLTPlugInFactoryProc ImageRepositoryDockFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TImageRepositoryDockWrapper>());
    };
}

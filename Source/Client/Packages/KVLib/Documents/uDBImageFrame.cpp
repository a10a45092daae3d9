/*
 * Shows and edits the picture held in a blob field. A new picture from a file, the clipboard, the
 * scanner or a repository drop first passes MayReplace and then ends in StoreImage, which encodes
 * it as JPEG, puts the dataset into edit mode and writes the field. Update then reads the field
 * back, so the view shows what was stored. Nothing here posts the record; that stays with the
 * owner of the dataset. Work started by Qt signals and events runs inside Guarded, and the
 * handlers report failures by raising exceptions.
 */
#include "uDBImageFrame.h"

#include "uDBImageMagnify.h"
#include "uImageReport.h"
#include "uImageRepositoryIncludeClient.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTScanManager.h"

#include "qnResImageList.h"

#include "DB/DB.h"
#include "Report/QuickRpt.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QActionGroup>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraDBImage, TZOLTFrame)

namespace {

QString DBImageText(const char *Source) {
    return QCoreApplication::translate("uDBImageFrame", Source);
}

// Only frYes counts as consent; any other result of the box is taken as a refusal.
bool AskQuestion(const QString &Message) {
    return KelMsgBox(DBImageText("Question"), DBImageText("Question"), Message, QString(),
                     QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, 2, 0, true) == TZOLTMessageBoxResult::frYes;
}

// Null when the globals do not exist yet, or when they hold no manager of this class. Callers test
// for it and then leave scanning out.
TZOLTScanManager *ScanManager() {
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return Globals ? dynamic_cast<TZOLTScanManager *>(Globals->ScanManager.get()) : nullptr;
}

} // namespace

QImage DecodeDBImage(const QByteArray &Blob, const char *Format) {
    QBuffer Buffer;
    Buffer.setData(Blob);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, Format ? QByteArray(Format) : QByteArray());
    // The reader takes the size from the picture's header without decoding the pixels, so this
    // check has to stand before read(), which allocates them.
    CheckPictureSize(Reader.size());
    // An empty blob skips the reader and ends in the same exception as bytes that are no picture.
    const QImage Image = Blob.isEmpty() ? QImage() : Reader.read();
    if (Image.isNull())
        throw EInvalidGraphic(DBImageText("The image could not be read: it is not a picture."));
    return Image;
}

// Counts four bytes a pixel whatever the picture's own depth: 4096 x 4096 gives exactly 67108864
// bytes and passes, 4097 x 4096 is refused. The widening to qint64 comes before the
// multiplication, because 40000 x 40000 x 4 would overflow an int.
void CheckPictureSize(const QSize &Size) {
    // A damaged or hostile header may claim any size: refused before anything is allocated.
    if (Size.isValid() && qint64(Size.width()) * Size.height() * 4 > MaxPictureBytes)
        throw EInvalidGraphic(DBImageText("The picture is too large to be loaded (%1 x %2 pixels).")
                                  .arg(Size.width())
                                  .arg(Size.height()));
}

// -- view

TDBImageView::TDBImageView(QWidget *Parent)
    : QLabel(Parent) {
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    // A label with a pixmap otherwise asks for at least the pixmap's size, and the layout could
    // then never make the view smaller than the picture it last showed.
    setMinimumSize(16, 16);
}

TDBImageView::~TDBImageView() = default;

void TDBImageView::SetBitmap(const QImage &Value) {
    FBitmap = Value;
    Show();
}

// Scales from the full FBitmap each time, not from the pixmap on show, so repeated resizing costs
// no sharpness. An 800 x 600 picture in a 400 x 400 view is drawn at 400 x 300.
void TDBImageView::Show() {
    if (FBitmap.isNull()) {
        setPixmap(QPixmap());
        setText(QCoreApplication::translate("uDBImageFrame", "No image"));
    } else {
        setPixmap(QPixmap::fromImage(
            FBitmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

void TDBImageView::resizeEvent(QResizeEvent *Event) {
    QLabel::resizeEvent(Event);
    // Qt's event dispatch is not built to let exceptions pass through it, hence the guard around
    // this and the other event handlers.
    Guarded([&] { Show(); });
}

void TDBImageView::mouseDoubleClickEvent(QMouseEvent *) {
    Guarded([&] {
        if (OnDblClick)
            OnDblClick();
    });
}

// Only an image of the repository is taken.
void TDBImageView::dragEnterEvent(QDragEnterEvent *Event) {
    if (qobject_cast<const TImgRepDragObj *>(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDBImageView::dragMoveEvent(QDragMoveEvent *Event) {
    if (qobject_cast<const TImgRepDragObj *>(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDBImageView::dropEvent(QDropEvent *Event) {
    if (!qobject_cast<const TImgRepDragObj *>(Event->mimeData())) {
        Event->ignore();
        return;
    }
    // Accepted before the handler runs, since that may stop to ask the overwrite question.
    Event->acceptProposedAction();
    Guarded([&] {
        if (OnDrop)
            OnDrop(Event->mimeData());
    });
}

// -- frame

TfraDBImage::TfraDBImage(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FMatches(std::make_unique<TZOLTScannerSettingMatches>()) {
    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Images;
    // The order matters: the menu below picks its icons by position in this list, so Icon(8) is
    // ZOLTScanSmall and Icon(9) is ZOLTImageSmall. A name inserted in the middle would shift the
    // icons after it.
    for (const char *Name : {"ZOLTEditsFileNew", "ZOLTEditsSave", "ZOLTEditsOpenDoc",
                             "ZOLTEditsCut", "ZOLTEditsCopy", "ZOLTEditsPaste", "ZOLTPrintSmall",
                             "ZOLTPreviewSmall", "ZOLTScanSmall", "ZOLTImageSmall"})
        Images.Add(QLatin1String(Name));
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();
    // An index beyond the loaded images yields an empty icon, so the menu still works without
    // them.
    const auto Icon = [this](int Index) {
        return Index < iltMain->Count() ? QIcon(QPixmap::fromImage(iltMain->GetImage(Index)))
                                        : QIcon();
    };

    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    mnuScan = popMain->addMenu(Icon(8), DBImageText("Scan"));
    mnuScan->setObjectName(QStringLiteral("mnuScan"));
    grpScannerSettings = new QActionGroup(this);
    grpScannerSettings->setObjectName(QStringLiteral("grpScannerSettings"));
    popMain->addSeparator();
    // Action is a reference to the member, which is how the itm pointers get set. Handler is
    // copied into the connected lambda, because the parameter is gone by the time the user picks
    // the item.
    const auto Item = [&](QAction *&Action, const char *Name, const char *Caption, int Image,
                          auto Handler) {
        Action = popMain->addAction(Icon(Image), DBImageText(Caption));
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this, [Handler] { Guarded([&] { Handler(); }); });
    };
    Item(itmClear, "itmClear", "Clear Image", 0, [this] { itmClearClick(); });
    Item(itmLoad, "itmLoad", "Load Image From Disk", 2, [this] { itmLoadClick(); });
    Item(itmSave, "itmSave", "Save Image To Disk", 1, [this] { itmSaveClick(); });
    popMain->addSeparator();
    Item(itmView, "itmView", "View Image Full Size", 9, [this] { itmViewClick(); });
    Item(itmPreview, "itmPreview", "Print Preview", 7, [this] { PrintImage(true); });
    Item(itmPrint, "itmPrint", "Print", 6, [this] { PrintImage(false); });
    popMain->addSeparator();
    Item(itmCopy, "itmCopy", "Copy Image To Clipboard", 4, [this] { itmCopyClick(); });
    Item(itmPaste, "itmPaste", "Paste Image From Clipboard", 5, [this] { itmPasteClick(); });

    bbnImageOptions = new QToolButton(this);
    bbnImageOptions->setObjectName(QStringLiteral("bbnImageOptions"));
    bbnImageOptions->setText(DBImageText("Image Options"));
    bbnImageOptions->setIcon(Icon(9));
    bbnImageOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bbnImageOptions->setMenu(popMain);
    bbnImageOptions->setPopupMode(QToolButton::InstantPopup);

    imgDBImage = new TDBImageView(this);
    imgDBImage->setObjectName(QStringLiteral("imgDBImage"));
    imgDBImage->OnDblClick = [this] { itmViewClick(); };
    imgDBImage->OnDrop = [this](const QMimeData *Data) { DropImage(Data); };

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);
    Layout->addWidget(bbnImageOptions, 0, Qt::AlignLeft);
    Layout->addWidget(imgDBImage, 1);

    // These two come last: BuildScannerMenu adds to mnuScan and grpScannerSettings, and Update
    // touches the view and the actions, all of which must exist by now. With no data source set
    // yet, Update shows "No image" and disables the actions that need a picture.
    BuildScannerMenu();
    Update();
}

TfraDBImage::~TfraDBImage() = default;

// Runs once, from the constructor. Each action keeps its position in FMatches, and ScanClick uses
// that number to find the setting again, so refilling FMatches without rebuilding the menu would
// make items scan with the wrong setting. Without a manager the Scan submenu stays empty.
void TfraDBImage::BuildScannerMenu() {
    TZOLTScanManager *Manager = ScanManager();
    if (!Manager)
        return;
    Manager->FindScannerSettingsByScanType(TZOLTScanType::stIDCard, FMatches.get());
    for (int I = 0; I < FMatches->Count(); ++I) {
        QString Caption = FMatches->Items(I)->ScanSettingName;
        // Qt menus read a single & as the mark of a shortcut key: "Front & Back" is passed as
        // "Front && Back" and appears with one &.
        Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *Action = mnuScan->addAction(Caption);
        Action->setData(I);
        grpScannerSettings->addAction(Action);
        connect(Action, &QAction::triggered, this, [this, I] { Guarded([&] { ScanClick(I); }); });
    }
}

void TfraDBImage::Init(float ASizeX, float ASizeY, TZOLTScanType ScanType) {
    FSizeX = ASizeX;
    FSizeY = ASizeY;
    FScanType = ScanType;
}

void TfraDBImage::OnGetReportTitle(TGetDBImageReportTitle AGetReportTitle) {
    GetReportTitle = std::move(AGetReportTitle);
}

void TfraDBImage::SetDataSource(TDataSource *Value) {
    FDataSource = Value;
    Update();
}

void TfraDBImage::SetDataField(const QString &Value) {
    FDataField = Value;
    Update();
}

// Looked up on each call and not cached, so a dataset that was closed, reopened or exchanged
// leaves no stale pointer behind. Null is a normal answer here, and callers must test for it.
TField *TfraDBImage::Field() const {
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    return Data && Data->Active() ? Data->FindField(FDataField) : nullptr;
}

bool TfraDBImage::IsEmpty() const {
    TField *F = Field();
    return !F || F->IsNull();
}

// Bytes that cannot be decoded leave the image null, which the view shows as "No image" without an
// exception. UpdateActions goes by the field and not by the decoded image, so such a blob can
// still be cleared. No listener is registered on the data source here; a change of record shows
// once this is called.
void TfraDBImage::Update() {
    QImage Image;
    if (!IsEmpty())
        Image.loadFromData(Field()->AsBytes());
    imgDBImage->SetBitmap(Image);
    UpdateActions();
}

void TfraDBImage::UpdateActions() {
    itmClear->setEnabled(!IsEmpty());
    for (QAction *Action : {itmSave, itmCopy, itmPrint, itmPreview, itmView})
        Action->setEnabled(itmClear->isEnabled());
}

// The question comes up only when there is a picture to lose; an empty field is filled without
// asking.
bool TfraDBImage::MayReplace() {
    return IsEmpty() || AskQuestion(DBImageText(
                            "This will overwrite the current image.  Are you sure you want to do "
                            "this?"));
}

void TfraDBImage::StoreImage(const QImage &Image) {
    TField *F = Field();
    // Pasting from a clipboard that holds no picture arrives here as a null image, and the field
    // keeps its content.
    if (!F || Image.isNull())
        return;
    // The editors keep their pictures as JPEG.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "JPEG");
    Writer.setQuality(90);
    // JPEG has no transparency, so pictures with an alpha channel become plain RGB, as do those
    // under 8 bits a pixel, such as a black and white scan. Others go to the writer as they are.
    const QImage Colour = Image.hasAlphaChannel() || Image.depth() < 8
                              ? Image.convertToFormat(QImage::Format_RGB888)
                              : Image;
    // Encoding finishes before the dataset is touched: a failure here leaves the record out of
    // edit mode and the old picture in place.
    if (!Writer.write(Colour))
        throw EInvalidGraphic(DBImageText("The image could not be stored: ") +
                              Writer.errorString());
    TDataSet *Data = F->DataSet();
    // A record already being edited or inserted stays in that state; only a browsed one is
    // switched to editing.
    if (Data->State() != TDataSetState::dsEdit && Data->State() != TDataSetState::dsInsert)
        Data->Edit();
    F->SetAsBytes(Bytes);
    Update();
}

void TfraDBImage::itmClearClick() {
    if (!AskQuestion(DBImageText("This will clear the current image.  Are you sure you want to do "
                                 "this?")))
        return;
    TField *F = Field();
    if (!F)
        return;
    TDataSet *Data = F->DataSet();
    if (Data->State() != TDataSetState::dsEdit && Data->State() != TDataSetState::dsInsert)
        Data->Edit();
    // Sets the field to null, which is what IsEmpty tests, so the Update that follows disables the
    // picture actions.
    F->Clear();
    Update();
}

void TfraDBImage::itmLoadClick() {
    if (!MayReplace())
        return;
    const QString FileName = ExecuteOpenPictureDialog();
    if (FileName.isEmpty())
        return;
    QImage Image;
    if (!Image.load(FileName))
        throw EInvalidGraphic(DBImageText("The file is not a picture that can be read: ") +
                              FileName);
    StoreImage(Image);
}

void TfraDBImage::itmSaveClick() {
    const QString FileName = ExecuteSavePictureDialog();
    TField *F = Field();
    if (FileName.isEmpty() || !F)
        return;
    // The type follows from the last four characters in lower case: "Card.JPG" gives ".jpg".
    const QString Extension = FileName.right(4).toLower();
    QByteArray Bytes;
    if (Extension == QLatin1String(".jpg")) {
        // The blob is already JPEG, so its bytes are written unchanged; decoding and encoding
        // again would lose quality.
        Bytes = F->AsBytes();
    } else if (Extension == QLatin1String(".bmp")) {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        DecodeDBImage(F->AsBytes()).save(&Buffer, "BMP");
    } else {
        return;
    }
    QFile File(FileName);
    // Bytes is complete before the file is opened, so a blob that cannot be decoded raises without
    // truncating an existing file. A short write, as on a full disk, counts as a failure too.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        throw EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
}

void TfraDBImage::itmViewClick() {
    if (IsEmpty())
        return;
    QString Title;
    // The callback expects a list for the description lines, but this window shows the title
    // alone.
    TStringList Discarded;
    if (GetReportTitle)
        GetReportTitle(Title, &Discarded);
    auto *Magnify = TfrmDBImageMagnify::CreateMDI(&Application());
    // Bitmap() is the picture at its own size, not the pixmap scaled to the view.
    Magnify->SetBitmap(imgDBImage->Bitmap());
    Magnify->SetCaption(Title);
    QSize Area;
    if (QMdiArea *MDI = MDIAreaOf(Application().MainForm()))
        Area = MDI->viewport()->size();
    // Centres a 640 x 480 window: an area of 1000 x 700 puts it at 180, 110.
    Magnify->SetBounds((Area.width() - 640) / 2, (Area.height() - 480) / 2, 640, 480);
    Magnify->Show();
}

void TfraDBImage::PrintImage(bool Preview) {
    if (IsEmpty()) {
        KelMsgBox(DBImageText("Problem"), DBImageText("Problem"),
                  DBImageText("This image is empty.  There is nothing to print."), QString(),
                  QString(), TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  true);
        return;
    }
    // Stands as the title unless the callback replaces it.
    QString Title = DBImageText("Image");
    TStringList Description;
    if (GetReportTitle)
        GetReportTitle(Title, &Description);
    PrintImageReport(Field(), Title, FSizeX, FSizeY, &Description, Preview);
}

void TfraDBImage::itmCopyClick() {
    QGuiApplication::clipboard()->setImage(imgDBImage->Bitmap());
}

void TfraDBImage::itmPasteClick() {
    if (!MayReplace())
        return;
    StoreImage(QGuiApplication::clipboard()->image());
}

void TfraDBImage::ScanClick(int SettingIndex) {
    TZOLTScanManager *Manager = ScanManager();
    // Asked before scanning, so that nobody scans a card only to refuse the overwrite afterwards.
    if (!Manager || !MayReplace())
        return;
    TMemoryStream Stream;
    Manager->Scan(*FMatches->Items(SettingIndex), &Stream, TZOLTScanFormat::sfBitmap);
    // An empty stream stores nothing and raises nothing; without this test DecodeDBImage would
    // raise on it. The main window is brought to the front in either case.
    if (Stream.Size() > 0)
        StoreImage(DecodeDBImage(Stream.Bytes()));
    if (QWidget *Main = Application().MainForm()) {
        Main->raise();
        Main->activateWindow();
    }
}

void TfraDBImage::DropImage(const QMimeData *Data) {
    const auto *Drag = qobject_cast<const TImgRepDragObj *>(Data);
    // The drag must still name both repository and image before the user is asked anything.
    if (!Drag || !Drag->ImgRep || !Drag->ImgRepImage || !MayReplace())
        return;
    Application().ProcessMessages();
    TMemoryStream Stream;
    Drag->ImgRep->GetBitmap(Drag->ImgRepImage->ImgRepImageID, &Stream);
    if (Stream.Size() > 0)
        StoreImage(DecodeDBImage(Stream.Bytes()));
}

QString TfraDBImage::ExecuteOpenPictureDialog() {
    return QFileDialog::getOpenFileName(
        this, QString(), QString(),
        DBImageText("Pictures (*.jpg *.jpeg *.bmp *.png *.gif *.tif "
                    "*.tiff);;All files (*)"));
}

QString TfraDBImage::ExecuteSavePictureDialog() {
    QFileDialog Dialog(this);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one, so "card" becomes "card.bmp", an ending
    // itmSaveClick knows.
    Dialog.setDefaultSuffix(QStringLiteral("bmp"));
    Dialog.setNameFilters({DBImageText("All (*.jpg *.bmp)"), DBImageText("JPEG Image File (*.jpg)"),
                           DBImageText("Bitmaps (*.bmp)")});
    Dialog.selectNameFilter(DBImageText("JPEG Image File (*.jpg)"));
    return Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty()
               ? Dialog.selectedFiles().first()
               : QString();
}

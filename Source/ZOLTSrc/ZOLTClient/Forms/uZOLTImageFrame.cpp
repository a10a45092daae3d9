/*
 * Builds a picture view under a toolbar and keeps a modified flag for an embedding editor. The
 * constructor creates the widgets in code; Init then supplies the callback and the read-only flag.
 * A click on the load button goes through itmLoadClick to ChooseImageFile, and the chosen name on
 * to TZOLTImageView::LoadFromFile. SetModified is the one path that notifies the callback.
 */
#include "uZOLTImageFrame.h"

#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "UI/Guard.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const TClassRegistrar ZOLTImageFrameClasses({&TZOLTImageFrame::StaticClassInfo()});

// "Description (*.a;*.b)|*.a;*.b|..." as Qt's file dialogs take it: "Description (*.a *.b);;...".
QString QtFileFilter(const QString &Filter) {
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Result;
    // Anchored to the end, so just the last bracketed group goes: "Foo (x) (*.a)" becomes "Foo
    // (x)". Left in, the pattern list would appear twice in the caption.
    static const QRegularExpression PatternsInCaption(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    // Steps by description and pattern pairs: "JPEG Bitmap (*.jpg;*.jpeg)|*.jpg;*.jpeg" gives
    // "JPEG Bitmap (*.jpg *.jpeg)". A last description without patterns is dropped, and an empty
    // filter gives an empty result.
    for (int i = 0; i + 1 < Parts.size(); i += 2) {
        QString Caption = Parts.at(i);
        Caption.remove(PatternsInCaption);
        QString Patterns = Parts.at(i + 1);
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        Result << Caption + QStringLiteral(" (") + Patterns + QLatin1Char(')');
    }
    return Result.join(QStringLiteral(";;"));
}
} // namespace

IZOLTImageEditorSubformCallback::~IZOLTImageEditorSubformCallback() = default;

// -- image view -----------------------------------------------------------------------------

TZOLTImageView::TZOLTImageView(QWidget *Parent)
    : QScrollArea(Parent)
    , FLabel(new QLabel) {
    setFrameShape(QFrame::NoFrame);
    FLabel->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label, so the destructor has nothing to delete.
    setWidget(FLabel);
    // The label grows to fill the view, which lets its alignment centre a small picture; a larger
    // one keeps its size and brings up scroll bars.
    setWidgetResizable(true);
}

TZOLTImageView::~TZOLTImageView() = default;

void TZOLTImageView::SetImage(const QImage &Value) {
    FImage = Value;
    FLabel->setPixmap(Value.isNull() ? QPixmap() : QPixmap::fromImage(Value));
}

void TZOLTImageView::Clear() {
    SetImage(QImage());
}

void TZOLTImageView::LoadFromFile(const QString &FileName) {
    QImageReader Reader(FileName);
    // Applies the orientation stored in the file, so a photo taken sideways is shown upright.
    Reader.setAutoTransform(true);
    const QImage Loaded = Reader.read();
    // Raised before SetImage, which is why a failed load leaves the earlier picture in place.
    if (Loaded.isNull())
        throw Exception(QStringLiteral("Could not load the picture %1: %2")
                            .arg(FileName, Reader.errorString()));
    SetImage(Loaded);
}

// -- image frame ----------------------------------------------------------------------------

KV_DEFINE_CLASS(TZOLTImageFrame, TZOLTFrame)

TZOLTImageFrame::TZOLTImageFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    SetName(QStringLiteral("ZOLTImageFrame"));
    resize(451, 304);
    SetAlign(TAlign::alClient);

    iltMain = new TqnResImageList(this);
    iltMain->SetName(QStringLiteral("iltMain"));
    // Without globals the list gets no master; the Count() test below then leaves the button with
    // text alone if there is no image.
    if (TZOLTGlobals *Globals = ZOLTGlobals())
        iltMain->SetMaster(Globals->ResImageMasterZOLT);
    TStringList Images;
    Images.Add(QStringLiteral("ZOLTEditsOpenDoc"));
    iltMain->SetItems(&Images);
    iltMain->UpdateImages();

    tbrMain = new QToolBar(QStringLiteral("Main"), this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setFloatable(false);
    tbrMain->setMovable(false);
    tbrMain->setFixedHeight(26);
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmLoad = tbrMain->addAction(QStringLiteral("Load From File"));
    itmLoad->setObjectName(QStringLiteral("itmLoad"));
    if (iltMain->Count() > 0)
        itmLoad->setIcon(QPixmap::fromImage(iltMain->GetImage(0)));
    // LoadFromFile can throw, and Qt does not support exceptions leaving a slot, so the click runs
    // inside Guarded.
    connect(itmLoad, &QAction::triggered, this, [this] { Guarded([&] { itmLoadClick(this); }); });

    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    vctMain = new TZOLTImageView(this);
    vctMain->setObjectName(QStringLiteral("vctMain"));
    vctMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vctMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        // The menu is created without entries, so a right click shows nothing until some are
        // added. Pos must be mapped because popup() takes global coordinates.
        if (!popMain->isEmpty())
            popMain->popup(vctMain->mapToGlobal(Pos));
    });

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(tbrMain);
    // The stretch of 1 gives the view all the height left under the fixed toolbar.
    Layout->addWidget(vctMain, 1);
}

TZOLTImageFrame::~TZOLTImageFrame() = default;

QString TZOLTImageFrame::OpenFilter() {
    // Descriptions and patterns must keep alternating, since QtFileFilter reads them in pairs. It
    // takes the extensions from the pattern part, so a new one added to the description alone has
    // no effect. A chosen file that the reader can't decode ends in LoadFromFile's exception.
    return QStringLiteral(
        "Common Graphic Files "
        "(*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*."
        "j2k;*.dcx;*.crw;*.avi;*.mpg;*.wmv)|*.tif;*.gif;*.jpg;*.pcx;*.bmp;*.ico;*.cur;*.png;*.wmf;"
        "*.emf;*.tga;*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.avi;*.mpg;*.wmv|All Files (*.*)|*.*|"
        "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)|*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif|"
        "CompuServe Bitmap (*.gif)|*.gif|JPEG Bitmap (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe|"
        "PaintBrush (*.pcx)|*.pcx|Windows Bitmap (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|"
        "Windows Icon (*.ico)|*.ico|Windows Cursor (*.cur)|*.cur|"
        "Portable Network Graphics (*.png)|*.png|Windows Metafile (*.wmf)|*.wmf|"
        "Enhanced Windows Metafile (*.emf)|*.emf|"
        "Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)|*.tga;*.targa;*.vda;*.icb;*.vst;*."
        "pix|Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm)|*.pxm;*.ppm;*.pgm;*.pbm|"
        "Wireless Bitmap (*.wbmp)|*.wbmp|JPEG2000 (*.jp2)|*.jp2|"
        "JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)|*.j2k;*.jpc;*.j2c|Multipage PCX (*.dcx)|*.dcx|"
        "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr)|*."
        "crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr|"
        "Video for Windows (*.avi)|*.avi|Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|"
        "Windows Media Video (*.wmv)|*.wmv");
}

void TZOLTImageFrame::Init(IZOLTImageEditorSubformCallback *Callback, bool AReadOnly) {
    // May be null; SetModified checks before calling. The modified flag is left as it was.
    FCallback = Callback;
    FReadOnly = AReadOnly;
    RefreshImage();
}

void TZOLTImageFrame::ClearContents() {
    vctMain->Clear();
    RefreshImage();
    // Comes last, so the callback already finds the view empty.
    SetModified(true);
}

void TZOLTImageFrame::SetModified(bool Value) {
    // Stored before the call, so the callback can read the new state from Modified(). It is called
    // for false and for an unchanged value too, so a callback that always calls SetModified would
    // recurse.
    FModified = Value;
    if (FCallback)
        FCallback->SubformModified();
}

void TZOLTImageFrame::LoadFromStreams(TStream *, TStream *) {
    // Written directly rather than through SetModified, so the callback is not called here.
    FModified = false;
    RefreshImage();
}

void TZOLTImageFrame::SaveToStreams(TStream *, TStream *) {}

void TZOLTImageFrame::RefreshImage() {
    UpdateFormActions();
}

void TZOLTImageFrame::UpdateFormActions() {}

QString TZOLTImageFrame::ChooseImageFile() {
    return QFileDialog::getOpenFileName(this, QString(), QString(), QtFileFilter(OpenFilter()));
}

void TZOLTImageFrame::itmLoadClick(TObject *) {
    const QString FileName = ChooseImageFile();
    // Cancelling the dialog gives an empty name and keeps the current picture.
    if (!FileName.isEmpty())
        vctMain->LoadFromFile(FileName);
}

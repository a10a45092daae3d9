/*
 * Wraps the viewer frame in a window and turns toolbar actions into calls on that frame. The file
 * and clipboard actions load into this window, while Scrub writes a copy to a stream and opens it
 * in another one. After a load the frame calls back through NewDataLoaded, which switches the
 * Scrub action on or off.
 */
#include "uZOLTEDIViewer.h"

#include "uZOLTEDIViewerFrame.h"
#include "uZOLTGlobals.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"

#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const TClassRegistrar EDIViewerClasses({&TfrmZOLTEDIViewer::StaticClassInfo()});

constexpr int EDIViewerHelpContext = 1352;

QIcon ViewerGlyph(const char *Name) {
    const QImage Image = ZOLTResImage(QLatin1String(Name));
    // A missing image gives an empty icon, so the action shows its text alone.
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTEDIViewer, TfrmZOLTChoice)

TfrmZOLTEDIViewer::TfrmZOLTEDIViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("EDI Viewer"));
    SetHelpContext(EDIViewerHelpContext);
    SetClientWidth(900);
    SetClientHeight(640);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    tbrEDIViewer = new QToolBar(QStringLiteral("EDI Viewer"), Client);
    tbrEDIViewer->setObjectName(QStringLiteral("tbrEDIViewer"));
    tbrEDIViewer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    itmOpenFile =
        tbrEDIViewer->addAction(ViewerGlyph("ZOLTOpenSmall"), QStringLiteral("Open File"));
    itmOpenClipboard =
        tbrEDIViewer->addAction(ViewerGlyph("ZOLTPasteSmall"), QStringLiteral("Open Clipboard"));
    tbrEDIViewer->addSeparator();
    itmScrub = tbrEDIViewer->addAction(ViewerGlyph("ZOLTClearSmall"), QStringLiteral("Scrub"));
    // Nothing is loaded yet; NewDataLoaded enables it once a load allows scrubbing.
    itmScrub->setEnabled(false);
    fraViewer = TZOLTFrame::Create<TfraZOLTEDIViewerFrame>(this);
    fraViewer->setParent(Client);
    Layout->addWidget(tbrEDIViewer);
    Layout->addWidget(fraViewer, 1);
    fraViewer->SetCallback(this);

    connect(itmOpenFile, &QAction::triggered, this,
            [this] { Guarded([&] { itmOpenFileClick(); }); });
    connect(itmOpenClipboard, &QAction::triggered, this,
            [this] { Guarded([&] { itmOpenClipboardClick(); }); });
    connect(itmScrub, &QAction::triggered, this, [this] { Guarded([&] { itmScrubClick(); }); });
}

TfrmZOLTEDIViewer::~TfrmZOLTEDIViewer() {
    // The frame is a child widget and is destroyed after this body, so it must not keep a callback
    // to a window that is going away.
    if (fraViewer)
        fraViewer->SetCallback(nullptr);
}

TComponent *TfrmZOLTEDIViewer::ApplicationComponent() {
    return &Application();
}

void TfrmZOLTEDIViewer::Open(const QString &Text, QWidget *AParentForm) {
    Center(AParentForm);
    fraViewer->LoadFromString(StringToWindows1252(Text));
    ClassFormShow();
}

void TfrmZOLTEDIViewer::Open(TMemoryStream *Stream, QWidget *AParentForm) {
    Center(AParentForm);
    // The data is loaded before the window is shown; without a stream the frame is left as
    // constructed.
    if (Stream)
        fraViewer->LoadFromStream(*Stream);
    ClassFormShow();
}

void TfrmZOLTEDIViewer::NewDataLoaded(bool CanScrub) {
    itmScrub->setEnabled(CanScrub);
}

QString TfrmZOLTEDIViewer::PromptForFileName() {
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        QStringLiteral("All Files (*.*)"));
}

void TfrmZOLTEDIViewer::itmOpenFileClick() {
    const QString FileName = PromptForFileName();
    // An empty name means the dialog was cancelled, and the current contents stay.
    if (!FileName.isEmpty())
        fraViewer->LoadFromFile(FileName);
}

void TfrmZOLTEDIViewer::itmOpenClipboardClick() {
    fraViewer->LoadFromClipboard();
}

// The stream is local to this call. That is enough, because the new window's frame copies the
// bytes while it loads and Scrub has already put the position back to 0.
void TfrmZOLTEDIViewer::itmScrubClick() {
    TMemoryStream Stream;
    fraViewer->Scrub(&Stream);
    OpenNewOfThisClass(&Stream, FormShowStyle);
}

TfrmZOLTEDIViewer *TfrmZOLTEDIViewer::OpenNewOfThisClass(TMemoryStream *Stream,
                                                         TZOLTFormShowStyle ShowStyle) {
    return OpenNewWithStream<TfrmZOLTEDIViewer>(Stream, ShowStyle, nullptr);
}

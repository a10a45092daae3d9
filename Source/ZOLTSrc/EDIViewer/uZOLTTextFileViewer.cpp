/*
 * Shows 8-bit text in an editor that Init creates on first need from the class a descendant
 * supplies; OpenPlainText then loads the text into it, and FormDestroy deletes it.
 */
#include "uZOLTTextFileViewer.h"

#include "uZOLTForm.h"
#include "uZOLTLib.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"

namespace {
const TClassRegistrar ZOLTTextFileViewerClasses({&TfrmZOLTTextFileViewer::StaticClassInfo()});
} // namespace

KV_DEFINE_CLASS(TfrmZOLTTextFileViewer, TfrmZOLTChoice)

TfrmZOLTTextFileViewer::TfrmZOLTTextFileViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QString());
    SetClientWidth(640);
    SetClientHeight(480);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    FClient = ZOLTNewClientPanel(this);
}

TfrmZOLTTextFileViewer::~TfrmZOLTTextFileViewer() = default;

void TfrmZOLTTextFileViewer::Init() {
    if (FRichEditSubform)
        return;
    const TZOLTRichViewEditSubformClass Class = NeedRichEditSubformClass();
    FRichEditSubform = Class.CreateNonDB(FClient, TZOLTRichViewEditSubformFormat::rvfPlainText,
                                         this, nullptr, true, false);
}

void TfrmZOLTTextFileViewer::OpenPlainText(const QByteArray &Data, const QString &WinCaption,
                                           QWidget *AParentForm) {
    SetCaption(WinCaption);
    Init();
    // The editor reads plain text as UTF-8; the data is in the system code page.
    TMemoryStream Stream;
    // The Windows-1252 byte E9, for example, reaches the editor as the two bytes C3 A9.
    ZOLTLib::StringToStream(Windows1252ToString(Data).toUtf8(), Stream);
    // Loading has to begin at the first byte, whatever position the writing left.
    Stream.SetPosition(0);
    FRichEditSubform->LoadFromStreams(&Stream, nullptr);
    Center(AParentForm);
    ClassFormShow();
}

void TfrmZOLTTextFileViewer::FormDestroy(TObject *Sender) {
    TfrmZOLTChoice::FormDestroy(Sender);
    delete FRichEditSubform;
    // Null again, so that a later Init makes a new editor instead of returning early.
    FRichEditSubform = nullptr;
}

/*
 * Hosts a plug-in editor for one stored object. Content comes out of the object manager into two
 * memory streams, the data type picks the editor, and the editor loads from and saves to those
 * same streams. Loading and creating both fill the streams, set the ID, type and compression, and
 * end in ShowInEditor; Save runs the other way, from editor to streams to object manager. The
 * frame gives itself to the editor as its callback and forwards page texts, change notices and
 * mail-merge variables to the host's own callback, which may be absent.
 */
#include "uZOLTObjectFrame.h"

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "RTL/GUID.h"
#include "RTL/Streams.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraZOLTObjectFrame, TZOLTFrame)

namespace {

// The hourglass and no repainting of the frame until the end of a load.
class TObjectFrameBusy {
public:
    // The destructor undoes both steps, so an exception out of a load still brings back the cursor
    // and the repainting. Qt stacks override cursors, so each set needs its own restore.
    explicit TObjectFrameBusy(QWidget &Frame)
        : FFrame(Frame) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FFrame.setUpdatesEnabled(false);
    }
    ~TObjectFrameBusy() {
        FFrame.setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TObjectFrameBusy(const TObjectFrameBusy &) = delete;
    TObjectFrameBusy &operator=(const TObjectFrameBusy &) = delete;

private:
    QWidget &FFrame;
};

} // namespace

TfraZOLTObjectFrame::TfraZOLTObjectFrame(TComponent *AOwner, QWidget *AParent,
                                         IZOLTObjectEditorCallback *ACallback)
    : TZOLTFrame(AOwner)
    , FStream1(std::make_unique<TMemoryStream>())
    , FStream2(std::make_unique<TMemoryStream>())
    , Callback(ACallback) {
    if (AParent) {
        setParent(AParent);
        if (QLayout *Layout = AParent->layout())
            Layout->addWidget(this);
    }
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblNoViewer =
        new QLabel(QStringLiteral("There is no viewer configured for this type of object."), this);
    lblNoViewer->setObjectName(QStringLiteral("lblNoViewer"));
    QFont Font(QStringLiteral("Arial"));
    Font.setBold(true);
    lblNoViewer->setFont(Font);
    lblNoViewer->setAlignment(Qt::AlignCenter);
    lblNoViewer->hide();
    Layout->addWidget(lblNoViewer);
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
}

TfraZOLTObjectFrame::~TfraZOLTObjectFrame() {
    // The editor goes first: it was given this frame as its callback, and CurrItem points into the
    // list of Helper, which is released further down.
    DropEditor();
    ObjMan.reset();
    Helper.reset();
    Callback.reset();
}

void TfraZOLTObjectFrame::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    Helper = std::make_unique<TZOLTPlugInConsumerHelper>(
        QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers), QString());
}

void TfraZOLTObjectFrame::DropEditor() {
    CurrItem = nullptr;
    if (!CurrEditor)
        return;
    // CurrEditor is emptied before FreePanel runs, so a call that comes back into the frame
    // meanwhile finds no current editor.
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> Going = std::move(CurrEditor);
    CurrEditor.reset();
    Going->FreePanel();
}

void TfraZOLTObjectFrame::GetEditor(int TypeID) {
    if (CurrEditor && CurrItem) {
        bool Ok = false;
        // The index is text, and toInt answers 0 when it is not a number. Without the test of Ok,
        // an index such as "abc" would pass for type 0.
        if (CurrItem->Index.toInt(&Ok) == TypeID && Ok)
            return;
    }
    DropEditor();
    if (!Helper)
        return;
    for (int I = 0; I < Helper->Items().Count(); ++I) {
        bool Ok = false;
        if (Helper->Items().Items(I)->Index.toInt(&Ok) != TypeID || !Ok)
            continue;
        TInterfacePtr<IZOLTObjectEditorPlugInIntf> Editor;
        if (Supports(Helper->GetInterfaceByListIndex(I), Editor)) {
            CurrEditor = Editor;
            CurrItem = Helper->Items().Items(I);
        }
        // The first item with this index ends the search, even if it does not support the editor
        // interface. CurrEditor then stays empty and ShowInEditor shows the label.
        return;
    }
}

void TfraZOLTObjectFrame::ShowInEditor() {
    GetEditor(FObjTypeID);
    if (!CurrEditor) {
        lblNoViewer->show();
        return;
    }
    lblNoViewer->hide();
    CurrEditor->Init(this, this, FReadOnly);
    // A reused editor already sits in the layout, and the indexOf test keeps it from being added a
    // second time.
    if (QWidget *Editor = CurrEditor->GetWinControl(); Editor && layout()->indexOf(Editor) < 0)
        layout()->addWidget(Editor);
    CurrEditor->LoadFromStreams(FStream1.get(), FStream2.get());
    CurrEditor->SetReadOnly(FReadOnly);
    CurrEditor->SetMinimalUI(FMinimalUI);
}

void TfraZOLTObjectFrame::LoadObject(const QString &ObjID) {
    TObjectFrameBusy Busy(*this);
    FStream1->Clear();
    FStream2->Clear();
    if (ObjID.isEmpty()) {
        DropEditor();
        return;
    }
    if (!ObjMan)
        throw Exception(QStringLiteral("There is no object manager"));
    int Type = TObjectManagerConstsDataType::Unknown;
    int Compression = TObjectManagerConstsCompression::None;
    bool Known = false;
    // Only the unknown-ID error is absorbed, which leaves Known false. Any other error passes on
    // before FObjID, the type and the compression are changed.
    try {
        Known = ObjMan->GetObject(ObjID, FStream1.get(), FStream2.get(), Type, Compression);
    } catch (const Exception &E) {
        if (!IsUnknownObjManID(E))
            throw;
    }
    FObjID = ObjID;
    if (!Known) {
        // The streams are cleared again because a failed read may have left something in them. For
        // an ID "LAB17" the viewer then gets five bytes in the first stream and an empty second
        // one.
        FStream1->Clear();
        FStream2->Clear();
        const QByteArray Reference = ObjID.toLatin1();
        FStream1->Write(Reference.constData(), Reference.size());
        Type = TObjectManagerConstsDataType::LabResults;
        Compression = TObjectManagerConstsCompression::None;
    }
    FObjTypeID = Type;
    FObjCompID = Compression;
    // Writing leaves a stream positioned at its end, so both are rewound for the editor to read
    // from the start.
    FStream1->SetPosition(0);
    FStream2->SetPosition(0);
    ShowInEditor();
}

QString TfraZOLTObjectFrame::NewObject(int AObjTypeID, int AObjCompID) {
    return NewObjectFromStreams(AObjTypeID, AObjCompID, nullptr, nullptr);
}

QString TfraZOLTObjectFrame::NewObjectFromStreams(int AObjTypeID, int AObjCompID,
                                                  TMemoryStream *Stream1, TMemoryStream *Stream2) {
    TObjectFrameBusy Busy(*this);
    FStream1->Clear();
    FStream2->Clear();
    // The content is copied, so the caller keeps its own streams. A null source leaves its target
    // empty, which is how NewObject starts with a blank object.
    for (const auto &[From, To] :
         {std::pair{Stream1, FStream1.get()}, std::pair{Stream2, FStream2.get()}})
        if (From) {
            From->SaveToStream(*To);
            To->SetPosition(0);
        }
    // Only the ID is made here; nothing reaches the object manager until Save.
    FObjID = TGUID::NewGuid().ToString();
    FObjTypeID = AObjTypeID;
    FObjCompID = AObjCompID;
    ShowInEditor();
    return FObjID;
}

void TfraZOLTObjectFrame::Save() {
    if (!CurrEditor)
        throw Exception(QStringLiteral("There is no editor to save this object from."));
    if (!ObjMan)
        throw Exception(QStringLiteral("There is no object manager"));
    FStream1->Clear();
    FStream2->Clear();
    CurrEditor->SaveToStreams(FStream1.get(), FStream2.get(), true);
    // An editor fetched through GetEditor alone has no object ID yet. The one made here is kept,
    // so the next Save writes to the same object.
    if (FObjID.isEmpty())
        FObjID = TGUID::NewGuid().ToString();
    ObjMan->EditObject(FObjID, FStream1.get(), FStream2.get(), FObjTypeID, FObjCompID);
}

bool TfraZOLTObjectFrame::IsModified() const {
    return CurrEditor && CurrEditor->IsModified();
}

void TfraZOLTObjectFrame::SetReadOnly(bool Value) {
    // The value is kept even without an editor, and ShowInEditor applies it to the next one.
    FReadOnly = Value;
    if (CurrEditor)
        CurrEditor->SetReadOnly(Value);
}

void TfraZOLTObjectFrame::SetMinimalUI(bool Value) {
    FMinimalUI = Value;
    if (CurrEditor)
        CurrEditor->SetMinimalUI(Value);
}

void TfraZOLTObjectFrame::GetHeader(TObject *Sender, int CurrPage, int TotalPages,
                                    QString &LeftSide, QString &Center, QString &RightSide) {
    if (Callback)
        Callback->GetHeader(Sender, CurrPage, TotalPages, LeftSide, Center, RightSide);
}

void TfraZOLTObjectFrame::GetFooter(TObject *Sender, int CurrPage, int TotalPages,
                                    QString &LeftSide, QString &Center, QString &RightSide) {
    if (Callback)
        Callback->GetFooter(Sender, CurrPage, TotalPages, LeftSide, Center, RightSide);
}

void TfraZOLTObjectFrame::OnModified(TObject *Sender) {
    if (Callback)
        Callback->OnModified(Sender);
}

QString TfraZOLTObjectFrame::AddToUserVariables(TZOLTMailMergeUserVariable *UserVariable) {
    // The mail-merge interface is optional for a host. Without it the caller gets an empty string
    // here and a null pointer from GetUserVariableInfo.
    if (TInterfacePtr<IZOLTMailMergeUserVariableIntf> Host; Callback && Supports(Callback, Host))
        return Host->AddToUserVariables(UserVariable);
    return QString();
}

TZOLTMailMergeUserVariable *
TfraZOLTObjectFrame::GetUserVariableInfo(const QString &UserVariableID) {
    if (TInterfacePtr<IZOLTMailMergeUserVariableIntf> Host; Callback && Supports(Callback, Host))
        return Host->GetUserVariableInfo(UserVariableID);
    return nullptr;
}

/*
 * Edits an image template: its name, its inactive flag and its picture. The picture is kept in the
 * object manager, and the row holds only its ID in OBJMANID. OpenDatasets shows the stored picture
 * and remembers its cache key, PictureLoaded compares against that key to notice a new one, and
 * SaveChanges stores a changed picture before the base class saves the row.
 */
#include "uImageTemplateEditor.h"
#include "uImageTemplateSvcClient.h"

#include "uObjectManagerInclude.h"

#include "uImageFrame.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Streams.h"
#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QImage>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmImageTemplateEditor, TfrmKelvaRecordKindEditor)

namespace {
// The translation context is this fixed string, so translation entries must be filed under the
// same name.
QString ItText(const char *Source) {
    return QCoreApplication::translate("uImageTemplateEditor", Source);
}
const QString InactiveField = QStringLiteral("IMAGETEMPLATEINACTIVE");
} // namespace

TfrmImageTemplateEditor::TfrmImageTemplateEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ImageTemplateRecordKind(), false) {
    SetCaption(ItText("Image Template Editor"));
    SetHelpContext(1416);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Fields = new QFormLayout;
    edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtName"));
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(QStringLiteral("IMAGETEMPLATENAME"));
    edtName->setMaxLength(50);
    FieldToControlMapList()->Add(tblMain, edtName);
    Fields->addRow(ItText("Image Template Name"), edtName);
    Layout->addLayout(Fields);
    chkInactive = AddFlagCheck(InactiveField, ItText("This template is inactive."));
    chkInactive->setParent(Client);
    Layout->addWidget(chkInactive);
    frmImage = new TZOLTImageFrame1(this);
    frmImage->setParent(Client);
    Layout->addWidget(frmImage, 1);
    // After the frame's own loading: a picture that changed is a change of the record.
    connect(frmImage->itmLoad, &QAction::triggered, this,
            [this] { Guarded([this] { PictureLoaded(); }); });
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    resize(560, 480);
}

TfrmImageTemplateEditor::~TfrmImageTemplateEditor() = default;

// A null manager is ignored, so the one taken from the globals in the constructor stays in use.
void TfrmImageTemplateEditor::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    if (ObjMan)
        FObjMan = ObjMan;
}

void TfrmImageTemplateEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ImageTemplateRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// The service client lives only for this call, which deletes by key without opening an editor.
void TfrmImageTemplateEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TImageTemplateSvcClient Client;
    Client.ImageTemplateSvc->Delete(PKValue);
}

// The base class makes the row first, then the flag gets its starting value. The check box is
// brought up to date afterwards because the field was set from code.
void TfrmImageTemplateEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(InactiveField)->SetAsString(QStringLiteral("F"));
    ShowFlagChecks();
}

void TfrmImageTemplateEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    const QImage Picture = ImageTemplatePicture(
        FObjMan.get(), tblMain->FieldByName(QStringLiteral("OBJMANID"))->AsString());
    frmImage->vctMain->SetImage(Picture);
    // Unmodified copies of a QImage share one cache key, so comparing keys detects a replaced
    // picture without comparing pixels.
    FShownPicture = Picture.cacheKey();
    FPictureChanged = false;
}

// A load that was cancelled leaves the same key or no picture, and the record stays unmodified.
// Loading the same file again makes a new image with a new key, so it counts as a change.
void TfrmImageTemplateEditor::PictureLoaded() {
    const QImage &Shown = frmImage->vctMain->Image();
    if (Shown.isNull() || Shown.cacheKey() == FShownPicture)
        return;
    FShownPicture = Shown.cacheKey();
    FPictureChanged = true;
    if (!tblMain->Editing())
        tblMain->Edit();
    SetModified(true);
}

void TfrmImageTemplateEditor::SaveChanges() {
    if (FPictureChanged && FObjMan) {
        // Encoded in memory first: if this fails, the exception leaves before the object manager
        // or the row is touched.
        QByteArray Png;
        QBuffer Buffer(&Png);
        Buffer.open(QIODevice::WriteOnly);
        if (!frmImage->vctMain->Image().save(&Buffer, "PNG"))
            throw Exception(ItText("The picture could not be stored as PNG."));
        TMemoryStream Stream;
        Stream.Write(Png.constData(), Png.size());
        // Writing leaves the position at the end, so it is set back for EditObject to read from
        // the start.
        Stream.SetPosition(0);
        // The record's own key serves as the object's ID, so a later picture of the same template
        // is stored under the same ID.
        const QString ID = PKValue();
        FObjMan->EditObject(ID, &Stream, nullptr, TObjectManagerConstsDataType::Bitmap,
                            TObjectManagerConstsCompression::None);
        if (!tblMain->Editing())
            tblMain->Edit();
        tblMain->FieldByName(QStringLiteral("OBJMANID"))->SetAsString(ID);
        // Cleared only after EditObject returns, so a failed store is tried again on the next save
        // and a finished one is not repeated.
        FPictureChanged = false;
    }
    TfrmKelvaRecordKindEditor::SaveChanges();
}

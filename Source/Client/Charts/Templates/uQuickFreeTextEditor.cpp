/*
 * Edits the name and section label of a quick free text, and carries its text along unseen in
 * FContent. For a new one, Add takes the text and label from the caller before the base class
 * starts the record; for a stored one, OpenDatasets loads the text from the object manager.
 * SaveChanges writes row and text under the same key and then tells the open windows. The free
 * routines at the end open editors, delete, load text and send those messages.
 */
#include "uQuickFreeTextEditor.h"
#include "uTemplateInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uObjectManagerInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFormLayout>

KV_DEFINE_CLASS(TfrmQuickFreeTextEditor, TfrmZOLTEditor)

namespace {

QString QftText(const char *Source) {
    return QCoreApplication::translate("uQuickFreeTextEditor", Source);
}

const QString QftKeyField = QStringLiteral("QUICKFREETEXTID");
constexpr int QftHelpContext = 1317;

} // namespace

TfrmQuickFreeTextEditor::TfrmQuickFreeTextEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(QftText("Quick Free Text"));
    TableName = QStringLiteral("CHTXTQK");
    SetKeyField(QftKeyField);
    cdsMain->FieldDefs().Add(QftKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetHelpContext(QftHelpContext);
    SetClientWidth(420);
    SetClientHeight(90);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    Layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    edtQuickFreeTextName =
        NewDBEdit(QStringLiteral("edtQuickFreeTextName"), QStringLiteral("QUICKFREETEXTNAME"));
    edtQuickFreeTextName->setParent(Client);
    // The limits of 50 here and 30 below bound what can be typed into the two fields.
    edtQuickFreeTextName->setMaxLength(50);
    Layout->addRow(QftText("Quick Free Text Name"), edtQuickFreeTextName);
    edtTemplateLabel =
        NewDBEdit(QStringLiteral("edtTemplateLabel"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtTemplateLabel->setParent(Client);
    edtTemplateLabel->setMaxLength(30);
    Layout->addRow(QftText("Template Label"), edtTemplateLabel);
}

TfrmQuickFreeTextEditor::~TfrmQuickFreeTextEditor() = default;

// Unlike a setter that skips null, this one accepts it: the next ObjMan call then fetches the
// globals' object manager again.
void TfrmQuickFreeTextEditor::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
}

// Fetched on first use and kept. Callers get a usable pointer or an exception, so they need no
// null check; FObjMan keeps ownership.
IZOLTObjMan *TfrmQuickFreeTextEditor::ObjMan() {
    if (!FObjMan)
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    if (!FObjMan)
        throw Exception(QftText("The object manager is not available."));
    return FObjMan.get();
}

bool TfrmQuickFreeTextEditor::Add(TMemoryStream *Stream, const QString &TemplateLabel,
                                  QWidget *AParentForm) {
    // Both members are filled before the base Add, because NewRecord reads the label while the
    // record is being made. A null stream gives an empty text.
    FContent = Stream ? Stream->Bytes() : QByteArray();
    FTemplateLabel = TemplateLabel;
    return TfrmZOLTEditor::Add(AParentForm);
}

void TfrmQuickFreeTextEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(TemplateSessionUserID());
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERLABEL"))->SetAsString(FTemplateLabel);
    // The label doubles as a first name that the user can change: "Plan" gives a record both named
    // and labelled "Plan". An empty label leaves the name blank, and CheckValidity then asks for
    // one.
    cdsMain->FieldByName(QStringLiteral("QUICKFREETEXTNAME"))->SetAsString(FTemplateLabel);
}

void TfrmQuickFreeTextEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // A new record has nothing stored yet, and loading here could replace the text that Add has
    // just put into FContent.
    if (cdsMain->State() == TDataSetState::dsInsert)
        return;
    QByteArray Stored;
    // Goes through a local so that FContent changes only when a text was found.
    if (uQuickFreeTextEditor::LoadPlainText(*ObjMan(), PKValue(), Stored))
        FContent = Stored;
}

bool TfrmQuickFreeTextEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Moves what is still in the edit controls into the dataset; without it the test below could
    // see the name as it was before the last typing.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    // A name of spaces only is refused as well.
    if (!cdsMain->FieldByName(QStringLiteral("QUICKFREETEXTNAME"))->AsString().trimmed().isEmpty())
        return true;
    IssueAtControl(
        edtQuickFreeTextName, QftText("Problem"),
        QftText("The quick free text name cannot be blank.  Please enter a value for it."),
        TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmQuickFreeTextEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Fetched before the transaction starts, so a missing object manager raises its exception
    // before the row is written.
    IZOLTObjMan *Objects = ObjMan();
    // One key serves both sides: it is the row's QUICKFREETEXTID and the ID of the text object,
    // which is how OpenDatasets finds the text again.
    const QString ID = PKValue();
    ZOLTAdminInTransaction([&] {
        ZOLTAdminApplyInTransaction({cdsMain});
        TMemoryStream Stream;
        Stream.Write(FContent.constData(), FContent.size());
        // Writing leaves the position at the end of the stream; going back to 0 lets a reader
        // start at the first byte.
        Stream.SetPosition(0);
        Objects->EditObject(ID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                            TObjectManagerConstsCompression::Pkzip);
    });
    // Sent after the transaction, so that a window which searches again on this message finds the
    // saved row.
    uQuickFreeTextEditor::AnnounceQuickFreeText(QuickFreeTextMessages::Saved, ID);
}

void TfrmQuickFreeTextEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    // Kinds other than 3 and 4 keep the base class's text.
    if (Kind == 3)
        Text = QftText("Quick Free Text");
    else if (Kind == 4)
        Text = QftText("quick free text");
}

// -- the unit's routines

void uQuickFreeTextEditor::AddQuickFreeText(TMemoryStream *Stream, const QString &TemplateLabel,
                                            QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmQuickFreeTextEditor>(&Application());
    Editor->Add(Stream, TemplateLabel, ParentForm);
}

void uQuickFreeTextEditor::EditQuickFreeText(const QString &QuickFreeTextID) {
    EditorClassOf<TfrmQuickFreeTextEditor>().NewOrShowExisting(QuickFreeTextID, nullptr);
}

void uQuickFreeTextEditor::AnnounceQuickFreeText(int Msg, const QString &QuickFreeTextID) {
    // The notifier lives on the stack and only its address travels in the message. A receiver must
    // copy the ID while handling it and not keep the pointer.
    TGUIDNotifier QuickFreeText;
    QuickFreeText.ID = QuickFreeTextID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&QuickFreeText), 0);
}

bool uQuickFreeTextEditor::LoadPlainText(IZOLTObjMan &ObjMan, const QString &ObjManID,
                                         QByteArray &Text) {
    TMemoryStream Stream;
    int DataType = TObjectManagerConstsDataType::Unknown;
    int Compression = 0;
    try {
        if (!ObjMan.GetObject(ObjManID, &Stream, nullptr, DataType, Compression))
            return false;
    } catch (const Exception &E) {
        // An unknown ID is an ordinary "no text" answer. Any other failure is passed on, so that
        // callers do not take a broken read for a missing text.
        if (!IsUnknownObjManID(E))
            throw;
        return false;
    }
    // Text is assigned only here, so it keeps its former value whenever the result is false.
    Text = Stream.Bytes();
    return true;
}

bool uQuickFreeTextEditor::DeleteQuickFreeText(const QString &QuickFreeTextID, bool Verify,
                                               QWidget *Form) {
    // When this returns false nothing has been deleted or announced.
    if (!PrepareToDelete(Verify, QftText("Are you sure you want to delete this quick free text?"),
                         Form, QString(), 0))
        return false;
    // The server deletes the text with the row, in the same transaction.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(
            QStringLiteral("DELETE FROM ChTxtQk WHERE QuickFreeTextID = :QuickFreeTextID"));
        Delete.ParamByName(QStringLiteral("QuickFreeTextID"))->SetAsString(QuickFreeTextID);
        Delete.ExecSQL();
        // Inside the transaction, after the DELETE, so a statement that throws is not logged as a
        // deletion.
        TemplateLogDelete(QftText("Quick Free Text: "));
    });
    // Comes after the transaction, so managers that refresh on it no longer find the row.
    AnnounceQuickFreeText(QuickFreeTextMessages::Deleted, QuickFreeTextID);
    return true;
}

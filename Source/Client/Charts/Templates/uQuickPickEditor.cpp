/*
 * Edits a template quick pick: a named set of answers that belongs to a template broker and a
 * user. Two datasets work together, cdsMain for the quick pick's row and cdsItems for its answers,
 * joined by QUICKPICKID. When a new pick is opened from a template selection form, OpenDatasets
 * copies that form's current answers into cdsItems; SaveChanges then stores both datasets together
 * and announces the result. The free routines at the end open editors, delete a pick and send the
 * messages.
 */
#include "uQuickPickEditor.h"
#include "uTemplateSelectionSubform.h"

#include "uTemplateInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFormLayout>

KV_DEFINE_CLASS(TfrmQuickPickEditor, TfrmZOLTEditor)

namespace {

QString QpText(const char *Source) {
    return QCoreApplication::translate("uQuickPickEditor", Source);
}

const QString QpKeyField = QStringLiteral("QUICKPICKID");

} // namespace

TfrmQuickPickEditor::TfrmQuickPickEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(QpText("Template Quick Pick"));
    TableName = QStringLiteral("CHTMPQPK");
    SetKeyField(QpKeyField);
    cdsMain->FieldDefs().Add(QpKeyField, TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetClientWidth(420);
    SetClientHeight(90);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    Layout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    edtQuickPickName =
        NewDBEdit(QStringLiteral("edtQuickPickName"), QStringLiteral("QUICKPICKNAME"));
    edtQuickPickName->setParent(Client);
    edtQuickPickName->setMaxLength(30);
    Layout->addRow(QpText("Quick Pick Name"), edtQuickPickName);
    edtTemplateLabel =
        NewDBEdit(QStringLiteral("edtTemplateLabel"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtTemplateLabel->setParent(Client);
    edtTemplateLabel->setMaxLength(30);
    Layout->addRow(QpText("Template Label (leave blank for default)"), edtTemplateLabel);
    // The query's :QuickPickID is left unset here; OpenDatasets fills it before each opening. The
    // two fields listed last together tell one answer row from another.
    cdsItems = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsItems"),
        QStringLiteral("SELECT * FROM ChTmpQIt WHERE QuickPickID = :QuickPickID"),
        {QStringLiteral("QUICKPICKID"), QStringLiteral("TEMPLATEITEMID")});
}

TfrmQuickPickEditor::~TfrmQuickPickEditor() = default;

bool TfrmQuickPickEditor::Add(const QString &TemplateBrokerID, const QString &TemplateBrokerLabel,
                              QWidget *AParentForm) {
    // Stored before the base Add, because NewRecord copies both into the new row.
    FTemplateBrokerID = TemplateBrokerID;
    FTemplateBrokerLabel = TemplateBrokerLabel;
    return TfrmZOLTEditor::Add(AParentForm);
}

// The name is left blank, unlike the label, so the user has to type one before CheckValidity lets
// the record through.
void TfrmQuickPickEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERID"))->SetAsString(FTemplateBrokerID);
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERLABEL"))->SetAsString(FTemplateBrokerLabel);
    cdsMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(TemplateSessionUserID());
}

void TfrmQuickPickEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // Closed first so that the query runs again for the current key and does not keep the answers
    // of a record shown earlier.
    cdsItems->Close();
    // The cast is unchecked: it relies on cdsItems having a TZOLTAbstractQuery behind its
    // provider. Anyone who changes how cdsItems is made must keep that true.
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsItems->Provider()->DataSet());
    Query->ParamByName(QStringLiteral("QuickPickID"))->SetAsString(PKValue());
    cdsItems->Open();
    // Null when the editor has no parent form or one of another class; a new pick then starts
    // without answers. A stored pick returns below too, since its answers have just been read from
    // the database.
    auto *Subform = qobject_cast<TfrmTemplateSelectionSubform *>(ParentForm());
    if (cdsMain->State() != TDataSetState::dsInsert || !Subform)
        return;
    // The answers the form holds now, in its order.
    TDataSet &Values = *Subform->Values();
    // The loop moves the cursor of the form's own dataset. The bookmark and the disabled controls
    // keep the user's place and stop the form from following each step.
    const TBookmark Here = Values.GetBookmark();
    Values.DisableControls();
    for (Values.First(); !Values.Eof(); Values.Next()) {
        cdsItems->Append();
        // Each copied answer gets the new pick's key, not one from the form. Three answers on the
        // form become three rows here with the same QUICKPICKID and their own TEMPLATEITEMID.
        cdsItems->FieldByName(QpKeyField)->SetAsString(PKValue());
        for (const char *Name :
             {"TEMPLATEITEMID", "ITEMTYPE", "ITEMVALUE", "ITEMMEMOVALUE", "DETAILID"})
            cdsItems->FieldByName(QLatin1String(Name))
                ->SetValue(Values.FieldByName(QLatin1String(Name))->Value());
        cdsItems->Post();
    }
    // The place is restored while the controls are still disabled. An empty bookmark means there
    // was no row to return to.
    if (!Here.isEmpty() && Values.BookmarkValid(Here))
        Values.GotoBookmark(Here);
    Values.EnableControls();
}

bool TfrmQuickPickEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Brings typing that is still in the controls into the dataset, so the name tested below is
    // the one on the screen.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    // Trimmed for the test only: "  " is refused, while " Cough" passes and is stored with its
    // leading space.
    if (!cdsMain->FieldByName(QStringLiteral("QUICKPICKNAME"))->AsString().trimmed().isEmpty())
        return true;
    IssueAtControl(edtQuickPickName, QpText("Problem"),
                   QpText("The quick pick name cannot be blank.  Please enter a value for it."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmQuickPickEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Both datasets go into one transaction, so a quick pick is not left stored without its
    // answers if the second one fails.
    ZOLTAdminApplyInTransaction({cdsMain, cdsItems});
    // The broker is read from the row and not from FTemplateBrokerID, which only Add fills and
    // which is empty when a stored pick is edited.
    uQuickPickEditor::AnnounceQuickPick(
        QuickPickMessages::Saved, PKValue(),
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERID"))->AsString());
}

void TfrmQuickPickEditor::FormNeedString(int Kind, QString &Text) {
    // The base class answers first; only kinds 3 and 4 are then replaced.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = QpText("Template Quick Pick");
    else if (Kind == 4)
        Text = QpText("template quick pick");
}

// -- the unit's routines

void uQuickPickEditor::AddQuickPick(const QString &TemplateBrokerID,
                                    const QString &TemplateBrokerLabel, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmQuickPickEditor>(&Application());
    Editor->Add(TemplateBrokerID, TemplateBrokerLabel, ParentForm);
}

void uQuickPickEditor::EditQuickPick(const QString &QuickPickID) {
    // No parent form is given, so no answers are taken from a selection form on this path.
    EditorClassOf<TfrmQuickPickEditor>().NewOrShowExisting(QuickPickID, nullptr);
}

void uQuickPickEditor::AnnounceQuickPick(int Msg, const QString &QuickPickID,
                                         const QString &TemplateBrokerID) {
    // Both notifiers are locals passed by address: the first payload is the quick pick, the second
    // its broker. Receivers must copy the IDs during the call.
    TGUIDNotifier QuickPick;
    QuickPick.ID = QuickPickID;
    TGUIDNotifier Broker;
    Broker.ID = TemplateBrokerID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&QuickPick),
               reinterpret_cast<TZOLTMessageParam>(&Broker));
}

bool uQuickPickEditor::DeleteQuickPick(const QString &QuickPickID, bool Verify, QWidget *Form) {
    if (!PrepareToDelete(Verify, QpText("Are you sure you want to delete this quick pick?"), Form,
                         QString(), 0))
        return false;
    // Looked up before the deletion, because the message needs the broker and the row that names
    // it is about to go. The inner block ends the query's life before the transaction starts.
    QString BrokerID;
    {
        TZOLTAbstractQuery Broker;
        Broker.SQL()->SetText(QStringLiteral(
            "SELECT TEMPLATEBROKERID FROM ChTmpQPk WHERE QuickPickID = :QuickPickID"));
        Broker.ParamByName(QStringLiteral("QuickPickID"))->SetAsString(QuickPickID);
        Broker.Open();
        // If the row is already gone BrokerID stays empty; the deletes then simply match no such
        // row and the message is still sent.
        if (!Broker.Eof())
            BrokerID = Broker.FieldByName(QStringLiteral("TEMPLATEBROKERID"))->AsString();
    }
    ZOLTAdminInTransaction([&] {
        // The answers in ChTmpQIt are removed by a statement of their own, in the same transaction
        // as the row. Both statements use the same parameter name, which lets one loop bind them.
        for (const char *Sql : {"DELETE FROM ChTmpQPk WHERE QuickPickID = :QuickPickID",
                                "DELETE FROM ChTmpQIt WHERE QuickPickID = :QuickPickID"}) {
            TZOLTAbstractQuery Delete;
            Delete.SQL()->SetText(QLatin1String(Sql));
            Delete.ParamByName(QStringLiteral("QuickPickID"))->SetAsString(QuickPickID);
            Delete.ExecSQL();
        }
        TemplateLogDelete(QpText("Quick Pick: "));
    });
    // Reached only if the transaction did not throw, so windows are told of a deletion that took
    // place.
    AnnounceQuickPick(QuickPickMessages::Deleted, QuickPickID, BrokerID);
    return true;
}

/*
 * Edits one row of the DiagCode table in a form, and holds the functions that open that form or
 * deactivate a code. The code and name edits are bound to the data set, while the check boxes and
 * the code type list are not: SetField writes their changes to the record and ShowRecord copies
 * the record back into them, with FShowing set so that filling a control is not taken for an edit.
 * SaveChanges commits the record and its log entry together, rebuilds the search index for a new
 * code and sends form message 5. DeleteDiagnosis works without the form but logs and sends the
 * same way.
 */
#include "uDiagnosisEditor.h"

#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisManager.h"
#include "uDiagnosisSvcClient.h"
#include "uProcedureDataIncludeShared.h"
#include "uProcedureEditor.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "SearchIndex.Admin.Svc.Client.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Log/CodeSite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDiagnosisEditor, TfrmZOLTEditor)

namespace {

// Texts are looked up under the context "uDiagnosisEditor", so a translation has to be filed under
// that name; a text without one comes back as it was passed.
QString DiagEdText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisEditor", Source);
}

// Shared by saving and deactivating, so both log a code alike: "E11.9" and "TYPE 2 DIABETES" give
// "Diagnosis Code: E11.9 - TYPE 2 DIABETES".
QString LogText(const QString &Code, const QString &Name) {
    return DiagEdText("Diagnosis Code: ") + Code + QStringLiteral(" - ") + Name;
}

// The flag columns hold text, not booleans. ShowRecord ticks a box only for exactly this value, so
// an empty field shows unticked; DeleteDiagnosis spells the same 'T' out in its SQL.
const QString Yes = QStringLiteral("T");
const QString No = QStringLiteral("F");

} // namespace

TfrmDiagnosisEditor::TfrmDiagnosisEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(DiagEdText("Diagnosis Editor"));
    SetHelpContext(1173);
    cdsMain->FieldDefs().Add(QStringLiteral("DiagnosisCodeID"), TFieldType::ftInteger);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Information = new QGroupBox(DiagEdText("Diagnosis Information"), Client);
    auto *Form = new QFormLayout(Information);
    edtCode = NewDBEdit(QStringLiteral("edtDiagnosisCode"), QStringLiteral("DiagnosisCode"));
    edtCode->setMaxLength(15);
    UpperCaseTyping(edtCode);
    edtName =
        NewDBEdit(QStringLiteral("edtDiagnosisCodeName"), QStringLiteral("DiagnosisCodeName"));
    edtName->setMaxLength(255);
    cboCodeType = new QComboBox(Information);
    cboCodeType->setObjectName(QStringLiteral("cboCodeType"));
    // Each entry shows the set's name and carries the stored ID as its data. ShowRecord finds the
    // entry by that data and the handler below writes it to the record.
    const TDiagnosisCodeTypeConsts &Types = DiagnosisDataIncludeShared().CodeTypes();
    for (int I = 0; I < Types.Count(); ++I)
        cboCodeType->addItem(Types.GetItem(I)->Name(), Types.GetItem(I)->ID());
    Form->addRow(DiagEdText("Diagnosis &Code"), edtCode);
    Form->addRow(DiagEdText("Diagnosis &Name"), edtName);
    Form->addRow(DiagEdText("Code &Type"), cboCodeType);
    chkPrivate = NewFlag(Information, "Visits that use this diagnosis should be pri&vate",
                         QStringLiteral("DiagnosisCodePrivate"));
    chkBillable =
        NewFlag(Information, "This code is &billable", QStringLiteral("DiagnosisCodeBillable"));
    Form->addRow(chkPrivate);
    Form->addRow(chkBillable);
    Layout->addWidget(Information);
    auto *Status = new QGroupBox(DiagEdText("Active Status"), Client);
    auto *StatusLayout = new QVBoxLayout(Status);
    chkInactive =
        NewFlag(Status, "T&his diagnosis is inactive.  Do not show it in selection lists.",
                QStringLiteral("DiagnosisCodeInactive"));
    StatusLayout->addWidget(chkInactive);
    Layout->addWidget(Status);
    Layout->addStretch(1);
    // Qt emits activated only when the user picks an entry, so the setCurrentIndex call in
    // ShowRecord does not come through here.
    connect(cboCodeType, &QComboBox::activated, this, [this](int Index) {
        Guarded([this, Index] {
            if (!FShowing)
                SetField(QStringLiteral("CodeType"), cboCodeType->itemData(Index).toString());
        });
    });
    // Takes the two edits as they are now, so it has to be made after them. The first function
    // asks the server for duplicates of a name or a code, the second shows them in a diagnosis
    // manager.
    Duplicates = new TReferenceDuplicateChecks(
        *this, edtCode, edtName,
        [](bool ByName, const QString &Value) {
            TDiagnosisSvcClient Client;
            return ByName ? Client.Svc()->DuplicateNameCheck(Value)
                          : Client.Svc()->DuplicateCodeCheck(Value);
        },
        [](const QString &Code, const QString &Name) {
            auto *Manager = TfrmZOLTForm::CreateMDI<TfrmDiagnosisManager>(&Application());
            Manager->Manage(nullptr);
            // The criteria have to be in the rows before StartSearch, because the manager's
            // BuildWhere reads them from there.
            Manager->rowCode->SetText(Code);
            Manager->rowDiagnosis->SetText(Name);
            Manager->StartSearch();
        });
}

TfrmDiagnosisEditor::~TfrmDiagnosisEditor() = default;

void TfrmDiagnosisEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("DiagCode");
    SetKeyField(QStringLiteral("DiagnosisCodeID"));
}

// Reads the current record, not the control. In FormNeedString the parameter of the same name
// hides this method.
QString TfrmDiagnosisEditor::Text(const QString &Field) const {
    return dsrMain->DataSet()->FieldByName(Field)->AsString();
}

// The way into the record for the controls that are not bound to it. On a closed data set or a
// read-only form it does nothing.
void TfrmDiagnosisEditor::SetField(const QString &Field, const QString &Value) {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data->Active() || ReadOnly())
        return;
    // Only a browsing record is switched to edit. One being inserted stays in insert state, which
    // ShowRecord and SaveChanges test to tell a new code from a stored one.
    if (Data->State() == TDataSetState::dsBrowse)
        Data->Edit();
    Data->FieldByName(Field)->SetAsString(Value);
    SetModified(true);
}

// Makes a check box for one 'T'/'F' column. The column name serves twice: in the object name,
// where ShowRecord reads it back, and in the handler, which keeps its own copy because the
// reference is not valid after the call.
QCheckBox *TfrmDiagnosisEditor::NewFlag(QWidget *Parent, const char *Caption,
                                        const QString &FieldName) {
    auto *Box = new QCheckBox(DiagEdText(Caption), Parent);
    // ShowRecord drops the first three characters to get the column, so "chkDiagnosisCodePrivate"
    // gives "DiagnosisCodePrivate". A prefix of another length would break that lookup.
    Box->setObjectName(QStringLiteral("chk") + FieldName);
    // Unlike activated on the combo box, toggled also fires when code calls setChecked. Without
    // the FShowing test, showing a record would write to it and mark it modified.
    connect(Box, &QCheckBox::toggled, this, [this, FieldName](bool On) {
        Guarded([&] {
            if (!FShowing)
                SetField(FieldName, On ? Yes : No);
        });
    });
    return Box;
}

void TfrmDiagnosisEditor::ShowRecord() {
    TDataSet *Data = dsrMain->DataSet();
    if (!Data->Active())
        return;
    // Nothing between here and the reset may return early: with the flag left on, later clicks on
    // the boxes and the list would be ignored.
    FShowing = true;
    for (QCheckBox *Box : {chkPrivate, chkBillable, chkInactive})
        Box->setChecked(Data->FieldByName(Box->objectName().mid(3))->AsString() == Yes);
    // A stored code type that is not in the list gives index -1, which leaves the box without a
    // selection.
    cboCodeType->setCurrentIndex(cboCodeType->findData(Text(QStringLiteral("CodeType"))));
    // Code, name and code set are the code's identity: fixed once it is stored.
    const bool Inserting = Data->State() == TDataSetState::dsInsert;
    for (QWidget *Control : std::initializer_list<QWidget *>{edtCode, edtName, cboCodeType}) {
        // The three controls are open only during an insert; locked ones also take the button
        // colour as background.
        Control->setEnabled(Inserting);
        QPalette Colours = Control->palette();
        Colours.setColor(QPalette::Base, Inserting ? Colours.color(QPalette::Active, QPalette::Base)
                                                   : Colours.color(QPalette::Button));
        Control->setPalette(Colours);
    }
    FShowing = false;
}

// Presets a new code as ICD-9, active, not private and billable. The values go straight into the
// fields, not through SetField, which would mark the form as modified before the user has typed
// anything.
void TfrmDiagnosisEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = dsrMain->DataSet();
    Data->FieldByName(QStringLiteral("CodeType"))
        ->SetAsString(DiagnosisDataIncludeShared().CodeTypes().ICD9->ID());
    for (const char *Flag : {"DiagnosisCodeInactive", "DiagnosisCodePrivate"})
        Data->FieldByName(QLatin1String(Flag))->SetAsString(No);
    Data->FieldByName(QStringLiteral("DiagnosisCodeBillable"))->SetAsString(Yes);
    // Has to come before the focus call: it enables the code edit for the insert, and a disabled
    // widget cannot take the focus.
    ShowRecord();
    edtCode->setFocus();
}

// ShowRecord returns at once on a closed data set, so it has to follow the base step.
void TfrmDiagnosisEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    ShowRecord();
}

bool TfrmDiagnosisEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Brings text still waiting in the bound edits into the record, so the tests below see what
    // was typed last.
    if (Data->State() != TDataSetState::dsBrowse)
        Data->UpdateRecord();
    // Returns false in every case, so a failed test can report and leave in one statement. The
    // first failure ends the check, and the user sees one message at a time.
    const auto Problem = [this](QWidget *Control, const char *Message) {
        IssueAtControl(Control, DiagEdText("Problem"), DiagEdText(Message),
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    // Spaces alone count as blank. Trimming is for the test only; the field keeps its text.
    if (Text(QStringLiteral("DiagnosisCode")).trimmed().isEmpty())
        return Problem(edtCode,
                       "The diagnosis code cannot be blank.  Please enter a value for it.");
    if (Text(QStringLiteral("DiagnosisCodeName")).trimmed().isEmpty())
        return Problem(edtName,
                       "The diagnosis code name cannot be blank.  Please enter a value for it.");
    return true;
}

void TfrmDiagnosisEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // State and ID are taken before the changes are applied, because both are needed afterwards,
    // when the data set may have left insert state. The test relies on the base step leaving a new
    // record in that state.
    const bool Inserting = dsrMain->DataSet()->State() == TDataSetState::dsInsert;
    const int ID = dsrMain->DataSet()->FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger();
    {
        // The block closes the transaction before the index rebuild, so a rebuild that fails
        // cannot take the stored code with it. If logging or applying throws, Commit is not
        // reached.
        TZOLTTransaction Transaction;
        LogReferenceChange(Inserting, LogText(Text(QStringLiteral("DiagnosisCode")),
                                              Text(QStringLiteral("DiagnosisCodeName"))));
        ZOLTAdminApplyInTransaction({cdsMain});
        Transaction.Commit();
    }
    if (Inserting) {
        // The code is stored; a description index that lags behind only costs a word search.
        try {
            // Only an insert gets here: the name of a stored code is locked, so an edit changes no
            // words in the index. Without a service the rebuild is skipped silently.
            TSearchIndexAdminSvcClient Client;
            if (Client.Svc)
                Client.Svc->RebuildSearchIndex(QLatin1String(DiagnosisSearchIndexID));
        } catch (const std::exception &E) {
            CodeSite().SendException(E);
        }
    }
    // Sent after the commit, so that a diagnosis manager, which searches again on message 5, finds
    // the stored row.
    AppMessage(this, QString(), 5, ID, 0);
}

void TfrmDiagnosisEditor::LinkClicked(int LinkIndex) {
    Duplicates->LinkClicked(LinkIndex);
}

// Kinds 2, 3 and 4 get the data ID, the capitalised name and the lower-case name; for other kinds
// the base's answer stands.
void TfrmDiagnosisEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = DiagnosisDataIncludeShared().DataID();
    else if (Kind == 3)
        Text = DiagEdText("Diagnosis");
    else if (Kind == 4)
        Text = DiagEdText("diagnosis");
}

bool EditDiagnosisMDI(int DiagnosisCodeID, QWidget *ParentForm) {
    return EditorClassOf<TfrmDiagnosisEditor>().NewOrShowExisting(QString::number(DiagnosisCodeID),
                                                                  ParentForm) != nullptr;
}

void AddDiagnosisMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmDiagnosisEditor>(&Application())->Add(ParentForm);
}

bool DeleteDiagnosis(int DiagnosisCodeID, bool Verify, QWidget *ParentForm) {
    // A refusal ends here, before anything is read or written.
    if (!PrepareToDelete(Verify,
                         DiagEdText("Due to the way diagnosis codes integrate with Kelvaro, this "
                                    "diagnosis will not be deleted, but will be set to inactive, "
                                    "and will no longer appear in diagnosis code lists for "
                                    "selection.  Are you sure you wish to continue?"),
                         ParentForm, DiagnosisDataIncludeShared().DataID(), 8))
        return false;
    // Code and name are needed only for the log entry. Reading them first also catches an ID
    // without a row, for which the UPDATE would change nothing and still be logged.
    QString Code, Name;
    {
        TZOLTAbstractQuery Row(nullptr);
        Row.SQL()->SetText(QStringLiteral("SELECT DiagnosisCode, DiagnosisCodeName FROM DiagCode "
                                          "WHERE DiagnosisCodeID = :DiagnosisCodeID"));
        Row.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(DiagnosisCodeID);
        Row.Open();
        if (Row.Eof())
            throw Exception(DiagEdText("Cannot find diagnosis code to delete!"));
        Code = Row.Fields().Fields(0)->AsString();
        Name = Row.Fields().Fields(1)->AsString();
    }
    TZOLTTransaction Transaction;
    TZOLTAbstractQuery Update(nullptr);
    Update.SQL()->SetText(QStringLiteral("UPDATE DiagCode SET DiagnosisCodeInactive = 'T' WHERE "
                                         "DiagnosisCodeID = :DiagnosisCodeID"));
    Update.ParamByName(QStringLiteral("DiagnosisCodeID"))->SetAsInteger(DiagnosisCodeID);
    // A code that is already inactive takes the same path: it is set again and logged again.
    Update.ExecSQL();
    // False marks the entry as a change to an existing code, as in SaveChanges, where this
    // argument is Inserting.
    LogReferenceChange(false, LogText(Code, Name));
    Transaction.Commit();
    AppMessage(nullptr, QString(), 5, DiagnosisCodeID, 0);
    return true;
}

namespace {
// Exists for what its constructor does: it ties the editor class to the diagnosis data ID during
// static initialisation, before any form is made.
const TZOLTEditorRegistrar DiagnosisEditorRegistrar(DiagnosisDataIncludeShared().DataID(),
                                                    EditorClassOf<TfrmDiagnosisEditor>());
} // namespace

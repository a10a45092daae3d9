/*
 * Describes the insurance reason as a record kind and lays out its editor by hand over a single
 * record. The name box is bound to its field, but the two radio buttons together stand for one
 * flag, so one method carries that flag from the record to the buttons and another carries it
 * back. FShowing is shared by both and keeps either from setting off the other. Deleting takes its
 * own path through two static methods, the second of which calls the server.
 */
#include "uInsuranceReasonsEditor.h"
#include "uInsuranceReasonSvcClient.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"

#include "KVSvrBilling_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmInsuranceReasonsEditor, TfrmKelvaRecordKindEditor)

namespace {

QString IrText(const char *Source) {
    return QCoreApplication::translate("uInsuranceReasonsEditor", Source);
}

const QString NameField = QStringLiteral("INSREASONNAME");
const QString PrintsField = QStringLiteral("SHOWONREPORTS");
const QString InactiveField = QStringLiteral("INSREASONINACTIVE");

} // namespace

const TKelvaRecordKind &InsuranceReasonRecordKind() {
    // Built at the first call and shared from then on by the editor, its delete and the manager
    // window.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("INSURANCEREASON");
        K.DisplayName = IrText("Insurance Reason");
        K.ServiceName = QStringLiteral("InsuranceReasonSvc");
        K.KeyField = QStringLiteral("INSREASONID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = IrText("Insurance Reason Editor");
        K.EditorTable = QStringLiteral("InsuranceReasonEditor");
        K.DatabaseTable = QStringLiteral("IREASONS");
        // The two flags have no captions because the editor's constructor words their controls
        // itself.
        K.EditorFields = {{QStringLiteral("INSREASONID"), F::ftInteger, 0, {}},
                          {NameField, F::ftString, 50, IrText("&Insurance Reason Description")},
                          {PrintsField, F::ftString, 1, {}},
                          {InactiveField, F::ftString, 1, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            NameField, IrText("The insurance reason description cannot be blank.  Please enter a "
                              "value for it."))};
        K.ManagerCaption = IrText("Deny Payment Reasons");
        K.ManagerTable = QStringLiteral("InsuranceReasonManager");
        K.ManagerFields = {{QStringLiteral("INSREASONID"), F::ftInteger, 0, {}},
                           {NameField, F::ftString, 50, IrText("Reason Description")},
                           {PrintsField, F::ftString, 1, IrText("Prints"), false, true},
                           {InactiveField, F::ftString, 1, IrText("Inactive"), false, true}};
        K.ActiveField = InactiveField;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmInsuranceReasonsEditor::TfrmInsuranceReasonsEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, InsuranceReasonRecordKind(), false) {
    resize(520, 330);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Returns the layout inside the new group box, not the box; callers reach the box as the
    // layout's parentWidget().
    const auto Group = [Client, Layout](const QString &Title) {
        auto *Box = new QGroupBox(Title, Client);
        Layout->addWidget(Box);
        return new QVBoxLayout(Box);
    };
    const auto Modified = [this] { SetModified(true); };

    QVBoxLayout *Active = Group(IrText("Active Status"));
    chkInactive = KelvaAddressBook::NewFlagCheck(
        Active->parentWidget(), dsrMain, InactiveField,
        IrText("This insurance reason is no longer active."), 0, Modified);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    Active->addWidget(chkInactive);

    QVBoxLayout *Information = Group(IrText("Insurance Reason Information"));
    auto *lblName =
        new QLabel(IrText("&Insurance Reason Description"), Information->parentWidget());
    edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtINSREASONNAME"));
    edtName->setParent(Information->parentWidget());
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(NameField);
    // The same 50 as the field's size in the record kind; the two have to change together.
    edtName->setMaxLength(50);
    lblName->setBuddy(edtName);
    FieldToControlMapList()->Add(tblMain, NameField, edtName);
    Information->addWidget(lblName);
    Information->addWidget(edtName);

    QVBoxLayout *Type = Group(IrText("Type of Reason"));
    // Both buttons have the same group box as parent, so Qt makes them exclusive: checking one
    // unchecks the other, and the code below relies on that.
    rdoPatients = new QRadioButton(
        IrText("This reason is to inform patients and should be printed on reports"),
        Type->parentWidget());
    rdoPatients->setObjectName(QStringLiteral("rdoPatients"));
    rdoInternal = new QRadioButton(IrText("This reason is only for internal office records"),
                                   Type->parentWidget());
    rdoInternal->setObjectName(QStringLiteral("rdoInternal"));
    Type->addWidget(rdoPatients);
    Type->addWidget(rdoInternal);
    Layout->addStretch(1);
    // The signal is clicked, not toggled, because setChecked does not raise clicked: showing a
    // record in the buttons does not write it back.
    for (QRadioButton *Button : {rdoPatients, rdoInternal})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoPatientsClick(); }); });
    // A null field stands for a change of the record as a whole, so it refreshes the buttons too.
    // Changes to single fields other than the print flag are ignored.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(PrintsField, Qt::CaseInsensitive) == 0)
            Guarded([this] { dsrMainDataChange(); });
    };
}

TfrmInsuranceReasonsEditor::~TfrmInsuranceReasonsEditor() {
    // The handler captures this object, and the base destructor runs after this one, so it is
    // detached while the object is still whole.
    dsrMain->OnDataChange = nullptr;
}

void TfrmInsuranceReasonsEditor::dsrMainDataChange() {
    // Returns while a click is being written, and when the table is closed and has no record to
    // read.
    if (FShowing || !tblMain->Active())
        return;
    // The flag goes back to its old value on every way out, exceptions included.
    QScopedValueRollback<bool> Showing(FShowing, true);
    // Only an exact "T" counts as printed; "F" or an empty field selects the internal button.
    const bool Prints = tblMain->FieldByName(PrintsField)->AsString() == QLatin1String("T");
    (Prints ? rdoPatients : rdoInternal)->setChecked(true);
    KelvaAddressBook::ShowFlagChecks(chkInactive->parentWidget());
}

void TfrmInsuranceReasonsEditor::rdoPatientsClick() {
    if (FShowing || !tblMain->Active())
        return;
    // Edit and the write below may both report a data change. Without the flag, dsrMainDataChange
    // could set the buttons back to the stored value before the click is read.
    QScopedValueRollback<bool> Showing(FShowing, true);
    if (!tblMain->Editing())
        tblMain->Edit();
    // One handler serves both buttons: a click on the internal one leaves rdoPatients unchecked
    // and so writes "F".
    tblMain->FieldByName(PrintsField)
        ->SetAsString(rdoPatients->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    SetModified(true);
}

void TfrmInsuranceReasonsEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(PrintsField)->SetAsString(QStringLiteral("T"));
    tblMain->FieldByName(InactiveField)->SetAsString(QStringLiteral("F"));
    // Called directly, after both flags are written, so that the buttons and the check box show
    // the new record's values.
    dsrMainDataChange();
    edtName->setFocus();
}

void TfrmInsuranceReasonsEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Has to follow the base call, since it does nothing while the table is closed.
    dsrMainDataChange();
}

// Removes nothing itself: it passes the key and the kind's data name to DeleteRecord, with the
// caller's wish for a confirmation.
void TfrmInsuranceReasonsEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                        bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, InsuranceReasonRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmInsuranceReasonsEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // " 12 " is trimmed and deletes reason 12. An empty text, "abc", "0", "-3" or a number too
    // large for an int returns quietly, with no call to the server.
    bool IsNumber = false;
    const int ID = PKValue.trimmed().toInt(&IsNumber);
    if (!IsNumber || ID < 1)
        return;
    TInsuranceReasonSvcClient Client;
    Client.InsuranceReasonSvc()->DeleteInsuranceReason(ID);
}

namespace {
const TZOLTEditorRegistrar
    InsuranceReasonEditorRegistrar(QStringLiteral("INSURANCEREASON"),
                                   EditorClassOf<TfrmInsuranceReasonsEditor>());
} // namespace

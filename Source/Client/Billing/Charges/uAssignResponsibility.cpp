/*
 * Lets the user redistribute what patient, insurance and employer owe on the lines of one existing
 * charge. Open reads the charge and hands it to the line item frame, where the editing takes place
 * in the frame's own dataset. SaveChanges then copies the differences into the matching SubTPaid
 * rows, sends them together with the account recalculation, and announces the change. The window
 * is reached through AssignResponsibilityMDI, either directly or by a command object registered
 * under the window's name.
 */
#include "uAssignResponsibility.h"
#include "uFrameLineItemEditing.h"

#include "uBillingNeighbourWindows.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uLegacyData.h"
#include "uPatientProcedures.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QHash>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAssignResponsibility, TfrmZOLTEditor)

namespace {

QString ArText(const char *Source) {
    return QCoreApplication::translate("uAssignResponsibility", Source);
}

} // namespace

TfrmAssignResponsibility::TfrmAssignResponsibility(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(ArText("Assign Responsibility"));
    SetHelpContext(0);
    TableName = QStringLiteral("SubTPaid");
    SetKeyField(QStringLiteral("SubTransactionID"));
    cdsMain->FieldDefs().Add(QStringLiteral("SubTransactionID"), TFieldType::ftInteger);
    // The charge's lines as a query of one table, so that the changes are written back to it.
    qryMain->SQL()->SetText(QStringLiteral(
        "SELECT SubTPaid.* FROM SubTPaid\nWHERE SubTPaid.SubTransactionID IN (SELECT "
        "SubTrans.SubTransactionID FROM SubTrans WHERE SubTrans.TransactionID = :TransactionID)"));
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons({B::oebSaveAndClose, B::oebCancel, B::oebClose, B::oebHelp}));
    resize(760, 520);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    fraLineItemEditing = TZOLTFrame::Create<TfraLineItemEditing>(this);
    fraLineItemEditing->setParent(Client);
    Layout->addWidget(fraLineItemEditing);
    // The charge's lines are shown without any of the optional columns.
    fraLineItemEditing->SetLineItemColumns({});
    // The user's edits live in the frame and not in cdsMain, so this callback is how the form
    // learns that there is something to save.
    fraLineItemEditing->OnModify = [this](TObject *) { SetModified(true); };
    // The charge stays the one the window was opened for.
    fraLineItemEditing->OnChargeBoxClick = [this] { fraLineItemEditingfebChargesButtonClick(); };
    fraLineItemEditing->ChargeBoxKeyOpens = false;
}

TfrmAssignResponsibility::~TfrmAssignResponsibility() = default;

void TfrmAssignResponsibility::FormNeedString(int Kind, QString &Value) {
    TfrmZOLTEditor::FormNeedString(Kind, Value);
    if (Kind == 2)
        Value = QStringLiteral("Transactions");
    else if (Kind == 3)
        Value = ArText("Responsibility");
    else if (Kind == 4)
        Value = ArText("responsibility");
}

// Shows the window in every case. With an ID below 1, or when the charge or its patient is not
// found, no charge is loaded into the frame. ParentForm is used only for centring and may be null.
void TfrmAssignResponsibility::Open(std::int32_t TransactionID, QWidget *ParentForm) {
    if (TransactionID < 1) {
        fraLineItemEditing->SetApplyPatientID(0);
    } else {
        TZOLTAbstractQuery Charge;
        Charge.SQL()->SetText(QStringLiteral(
            "SELECT Trans.TransactionDate, Trans.DetailID, Trans.DoctorID, Trans.LocationID, "
            "Trans.PatientID, Trans.TransactionType, Patients.FirstName, Patients.MiddleName, "
            "Patients.LastName, Patients.GoByName FROM Trans\nINNER JOIN Patients ON "
            "Trans.PatientID = Patients.PatientID\nWHERE Trans.TransactionID = :TransactionID"));
        Charge.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
        Charge.Open();
        if (!Charge.Eof()) {
            const auto Field = [&Charge](const char *Name) {
                return Charge.FieldByName(QLatin1String(Name));
            };
            // The patient is set before the charge is handed over, and both take the ID from the
            // same row, so the frame works with the charge's own patient.
            fraLineItemEditing->SetApplyPatientID(Field("PatientID")->AsInteger());
            fraLineItemEditing->ChargeSelectCallback(
                TransactionID, Field("DetailID")->AsInteger(), Field("PatientID")->AsInteger(),
                Field("DoctorID")->AsInteger(), Field("LocationID")->AsInteger(),
                Field("TransactionDate")->AsDateTime(), Field("TransactionType")->AsString(),
                BuildPatientNameFirstNameFirst(Field("FirstName")->AsString(),
                                               Field("MiddleName")->AsString(),
                                               Field("LastName")->AsString()));
        }
    }
    // Loading goes through the frame, whose OnModify can mark the form as modified. Clearing the
    // flag has to come after it, so that a freshly opened window does not count as changed.
    SetModified(false);
    if (ParentForm)
        Center(ParentForm);
    Show();
}

// Takes the place of the charge picker: the button only explains why the charge is fixed.
void TfrmAssignResponsibility::fraLineItemEditingfebChargesButtonClick() {
    AppMsgBox(ArText("Information"), ArText("Information"),
              ArText("You can not change the charge you are looking at when assigning "
                     "responsibility."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
}

// The order matters: reload the stored rows, copy the changes, send them in one transaction, and
// only then tell other windows. An exception at any step leaves out the steps after it, so no
// change is announced that was not committed.
void TfrmAssignResponsibility::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const std::int32_t Charge = fraLineItemEditing->TransactionID();
    const std::int32_t Patient = fraLineItemEditing->TransPatientID();
    // Both datasets are closed before the parameter changes, so that Open runs the query again for
    // this charge and compares against the rows as they are now stored.
    cdsMain->Close();
    qryMain->Close();
    qryMain->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Charge);
    cdsMain->Open();
    // Every line is checked and copied before anything is sent: a line without its owed row
    // stores nothing at all.
    try {
        TClientDataSet &Lines = *fraLineItemEditing->cdsLineItems;
        // Posts a line the user is still editing, so the last typed figure is part of the save.
        Lines.CheckBrowseMode();
        for (Lines.First(); !Lines.Eof(); Lines.Next()) {
            const Variant Key = Lines.FieldByName(QStringLiteral("SubTransactionID"))->Value();
            if (!cdsMain->Locate(QStringLiteral("SubTransactionID"), Key))
                throw Exception(QStringLiteral("Could not find SubTransID!"));
            bool Changed = false;
            for (const char *Name : {"PatientOwes", "InsuranceOwes", "EmployerOwes"}) {
                const Currency Value = Lines.FieldByName(QLatin1String(Name))->AsCurrency();
                TField *Stored = cdsMain->FieldByName(QLatin1String(Name));
                // A null counts as different even from zero, so an empty amount is stored as 0.00.
                // For a line going from 40.00 patient and 60.00 insurance to 25.00 and 75.00, with
                // employer unchanged at 0.00, two fields are written under one Edit and one Post.
                if (Stored->IsNull() || Stored->AsCurrency() != Value) {
                    // Edit is called at the first difference only. An unchanged line is never put
                    // into edit mode, so it adds nothing to the updates being sent.
                    if (!Changed)
                        cdsMain->Edit();
                    Changed = true;
                    Stored->SetAsCurrency(Value);
                }
            }
            const std::int32_t Order =
                Lines.FieldByName(QStringLiteral("InsuranceOrderID"))->AsInteger();
            TField *StoredOrder = cdsMain->FieldByName(QStringLiteral("InsuranceOrderID"));
            // The null test is needed because AsInteger reads null as 0; without it a null order
            // would pass for a stored 0.
            if (StoredOrder->IsNull() || StoredOrder->AsInteger() != Order) {
                if (!Changed)
                    cdsMain->Edit();
                Changed = true;
                StoredOrder->SetAsInteger(Order);
            }
            if (Changed)
                cdsMain->Post();
        }
    } catch (...) {
        // Lines before the failing one may already be posted to cdsMain. Dropping them here keeps
        // a later apply from sending half of the charge.
        cdsMain->CancelUpdates();
        throw;
    }
    {
        // The owed rows and the recalculation worked out from them reach the server as one call.
        TZOLTTransaction Transaction;
        // Switched on before the rows are applied, because the account update that follows has to
        // work from the new owed amounts, which are not yet committed.
        LegacyDataSvcClient().SetReadsSeePending(true);
        ZOLTAdminApplyInTransaction({cdsMain});
        LegacyDataSvcClient().CommitUpdatingAccounts({Charge}, {Patient});
        Transaction.Commit();
    }
    // The message carries a pointer to this local record, which is valid only until the method
    // returns; a receiver that needs the data longer has to copy it. The patient also travels as a
    // plain parameter, so a window can check whether the change concerns it.
    TTransactionModified Modified;
    Modified.TransactionID = Charge;
    Modified.LinkedTransactionID = 0;
    Modified.PatientID = Patient;
    AppMessage(this, QString(), 43, Patient, reinterpret_cast<TZOLTMessageParam>(&Modified));
}

// Creates a new window on each call, without looking for one already open on the charge.
TfrmAssignResponsibility *AssignResponsibilityMDI(std::int32_t TransactionID, QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmAssignResponsibility>(&Application());
    Form->Open(TransactionID, ParentForm);
    return Form;
}

namespace {

// The Account tab's command, with "TransactionID=<key>".
class TAssignResponsibilityWrapper : public TZOLTInterfacedObject,
                                     public IZOLTPlugInItemIntf,
                                     public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // Reads the key from newline-separated "name=value" text. The prefix is 14 characters long, so
    // "TransactionID=512" gives 512. Other lines are skipped, and the last match wins. A missing
    // or non-numeric key gives 0, which Open treats as no charge.
    void Execute(const QString &CustomStrData) override {
        std::int32_t Transaction = 0;
        for (const QString &Line : CustomStrData.split(u'\n', Qt::SkipEmptyParts))
            if (Line.startsWith(QLatin1String("TransactionID=")))
                Transaction = Line.mid(14).toInt();
        AssignResponsibilityMDI(Transaction, nullptr);
    }
};

// A static object ties the registration to the module's lifetime: the opener is set at start-up
// without any call from elsewhere, and replaced by an empty one at shutdown, so the table does not
// keep an opener whose code is going away.
const struct TAssignResponsibilityRegistrar {
    TAssignResponsibilityRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::AssignResponsibility),
                                            BillingOpener<TAssignResponsibilityWrapper>());
    }
    ~TAssignResponsibilityRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::AssignResponsibility),
                                            {});
    }
} AssignResponsibilityRegistrar;

} // namespace

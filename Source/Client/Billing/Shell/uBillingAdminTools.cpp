/*
 * Runs the billing admin tools. The balance tool asks two questions, then works through lists of
 * IDs on this workstation inside the start event of a progress dialog, checking for an abort
 * between items. The patient repairs share one base form that handles choosing the patient,
 * validation, the wait cursor and the result message; a derived form supplies its description, its
 * server call and its closing text. The base form's GoodClick drives these parts through the
 * virtual Repair and FinishedText.
 */
#include "uBillingAdminTools.h"

#include "uAccounting.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"

#include "KVSvrCore_Intf.h"
#include "uLegacySvcClient.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

KV_DEFINE_CLASS(TdatRecalcBalances, TComponent)
KV_DEFINE_CLASS(TfrmAdminToolsPatientRepair, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmAdminToolsRemoveSubtransOrphans, TfrmAdminToolsPatientRepair)
KV_DEFINE_CLASS(TfrmAdminToolsFixPhantomInsurance, TfrmAdminToolsPatientRepair)

namespace {

QString AdminToolsText(const char *Text) {
    return QCoreApplication::translate("uBillingAdminTools", Text);
}

bool AskedYes(const QString &Caption, const QString &Message) {
    // Any result other than frYes counts as a no, so callers go ahead only on an explicit yes.
    return AppMsgBox(Caption, Caption, Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// The first column of every row of the statement.
std::vector<std::int32_t> FirstColumn(const QString &Sql) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    Query.Open();
    std::vector<std::int32_t> Result;
    // The IDs are copied out in full before any work starts, so the query is closed and gone while
    // the rows are being updated, and the total for the progress text is known. No rows give an
    // empty list.
    for (; !Query.Eof(); Query.Next())
        Result.push_back(Query.Fields()[0]->AsInteger());
    return Result;
}

} // namespace

// ---- Recalculate Balances

TdatRecalcBalances::TdatRecalcBalances(TComponent *AOwner)
    : TComponent(AOwner) {
    SetName(QStringLiteral("datRecalcBalances"));
    // The dialog is owned by this component, and its start event captures this; both therefore
    // have to stay alive until Execute returns.
    stsBalances = new TKelStatus(this);
    stsBalances->SetName(QStringLiteral("stsBalances"));
    stsBalances->SetFormCaption(AdminToolsText("Processing"));
    stsBalances->SetStatusMessage(AdminToolsText("Please wait..."));
    stsBalances->SetGaugeVisible(true);
    stsBalances->SetAbortButton(true);
    stsBalances->SetConfirmAbort(true);
    stsBalances->SetWaitWhenFinished(true);
    stsBalances->SetDialogBorderStyle(TDialogBorder::dbDialog);
    stsBalances->OnStartProcessing = [this] { stsBalancesStartProcessing(); };
}

TdatRecalcBalances::~TdatRecalcBalances() = default;

void TdatRecalcBalances::stsBalancesStartProcessing() {
    TAccounting Accounting;
    // A loop that ends by the abort leaves the rest as it was; the flag stays set, so the
    // second loop does not start either.
    const auto Run = [this](const std::vector<std::int32_t> &Rows, const QString &Status,
                            const std::function<void(std::int32_t)> &Work) {
        // Shared by both passes. An empty list gives a Count of 0, the loop body never runs, and
        // the division by Count below is never reached.
        const int Count = int(Rows.size());
        for (int Position = 1; Position <= Count && !stsBalances->Canceled; ++Position) {
            stsBalances->SetStatusMessage(Status.arg(Position).arg(Count));
            // The product is taken in 64 bits because Position times 100 would overflow an int
            // above about 21 million rows. Item 3 of 8 shows 300 / 8 = 37, and the last item shows
            // 100.
            stsBalances->SetProgress(int(std::int64_t(Position) * 100 / Count));
            // The work runs on the user interface thread, so without this call the dialog would
            // neither repaint nor notice a click on its abort button.
            QCoreApplication::processEvents();
            // The abort may have arrived during processEvents, so it is tested again before the
            // item is touched. An item already begun is finished, since nothing interrupts Work.
            if (stsBalances->Canceled)
                break;
            Work(Rows[std::size_t(Position - 1)]);
        }
    };
    // Transactions are done before patients, so the patient balances are computed after the
    // charges have been updated. Only types V and B are picked.
    if (RecalcTrans)
        Run(FirstColumn(
                QStringLiteral("SELECT TransactionID FROM Trans WHERE (Trans.TransactionType = "
                               "'V' OR Trans.TransactionType = 'B')")),
            AdminToolsText("Updating transaction %1 of %2"),
            [&Accounting](std::int32_t ID) { Accounting.UpdateSingleTransaction(ID); });
    // Returning here also saves reading the whole patient list for a run that is already
    // cancelled.
    if (stsBalances->Canceled)
        return;
    Run(FirstColumn(QStringLiteral("SELECT PatientID FROM Patients")),
        AdminToolsText("Updating balance %1 of %2"),
        [&Accounting](std::int32_t ID) { Accounting.UpdateSinglePatientBalance(ID); });
}

void TRecalcBalancesWrapper::Execute(const QString &) {
    if (!AskedYes(AdminToolsText("Confirm"),
                  AdminToolsText(
                      "This can take an extremely long time depending on the number of patients "
                      "and transactions in the system.  Are you sure you want to do this?")))
        return;
    // Data lives on the stack for the length of this call, which is enough because the dialog's
    // work is done inside Execute.
    TdatRecalcBalances Data;
    // The answer has to be stored before Execute, since the start event reads RecalcTrans to
    // decide on the first pass. A no still recalculates the patient balances.
    Data.RecalcTrans =
        AskedYes(AdminToolsText("Question"),
                 AdminToolsText("Do you want to recalculate transaction balances (takes "
                                "longer)?"));
    Data.stsBalances->Execute();
}

// ---- the patient repairs

QString AdminToolsRepairResultText(std::int32_t Count) {
    // Zero and negative counts share the same text; a count of 3 gives "3 problems were found and
    // have been fixed."
    if (Count <= 0)
        return AdminToolsText("No problems were found!");
    return AdminToolsText("%1 problems were found and have been fixed.").arg(Count);
}

TfrmAdminToolsPatientRepair::TfrmAdminToolsPatientRepair(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetClientWidth(420);
    SetClientHeight(170);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Row = new QHBoxLayout;
    lblPatientID = new QLabel(AdminToolsText("Patient:"), Client);
    lblPatientID->setObjectName(QStringLiteral("lblPatientID"));
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->SetName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(Client);
    lblPatientID->setBuddy(bedPatientID);
    // The search reports back through this forwarder, which the form keeps in a member so that it
    // outlasts the click that started the search. The choice arrives in ZOLTSearchSelectResult.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatientID->OnButtonClick = [this] { SelectPatient(this, FPatientReceiver.get()); };
    Row->addWidget(lblPatientID);
    Row->addWidget(bedPatientID, 1);
    Layout->addLayout(Row);
    auto *Info = new QFrame(Client);
    Info->setObjectName(QStringLiteral("pnlInformation"));
    Info->setFrameShape(QFrame::StyledPanel);
    auto *InfoLayout = new QHBoxLayout(Info);
    auto *Icon = new QLabel(Info);
    Icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Icon->setAlignment(Qt::AlignTop);
    lblDescription = new QLabel(Info);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    InfoLayout->addWidget(Icon);
    InfoLayout->addWidget(lblDescription, 1);
    Layout->addWidget(Info, 1);
}

TfrmAdminToolsPatientRepair::~TfrmAdminToolsPatientRepair() = default;

// Called from the constructors of the derived forms, after the base constructor has made
// lblDescription.
void TfrmAdminToolsPatientRepair::SetDescription(const QString &Caption, const QString &Text) {
    SetCaption(Caption);
    lblDescription->setText(Text);
}

void TfrmAdminToolsPatientRepair::Open() {
    Center(Application().MainForm());
    ClassFormShow();
}

void TfrmAdminToolsPatientRepair::SetPatientID(std::int32_t Value) {
    FPatientID = Value;
    const QString Name = LookupPatientName(Value);
    // ID 12 shows as "12 - " followed by the name. The text is for display only; the repair uses
    // FPatientID, so typing in the field does not change the patient.
    bedPatientID->SetText(Value > 0 ? QString::number(Value) + QStringLiteral(" - ") + Name : Name);
}

void TfrmAdminToolsPatientRepair::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                         TZOLTSearchCancel &) {
    SetPatientID(ID.AsInteger());
}

bool TfrmAdminToolsPatientRepair::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // -1 is the value the field starts with, so this catches a form on which no patient has been
    // set.
    if (FPatientID == -1) {
        IssueAtControl(
            bedPatientID, AdminToolsText("Problem"),
            AdminToolsText("The patient ID cannot be blank.  Please enter a value for it."),
            TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmAdminToolsPatientRepair::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    std::int32_t Count = 0;
    {
        // The inner block limits the wait cursor to the server call: it is restored before the
        // message box opens, and also when Repair throws, because the destructor of Restore does
        // it. Client is declared later and so is released first.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } Restore;
        const TLegacySvcClient Client;
        // The derived class chooses the server call here. An exception leaves the method at this
        // point, so the completion message is not shown.
        Count = Repair(*Client.LegacySvc(), FPatientID);
    }
    AppMsgBox(AdminToolsText("Information"), AdminToolsText("Operation Complete!"),
              FinishedText().arg(AdminToolsRepairResultText(Count)), QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

TfrmAdminToolsRemoveSubtransOrphans::TfrmAdminToolsRemoveSubtransOrphans(TComponent *AOwner)
    : TfrmAdminToolsPatientRepair(AOwner) {
    SetDescription(
        AdminToolsText("Remove Orphaned Subtransactions"),
        AdminToolsText("This utility examines all transactions in the system for the specified "
                       "patient, searching for any subtransactions that should not be present.  "
                       "By running this utility, multiple issues regarding patient balances can "
                       "be corrected."));
}

std::int32_t TfrmAdminToolsRemoveSubtransOrphans::Repair(ILegacySvc &Svc, std::int32_t APatientID) {
    // The returned count goes straight to AdminToolsRepairResultText by way of GoodClick.
    return Svc.RemoveOrphanedSubtransactions(APatientID);
}

QString TfrmAdminToolsRemoveSubtransOrphans::FinishedText() const {
    return AdminToolsText("The utility has finished scanning the requested patient's transaction "
                          "history.  %1");
}

TfrmAdminToolsFixPhantomInsurance::TfrmAdminToolsFixPhantomInsurance(TComponent *AOwner)
    : TfrmAdminToolsPatientRepair(AOwner) {
    SetDescription(
        AdminToolsText("Fix Phantom Insurance Records"),
        AdminToolsText("This utility examines a patient's record and removes any insurance links "
                       "that are invalid, yet uneditable through the standard user interface."));
}

std::int32_t TfrmAdminToolsFixPhantomInsurance::Repair(ILegacySvc &Svc, std::int32_t APatientID) {
    return Svc.FixPhantomInsurance(APatientID);
}

QString TfrmAdminToolsFixPhantomInsurance::FinishedText() const {
    return AdminToolsText("The utility has finished scanning the requested patient's records.  %1");
}

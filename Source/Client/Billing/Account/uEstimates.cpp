/*
 * Lists a patient's estimates, which are visits stored with the post status "N", and opens other
 * windows to add, edit, delete or print them. LoadEstimates copies the records into an in-memory
 * dataset that feeds the grid, and it also decides which commands are enabled. It runs at
 * construction, on a change of patient and when a message reports a saved or deleted transaction
 * of that patient. The click handlers work on the dataset's current record and pass its ID on. A
 * wrapper places the form in the host's page, and a static object registers that wrapper under the
 * item's ID.
 */
#include "uEstimates.h"

#include "uBillingNeighbourWindows.h"
#include "uVisitEditor.h"

#include "uAccountingConsts.h"
#include "uDoctorsData.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEstimates, TfrmZOLTDBForm)

namespace {

// The context is a fixed text, so translations have to be filed under "uEstimates" and not under a
// class name.
QString EsText(const char *Source) {
    return QCoreApplication::translate("uEstimates", Source);
}

// The registrar at the end of the file uses this ID both to set and to remove the opener.
const char EstimatesItemID[] = "CA12F64BE7FA4767BA7DC0FB786E6454";
// Message numbers that HandMessage reacts to; they have to equal the ones the senders use.
constexpr int EsTransactionSaved = 43;
constexpr int EsTransactionDeleted = 48;

} // namespace

// Builds in order of dependence: the dataset with its fields, the data source, the commands, the
// label and the grid, and the first load last.
TfrmEstimates::TfrmEstimates(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetName(QStringLiteral("frmEstimates"));
    SetCaption(EsText("Estimates"));
    cdsMain = new TClientDataSet(this);
    cdsMain->SetName(QStringLiteral("cdsMain"));
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger, 0);
    cdsMain->FieldDefs().Add(QStringLiteral("DoctorID"), TFieldType::ftInteger, 0);
    cdsMain->FieldDefs().Add(QStringLiteral("DoctorName"), TFieldType::ftString, 50);
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionDate"), TFieldType::ftDateTime, 0);
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionAmount"), TFieldType::ftCurrency, 0);
    cdsMain->FieldDefs().Add(QStringLiteral("DetailID"), TFieldType::ftInteger, 0);
    // The field definitions must be complete before this call, and FieldByName below finds the
    // fields because of it.
    cdsMain->CreateDataSet();
    // The cast is unchecked and holds because TransactionDate is defined above as ftDateTime;
    // change both together.
    static_cast<TDateTimeField *>(cdsMain->FieldByName(QStringLiteral("TransactionDate")))
        ->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrMain = new TDataSource(this);
    dsrMain->SetDataSet(cdsMain);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(2, 2, 2, 2);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    // Creates a command, puts it on the toolbar and runs its handler inside Guarded. Toolbar order
    // is therefore the order of the calls below.
    const auto Item = [this](const char *Name, const char *Caption,
                             void (TfrmEstimates::*Click)()) {
        auto *Action = new QAction(EsText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Click] { Guarded([this, Click] { (this->*Click)(); }); });
        tbrMain->addAction(Action);
        return Action;
    };
    itmAdd = Item("itmAdd", "Add", &TfrmEstimates::itmAddClick);
    itmEdit = Item("itmEdit", "Edit", &TfrmEstimates::itmEditClick);
    itmDelete = Item("itmDelete", "Delete", &TfrmEstimates::itmDeleteClick);
    tbrMain->addSeparator();
    itmPrintClaim =
        Item("itmPrintClaim", "Print Estimate Claim Form", &TfrmEstimates::itmPrintClaimClick);
    itmPrintEstimate =
        Item("itmPrintEstimate", "Print Patient Estimate", &TfrmEstimates::itmPrintEstimateClick);
    Layout->addWidget(tbrMain);
    lblNoEstimates = new QLabel(EsText("There are no estimates for this patient."), Client);
    lblNoEstimates->setObjectName(QStringLiteral("lblNoEstimates"));
    lblNoEstimates->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoEstimates);
    grdEstimates = new TdxDBGrid(this);
    grdEstimates->SetName(QStringLiteral("grdEstimates"));
    grdEstimates->setParent(Client);
    grdEstimates->SetDataSource(dsrMain);
    grdEstimates->SetKeyFieldName(QStringLiteral("TransactionID"));
    grdEstimates->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                             DBGridOption(TDBGridOption::gopColumnSizing));
    // Each Field has to name a field defined in cdsMain above.
    const struct {
        const char *Field;
        const char *Title;
        int Width;
    } Columns[] = {{"TransactionDate", "Date", 100},
                   {"DoctorName", "Provider", 220},
                   {"TransactionAmount", "Amount", 100}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdEstimates->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(EsText(C.Title));
        Column->SetWidth(C.Width);
        // The statement in LoadEstimates has no ORDER BY, so this setting is what asks for the
        // latest estimate first.
        if (qstrcmp(C.Field, "TransactionDate") == 0)
            Column->SetSortOrder(TDBGridSortOrder::gsoDescending);
    }
    // A double click does not go through the Edit action, so a disabled action would not stop it;
    // itmEditClick tests for that itself.
    grdEstimates->OnDblClick = [this](TObject *) { Guarded([this] { itmEditClick(); }); };
    Layout->addWidget(grdEstimates, 1);
    // Has to stay at the end, because the load shows or hides the label and enables the commands
    // created above.
    LoadEstimates();
}

TfrmEstimates::~TfrmEstimates() = default;

// The record is stored first, as LoadEstimates takes the patient from FPatient.
void TfrmEstimates::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    LoadEstimates();
}

// Refills the dataset from scratch. Without a patient (an ID of 0 or less) nothing is queried, and
// the form ends up in the same state as for a patient without estimates: label shown, commands
// off.
void TfrmEstimates::LoadEstimates() {
    // Keeps the grid from following each Append and Post; it has to be matched by the
    // EnableControls below.
    cdsMain->DisableControls();
    cdsMain->EmptyDataSet();
    if (FPatient.PatientID > 0) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT TransactionID, PatientID, TransactionDate, TransactionAmount, "
            "TransactionType, DoctorID, LinkedTransactionID, DetailID, HasComments FROM Trans "
            "WHERE PatientID = :PatientID AND PostStatus = :PostStatus AND TransactionType = "
            ":TransactionType"));
        Query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(FPatient.PatientID);
        // Posted transactions carry "P" and belong to the ledger; "N" keeps the two apart.
        Query.ParamByName(QStringLiteral("PostStatus"))->SetAsString(QStringLiteral("N"));
        Query.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("V"));
        Query.Open();
        TdatDoctorsData Doctors;
        for (; !Query.Eof(); Query.Next()) {
            const auto From = [&Query](const char *Name) {
                return Query.FieldByName(QLatin1String(Name));
            };
            cdsMain->Append();
            // These names must exist both in the select list and in the dataset's field
            // definitions.
            for (const char *Name :
                 {"TransactionID", "DoctorID", "TransactionDate", "TransactionAmount", "DetailID"})
                cdsMain->FieldByName(QLatin1String(Name))->SetValue(From(Name)->Value());
            // An unknown provider leaves DoctorName blank, and the estimate is still listed.
            if (Doctors.LookupDoctor(From("DoctorID")->AsInteger()))
                cdsMain->FieldByName(QStringLiteral("DoctorName"))
                    ->SetAsString(Doctors.qryDoctorsShortName());
            cdsMain->Post();
        }
    }
    // Appending leaves the last record current. The commands act on the current record, so it is
    // set back to a defined one.
    cdsMain->First();
    cdsMain->EnableControls();
    const bool Empty = cdsMain->IsEmpty();
    lblNoEstimates->setVisible(Empty);
    // The Add command is left out, since it needs no record and must work on an empty list.
    for (QAction *Command : {itmEdit, itmDelete, itmPrintClaim, itmPrintEstimate})
        Command->setEnabled(!Empty);
}

// For these two messages Param1 is read as the patient's ID. With patient 17 shown, a message for
// 18 changes nothing and one for 17 reloads the list; without a patient both are ignored.
void TfrmEstimates::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg == EsTransactionSaved || Msg == EsTransactionDeleted) && PatientID() > 0 &&
        std::int32_t(Param1) == PatientID())
        LoadEstimates();
}

// Returns 0 for an empty dataset, which is why the handlers test for a value above 0.
std::int32_t TfrmEstimates::CurrentTransactionID() const {
    return cdsMain->IsEmpty() ? 0
                              : cdsMain->FieldByName(QStringLiteral("TransactionID"))->AsInteger();
}

void TfrmEstimates::itmAddClick() {
    AddVisitMDI(PatientID(), true, this, Date());
}

void TfrmEstimates::itmEditClick() {
    if (itmEdit->isEnabled() && CurrentTransactionID() > 0)
        EditVisitMDI(CurrentTransactionID(), this);
}

void TfrmEstimates::itmDeleteClick() {
    if (!itmDelete->isEnabled() || CurrentTransactionID() <= 0)
        return;
    // Nothing is removed from the list here. The row goes when the message for the deleted
    // transaction arrives and HandMessage reloads.
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::DeleteTransaction),
        BillingWindowArgs(
            {{"TransactionID", QString::number(CurrentTransactionID())},
             {"DetailID", cdsMain->FieldByName(QStringLiteral("DetailID"))->AsString()},
             {"TransactionType", QStringLiteral("V")},
             {"Confirm", QStringLiteral("T")}}));
}

// Finds the insurance claim linked to the current estimate and returns its transaction ID, or 0 if
// there is none. The profile comes back through the parameter and can be 0 even when a claim was
// found, so the caller has to test both.
std::int32_t TfrmEstimates::EstimateClaim(std::int32_t &PaperClaimProfileID) const {
    // Set before the early returns, so that they don't hand back the caller's old value.
    PaperClaimProfileID = 0;
    const std::int32_t Estimate = CurrentTransactionID();
    if (Estimate <= 0)
        return 0;
    TZOLTAbstractQuery Claim;
    Claim.SQL()->SetText(QStringLiteral("SELECT TransactionID FROM Trans WHERE "
                                        "LinkedTransactionID = :LinkedTransactionID AND "
                                        "TransactionType = :TransactionType"));
    Claim.ParamByName(QStringLiteral("LinkedTransactionID"))->SetAsInteger(Estimate);
    Claim.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("I"));
    Claim.Open();
    if (Claim.Eof())
        return 0;
    const std::int32_t ClaimID = Claim.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
    // The paper profile of the company of the primary policy in force on the estimate's day.
    TZOLTAbstractQuery Profile;
    // OrderID 1 picks the primary policy. A period without an end date counts as still running,
    // and both its first and last day belong to it.
    Profile.SQL()->SetText(QStringLiteral(
        "SELECT ic.PAPERCLAIMPROFILEID FROM PatInsHi h JOIN PatInsLi l ON "
        "l.PatientInsuranceHistoryID = h.PatientInsuranceHistoryID JOIN PatIns p ON "
        "p.PatientInsuranceID = l.PatientInsuranceID JOIN InsComp ic ON ic.INSURANCEID = "
        "p.InsuranceID WHERE h.PatientID = :PatientID AND h.StartDate <= :OnDay AND (h.EndDate "
        "IS NULL OR h.EndDate >= :OnDay2) AND l.OrderID = 1"));
    // The time of day is dropped for the comparison with the end date. An estimate of June 30,
    // 14:30 would otherwise lie after a period ending June 30 at midnight and find no profile.
    const TDateTime OnDay =
        DateOf(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    Profile.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID());
    Profile.ParamByName(QStringLiteral("OnDay"))->SetAsDateTime(OnDay);
    Profile.ParamByName(QStringLiteral("OnDay2"))->SetAsDateTime(OnDay);
    Profile.Open();
    if (!Profile.Eof())
        PaperClaimProfileID =
            Profile.FieldByName(QStringLiteral("PAPERCLAIMPROFILEID"))->AsInteger();
    return ClaimID;
}

void TfrmEstimates::itmPrintClaimClick() {
    std::int32_t PaperClaimProfileID = 0;
    const std::int32_t ClaimID = EstimateClaim(PaperClaimProfileID);
    // Also covers the empty list, for which EstimateClaim returns 0. If the claim or the paper
    // profile is missing, the command ends without opening a window.
    if (ClaimID <= 0 || PaperClaimProfileID <= 0)
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::PaperClaim),
        BillingWindowArgs({{"TransactionID", QString::number(ClaimID)},
                           {"PaperClaimProfileID", QString::number(PaperClaimProfileID)}}));
}

void TfrmEstimates::itmPrintEstimateClick() {
    if (!itmPrintEstimate->isEnabled() || CurrentTransactionID() <= 0)
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::EstimateReport),
        BillingWindowArgs({{"TransactionID", QString::number(CurrentTransactionID())}}));
}

// -- the tab's item object

TCentralEstimatesWrapper::TCentralEstimatesWrapper()
    : FForm(TfrmZOLTForm::Create<TfrmEstimates>(nullptr)) {}

// Frees the form if it is still there; FreePanel may have been called before.
TCentralEstimatesWrapper::~TCentralEstimatesWrapper() {
    FreePanel();
}

// Puts the form into the host's page and shows it; if the form has already been freed, the call
// does nothing.
void TCentralEstimatesWrapper::Prepare(QWidget *Parent) {
    if (!FForm)
        return;
    FForm->setParent(Parent);
    if (Parent) {
        // A layout the page already has is reused, because a widget can have just one. Its margins
        // are set to 0 in either case.
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->setContentsMargins(0, 0, 0, 0);
        Parent->layout()->addWidget(FForm);
    }
    FForm->show();
}

void TCentralEstimatesWrapper::FreePanel() {
    delete FForm.data();
}

void TCentralEstimatesWrapper::SetPatient(const PatientPassRec &Patient) {
    if (FForm)
        FForm->SetPatient(Patient);
}

namespace {

// A static object, so the opener is registered when the program or library is loaded, without a
// call from elsewhere.
const struct TEstimatesRegistrar {
    TEstimatesRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(EstimatesItemID),
                                            BillingOpener<TCentralEstimatesWrapper>());
    }
    // Replaces the opener with an empty one, so the registry keeps nothing that refers to this
    // unit after it is torn down.
    ~TEstimatesRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(EstimatesItemID), {});
    }
} EstimatesRegistrar;

} // namespace

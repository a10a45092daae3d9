/*
 * Builds the criteria form for a report made on the server, checks the choices and turns them into
 * one options object for the billing service. The constructor creates the frames and payment
 * buttons that the other methods read, and PaymentTypeClick keeps the insurance frame in step with
 * those buttons. GetReportFromServer reads the controls as they stand and does not check them
 * again, so the rules on procedures and dates rest on CheckValidity. A static object at the end of
 * the code ties the form to its report item for as long as the module is loaded.
 */
#include "uProcedurePaid.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uLocationSelectFrame.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDatePicker.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "UI/Guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmProcedurePaidOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

// Key of the report item. The registrar sets and clears the opener under this same value, so both
// uses must stay equal.
constexpr const char *PpItemID = "695E86090DDF48C0B1475E08FD6239E9";

QString PpText(const char *Source) {
    return QCoreApplication::translate("uProcedurePaid", Source);
}

} // namespace

TfrmProcedurePaidOptions::TfrmProcedurePaidOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(PpText("Procedure Paid Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 700, 520);
    auto *Columns = new QHBoxLayout(Panel);
    Columns->setContentsMargins(0, 0, 0, 0);
    auto *Left = new QVBoxLayout;
    auto *Right = new QVBoxLayout;
    Columns->addLayout(Left, 1);
    Columns->addLayout(Right, 1);
    fraProcedures = TZOLTFrame::Create<TfraProcedureMultiSelect>(this);
    fraProcedures->setParent(Panel);
    fraProcedures->setMinimumHeight(220);
    Left->addWidget(fraProcedures, 1);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    Left->addWidget(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    fraDoctorSelect->Prepare(true);
    Right->addWidget(fraDoctorSelect);
    fraLocationSelect = TZOLTFrame::Create<TfraLocationSelect>(this);
    fraLocationSelect->setParent(Panel);
    fraLocationSelect->Prepare(true);
    Right->addWidget(fraLocationSelect);
    grpPayments = new QGroupBox(PpText("Selected Payments"), Panel);
    grpPayments->setObjectName(QStringLiteral("grpPayments"));
    auto *PaymentsLayout = new QVBoxLayout(grpPayments);
    rdoPatientPayments = new QRadioButton(PpText("Patient payments only"), grpPayments);
    rdoPatientPayments->setObjectName(QStringLiteral("rdoPatientPayments"));
    rdoBothPayments = new QRadioButton(PpText("Patient and Insurance payments"), grpPayments);
    rdoBothPayments->setObjectName(QStringLiteral("rdoBothPayments"));
    rdoInsurancePayments = new QRadioButton(PpText("Insurance payments only"), grpPayments);
    rdoInsurancePayments->setObjectName(QStringLiteral("rdoInsurancePayments"));
    // The buttons are connected before fraInsuranceSelect exists. That works because none of them
    // is checked until the end of the constructor; checking one here would run PaymentTypeClick on
    // a null pointer.
    for (QRadioButton *Button : {rdoPatientPayments, rdoBothPayments, rdoInsurancePayments}) {
        PaymentsLayout->addWidget(Button);
        connect(Button, &QRadioButton::toggled, this,
                [this] { Guarded([this] { PaymentTypeClick(); }); });
    }
    Right->addWidget(grpPayments);
    fraInsuranceSelect = TZOLTFrame::Create<TfraInsuranceSelect>(this);
    fraInsuranceSelect->setParent(Panel);
    Right->addWidget(fraInsuranceSelect);
    // The trailing stretch takes up the space that is freed when the insurance frame is hidden, so
    // the frames above it stay at the top.
    Right->addStretch(1);
    // Must come after the insurance frame is created, since the toggled signal runs
    // PaymentTypeClick at once. The direct call that follows sets the frame's visibility without
    // relying on the signal.
    rdoInsurancePayments->setChecked(true);
    PaymentTypeClick();
    // Only enlarges the window: a width of 900 stays 900, while 600 becomes 850.
    resize(std::max(width(), 850), std::max(height(), 560));
}

TfrmProcedurePaidOptions::~TfrmProcedurePaidOptions() = default;

void TfrmProcedurePaidOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2 || Kind == 3001)
        Value = QStringLiteral("Procedure Paid Report");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

// Reads the button's state instead of a signal argument. One change of choice fires toggled twice,
// for the button going off and the one going on, and the last call leaves the right result.
void TfrmProcedurePaidOptions::PaymentTypeClick() {
    fraInsuranceSelect->setVisible(rdoInsurancePayments->isChecked());
}

// Stops at the first problem, so the user sees one message at a time. The base class is asked
// first, then the procedures, then the dates.
bool TfrmProcedurePaidOptions::CheckValidity() {
    if (!TfrmReportOptionsFastReportServerSideBilling::CheckValidity())
        return false;
    const QString Problem = PpText("Problem");
    if (fraProcedures->memList->IsEmpty()) {
        IssueAtControl(fraProcedures, Problem,
                       PpText("You have not selected a procedure.  You must select at least one "
                              "procedure to continue."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // The date pickers count only for a custom range; with all dates chosen, whatever they hold is
    // ignored.
    if (!fraDateSelect->AllDates()) {
        const TDateTime Start = fraDateSelect->fdpStartDate->SelectedDate();
        const TDateTime End = fraDateSelect->fdpEndDate->SelectedDate();
        // A value of zero or less is taken as no date. If both are missing, the message points at
        // the start date.
        if (Start.Value() <= 0 || End.Value() <= 0) {
            IssueAtControl(Start.Value() <= 0 ? fraDateSelect->fdpStartDate
                                              : fraDateSelect->fdpEndDate,
                           Problem,
                           PpText("To specify a custom date range, please enter both a valid "
                                  "start date and end date."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
        // Times of day are dropped before comparing, so a one-day range is valid even if the start
        // carries 14:00 and the end 09:00.
        if (DateOf(Start) > DateOf(End)) {
            IssueAtControl(fraDateSelect->fdpStartDate, Problem,
                           PpText("The start date cannot be greater that the end date.  Enter a "
                                  "start date that is less than the end date."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
    }
    return true;
}

void TfrmProcedurePaidOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TProcedurePaidOptions>();
    // The loop moves the frame's own cursor and leaves it at the end of the list.
    TDataSet &List = *fraProcedures->memList;
    for (List.First(); !List.Eof(); List.Next())
        Options->ProcedureIDs()->Add(
            List.FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger());
    Options->SetAllDates(fraDateSelect->AllDates());
    if (!Options->AllDates()) {
        Options->SetStartDate(DateOf(fraDateSelect->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDateSelect->fdpEndDate->SelectedDate()));
    }
    if (fraDoctorSelect->rdoSpecificDoctor->isChecked()) {
        Options->SetDoctorID(fraDoctorSelect->DoctorID());
        Options->SetDoctorName(fraDoctorSelect->FullName());
    } else {
        // -1 tells the server that no single doctor was chosen; the name is then left unset. The
        // location below follows the same rule.
        Options->SetDoctorID(-1);
    }
    if (fraLocationSelect->rdoSpecificLocation->isChecked()) {
        Options->SetLocationID(fraLocationSelect->LocationID());
        Options->SetLocationName(fraLocationSelect->SelectedName());
    } else {
        Options->SetLocationID(-1);
    }
    if (rdoPatientPayments->isChecked()) {
        Options->SetPaymentTypes(TProcedurePaidPaymentTypes::pptPatientsOnly);
    } else if (rdoBothPayments->isChecked()) {
        Options->SetPaymentTypes(TProcedurePaidPaymentTypes::pptBoth);
    } else {
        Options->SetPaymentTypes(TProcedurePaidPaymentTypes::pptInsuranceOnly);
        // Company and group share the InsuranceID field, and IsInsuranceGroup tells which of them
        // it holds: group 7 is sent as true with 7, company 7 as false with 7. The insurance
        // fields are filled only in this branch, so the other two payment choices send them as
        // constructed.
        if (fraInsuranceSelect->rdoSpecificInsurance->isChecked()) {
            Options->SetIsInsuranceGroup(false);
            Options->SetInsuranceID(fraInsuranceSelect->InsuranceID());
            Options->SetInsuranceName(fraInsuranceSelect->cbxInsurance->currentText());
        } else if (fraInsuranceSelect->rdoInsuranceGroup->isChecked()) {
            Options->SetIsInsuranceGroup(true);
            Options->SetInsuranceID(fraInsuranceSelect->InsuranceGroupID());
            Options->SetInsuranceName(fraInsuranceSelect->cbxInsuranceGroup->currentText());
        } else {
            Options->SetInsuranceID(-1);
        }
    }
    // The service gets a plain pointer; Options stays owned here and is freed when the method
    // returns.
    FileID = ReportsBillingSvc->ProcedurePaidReport(Options.get());
}

namespace {

// Registers on construction and unregisters on destruction, so the opener does not outlive the
// code it refers to.
const struct TProcedurePaidRegistrar {
    TProcedurePaidRegistrar() {
        SetBillingReportOpener(PpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmProcedurePaidOptions>());
    }
    ~TProcedurePaidRegistrar() { ClearBillingReportOpener(PpItemID); }
} ProcedurePaidRegistrar;

} // namespace

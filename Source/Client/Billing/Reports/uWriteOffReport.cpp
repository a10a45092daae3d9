/*
 * Gathers the criteria of the write-off report and asks the billing service to build it. The
 * constructor lays out the date frame, the provider frame and the checkable list of types;
 * CheckValidity refuses a list with nothing ticked, and GetReportFromServer copies the controls
 * into an options object and hands back the file ID from the service. A static registrar ties the
 * form to its menu item ID while the module is loaded. The row order of the list is shared
 * knowledge between the constructor and GetReportFromServer.
 */
#include "uWriteOffReport.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"

#include "KVSvrBilling_Intf.h"

#include "KelDatePicker.h"

#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmWriteOffReportOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *WoItemID = "056742F5A9124A94825BB2043F43952F";

QString WoText(const char *Source) {
    return QCoreApplication::translate("uWriteOffReport", Source);
}

} // namespace

TfrmWriteOffReportOptions::TfrmWriteOffReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(WoText("Write Off Report Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 360, 430);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDateSelect = TZOLTFrame::Create<TfraDateSelect>(this);
    fraDateSelect->setParent(Panel);
    // Last month's write-offs unless told otherwise.
    fraDateSelect->rdoCustomDateRange->setChecked(true);
    // QRadioButton::setChecked from code emits toggled but not clicked, so the frame's click
    // handler is called by hand after the button is set.
    fraDateSelect->rdoIncludeAllDatesClick(nullptr);
    // addMonths clamps to the last day of a shorter month: opened on 31 March, the range starts on
    // 28 or 29 February and ends on 31 March.
    fraDateSelect->fdpStartDate->SetSelectedDate(
        QDateToDateTime(DateTimeToQDate(Date()).addMonths(-1)));
    fraDateSelect->fdpEndDate->SetSelectedDate(Date());
    Layout->addWidget(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    fraDoctorSelect->Prepare(true);
    Layout->addWidget(fraDoctorSelect);
    auto *Types = new QGroupBox(WoText("Write Off Types To Include"), Panel);
    Types->setObjectName(QStringLiteral("grpWriteOffTypes"));
    auto *TypesLayout = new QVBoxLayout(Types);
    lstWriteOffTypes = new QListWidget(Types);
    lstWriteOffTypes->setObjectName(QStringLiteral("lstWriteOffTypes"));
    // GetReportFromServer reads these rows by number, so a caption added, removed or moved here
    // needs the same change there.
    for (const char *Caption : {"Insurance Write Off", "Bad Debt", "Small Debt"}) {
        auto *Item = new QListWidgetItem(WoText(Caption), lstWriteOffTypes);
        Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        Item->setCheckState(Qt::Checked);
    }
    lstWriteOffTypes->setFixedHeight(70);
    TypesLayout->addWidget(lstWriteOffTypes);
    Layout->addWidget(Types);
    Layout->addStretch(1);
    resize(std::max(width(), 500), std::max(height(), 460));
}

TfrmWriteOffReportOptions::~TfrmWriteOffReportOptions() = default;

void TfrmWriteOffReportOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = QStringLiteral("WRITEOFFREPORT");
    else if (Kind == 3001)
        Value = WoText("Write Off Report");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

bool TfrmWriteOffReportOptions::CheckValidity() {
    // The inherited check goes first, so the message about the types appears only when that one
    // has passed.
    if (!TfrmReportOptionsFastReportServerSideBilling::CheckValidity())
        return false;
    for (int Row = 0; Row < lstWriteOffTypes->count(); ++Row)
        if (lstWriteOffTypes->item(Row)->checkState() == Qt::Checked)
            return true;
    IssueAtControl(lstWriteOffTypes, WoText("Problem"),
                   WoText("There are no write off types selected to report.  You must select at "
                          "least one write off type."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmWriteOffReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TWriteOffReportOptions>();
    Options->SetAllDates(fraDateSelect->AllDates());
    if (!Options->AllDates()) {
        // DateOf drops the time of day, so 14:30 on the 5th is sent as the 5th at midnight. With
        // all dates chosen neither date is set.
        Options->SetStartDate(DateOf(fraDateSelect->fdpStartDate->SelectedDate()));
        Options->SetEndDate(DateOf(fraDateSelect->fdpEndDate->SelectedDate()));
    }
    const bool One = fraDoctorSelect->rdoSpecificDoctor->isChecked();
    // -1 tells the server that no single provider was chosen.
    Options->SetDoctorID(One ? fraDoctorSelect->DoctorID() : -1);
    // A provider's name only for a real key.
    if (One && fraDoctorSelect->DoctorID() > 0)
        Options->SetDoctorName(fraDoctorSelect->FullName());
    const auto Checked = [this](int Row) {
        return lstWriteOffTypes->item(Row)->checkState() == Qt::Checked;
    };
    // Rows 0, 1 and 2 are the insurance, bad debt and small debt captions, in the order the
    // constructor added them.
    Options->SetInsurance(Checked(0));
    Options->SetBadDebt(Checked(1));
    Options->SetSmallDebt(Checked(2));
    // The service gets a plain pointer; the options stay owned here and are freed on return.
    FileID = ReportsBillingSvc->WriteOffReport(Options.get());
}

namespace {

const struct TWriteOffReportRegistrar {
    TWriteOffReportRegistrar() {
        SetBillingReportOpener(WoItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmWriteOffReportOptions>());
    }
    ~TWriteOffReportRegistrar() { ClearBillingReportOpener(WoItemID); }
} WriteOffReportRegistrar;

} // namespace

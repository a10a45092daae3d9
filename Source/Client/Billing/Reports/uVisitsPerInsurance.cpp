/*
 * Counts visit transactions and their charges per primary insurance company and prints one line
 * for each company. The options window turns its choices into criteria, has the report window
 * collect under a status display, then sets the sort order and hands the report over to print
 * itself. Collecting reads the coverage periods first, then the visits, and matches the two in
 * memory by patient and date. The rows land in cdsReport, which the bands print from, so it must
 * be filled and sorted before Run. A static object at the end registers the options window as the
 * opener for this report.
 */
#include "uVisitsPerInsurance.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uInsuranceData.h"
#include "uLocationSelectFrame.h"
#include "uPatientInsuranceProcedures.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

KV_DEFINE_CLASS(TfrmVisitsPerInsurance, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmVisitsPerInsuranceOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *VpiItemID = "1C40706D76524823A9C8F0685C3EE03B";

// Qt finds a translation by this context and the exact source text, so a reworded literal shows
// untranslated until its translation is updated too.
QString VpiText(const char *Source) {
    return QCoreApplication::translate("uVisitsPerInsurance", Source);
}

} // namespace

TfrmVisitsPerInsurance::TfrmVisitsPerInsurance(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(VpiText("Visits Per Insurance Company"));
    LoggingName = QStringLiteral("Visits per Insurance");
    qrpReport->ReportTitle = VpiText("Visits Per Insurance Company");
    cdsReport = new TMemDataSet(this);
    cdsReport->SetName(QStringLiteral("cdsReport"));
    // Fields and indexes are defined before CreateDataSet, which builds the set from them.
    cdsReport->FieldDefs().Add(QStringLiteral("InsuranceName"), TFieldType::ftString, 30);
    cdsReport->FieldDefs().Add(QStringLiteral("NumVisits"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("InsuranceID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("Charges"), TFieldType::ftCurrency);
    // Equal counts keep one order from run to run.
    cdsReport->AddIndex(QStringLiteral("NumVisits"),
                        QStringLiteral("NumVisits;InsuranceName;InsuranceID"), 0,
                        QStringLiteral("NumVisits"));
    // The ID keeps rows of the same name in a fixed order, for instance several companies that all
    // print as "Unknown".
    cdsReport->AddIndex(QStringLiteral("InsuranceName"),
                        QStringLiteral("InsuranceName;InsuranceID"));
    cdsReport->CreateDataSet();
    qrpReport->DataSet = cdsReport;

    auto *Heads = new TQRBand(qrpReport);
    Heads->SetName(QStringLiteral("bndColumnHeader"));
    Heads->BandType = TQRBandType::rbColumnHeader;
    Heads->Height = 0.25;
    SetHeaderColor(Heads);
    AddLabel(Heads, QStringLiteral("lblInsurance"), VpiText("Insurance"), 0.05, 0.03, 3.5);
    AddLabel(Heads, QStringLiteral("lblVisits"), VpiText("Visits"), 4.0, 0.03, 1.0)->Alignment =
        TAlignment::taRightJustify;
    AddLabel(Heads, QStringLiteral("lblCharges"), VpiText("Charges"), 5.4, 0.03, 1.5)->Alignment =
        TAlignment::taRightJustify;

    // The figures repeat the offsets, widths and right alignment of their headings (4.0 and 1.0,
    // 5.4 and 1.5), so move a heading and its column together.
    DetailBand1->Height = 0.22;
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("InsuranceName"), 0.05,
                                 3.8);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("NumVisits"), 4.0, 1.0)
        ->Alignment = TAlignment::taRightJustify;
    AddBillingReportMoney(DetailBand1, cdsReport, QStringLiteral("Charges"), 5.4, 1.5);
}

TfrmVisitsPerInsurance::~TfrmVisitsPerInsurance() = default;

// One row for each transaction of type V that has its visit; the inner join drops the others. No
// order is asked for, since Collect only adds up and the indexes of cdsReport do the sorting.
TReportSql TfrmVisitsPerInsurance::Sql(const TPeriodCriteria &C) {
    TReportSql Sql(QStringLiteral(
        "SELECT Trans.PatientID, Trans.TransactionDate, Trans.TransactionAmount FROM Trans\n"
        "INNER JOIN Visits ON Visits.VisitID = Trans.DetailID"));
    Sql.WhereText(QStringLiteral("Trans.TransactionType"), QStringLiteral("V"));
    // The criteria come in as const, so the patient is cleared in a copy: this report covers all
    // patients.
    TPeriodCriteria Keys = C;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    return Sql;
}

// Starts from the same visits as Sql, so the two must keep the same filters, or a visit could miss
// its patient's periods and count as uninsured. The left joins keep a period that has no primary
// policy, with a null InsuranceID. DISTINCT folds the repeats: a patient with 3 visits and 2
// periods of one link each joins to 6 rows and comes back as 2.
TReportSql TfrmVisitsPerInsurance::CoverageSql(const TPeriodCriteria &C) {
    // Each period once, with its first link of billing order 1 and that policy's company.
    TReportSql Sql(QStringLiteral(
        "SELECT DISTINCT H.PatientInsuranceHistoryID, H.PatientID, H.StartDate, H.EndDate, "
        "L.PatientInsuranceLinkID, I.InsuranceID FROM Trans\n"
        "INNER JOIN Visits ON Visits.VisitID = Trans.DetailID\n"
        "INNER JOIN PatInsHi H ON H.PatientID = Trans.PatientID\n"
        "LEFT JOIN PatInsLi L ON L.PatientInsuranceHistoryID = H.PatientInsuranceHistoryID AND "
        "L.OrderID = 1\n"
        "LEFT JOIN PatIns I ON I.PatientInsuranceID = L.PatientInsuranceID"));
    Sql.WhereText(QStringLiteral("Trans.TransactionType"), QStringLiteral("V"));
    TPeriodCriteria Keys = C;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    // CoverageOf needs the rows of a period next to each other, lowest link first, and PrimaryOn
    // needs a patient's periods in this order.
    Sql.SetTail(QStringLiteral(
        "ORDER BY H.PatientID, H.PatientInsuranceHistoryID, L.PatientInsuranceLinkID"));
    return Sql;
}

QHash<int, std::vector<TfrmVisitsPerInsurance::TCoverage>>
TfrmVisitsPerInsurance::CoverageOf(const TPeriodCriteria &C) {
    QHash<int, std::vector<TCoverage>> Result;
    int LastPeriod = 0;
    ForEachPeriodRow(CoverageSql(C), {}, [&](TDataSet &Row) {
        const int Period =
            Row.FieldByName(QStringLiteral("PatientInsuranceHistoryID"))->AsInteger();
        // Only the first row of a period counts. Rows of period 7 with links 12 and 15, then
        // period 8 with link 20, leave links 12 and 20.
        if (Period == LastPeriod)
            return;
        LastPeriod = Period;
        TField *End = Row.FieldByName(QStringLiteral("EndDate"));
        TField *Company = Row.FieldByName(QStringLiteral("InsuranceID"));
        // A null end date becomes the zero date that marks an open period, and a missing company
        // becomes the uninsured key.
        Result[Row.FieldByName(QStringLiteral("PatientID"))->AsInteger()].push_back(
            {Row.FieldByName(QStringLiteral("StartDate"))->AsDateTime(),
             End->IsNull() ? TDateTime() : End->AsDateTime(),
             Company->IsNull() ? UninsuredInsuranceID : Company->AsInteger()});
    });
    return Result;
}

// A period without a primary policy decides too: if it is the first in force, the visit is
// uninsured even when a later, overlapping period names a company.
int TfrmVisitsPerInsurance::PrimaryOn(const std::vector<TCoverage> &Periods, TDateTime Date) {
    // The first period in force decides, as the patient's insurance lookup does.
    for (const TCoverage &Period : Periods)
        if (IsInDatePeriod(Date, Period.StartDate, Period.EndDate))
            return Period.InsuranceID;
    // Reached when the patient has no periods or the date falls in none of them.
    return UninsuredInsuranceID;
}

// Adds up in memory and writes rows only after the last visit, so a stopped run leaves cdsReport
// empty, while Visits holds the number read so far.
bool TfrmVisitsPerInsurance::Collect(const TPeriodCriteria &C, int &Visits,
                                     const TPeriodProgress &Progress) {
    cdsReport->EmptyDataSet();
    Visits = 0;
    struct TCompany {
        int InsuranceID = 0;
        int Visits = 0;
        Currency Charges;
    };
    std::vector<TCompany> Companies;
    // Company ID to its position in Companies. Positions stay good when the vector grows, where
    // pointers would not.
    QHash<int, int> Row;
    const QHash<int, std::vector<TCoverage>> Periods = CoverageOf(C);
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Visit) {
        ++Visits;
        // A patient without periods gives an empty list here, which PrimaryOn answers with the
        // uninsured key.
        const int InsuranceID =
            PrimaryOn(Periods.value(Visit.FieldByName(QStringLiteral("PatientID"))->AsInteger()),
                      Visit.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
        auto Found = Row.constFind(InsuranceID);
        if (Found == Row.cend()) {
            Found = Row.insert(InsuranceID, int(Companies.size()));
            Companies.push_back({InsuranceID, 0, Currency()});
        }
        // Taken only after the possible push_back, which may move the elements. The first visit of
        // a company adds it with 0 visits, and the next line makes that 1.
        TCompany &Company = Companies[std::size_t(*Found)];
        ++Company.Visits;
        Company.Charges += Visit.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    });
    if (!Done)
        return false;
    // Names are looked up here, once per company, rather than once per visit.
    TdatInsuranceData Insurance(nullptr);
    for (const TCompany &Company : Companies) {
        QString Name = VpiText("Uninsured");
        // The uninsured key stands for no company, so it is not looked up. A company whose lookup
        // fails keeps its row, as "Unknown", so its visits still show.
        if (Company.InsuranceID != UninsuredInsuranceID)
            Name =
                Insurance.LookupInsurance(Company.InsuranceID)
                    ? Insurance.qryInsComp->FieldByName(QStringLiteral("InsuranceName"))->AsString()
                    : VpiText("Unknown");
        cdsReport->Append();
        cdsReport->FieldByName(QStringLiteral("InsuranceName"))->SetAsString(Name);
        cdsReport->FieldByName(QStringLiteral("NumVisits"))->SetAsInteger(Company.Visits);
        cdsReport->FieldByName(QStringLiteral("InsuranceID"))->SetAsInteger(Company.InsuranceID);
        cdsReport->FieldByName(QStringLiteral("Charges"))->SetAsCurrency(Company.Charges);
        cdsReport->Post();
    }
    cdsReport->MergeChangeLog();
    cdsReport->First();
    return true;
}

// Only switches between the two indexes made in the constructor, so the rows need not be collected
// again. The cursor then goes back to the top of the new order.
void TfrmVisitsPerInsurance::SetSortOrder(TSortOrder Order) {
    cdsReport->SetIndexName(Order == TSortOrder::InsuranceName ? QStringLiteral("InsuranceName")
                                                               : QStringLiteral("NumVisits"));
    cdsReport->First();
}

// Options.Preview is read here and must be set before the call. Clearing first keeps the lines of
// an earlier run out of the heading.
void TfrmVisitsPerInsurance::Run(const QStringList &Description) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    PrintReport(Options.Preview);
}

// -- the options window ------------------------------------------------------------------------

TfrmVisitsPerInsuranceOptions::TfrmVisitsPerInsuranceOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, VpiText("Visits Per Insurance Company"), QStringLiteral("Visits per Insurance"),
          QStringLiteral("Visits per Insurance"), false, 1, VpiText("Report Status")) {
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    fraLocationSelect = TZOLTFrame::Create<TfraLocationSelect>(this);
    AddCriterion(fraLocationSelect);
    // The base class owns the making of the date frame; this call only gives it its place after
    // provider and location.
    AddCriterion(fraDateSelect);
    grpSortOrder = new QGroupBox(VpiText("Sort Order"), this);
    grpSortOrder->setObjectName(QStringLiteral("grpSortOrder"));
    auto *Sort = new QVBoxLayout(grpSortOrder);
    rdoNumberOfVisits = new QRadioButton(VpiText("Number of Visits"), grpSortOrder);
    rdoNumberOfVisits->setObjectName(QStringLiteral("rdoNumberOfVisits"));
    rdoInsuranceName = new QRadioButton(VpiText("Insurance Name"), grpSortOrder);
    rdoInsuranceName->setObjectName(QStringLiteral("rdoInsuranceName"));
    rdoNumberOfVisits->setChecked(true);
    Sort->addWidget(rdoNumberOfVisits);
    Sort->addWidget(rdoInsuranceName);
    AddCriterion(grpSortOrder);
    CriteriaLayout->addStretch(1);
}

TfrmVisitsPerInsuranceOptions::~TfrmVisitsPerInsuranceOptions() = default;

// Calls the check of TfrmZOLTReportOptions directly, passing over TfrmPeriodReportOptions and
// whatever it would check. A reversed range therefore gets as far as the query and ends in the
// message that there are no visits.
bool TfrmVisitsPerInsuranceOptions::CheckValidity() {
    return TfrmZOLTReportOptions::CheckValidity();
}

void TfrmVisitsPerInsuranceOptions::FormShow(TObject *Sender) {
    TfrmPeriodReportOptions::FormShow(Sender);
    // Set after the base class has run, so all dates is what the window opens with. setChecked
    // does not emit clicked, so the click handler is called by hand.
    fraDateSelect->rdoIncludeAllDates->setChecked(true);
    fraDateSelect->rdoIncludeAllDatesClick(nullptr);
}

TPeriodCriteria TfrmVisitsPerInsuranceOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // An ID counts only while its "specific" button is checked; otherwise 0 stands for all,
    // whatever the frame still has selected.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.LocationID =
        fraLocationSelect->rdoSpecificLocation->isChecked() ? fraLocationSelect->LocationID() : 0;
    return C;
}

// Built from the same Criteria as the query, so the heading tells what was really selected: with
// "specific" checked but an ID of 0, it reads "All Providers".
QStringList TfrmVisitsPerInsuranceOptions::Description() const {
    const TPeriodCriteria C = Criteria();
    return {fraDateSelect->GenerateDesc(),
            C.DoctorID > 0 ? VpiText("Specific Provider: ") + fraDoctorSelect->FullName()
                           : VpiText("All Providers"),
            C.LocationID > 0 ? VpiText("Specific Location: ") + fraLocationSelect->SelectedName()
                             : VpiText("All Locations")};
}

void TfrmVisitsPerInsuranceOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The unique_ptr frees the report if the run is stopped or throws; only the release at the end
    // gives it up.
    auto Report = std::make_unique<TfrmVisitsPerInsurance>(&Application());
    TfrmVisitsPerInsurance *Window = Report.get();
    const bool Done = RunStatus([this, Window] {
        stsProcess->SetStatusMessage(VpiText("Please wait..."));
        int Visits = 0;
        const bool Read = Window->Collect(Criteria(), Visits, [this](int Percent) {
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // A stopped run may also have counted 0 visits, so the message needs a completed read.
        if (Read && Visits == 0)
            AbortWith(VpiText("There are no visits for the specified critieria."));
    });
    if (!Done)
        return;
    Window->SetSortOrder(rdoInsuranceName->isChecked()
                             ? TfrmVisitsPerInsurance::TSortOrder::InsuranceName
                             : TfrmVisitsPerInsurance::TSortOrder::NumberOfVisits);
    Window->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run(Description());
}

namespace {

// Constructed at program start and destroyed at exit, so the opener is registered without any call
// from elsewhere and removed under the same key.
const struct TVisitsPerInsuranceRegistrar {
    TVisitsPerInsuranceRegistrar() {
        SetBillingReportOpener(VpiItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmVisitsPerInsuranceOptions>());
    }
    ~TVisitsPerInsuranceRegistrar() { ClearBillingReportOpener(VpiItemID); }
} VisitsPerInsuranceRegistrar;

} // namespace

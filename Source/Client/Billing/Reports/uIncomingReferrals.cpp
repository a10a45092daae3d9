/*
 * Draws two bar graphs from visit transactions: the visits one referring provider sent, counted
 * per period, and a ranking of referring providers by visits or by patients. Each graph pairs an
 * options form with a data component. The form's Graph() passes its Criteria() to the component's
 * Fill(), which streams the rows of its own Sql() query and writes the totals to cdsData. Only
 * when that run succeeds does the component move into ShowGraph, together with a callback that
 * adds the series. A registrar object at the end links both forms to their report IDs.
 */
#include "uIncomingReferrals.h"

#include "uBillingReports.h"
#include "uTopReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uPatientStatistics.h"
#include "uPracticeSelectDataFrames.h"
#include "uReferData.h"
#include "uReferDoctorReportCriteriaFrame.h"
#include "uReportSql.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "KelEditButton.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TdatIncomingReferralUsageData, TComponent)
KV_DEFINE_CLASS(TfrmIncomingReferralUsageOptions, TfrmPeriodReportOptions)
KV_DEFINE_CLASS(TdatTopIncomingReferralsData, TComponent)
KV_DEFINE_CLASS(TfrmTopIncomingReferralsOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *IruItemID = "444A3ABD35F142A19C8C842E1C3A1C6C";
constexpr const char *TirItemID = "F18363CEEC37442A9EE78EFD554CF3F8";

QString IrText(const char *Source) {
    return QCoreApplication::translate("uIncomingReferrals", Source);
}

// Title line for the doctor filter. The radio button alone does not decide it: with Specific
// Doctor checked but an ID of 0, the line still reads All Doctors.
QString DoctorLine(const TfraDoctorSelect &Frame) {
    return Frame.rdoSpecificDoctor->isChecked() && Frame.DoctorID() > 0
               ? IrText("Specific Doctor: ") + Frame.FullName()
               : IrText("All Doctors");
}

} // namespace

// -- usage -------------------------------------------------------------------------------------

TdatIncomingReferralUsageData::TdatIncomingReferralUsageData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsData = NewPeriodTable(this, QStringLiteral("cdsData"), 30, {});
    cdsData->FieldDefs().Add(QStringLiteral("NumberOfReferrals"), TFieldType::ftInteger);
    cdsData->CreateDataSet();
}

TdatIncomingReferralUsageData::~TdatIncomingReferralUsageData() = default;

// Gives one row per visit transaction, since a transaction of type 'V' holds the visit's key in
// DetailID. Fill needs only the date and counts the rows itself.
TReportSql TdatIncomingReferralUsageData::Sql(const TPeriodCriteria &C, int ReferDoctorID) {
    TReportSql Sql(QStringLiteral("SELECT Trans.TransactionDate, Trans.DetailID FROM Trans\n"
                                  "INNER JOIN Visits ON Visits.VisitID = Trans.DetailID"));
    Sql.Where(QStringLiteral("Trans.TransactionType = 'V'"));
    Sql.WhereKey(QStringLiteral("Visits.ReferredByID"), ReferDoctorID);
    // Works on a copy so the caller's criteria stay as they were. Location and facility go back to
    // 0, the value Criteria() also uses for no particular doctor or patient, before AddTo turns
    // the keys into conditions.
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.FacilityID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    // Fill depends on this order: it closes a period as soon as a date falls into another one, so
    // unsorted rows would split one period over several result rows.
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate"));
    return Sql;
}

// Counts visits in a single pass over the date-ordered rows, holding just the open period. Grouped
// by month, visits on 3 January, 20 January and 2 February run as follows: the first two raise
// Count to 2, the third makes Step return the January date, Close writes a row with 2 and resets
// Count, and the third visit is then counted as 1. February is written after the loop.
bool TdatIncomingReferralUsageData::Fill(const TPeriodCriteria &C, int ReferDoctorID,
                                         const TPeriodProgress &Progress) {
    cdsData->EmptyDataSet();
    TPeriodRun Run(C.Kind);
    int Count = 0;
    const auto Close = [&](TDateTime Date) {
        AppendPeriod(*cdsData, Date, C.Kind);
        cdsData->FieldByName(QStringLiteral("NumberOfReferrals"))->SetAsInteger(Count);
        cdsData->Post();
        Count = 0;
    };
    const bool Done = ForEachPeriodRow(Sql(C, ReferDoctorID), Progress, [&](TDataSet &Row) {
        // Step comes before the increment because the row that ends a period is already the first
        // row of the next one.
        if (const auto Closed =
                Run.Step(DateOf(Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime())))
            Close(*Closed);
        ++Count;
    });
    // A stopped run may leave periods already closed in cdsData, so the table is complete only
    // after a true result.
    if (!Done)
        return false;
    // No later row closes the last period, so it is written here. Count is 0 only when the query
    // gave no rows; the table then stays empty, which Graph() tests for.
    if (Count > 0)
        Close(Run.Current());
    cdsData->MergeChangeLog();
    cdsData->First();
    return true;
}

TfrmIncomingReferralUsageOptions::TfrmIncomingReferralUsageOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, IrText("Incoming Referral Usage Options"),
                              QStringLiteral("Incoming Referral Usage"),
                              QStringLiteral("Incoming Referral Usage Graph"), false, 12,
                              IrText("Graph Status")) {
    AddCriterion(fraDateSelect);
    fraReferDoctor = new TReferDoctorReportCriteriaFrame(this);
    fraReferDoctor->SetName(QStringLiteral("fraReferDoctor"));
    // A referring provider has to be picked: no all row.
    fraReferDoctor->ReferDoctorSelectDataFrame->OptionalInclude =
        TZOLTSelectDataOptionalInclude::oiNoInclude;
    fraReferDoctor->SetParent(CriteriaLayout->parentWidget());
    fraReferDoctor->AfterConstruction();
    CriteriaLayout->addWidget(fraReferDoctor);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->Prepare(false);
    AddCriterion(fraDoctorSelect);
    // NewPatientChoice fills in the two buttons, the label and the patient box. PatientOptionClick
    // dereferences them, so the direct call below must stay after this one.
    AddCriterion(NewPatientChoice(
        this, [this] { PatientOptionClick(); }, rdoAllPatients, rdoSpecificPatient, lblPatient,
        PatientBox));
    AddCriterion(grpGroupBy);
    CriteriaLayout->addStretch(1);
    PatientOptionClick();
    resize(std::max(width(), 560), std::max(height(), 720));
}

TfrmIncomingReferralUsageOptions::~TfrmIncomingReferralUsageOptions() = default;

void TfrmIncomingReferralUsageOptions::FormShow(TObject *Sender) {
    TfrmPeriodReportOptions::FormShow(Sender);
    PatientOptionClick();
}

// Keeps the patient box in step with the radio buttons. Going back to all patients also clears the
// chosen patient, so a later switch to a specific one starts without a selection.
void TfrmIncomingReferralUsageOptions::PatientOptionClick() {
    if (rdoAllPatients->isChecked())
        PatientBox->SetPatientID(0);
    lblPatient->setVisible(rdoSpecificPatient->isChecked());
    PatientBox->Edit()->setVisible(rdoSpecificPatient->isChecked());
}

// Folds the all row and negative keys into 0, so callers need one test: a key of 15 stays 15,
// while -1 becomes 0.
int TfrmIncomingReferralUsageOptions::ReferDoctorID() const {
    return fraReferDoctor->IsAllSelected() ? 0 : std::max(fraReferDoctor->SelectedIntegerKey(), 0);
}

bool TfrmIncomingReferralUsageOptions::CheckValidity() {
    if (ReferDoctorID() <= 0) {
        IssueAtControl(fraReferDoctor, IrText("Problem"),
                       IrText("A referring provider must be chosen."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmPeriodReportOptions::CheckValidity();
}

// The radio buttons decide, not the leftover content of the frames: a doctor still selected in the
// frame is ignored unless Specific Doctor is checked, and the patient works the same way.
TPeriodCriteria TfrmIncomingReferralUsageOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.PatientID = rdoSpecificPatient->isChecked() ? PatientBox->PatientID() : 0;
    return C;
}

void TfrmIncomingReferralUsageOptions::Graph() {
    auto Data = std::make_unique<TdatIncomingReferralUsageData>();
    const int ReferDoctor = ReferDoctorID();
    const bool Done = RunStatus([this, &Data, ReferDoctor] {
        stsProcess->SetStatusMessage(IrText("Selecting visits..."));
        const bool Read = Data->Fill(Criteria(), ReferDoctor, [this](int Percent) {
            stsProcess->SetStatusMessage(IrText("Grouping referrals by date..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // An empty table means no matches only after a completed read. When Fill returns false the
        // record count says nothing, so this message is left out.
        if (Read && Data->cdsData->RecordCount() == 0)
            AbortWith(IrText("No referrals were made to this location or doctor with the "
                             "specified criteria."),
                      true);
    });
    if (!Done)
        return;
    // This plain pointer is for the drawing callback. It stays valid after std::move(Data),
    // because the move hands over ownership of the component and does not relocate the table it
    // owns.
    TMemDataSet *Periods = Data->cdsData;
    const QStringList Title{TitleLine(IrText("Number of Incoming Referrals")),
                            fraReferDoctor->SelectedName(), DoctorLine(*fraDoctorSelect)};
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, IrText("Number of Referrals"), false);
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, IrText("Number of Incoming Referrals"), *Periods,
                QStringLiteral("NumberOfReferrals"), QStringLiteral("Legend"))
                .MultiBar = TMultiBar::mbSide;
        },
        std::move(Data));
}

// -- top referrals -----------------------------------------------------------------------------

TdatTopIncomingReferralsData::TdatTopIncomingReferralsData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsData = PatientStatistics::NewTable(this, QStringLiteral("cdsData"),
                                          {{"ReferralID", TFieldType::ftInteger}});
    cdsData->FieldDefs().Add(QStringLiteral("ReferralDescription"), TFieldType::ftString, 75);
    cdsData->FieldDefs().Add(QStringLiteral("NumOfReferrals"), TFieldType::ftInteger);
    cdsData->FieldDefs().Add(QStringLiteral("OrderID"), TFieldType::ftInteger);
    // Sorts by falling count, then by rising OrderID. Counts of 9, 5 and 5 with OrderID 1, 2 and 3
    // therefore keep that sequence.
    cdsData->AddIndex(QStringLiteral("Index1"), QStringLiteral("NumOfReferrals;OrderID"), 0,
                      QStringLiteral("NumOfReferrals"));
    cdsData->CreateDataSet();
}

TdatTopIncomingReferralsData::~TdatTopIncomingReferralsData() = default;

// Gives one row per patient and referring provider, with that pair's visits in RefCount. The
// patient key is cleared along with location and facility.
TReportSql TdatTopIncomingReferralsData::Sql(const TPeriodCriteria &C) {
    TReportSql Sql(QStringLiteral("SELECT Count(Trans.PatientID) AS RefCount, Trans.PatientID, "
                                  "Visits.ReferredByID FROM Trans\nINNER JOIN Visits ON "
                                  "Visits.VisitID = Trans.DetailID"));
    Sql.Where(QStringLiteral("Trans.TransactionType = 'V'"));
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.PatientID = 0;
    Keys.FacilityID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    Sql.SetTail(QStringLiteral("GROUP BY Trans.PatientID, Visits.ReferredByID\nHAVING "
                               "Visits.ReferredByID > 0"));
    return Sql;
}

// Adds the query rows up per provider. If provider 7 has two patients with RefCount 3 and 2,
// counting visits gives 5 and counting patients gives 2. These add 2 to Rows either way, because
// it counts query rows and not providers.
bool TdatTopIncomingReferralsData::Fill(const TPeriodCriteria &C, bool ByPatients, int N, int &Rows,
                                        const TPeriodProgress &Progress) {
    cdsData->EmptyDataSet();
    Rows = 0;
    QHash<int, int> Counts;
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        ++Rows;
        // A patient counts once per referring provider, however many visits.
        Counts[Row.FieldByName(QStringLiteral("ReferredByID"))->AsInteger()] +=
            ByPatients ? 1 : Row.FieldByName(QStringLiteral("RefCount"))->AsInteger();
    });
    // Nothing has been appended yet, so a stopped run leaves the table empty.
    if (!Done)
        return false;
    TdatReferData Refer;
    // Names are looked up once per provider, before ranking, because TopRanks asks for them
    // through its callback and returns the text as TieText, which becomes the description.
    QHash<int, QString> Names;
    for (auto It = Counts.constBegin(); It != Counts.constEnd(); ++It)
        Names.insert(It.key(), Refer.LookupReferDoctor(It.key()) ? Refer.qryReferDocFullName()
                                                                 : IrText("Unknown"));
    int Rank = 0;
    for (const TTopEntry &Entry : TopRanks(
             Counts, [&Names](int ID) { return Names.value(ID); }, N)) {
        cdsData->Append();
        cdsData->FieldByName(QStringLiteral("ReferralID"))->SetAsInteger(Entry.ID);
        cdsData->FieldByName(QStringLiteral("ReferralDescription"))->SetAsString(Entry.TieText);
        cdsData->FieldByName(QStringLiteral("NumOfReferrals"))->SetAsInteger(Entry.Count);
        // Numbers the entries in the order TopRanks returned them, which Index1 needs to keep
        // equal counts in that order.
        cdsData->FieldByName(QStringLiteral("OrderID"))->SetAsInteger(++Rank);
        cdsData->Post();
    }
    cdsData->MergeChangeLog();
    cdsData->SetIndexName(QStringLiteral("Index1"));
    cdsData->First();
    return true;
}

TfrmTopIncomingReferralsOptions::TfrmTopIncomingReferralsOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, IrText("Top Incoming Referrals Options"),
                              QStringLiteral("Top Incoming Referrals"),
                              QStringLiteral("Top Referrals"), false, 12, IrText("Graph Status")) {
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    AddCriterion(fraDateSelect);
    auto *Show = new QGroupBox(IrText("Show Options"));
    Show->setObjectName(QStringLiteral("grpShowOptions"));
    auto *ShowLayout = new QVBoxLayout(Show);
    auto *TopRow = new QHBoxLayout;
    auto *TopLabel = new QLabel(IrText("Show the top"), Show);
    edtTopValues = NewTopValuesBox(Show, 30);
    TopLabel->setBuddy(edtTopValues);
    TopRow->addWidget(TopLabel);
    TopRow->addWidget(edtTopValues);
    TopRow->addStretch(1);
    ShowLayout->addLayout(TopRow);
    rdoVisits = new QRadioButton(IrText("Number of Visits"), Show);
    rdoVisits->setObjectName(QStringLiteral("rdoVisits"));
    rdoPatients = new QRadioButton(IrText("Number of Patients"), Show);
    rdoPatients->setObjectName(QStringLiteral("rdoPatients"));
    rdoVisits->setChecked(true);
    ShowLayout->addWidget(rdoVisits);
    ShowLayout->addWidget(rdoPatients);
    AddCriterion(Show);
    CriteriaLayout->addStretch(1);
}

TfrmTopIncomingReferralsOptions::~TfrmTopIncomingReferralsOptions() = default;

TPeriodCriteria TfrmTopIncomingReferralsOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    return C;
}

void TfrmTopIncomingReferralsOptions::Graph() {
    auto Data = std::make_unique<TdatTopIncomingReferralsData>();
    // Read once up front, so the query run and the title use the same limit and the same way of
    // counting.
    const int N = edtTopValues->value();
    const bool ByPatients = rdoPatients->isChecked();
    const bool Done = RunStatus([this, &Data, N, ByPatients] {
        stsProcess->SetStatusMessage(IrText("Selecting visits that match criteria..."));
        int Rows = 0;
        const bool Read = Data->Fill(Criteria(), ByPatients, N, Rows, [this](int Percent) {
            stsProcess->SetStatusMessage(IrText("Grouping and counting referrals..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        if (Read && Rows == 0)
            AbortWith(IrText("There are no visits for the criteria you specified."));
    });
    if (!Done)
        return;
    const TPeriodCriteria C = Criteria();
    TMemDataSet *Rows = Data->cdsData;
    // With N at 10 and patients chosen, the first line starts with "Top 10 Referring Doctors by
    // Number of Patients", followed by the date range text.
    const QStringList Title{
        IrText("Top ") + QString::number(N) + IrText(" Referring Doctors") +
            (ByPatients ? IrText(" by Number of Patients") : IrText(" by Number of Visits")) +
            PeriodKey::RangeText(C.AllDates, C.StartDate, C.EndDate),
        DoctorLine(*fraDoctorSelect)};
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PrepareTopChart(Chart, Title, IrText("Number of Referrals"));
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, IrText("Number of Referrals"), *Rows,
                QStringLiteral("NumOfReferrals"), QStringLiteral("ReferralDescription"));
            ColorEachPoint(Chart);
        },
        std::move(Data));
}

namespace {

// Having static storage, this object registers the forms while the program starts and clears them
// when it shuts down. No other code has to call it.
const struct TIncomingReferralsRegistrar {
    TIncomingReferralsRegistrar() {
        SetBillingReportOpener(IruItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmIncomingReferralUsageOptions>());
        SetBillingReportOpener(TirItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmTopIncomingReferralsOptions>());
    }
    ~TIncomingReferralsRegistrar() {
        ClearBillingReportOpener(IruItemID);
        ClearBillingReportOpener(TirItemID);
    }
} IncomingReferralsRegistrar;

} // namespace

/*
 * Graphs, per period, how many visits carried at least one of the diagnoses picked in the options
 * window. The window turns its controls into a TPeriodCriteria and a set of diagnosis IDs; Graph
 * hands both to the static Fill, which runs the query from Sql, walks the visits in date order and
 * writes a row to cdsGraphing for a period with matches. The chart is drawn from that table, and
 * the data object that owns it goes along to the graph.
 */
#include "uDiagnosisUsage.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDiagnosisMultiSelect.h"
#include "uPatientStatistics.h"
#include "uVisitDiagnoses.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportSql.h"

#include "KelEditButton.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TdatDiagnosisUsageData, TComponent)
KV_DEFINE_CLASS(TfrmDiagnosisUsageOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *DuItemID = "5D816673ABEC45719931BF98AEE1A181";

QString DuText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisUsage", Source);
}

} // namespace

TdatDiagnosisUsageData::TdatDiagnosisUsageData(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsGraphing = NewPeriodTable(this, QStringLiteral("cdsGraphing"), 30, {});
    cdsGraphing->FieldDefs().Add(QStringLiteral("NumberOfDiagnosis"), TFieldType::ftInteger);
    cdsGraphing->CreateDataSet();
}

TdatDiagnosisUsageData::~TdatDiagnosisUsageData() = default;

// Fill depends on the date order, because it closes a period as soon as a matching visit of
// another one arrives. The location is cleared on a copy, so the caller's criteria stay as they
// were.
TReportSql TdatDiagnosisUsageData::Sql(const TPeriodCriteria &C) {
    TReportSql Sql = VisitDiagnosisSql();
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate"));
    return Sql;
}

// Visits counts the rows read, matching or not, while Count holds the matches of the open period.
// With matches on 5 and 20 January and 3 February and a period per month, the February row makes
// Step return the January period, Close writes 2 and resets Count, and the February visit then
// counts as 1, written after the loop. A period without a match gets no row.
bool TdatDiagnosisUsageData::Fill(const TPeriodCriteria &C, const QSet<QString> &Diagnoses,
                                  TMemDataSet &Periods, int &Visits,
                                  const TPeriodProgress &Progress) {
    Periods.EmptyDataSet();
    Visits = 0;
    TPeriodRun Run(C.Kind);
    int Count = 0;
    const auto Close = [&](TDateTime Date) {
        AppendPeriod(Periods, Date, C.Kind);
        Periods.FieldByName(QStringLiteral("NumberOfDiagnosis"))->SetAsInteger(Count);
        Periods.Post();
        Count = 0;
    };
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [&](TDataSet &Row) {
        ++Visits;
        bool Matches = false;
        // The slots are numbered from 1 in the field names; an empty slot is skipped and the
        // search stops at the first match.
        for (int I = 1; I <= VisitDiagnosisSlots && !Matches; ++I) {
            TField *Code = Row.FieldByName(QStringLiteral("DiagnosisCodeID%1").arg(I));
            Matches = !Code->IsNull() && Diagnoses.contains(Code->AsString());
        }
        // A visit counts once, however many chosen codes it carries.
        if (!Matches)
            return;
        if (const auto Closed =
                Run.Step(DateOf(Row.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime())))
            Close(*Closed);
        ++Count;
    });
    if (!Done)
        return false;
    // No later visit closes the last period, so it is written here; without a single match there
    // is no period to write.
    if (Count > 0)
        Close(Run.Current());
    Periods.MergeChangeLog();
    Periods.First();
    return true;
}

TfrmDiagnosisUsageOptions::TfrmDiagnosisUsageOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(
          AOwner, DuText("Diagnosis Usage Options"), QStringLiteral("Diagnosis Usage"),
          QStringLiteral("Diagnosis Usage Graph"), false, 12, DuText("Graph Status")) {
    AddCriterion(grpGroupBy);
    AddCriterion(NewPatientChoice(
        this, [this] { PatientOptionClick(); }, rdoAllPatients, rdoSpecificPatient, lblPatient,
        PatientBox));
    AddCriterion(fraDateSelect);
    fraDiagnosis = TZOLTFrame::Create<TfraDiagnosisMultiSelect>(this);
    AddCriterion(fraDiagnosis);
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(CriteriaLayout->parentWidget());
    fraDoctor->AfterConstruction();
    CriteriaLayout->addWidget(fraDoctor);
    CriteriaLayout->addStretch(1);
    PatientOptionClick();
    resize(std::max(width(), 560), std::max(height(), 760));
}

TfrmDiagnosisUsageOptions::~TfrmDiagnosisUsageOptions() = default;

// The option handler is called explicitly because setChecked on a button that is already checked
// emits no signal.
void TfrmDiagnosisUsageOptions::FormShow(TObject *Sender) {
    TfrmPeriodReportOptions::FormShow(Sender);
    rdoAllPatients->setChecked(true);
    PatientOptionClick();
}

// Each call clears the picked patient, so switching to all patients and back starts with none.
void TfrmDiagnosisUsageOptions::PatientOptionClick() {
    PatientBox->SetPatientID(0);
    lblPatient->setVisible(rdoSpecificPatient->isChecked());
    PatientBox->Edit()->setVisible(rdoSpecificPatient->isChecked());
}

// Walks the frame's own list and so moves its cursor. The IDs are text because Fill compares them
// with the visit's fields as text.
QSet<QString> TfrmDiagnosisUsageOptions::Diagnoses() const {
    QSet<QString> Result;
    TDataSet &List = *fraDiagnosis->memList;
    for (List.First(); !List.Eof(); List.Next())
        Result.insert(List.FieldByName(QStringLiteral("DiagnosisCodeID"))->AsString());
    return Result;
}

bool TfrmDiagnosisUsageOptions::CheckValidity() {
    if (Diagnoses().isEmpty()) {
        IssueAtControl(fraDiagnosis, DuText("Problem"),
                       DuText("You have not selected a diagnosis.  You must select a diagnosis to "
                              "view usage for first."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmPeriodReportOptions::CheckValidity();
}

TPeriodCriteria TfrmDiagnosisUsageOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // 0 stands for all doctors, and max turns a negative key such as -1 into 0 as well.
    C.DoctorID = fraDoctor->IsAllSelected() ? 0 : std::max(fraDoctor->SelectedIntegerKey(), 0);
    C.PatientID = rdoSpecificPatient->isChecked() ? PatientBox->PatientID() : 0;
    return C;
}

void TfrmDiagnosisUsageOptions::Graph() {
    auto Data = std::make_unique<TdatDiagnosisUsageData>();
    TMemDataSet *Periods = Data->cdsGraphing;
    const bool Done = RunStatus([this, Periods] {
        stsProcess->SetStatusMessage(DuText("Selecting visits..."));
        // Visits tells the two empty results apart: 0 means the query found nothing, while visits
        // without a row in Periods mean that no chosen code occurred.
        int Visits = 0;
        const bool Read = TdatDiagnosisUsageData::Fill(
            Criteria(), Diagnoses(), *Periods, Visits, [this](int Percent) {
                stsProcess->SetStatusMessage(DuText("Grouping diagnosis by date..."));
                return PatientStatistics::Step(*stsProcess, Percent);
            });
        if (Read && Visits == 0)
            AbortWith(DuText("There are no visits for the criteria you specified."));
        else if (Read && Periods->RecordCount() == 0)
            AbortWith(DuText("The selected diagnosis was not used in the criteria you specified."),
                      true);
    });
    if (!Done)
        return;
    const QStringList Title = {TitleLine(DuText("Number of Diagnosis")), fraDoctor->GenerateDesc()};
    // Periods stays valid after the move, since only the ownership of the data object changes
    // hands.
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, DuText("Number of Diagnosis"), false);
            PatientStatistics::AddTableSeries(
                Chart, TChartSeriesKind::Bar, DuText("Number of Diagnosis"), *Periods,
                QStringLiteral("NumberOfDiagnosis"), QStringLiteral("Legend"));
        },
        std::move(Data));
}

namespace {

// Registration happens during static initialisation and is undone when the object is destroyed at
// exit.
const struct TDiagnosisUsageRegistrar {
    TDiagnosisUsageRegistrar() {
        SetBillingReportOpener(DuItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmDiagnosisUsageOptions>());
    }
    ~TDiagnosisUsageRegistrar() { ClearBillingReportOpener(DuItemID); }
} DiagnosisUsageRegistrar;

} // namespace

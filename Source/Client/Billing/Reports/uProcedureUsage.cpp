/*
 * Counts how often chosen procedures were used per day, month or year, and shows the result as a
 * bar chart or a printed report. The options form gathers the criteria, and Collect runs one query
 * per procedure through TdatProcedureUsage::Fill, which groups the rows in memory and writes them
 * to cdsReport. Graph and Print each collect afresh and then hand the data object on, to the chart
 * window or to the report. The report works out its totals when its datasets open, before its
 * bands ask for them. The window can also be opened for one patient, named in the text passed to
 * OpenProcedureUsage.
 */
#include "uProcedureUsage.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"
#include "uZOLTDataList.h"
#include "uZOLTInterfacedObjects.h"

#include "KelEditButton.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>
#include <memory>

KV_DEFINE_CLASS(TdatProcedureUsage, TComponent)
KV_DEFINE_CLASS(TfrmProcedureUsageReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmProcedureUsageOptions, TfrmPeriodReportOptions)

namespace {

constexpr const char *PuItemID = "A59E5A1382EB4E2D8DF0645E75703184";

QString PuText(const char *Source) {
    return QCoreApplication::translate("uProcedureUsage", Source);
}

// Fixed notation with two decimals, so 3.5 prints as 3.50 and the figures of a column line up.
QString Quantity(double Value) {
    return QString::number(Value, 'f', 2);
}

} // namespace

// The table has one row per period and procedure. All fields and the index are defined before
// CreateDataSet, which builds the table from them. The unique index on PeriodDate and
// ProcedureCodeID guards the one-row rule and gives the order the report needs, as its groups
// break when PeriodDate changes.
TdatProcedureUsage::TdatProcedureUsage(TComponent *AOwner)
    : TComponent(AOwner) {
    cdsReport = PatientStatistics::NewTable(
        this, QStringLiteral("cdsReport"),
        {{"ProcedureCodeID", TFieldType::ftInteger}, {"PeriodDate", TFieldType::ftDateTime}});
    cdsReport->FieldDefs().Add(QStringLiteral("ProcedureCode"), TFieldType::ftString, 15);
    cdsReport->FieldDefs().Add(QStringLiteral("Legend"), TFieldType::ftString, 30);
    cdsReport->FieldDefs().Add(QStringLiteral("NumberOfProcedures"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("ProcedureCodeName"), TFieldType::ftString, 50);
    cdsReport->FieldDefs().Add(QStringLiteral("QuantitySum"), TFieldType::ftFloat);
    cdsReport->AddIndex(QStringLiteral("Main"), QStringLiteral("PeriodDate;ProcedureCodeID"),
                        IndexOption(TIndexOption::ixUnique));
    cdsReport->CreateDataSet();
    cdsReport->SetIndexName(QStringLiteral("Main"));
}

TdatProcedureUsage::~TdatProcedureUsage() = default;

// Builds the query for a single procedure; Fill calls it once for each procedure in the list.
TReportSql TdatProcedureUsage::Sql(const TProcedureUsageCriteria &C, int ProcedureCodeID) {
    // Each treatment line by its key: two equal lines of one visit are two uses.
    QString Head = QStringLiteral(
        "SELECT T.TRANSACTIONID, T.PATIENTID, T.TRANSACTIONDATE, T.DETAILID, M.TREATMENTID, "
        "M.PROCEDURECODEID, M.QUANTITY\nFROM TRANS T\nINNER JOIN TREATMNT M ON T.DETAILID = "
        "M.VISITID");
    // The insurance tables are joined only when a filter needs them. They are inner joins, so a
    // visit without matching coverage drops out; joining them for every query would lose the
    // visits of uninsured patients.
    const bool ByInsurance = C.InsuranceID > 0 || C.InsuranceGroupID > 0;
    if (ByInsurance)
        // The primary insurance in effect on the visit date.
        Head += QStringLiteral(
            "\nINNER JOIN PATINSHI H ON (H.PATIENTID = T.PATIENTID) AND (H.STARTDATE <= "
            "T.TRANSACTIONDATE AND (H.ENDDATE >= T.TRANSACTIONDATE OR H.ENDDATE IS NULL))\n"
            "INNER JOIN PATINSLI L ON L.PATIENTINSURANCEHISTORYID = H.PATIENTINSURANCEHISTORYID "
            "AND L.ORDERID = 1\nINNER JOIN PATINS I ON I.PATIENTINSURANCEID = "
            "L.PATIENTINSURANCEID\nINNER JOIN INSCOMP C ON C.INSURANCEID = I.INSURANCEID");
    TReportSql Sql(Head);
    Sql.Where(QStringLiteral("T.TRANSACTIONTYPE = 'V'"));
    Sql.WhereKey(QStringLiteral("M.PROCEDURECODEID"), ProcedureCodeID);
    // A company wins over a group if both are set. Each column tested here comes from the optional
    // join, so these conditions must stay tied to ByInsurance.
    if (C.InsuranceID > 0)
        Sql.WhereKey(QStringLiteral("I.INSURANCEID"), C.InsuranceID);
    else if (C.InsuranceGroupID > 0)
        Sql.WhereKey(QStringLiteral("C.INSURANCEGROUPID"), C.InsuranceGroupID);
    // Works on a copy: location and facility are zeroed before AddTo sees them, and the caller's
    // criteria keep their values.
    TPeriodCriteria Keys = C.Period;
    Keys.LocationID = 0;
    Keys.FacilityID = 0;
    Keys.AddTo(Sql, QStringLiteral("T"));
    Sql.SetTail(QStringLiteral("ORDER BY T.TRANSACTIONDATE, M.TREATMENTID"));
    return Sql;
}

// Reads first and writes last. Uses gathers the figures of all procedures, and cdsReport gets its
// rows only after the last query is through, so a stopped run returns false with an empty table
// and never with part of the result.
bool TdatProcedureUsage::Fill(const TProcedureUsageCriteria &C,
                              const QList<TUsageProcedure> &Procedures,
                              const std::function<bool(int, int)> &Progress) {
    // Clears the rows of an earlier run, which would otherwise clash with the unique index.
    cdsReport->EmptyDataSet();
    struct TUse {
        int Count = 0;
        double Quantity = 0;
    };
    // Keyed by period date and procedure, so the entries come out in the order of the Main index
    // and no pair occurs twice. The date is stored as its number because that sorts and compares
    // directly.
    std::map<std::pair<double, int>, TUse> Uses;
    QHash<int, TUsageProcedure> ByID;
    for (int N = 0; N < Procedures.size(); ++N) {
        const TUsageProcedure &Procedure = Procedures[N];
        ByID.insert(Procedure.ProcedureCodeID, Procedure);
        const bool Done = ForEachPeriodRow(
            Sql(C, Procedure.ProcedureCodeID),
            [&](int Percent) { return !Progress || Progress(N, Percent); },
            [&](TDataSet &Row) {
                const TDateTime Key = PeriodKey::FirstDay(
                    Row.FieldByName(QStringLiteral("TRANSACTIONDATE"))->AsDateTime(),
                    C.Period.Kind);
                // The first row of a period creates a zeroed entry, and later ones add to it. By
                // month, lines of 3 and 17 March with quantities 1 and 2.5 share one key and give
                // a count of 2 and a quantity of 3.5.
                TUse &Use = Uses[{Key.Value(), Procedure.ProcedureCodeID}];
                ++Use.Count;
                Use.Quantity += Row.FieldByName(QStringLiteral("QUANTITY"))->AsFloat();
            });
        if (!Done)
            return false;
    }
    for (const auto &[Key, Use] : Uses) {
        // The lookup finds its entry because each key in Uses carries the ID of a procedure that
        // was put into ByID before its rows were read.
        const TUsageProcedure &Procedure = ByID[Key.second];
        cdsReport->Append();
        cdsReport->FieldByName(QStringLiteral("ProcedureCodeID"))->SetAsInteger(Key.second);
        cdsReport->FieldByName(QStringLiteral("PeriodDate"))->SetAsDateTime(TDateTime(Key.first));
        cdsReport->FieldByName(QStringLiteral("ProcedureCode"))
            ->SetAsString(Procedure.ProcedureCode);
        cdsReport->FieldByName(QStringLiteral("Legend"))
            ->SetAsString(PeriodKey::Legend(TDateTime(Key.first), C.Period.Kind));
        cdsReport->FieldByName(QStringLiteral("NumberOfProcedures"))->SetAsInteger(Use.Count);
        cdsReport->FieldByName(QStringLiteral("ProcedureCodeName"))
            ->SetAsString(Procedure.ProcedureCodeName);
        cdsReport->FieldByName(QStringLiteral("QuantitySum"))->SetAsFloat(Use.Quantity);
        cdsReport->Post();
    }
    // Turns the appended rows from logged changes into the table's plain data.
    cdsReport->MergeChangeLog();
    cdsReport->First();
    return true;
}

// -- the printed report ------------------------------------------------------------------------

TfrmProcedureUsageReport::TfrmProcedureUsageReport(TComponent *AOwner,
                                                   std::unique_ptr<TdatProcedureUsage> AData)
    : TfrmZOLTReportGeneric(AOwner)
    , Data(std::move(AData)) {
    SetCaption(PuText("Procedure Usage"));
    qrpReport->ReportTitle = PuText("Procedure Usage");
    // The text callbacks below keep this plain pointer. It stays valid because the report owns
    // Data, and Data owns the table.
    TMemDataSet *Rows = Data->cdsReport;
    qrpReport->DataSet = Rows;

    auto *Group = new TQRGroup(qrpReport);
    Group->SetName(QStringLiteral("grpPeriod"));
    // The expression and OnGetValue name the same field: a new group starts where PeriodDate
    // changes, so the rows must arrive sorted by it.
    Group->Expression = QStringLiteral("cdsReport.PeriodDate");
    Group->OnGetValue = [Rows](TQRGroup *) {
        return Rows->FieldByName(QStringLiteral("PeriodDate"))->AsString();
    };
    Group->Height = 0.25;
    SetHeaderColor(Group);
    AddBillingReportText(Group, QStringLiteral("txtLegend"), 0.05, 0.03, 3.0,
                         [this, Rows] {
                             // Printing the legend also records which period is being printed. The
                             // footer looks up its totals by FGroup and so does not depend on the
                             // row the dataset stands on by then. Removing this text would break
                             // the group totals.
                             FGroup = Rows->FieldByName(QStringLiteral("PeriodDate"))->AsFloat();
                             return Rows->FieldByName(QStringLiteral("Legend"))->AsString();
                         })
        ->Font()
        ->SetStyle(fsBold);
    auto *Heads = new TQRChildBand(qrpReport);
    Heads->SetName(QStringLiteral("bndHeadings"));
    Heads->ParentBand = Group;
    Heads->Height = 0.22;
    // This column shows NumberOfProcedures, which Fill raises by one for each treatment line: a
    // visit with two lines of a procedure adds 2.
    AddLabel(Heads, QStringLiteral("lblVisitCount"), PuText("Visit Count"), 5.0, 0.02, 1.1)
        ->Alignment = TAlignment::taRightJustify;
    AddLabel(Heads, QStringLiteral("lblQuantity"), PuText("Quantity"), 6.3, 0.02, 1.1)->Alignment =
        TAlignment::taRightJustify;
    Group->LinkBand = Heads;

    DetailBand1->Height = 0.22;
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("ProcedureCode"), 0.3, 1.0);
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("ProcedureCodeName"), 1.4, 3.5);
    PatientStatistics::AddDBText(DetailBand1, Rows, QStringLiteral("NumberOfProcedures"), 5.0, 1.1)
        ->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(DetailBand1, QStringLiteral("txtQuantity"), 6.3, 0.0, 1.1, [Rows] {
        return Quantity(Rows->FieldByName(QStringLiteral("QuantitySum"))->AsFloat());
    })->Alignment = TAlignment::taRightJustify;

    auto *Footer = new TQRBand(qrpReport);
    Footer->SetName(QStringLiteral("bndGroupFooter"));
    Footer->BandType = TQRBandType::rbGroupFooter;
    Footer->Height = 0.3;
    Group->FooterBand = Footer;
    AddLabel(Footer, QStringLiteral("lblTotal"), PuText("Total:"), 3.8, 0.04, 1.1)
        ->Font()
        ->SetStyle(fsBold);
    AddBillingReportText(Footer, QStringLiteral("txtGroupVisits"), 5.0, 0.04, 1.1, [this] {
        // Reading with value() gives empty totals for an unknown key and adds no entry to the
        // container.
        return QString::number(FGroupTotals.value(FGroup).Visits);
    })->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(Footer, QStringLiteral("txtGroupQuantity"), 6.3, 0.04, 1.1, [this] {
        return Quantity(FGroupTotals.value(FGroup).Quantity);
    })->Alignment = TAlignment::taRightJustify;

    auto *Summary = new TQRBand(qrpReport);
    Summary->SetName(QStringLiteral("bndSummary"));
    Summary->BandType = TQRBandType::rbSummary;
    Summary->Height = 0.3;
    SetHeaderColor(Summary);
    AddLabel(Summary, QStringLiteral("lblGrandTotal"), PuText("Grand Total:"), 3.8, 0.05, 1.1)
        ->Font()
        ->SetStyle(fsBold);
    AddBillingReportText(Summary, QStringLiteral("txtGrandVisits"), 5.0, 0.05, 1.1, [this] {
        return QString::number(FGrandTotal.Visits);
    })->Alignment = TAlignment::taRightJustify;
    AddBillingReportText(Summary, QStringLiteral("txtGrandQuantity"), 6.3, 0.05, 1.1, [this] {
        return Quantity(FGrandTotal.Quantity);
    })->Alignment = TAlignment::taRightJustify;
}

TfrmProcedureUsageReport::~TfrmProcedureUsageReport() = default;

// Totals are summed in a pass of their own before printing, from the same rows the bands print.
// Clearing them first keeps a repeated opening from counting twice.
void TfrmProcedureUsageReport::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    FGroupTotals.clear();
    FGrandTotal = {};
    TMemDataSet &Rows = *Data->cdsReport;
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        // The key is PeriodDate read as a float, exactly as the legend callback reads it into
        // FGroup. Both must use the same conversion, because the lookup needs equal values.
        TTotals &Group = FGroupTotals[Rows.FieldByName(QStringLiteral("PeriodDate"))->AsFloat()];
        const int Visits = Rows.FieldByName(QStringLiteral("NumberOfProcedures"))->AsInteger();
        const double Quantity = Rows.FieldByName(QStringLiteral("QuantitySum"))->AsFloat();
        Group.Visits += Visits;
        Group.Quantity += Quantity;
        FGrandTotal.Visits += Visits;
        FGrandTotal.Quantity += Quantity;
    }
    // Rewinds the table, which the loop has left at its end.
    Rows.First();
}

// Options.Preview must be set before this call, as it decides how PrintReport runs.
void TfrmProcedureUsageReport::Run(const QStringList &Description) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    PrintReport(Options.Preview);
}

// -- the options window ------------------------------------------------------------------------

TfrmProcedureUsageOptions::TfrmProcedureUsageOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, PuText("Procedure Usage Options"),
                              QStringLiteral("Procedure Usage"), QStringLiteral("Procedure Usage"),
                              true, 12, PuText("Graph Status")) {
    AddCriterion(grpGroupBy);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->Prepare(true);
    AddCriterion(fraDoctorSelect);
    fraProcedures = TZOLTFrame::Create<TfraProcedureMultiSelect>(this);
    AddCriterion(fraProcedures);
    fraInsurance = TZOLTFrame::Create<TfraInsuranceSelect>(this);
    AddCriterion(fraInsurance);
    AddCriterion(fraDateSelect);
    AddCriterion(NewPatientChoice(
        this, [this] { PatientOptionClick(); }, rdoAllPatients, rdoSpecificPatient, lblPatient,
        PatientBox));
    CriteriaLayout->addStretch(1);
    // Has to follow NewPatientChoice, which is given the patient controls to set up; the call
    // brings their visibility in line with the chosen button.
    PatientOptionClick();
    // The chosen procedures need room for a few rows under their toolbar.
    fraProcedures->setMinimumHeight(170);
    CriteriaLayout->parentWidget()->setGeometry(8, 8, 380, 860);
    resize(std::max(width(), 560), std::max(height(), 880));
}

TfrmProcedureUsageOptions::~TfrmProcedureUsageOptions() = default;

void TfrmProcedureUsageOptions::FormCreate(TObject *Sender) {
    TfrmPeriodReportOptions::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, false);
    // Without a settings store the buttons keep the state they have, and FormDestroy saves
    // nothing.
    if (!FSettings)
        return;
    // The default of 1 means by month. Stored codes are 1 for month and 2 for year, and any other
    // value selects day; FormDestroy writes the same codes, with 0 for day.
    FSettings->AddConfigItem(QStringLiteral("GroupBy"), std::int32_t(1));
    FSettings->ReadConfigFromStorage();
    const int GroupBy = FSettings->LookUp(QStringLiteral("GroupBy"))->AsInteger();
    (GroupBy == 1 ? rdoMonth : GroupBy == 2 ? rdoYear : rdoDay)->setChecked(true);
}

void TfrmProcedureUsageOptions::FormDestroy(TObject *Sender) {
    // Saves while the buttons can still be read and drops the list before the base class does its
    // own clean-up.
    if (FSettings) {
        FSettings->LookUp(QStringLiteral("GroupBy"))
            ->SetAsInteger(rdoMonth->isChecked()  ? 1
                           : rdoYear->isChecked() ? 2
                                                  : 0);
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmPeriodReportOptions::FormDestroy(Sender);
}

// The choice is switched before the ID is set, because PatientOptionClick resets the box to 0 as
// long as all patients are chosen.
void TfrmProcedureUsageOptions::SetPatient(int PatientID) {
    rdoSpecificPatient->setChecked(true);
    PatientOptionClick();
    PatientBox->SetPatientID(PatientID);
}

void TfrmProcedureUsageOptions::PatientOptionClick() {
    if (rdoAllPatients->isChecked())
        PatientBox->SetPatientID(0);
    lblPatient->setVisible(rdoSpecificPatient->isChecked());
    PatientBox->Edit()->setVisible(rdoSpecificPatient->isChecked());
}

// Copies the list out of the frame in its current order. Though const, the method moves the
// frame's cursor and leaves it at the end.
QList<TUsageProcedure> TfrmProcedureUsageOptions::Procedures() const {
    QList<TUsageProcedure> Result;
    TDataSet &List = *fraProcedures->memList;
    for (List.First(); !List.Eof(); List.Next())
        Result.append({List.FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger(),
                       List.FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
                       List.FieldByName(QStringLiteral("ProcedureCodeName"))->AsString()});
    return Result;
}

bool TfrmProcedureUsageOptions::CheckValidity() {
    if (Procedures().isEmpty()) {
        IssueAtControl(fraProcedures, PuText("Problem"),
                       PuText("You have not selected a procedure.  You must select at least one "
                              "procedure to view usage for first."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmPeriodReportOptions::CheckValidity();
}

TPeriodCriteria TfrmProcedureUsageOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    // 0 means no restriction. The IDs are taken only when the matching button is checked, so a
    // doctor left over in the frame has no effect once all providers are chosen.
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    C.PatientID = rdoSpecificPatient->isChecked() ? PatientBox->PatientID() : 0;
    return C;
}

// Sets at most one of the two insurance IDs. With neither button checked both keep their initial
// values, and Sql filters only on values above 0.
TProcedureUsageCriteria TfrmProcedureUsageOptions::UsageCriteria() const {
    TProcedureUsageCriteria C;
    C.Period = Criteria();
    if (fraInsurance->rdoSpecificInsurance->isChecked())
        C.InsuranceID = fraInsurance->InsuranceID();
    else if (fraInsurance->rdoInsuranceGroup->isChecked())
        C.InsuranceGroupID = fraInsurance->InsuranceGroupID();
    return C;
}

QStringList TfrmProcedureUsageOptions::Description() const {
    const TPeriodCriteria C = Criteria();
    const QString By = C.Kind == TPeriodKind::Day    ? PuText("Day")
                       : C.Kind == TPeriodKind::Year ? PuText("Year")
                                                     : PuText("Month");
    return {PuText("Group By: ") + By, fraDateSelect->GenerateDesc(),
            C.PatientID > 0 ? PuText("Patient: ") + PatientBox->Edit()->Text()
                            : PuText("All Patients"),
            C.DoctorID > 0 ? PuText("Specific Provider: ") + fraDoctorSelect->FullName()
                           : PuText("All Providers"),
            fraInsurance->GenerateDesc()};
}

// Returns the filled table, or null when the run did not complete; callers then simply return.
// Nothing else owns the data object, so a run that fails frees it here.
std::unique_ptr<TdatProcedureUsage> TfrmProcedureUsageOptions::Collect() {
    auto Data = std::make_unique<TdatProcedureUsage>();
    // The list is copied before the run, so the procedure numbers passed to the progress callback
    // keep matching it. The frame is disabled meanwhile and enabled again whether or not the run
    // completed.
    const QList<TUsageProcedure> List = Procedures();
    fraProcedures->setEnabled(false);
    const bool Done = RunStatus([this, &Data, &List] {
        stsProcess->SetStatusMessage(PuText("Selecting visits..."));
        const bool Read = Data->Fill(UsageCriteria(), List, [this, &List](int N, int Percent) {
            // N counts from 0 and the message from 1: with three procedures, N = 1 reads "2 of 3".
            stsProcess->SetStatusMessage(PuText("Selecting and grouping visits with ") +
                                         List[N].ProcedureCode + QStringLiteral(" (") +
                                         QString::number(N + 1) + PuText(" of ") +
                                         QString::number(List.size()) + QLatin1Char(')'));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // Only a complete read may report that nothing was used; a stopped one leaves the table
        // empty as well, but for another reason.
        if (Read && Data->cdsReport->RecordCount() == 0)
            AbortWith(PuText("The selected procedure was not used in the criteria you specified."),
                      true);
    });
    fraProcedures->setEnabled(true);
    if (!Done)
        return nullptr;
    return Data;
}

void TfrmProcedureUsageOptions::Graph() {
    std::unique_ptr<TdatProcedureUsage> Data = Collect();
    if (!Data)
        return;
    TMemDataSet *Rows = Data->cdsReport;
    // The chart needs all periods of a procedure together, while the table is sorted by period
    // first. Without this order the loop below would start a new series at almost each row.
    Rows->SetIndexFieldNames(QStringLiteral("ProcedureCodeID;PeriodDate"));
    const TPeriodCriteria C = Criteria();
    const QStringList Title{TitleLine(PuText("Number of Procedures")),
                            C.DoctorID > 0
                                ? PuText("Specific Provider: ") + fraDoctorSelect->FullName()
                                : PuText("All Providers")};
    PatientStatistics::ShowGraph(
        this,
        [&](TCustomChart &Chart) {
            PreparePeriodChart(Chart, Title, PuText("Number of Procedures"), true);
            TChartSeries *Bars = nullptr;
            int Current = 0;
            for (Rows->First(); !Rows->Eof(); Rows->Next()) {
                const int ID = Rows->FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger();
                // Testing Bars first makes the first row open a series whatever its ID. Bars then
                // points at the newest series only and is replaced with each AddSeries.
                if (!Bars || ID != Current) {
                    Bars = &Chart.AddSeries(
                        TChartSeriesKind::Bar,
                        Rows->FieldByName(QStringLiteral("ProcedureCode"))->AsString());
                    Bars->MultiBar = TMultiBar::mbSide;
                    Bars->Marks.Visible = true;
                    // The new series is already in the list, so subtracting 1 gives its own index:
                    // the first takes palette colour 0, the second 1.
                    Bars->Color = ChartPaletteColor(int(Chart.Series.size()) - 1);
                    Current = ID;
                }
                Bars->Add(Rows->FieldByName(QStringLiteral("NumberOfProcedures"))->AsInteger(),
                          Rows->FieldByName(QStringLiteral("Legend"))->AsString());
            }
        },
        std::move(Data));
}

// Collects before creating the report, so a stopped or empty run leaves no report object behind.
void TfrmProcedureUsageOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    std::unique_ptr<TdatProcedureUsage> Data = Collect();
    if (!Data)
        return;
    // Data moves into the report, which needs it while printing. Set the options before Run and do
    // not use the pointer after it.
    auto *Report = new TfrmProcedureUsageReport(&Application(), std::move(Data));
    Report->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report->Run(Description());
}

namespace {

// Returns the number from the first line that starts with PATIENTID=, in upper or lower case, or
// -1 if there is none. Trimming also removes the carriage return of a Windows line end.
int CustomPatientID(const QString &CustomStrData) {
    for (const QString &Line : CustomStrData.split(QLatin1Char('\n'))) {
        const QString Trimmed = Line.trimmed();
        if (!Trimmed.startsWith(QLatin1String("PATIENTID="), Qt::CaseInsensitive))
            continue;
        bool Ok = false;
        // The prefix is 10 characters long, so "PatientID= 42" gives 42. A value that is not a
        // number gives -1 at once, and later lines are not tried.
        const int ID = Trimmed.mid(10).trimmed().toInt(&Ok);
        return Ok ? ID : -1;
    }
    return -1;
}

// The report item's object: CustomStrData may name the patient the window opens for.
class TProcedureUsageWrapper final : public TZOLTReportOptionsPlugInWrapper {
public:
    TProcedureUsageWrapper()
        : TZOLTReportOptionsPlugInWrapper(
              TfrmZOLTReportOptions::ClassOf<TfrmProcedureUsageOptions>()) {}
    void Execute(const QString &CustomStrData) override { OpenProcedureUsage(CustomStrData); }
};

} // namespace

void OpenProcedureUsage(const QString &CustomStrData) {
    const TfrmZOLTReportOptionsClass Class =
        TfrmZOLTReportOptions::ClassOf<TfrmProcedureUsageOptions>();
    const int PatientID = CustomPatientID(CustomStrData);
    // The open window is looked for only if a patient was named, as the test stops at the first
    // true part. Only a form created below gets the patient; in the other cases the string has no
    // further effect.
    if (PatientID <= 0 || Class.BringOpenToFront()) {
        Class.GenericOpen(nullptr);
        return;
    }
    auto *Form = static_cast<TfrmProcedureUsageOptions *>(Class.Create());
    // The patient is filled in before Execute, so the form starts with the choice already made.
    Form->SetPatient(PatientID);
    Form->Execute(nullptr);
}

namespace {

const struct TProcedureUsageRegistrar {
    TProcedureUsageRegistrar() {
        // Registers a factory and not just the form class, so that each opening gets a new wrapper
        // whose Execute can pass the custom text on.
        BillingNeighbourWindows().SetOpener(QLatin1String(PuItemID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TProcedureUsageWrapper>());
        });
    }
    ~TProcedureUsageRegistrar() { ClearBillingReportOpener(PuItemID); }
} ProcedureUsageRegistrar;

} // namespace

/*
 * Builds two printed reports, a patient list and a breakdown of patients by insurance, each as a
 * pair of an options form and a report form. The options form collects the criteria, creates the
 * report in Print, fills its in-memory tables and then hands it over, clearing its own pointer
 * before the report runs. The list report gets its rows copied from the selection frame, while the
 * insurance report counts its own from up to three database queries. Count has to finish before
 * OpenDatasets adds up the total and links the patients to their insurance. Small helpers at the
 * top build the option groups and hold the SQL text used by more than one query.
 */
#include "uPatientListReports.h"

#include "uFrameDoctorSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFramePatientMultiSelect.h"
#include "uInsuranceData.h"
#include "uKelvaConfig.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uZOLTReportOptionsOptions.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTLib.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <utility>

KV_DEFINE_CLASS(TfrmPatientListReport, TfrmGenericPatientReport)
KV_DEFINE_CLASS(TfrmPatientListOptions, TfrmZOLTReportOptions)
KV_DEFINE_CLASS(TfrmPatientsByInsurance, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmPatientsByInsuranceOptions, TfrmZOLTReportOptions)

namespace {

// Looks texts up under one fixed translation context, so translations for both reports have to be
// filed under "uPatientListReports" and not under a class name.
QString PlrText(const char *Source) {
    return QCoreApplication::translate("uPatientListReports", Source);
}

// Having the group as parent is what makes the choices exclude each other: Qt unchecks the sibling
// radio buttons of one parent. The group must already have a layout, as those from PlrGroup do.
QRadioButton *PlrChoice(QGroupBox *Group, const QString &Caption, bool Checked) {
    auto *Choice = new QRadioButton(Caption, Group);
    Choice->setChecked(Checked);
    Group->layout()->addWidget(Choice);
    return Choice;
}

// The left margin of 18 indents the note so that it reads as belonging to the choice added just
// before it. Call order is display order.
QLabel *PlrNote(QGroupBox *Group, const QString &Text) {
    auto *Note = new QLabel(Text, Group);
    Note->setWordWrap(true);
    Note->setContentsMargins(18, 0, 0, 4);
    Group->layout()->addWidget(Note);
    return Note;
}

// Constructing the layout with the group as its argument installs it there. PlrChoice and PlrNote
// use Group->layout() without a check, so they depend on this step.
QGroupBox *PlrGroup(QWidget *Parent, QVBoxLayout *Layout, const QString &Caption) {
    auto *Group = new QGroupBox(Caption, Parent);
    new QVBoxLayout(Group);
    Layout->addWidget(Group);
    return Group;
}

// Supplies the columns AddRow reads in Count: the ID, the name parts and the chart number. The
// insured query has a select list of its own because it needs the insurance ID too, so a column
// added to AddRow must go into both.
constexpr char PlrPatientSelect[] =
    "SELECT Patients.PatientID, Patients.FirstName, Patients.LastName, Patients.MiddleName, "
    "Patients.ChartNumber, Patients.GoByName FROM Patients";
// A history is current from its start date through its end date, both days included, and an empty
// end date leaves it open. An empty start date does not match, since a comparison with NULL is not
// true. The same day goes in under two parameter names, and both must be set.
constexpr char PlrCurrentHistory[] =
    "(PatInsHi.StartDate <= :Today1 AND (PatInsHi.EndDate IS NULL OR PatInsHi.EndDate >= "
    ":Today2))";

} // namespace

// -- patient / non-patient list -----------------------------------------------------------------

TfrmPatientListReport::TfrmPatientListReport(TComponent *AOwner)
    : TfrmGenericPatientReport(AOwner)
    , FOptions(std::make_unique<TPatientListOptionSet>()) {
    LoggingName = QStringLiteral("Patient / Non-Patient List");
    qrpReport->ReportTitle = PlrText("Patient / Non-Patient List");
}

TfrmPatientListReport::~TfrmPatientListReport() = default;

// Expects the rows in cdsPatients and the values in FOptions to be complete, because the report is
// set up from the options before it prints.
void TfrmPatientListReport::Run() {
    SetupPatientReport(FOptions.get());
    PrintReport(FOptions->Preview);
}

TfrmPatientListOptions::TfrmPatientListOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    using B = TZOLTReportOptionsButton;
    SetCaption(PlrText("Patient / Non-Patient List Options"));
    SetHelpContext(972);
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient / Non-Patient List"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Patient / Non-Patient List"));

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 420, 520);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraPatientMultiSelect = TZOLTFrame::Create<TfraPatientMultiSelect>(this);
    fraPatientMultiSelect->setParent(Panel);
    Layout->addWidget(fraPatientMultiSelect, 1);

    // The items are registered with their defaults before the read, and the buttons below are
    // built from the values found after it. FormDestroy writes the same three items back.
    FSettings = std::make_unique<TKelvaConfig>(QStringLiteral("TfrmPatientListOptions"));
    FSettings->ConfigLookupID = 0;
    FSortBy = FSettings->AddConfigItem(QStringLiteral("SortBy"), std::int32_t(0));
    FReportType = FSettings->AddConfigItem(QStringLiteral("ReportType"), std::int32_t(0));
    FShowInsurance = FSettings->AddConfigItem(QStringLiteral("ShowInsurance"), false);
    FSettings->ReadConfigFromStorage();

    const int SortBy = FSortBy->AsInteger();
    QGroupBox *Sort = PlrGroup(Panel, Layout, PlrText("Sort By"));
    // Stored codes are 0 for name, 1 for unique ID and 2 for chart number. Any other value, say 7,
    // falls back to the name, so exactly one button starts checked.
    rdoPersonsName = PlrChoice(Sort, PlrText("Person's Name"), SortBy != 1 && SortBy != 2);
    rdoUniqueID = PlrChoice(Sort, PlrText("Unique ID"), SortBy == 1);
    rdoChartNumber = PlrChoice(Sort, PlrText("Chart Number"), SortBy == 2);
    QGroupBox *Type = PlrGroup(Panel, Layout, PlrText("Report Type"));
    // Only a stored 1 selects the complete layout; any other number means partial.
    const bool Complete = FReportType->AsInteger() == 1;
    rdoPartial = PlrChoice(Type, PlrText("Partial Demographics"), !Complete);
    PlrNote(Type, PlrText("Only shows ID, name, chart number, phone number, sex and birth date in "
                          "a single line."));
    rdoComplete = PlrChoice(Type, PlrText("Complete Demographics"), Complete);
    PlrNote(Type, PlrText("Shows items in partial above, but adds address, social security "
                          "number, driver's license, etc. and displays in multiline format."));
    chkShowInsurance = new QCheckBox(PlrText("Show patient's insurance"), Type);
    chkShowInsurance->setChecked(FShowInsurance->AsBoolean());
    Type->layout()->addWidget(chkShowInsurance);
    // The form may grow to fit the panel but is not made smaller than the base class left it.
    resize(std::max(width(), 580), std::max(height(), 560));
}

TfrmPatientListOptions::~TfrmPatientListOptions() = default;

int TfrmPatientListOptions::Execute(QWidget *ParentForm, int PatientID) {
    const int Result = TfrmZOLTReportOptions::Execute(ParentForm);
    if (PatientID > 0)
        fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
    return Result;
}

// The base class checks come first, and a failure there ends the test before the selection is
// looked at, so the user gets one problem at a time.
bool TfrmPatientListOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (fraPatientMultiSelect->memList->IsEmpty()) {
        IssueAtControl(fraPatientMultiSelect, PlrText("Problem"),
                       PlrText("There are no patients / non-patients selected.  You must select at "
                               "least one patient / non-patient to print this report."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Copies the selection into a report created on demand, translates the buttons into its options
// and starts it. The base class call comes first, before anything is created.
void TfrmPatientListOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (!FReport)
        FReport = TfrmZOLTForm::Create<TfrmPatientListReport>(&Application());
    TMemDataSet *Rows = FReport->cdsPatients;
    TDataSet *List = fraPatientMultiSelect->memList;
    // Walks the frame's own list, so its current row is left at the end afterwards.
    for (List->First(); !List->Eof(); List->Next()) {
        Rows->Append();
        // These three field names must exist in both tables, since each value is copied by name.
        for (const char *Field : {"PatientID", "PatientName", "ChartNumber"})
            Rows->FieldByName(QLatin1String(Field))
                ->SetValue(List->FieldByName(QLatin1String(Field))->Value());
        Rows->Post();
    }
    TPatientListOptionSet &Options = *FReport->FOptions;
    // The name sort is the fallback when neither of the other two buttons is checked, matching how
    // the constructor treats a stored value.
    Options.SortBy = rdoUniqueID->isChecked()      ? TPatientReportSort::prsPatientID
                     : rdoChartNumber->isChecked() ? TPatientReportSort::prsChartNumber
                                                   : TPatientReportSort::prsPatientName;
    Options.ShowInsurance = chkShowInsurance->isChecked();
    Options.ReportType =
        rdoComplete->isChecked() ? TPatientReportType::prtComplete : TPatientReportType::prtPartial;
    Options.Preview = Preview;
    // The member is cleared before Run because FormDestroy deletes whatever FReport still points
    // to. A report that has been started must no longer be reachable from there, or it would be
    // freed twice.
    TfrmPatientListReport *Report = FReport;
    // The report frees itself after its job.
    FReport = nullptr;
    Report->Run();
}

// Reads the buttons and saves the settings before the base class handler runs. The codes written
// here must stay the ones the constructor decodes.
void TfrmPatientListOptions::FormDestroy(TObject *Sender) {
    FSortBy->SetAsInteger(rdoUniqueID->isChecked() ? 1 : rdoChartNumber->isChecked() ? 2 : 0);
    FReportType->SetAsInteger(rdoComplete->isChecked() ? 1 : 0);
    FShowInsurance->SetAsBoolean(chkShowInsurance->isChecked());
    Guarded([this] { FSettings->WriteConfigToStorage(); });
    // Only a report that was created but not started is still held here; after a normal Print the
    // pointer is null and the delete does nothing.
    delete FReport;
    FReport = nullptr;
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

// -- patients by insurance ----------------------------------------------------------------------

TfrmPatientsByInsurance::TfrmPatientsByInsurance(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    LoggingName = QStringLiteral("Patients By Insurance");
    qrpReport->ReportTitle = PlrText("Patients By Insurance");
    // One row per insurance. InsuranceID is the real key, or -1 for the single row that gathers
    // the uninsured.
    cdsReport = new TMemDataSet(this);
    cdsReport->SetName(QStringLiteral("cdsReport"));
    cdsReport->FieldDefs().Add(QStringLiteral("InsuranceID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("InsuranceName"), TFieldType::ftString, 30);
    cdsReport->FieldDefs().Add(QStringLiteral("Count"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("Percent"), TFieldType::ftCurrency);
    // The fields come into being from the definitions here, so the display format of Percent can
    // only be set after this call.
    cdsReport->CreateDataSet();
    // The value is a percentage already: the sign is only appended.
    static_cast<TNumericField *>(cdsReport->FieldByName(QStringLiteral("Percent")))
        ->SetDisplayFormat(QStringLiteral("0.00%"));
    // One row per listed patient and insurance, tied to cdsReport by InsuranceID. A patient with
    // two insurances therefore has two rows.
    cdsPatients = new TMemDataSet(this);
    cdsPatients->SetName(QStringLiteral("cdsPatients"));
    cdsPatients->FieldDefs().Add(QStringLiteral("InsuranceID"), TFieldType::ftInteger);
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsPatients->FieldDefs().Add(QStringLiteral("PatientName"), TFieldType::ftString, 30);
    cdsPatients->FieldDefs().Add(QStringLiteral("ChartNumber"), TFieldType::ftString, 20);
    // Running number given out by Count, kept as a sort key for use within an insurance.
    cdsPatients->FieldDefs().Add(QStringLiteral("OrderNo"), TFieldType::ftInteger);
    cdsPatients->CreateDataSet();
    qrpReport->DataSet = cdsReport;

    DetailBand1->Height = 0.25;
    SetHeaderColor(DetailBand1);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("InsuranceName"), 0, 3.5);
    AddLabel(DetailBand1, QStringLiteral("lblCount"), PlrText("Count"), 4, 0.02, 0.5);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("Count"), 4.5, 0.8);
    AddLabel(DetailBand1, QStringLiteral("lblPercent"), PlrText("%"), 5.5, 0.02, 0.3);
    PatientStatistics::AddDBText(DetailBand1, cdsReport, QStringLiteral("Percent"), 5.8, 1);
    // Hangs on the detail band, so the column captions repeat under each insurance line, ahead of
    // its patients. The label positions match those of the fields in bndPatients and have to be
    // moved together with them.
    bndCaptions = new TQRChildBand(qrpReport);
    bndCaptions->SetName(QStringLiteral("bndCaptions"));
    bndCaptions->ParentBand = DetailBand1;
    bndCaptions->Height = 0.22;
    AddLabel(bndCaptions, QStringLiteral("lblPatientName"), PlrText("Patient Name"), 0.3, 0.02, 3);
    AddLabel(bndCaptions, QStringLiteral("lblUniqueID"), PlrText("Unique ID"), 3.5, 0.02, 1);
    AddLabel(bndCaptions, QStringLiteral("lblChartNum"), PlrText("Chart Num"), 4.6, 0.02, 1.2);
    bndPatients = new TQRSubDetail(qrpReport);
    bndPatients->SetName(QStringLiteral("bndPatients"));
    bndPatients->DataSet = cdsPatients;
    bndPatients->Height = 0.2;
    PatientStatistics::AddDBText(bndPatients, cdsPatients, QStringLiteral("PatientName"), 0.3, 3);
    PatientStatistics::AddDBText(bndPatients, cdsPatients, QStringLiteral("PatientID"), 3.5, 1);
    PatientStatistics::AddDBText(bndPatients, cdsPatients, QStringLiteral("ChartNumber"), 4.6, 1.2);
    bndSummary = new TQRBand(qrpReport);
    bndSummary->SetName(QStringLiteral("bndSummary"));
    bndSummary->BandType = TQRBandType::rbSummary;
    bndSummary->Height = 0.25;
    SetHeaderColor(bndSummary);
    AddLabel(bndSummary, QStringLiteral("lblTotalCount"), PlrText("Total Count"), 0, 0.02, 1.5);
    TQRLabel *Total = AddLabel(bndSummary, QStringLiteral("txtTotal"), QString(), 4.5, 0.02, 0.8);
    // The label is created empty and asks for FTotal when it prints, because the total is not
    // known until OpenDatasets has run.
    Total->OnPrint = [this](TQRCustomLabel *, QString &Value) { Value = QString::number(FTotal); };
    // Lets cdsPatients follow the current row of cdsReport; the link itself is made in
    // OpenDatasets.
    FReportSource = new TDataSource(this);
    FReportSource->SetDataSet(cdsReport);
}

TfrmPatientsByInsurance::~TfrmPatientsByInsurance() = default;

// Adds up the counts and turns the two tables into master and detail. The total counts listings,
// not people: a patient under two insurances adds 2.
void TfrmPatientsByInsurance::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    FTotal = 0;
    for (cdsReport->First(); !cdsReport->Eof(); cdsReport->Next())
        FTotal += cdsReport->FieldByName(QStringLiteral("Count"))->AsInteger();
    // Each insurance lists its own patients in the order they were found.
    cdsPatients->SetIndexFieldNames(QStringLiteral("InsuranceID;OrderNo"));
    // The link is made here and not in the constructor, so Count fills cdsPatients without the
    // restriction to one insurance. The master field has to be the first field of the index set
    // above.
    cdsPatients->SetMasterFields(QStringLiteral("InsuranceID"));
    cdsPatients->SetMasterSource(FReportSource);
    cdsReport->First();
}

// Chooses the queries Count runs: 1 finds the insured, 2 patients with no insurance history, 3
// those whose current history has no insurance line. Include gives 1, 2, 3, Exclude gives 1, and
// Only gives 2, 3.
QList<int> TfrmPatientsByInsurance::Passes(TUninsuredChoice Uninsured) {
    QList<int> Result;
    if (Uninsured != TUninsuredChoice::Only)
        Result << 1;
    if (Uninsured != TUninsuredChoice::Exclude)
        Result << 2 << 3;
    return Result;
}

// Runs one query per pass and sends every row through AddRow, then works out the percentages.
// Nothing is emptied first, so it needs a newly created report, which Print provides. The result
// is false when nothing was listed.
bool TfrmPatientsByInsurance::Count(const TPatientsByInsuranceCriteria &Criteria,
                                    const TProgress &Progress) {
    TdatInsuranceData Insurance(nullptr);
    // Remembers the patient and insurance pairs already listed. It spans all passes, and its size
    // is later the base of the percentages.
    QSet<std::pair<int, int>> Listed;
    int OrderNo = 0;
    const auto AddRow = [&](int InsuranceID, TZOLTAbstractQuery &Row) {
        const int PatientID = Row.FieldByName(QStringLiteral("PatientID"))->AsInteger();
        // Locate also makes the found row current, and a row just appended is current after Post.
        // The Edit further down relies on this to raise the right count.
        if (!cdsReport->Locate(QStringLiteral("InsuranceID"), Variant(InsuranceID), 0)) {
            QString Name;
            // Both uninsured passes use -1 and so share one row. For a real insurance that the
            // lookup doesn't find, the name stays empty but its patients are still counted.
            if (InsuranceID == -1)
                Name = PlrText("Uninsured");
            else if (Insurance.LookupInsurance(InsuranceID))
                Name =
                    Insurance.qryInsComp->FieldByName(QStringLiteral("InsuranceName"))->AsString();
            cdsReport->Append();
            cdsReport->FieldByName(QStringLiteral("InsuranceID"))->SetAsInteger(InsuranceID);
            cdsReport->FieldByName(QStringLiteral("InsuranceName"))->SetAsString(Name);
            // Starts at zero because the step below adds the first patient as it does every later
            // one.
            cdsReport->FieldByName(QStringLiteral("Count"))->SetAsInteger(0);
            cdsReport->Post();
        }
        // A pair found twice (two links to one company) is listed once.
        if (!Listed.contains({PatientID, InsuranceID})) {
            Listed.insert({PatientID, InsuranceID});
            cdsReport->Edit();
            TField *Count = cdsReport->FieldByName(QStringLiteral("Count"));
            Count->SetAsInteger(Count->AsInteger() + 1);
            cdsReport->Post();
            cdsPatients->Append();
            cdsPatients->FieldByName(QStringLiteral("InsuranceID"))->SetAsInteger(InsuranceID);
            cdsPatients->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
            cdsPatients->FieldByName(QStringLiteral("ChartNumber"))
                ->SetAsString(Row.FieldByName(QStringLiteral("ChartNumber"))->AsString());
            cdsPatients->FieldByName(QStringLiteral("PatientName"))
                ->SetAsString(
                    ZOLTLib::BuildName(Row.FieldByName(QStringLiteral("FirstName"))->AsString(),
                                       Row.FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                       Row.FieldByName(QStringLiteral("LastName"))->AsString(),
                                       Row.FieldByName(QStringLiteral("GoByName"))->AsString()));
            // Numbered from 1 across all passes and insurances, so the numbers within one
            // insurance may have gaps but still rise.
            cdsPatients->FieldByName(QStringLiteral("OrderNo"))->SetAsInteger(++OrderNo);
            cdsPatients->Post();
        }
    };

    for (const int Pass : Passes(Criteria.Uninsured)) {
        TZOLTAbstractQuery Query;
        QStringList Lines;
        QStringList Conditions;
        bool WithToday = false;
        // Pass 1 follows the chain from patient to history to history line to insurance, so a
        // patient comes back once for each link.
        if (Pass == 1) {
            Lines
                << QStringLiteral(
                       "SELECT Patients.PatientID, PatIns.PatientInsuranceID, PatIns.InsuranceID, "
                       "Patients.FirstName, Patients.LastName, Patients.MiddleName, "
                       "Patients.ChartNumber, Patients.GoByName FROM Patients")
                << QStringLiteral(
                       "INNER JOIN PATINSHI ON (PATIENTS.PATIENTID = PATINSHI.PATIENTID)")
                << QStringLiteral("INNER JOIN PATINSLI ON (PATINSHI.PATIENTINSURANCEHISTORYID = "
                                  "PATINSLI.PATIENTINSURANCEHISTORYID)")
                << QStringLiteral("INNER JOIN PATINS ON (PATINSLI.PATIENTINSURANCEID = "
                                  "PATINS.PATIENTINSURANCEID)");
            // A group takes precedence over a single insurance, and with neither set all
            // insurances count. The group is a property of the company, hence the extra join only
            // in this case.
            if (Criteria.InsuranceGroupID > 0) {
                Lines << QStringLiteral(
                    "INNER JOIN InsComp ON InsComp.InsuranceID = PatIns.InsuranceID");
                Conditions << QStringLiteral("InsComp.InsuranceGroupID = :InsuranceGroupID");
            } else if (Criteria.InsuranceID > 0)
                Conditions << QStringLiteral("PatIns.InsuranceID = :InsuranceID");
            Conditions << QLatin1String(PlrCurrentHistory);
            WithToday = true;
        } else if (Pass == 2) {
            // The left join keeps patients without a history, and the NULL test then keeps only
            // those.
            Lines << QLatin1String(PlrPatientSelect)
                  << QStringLiteral(
                         "LEFT JOIN PatInsHi ON Patients.PatientID = PatInsHi.PatientID");
            Conditions << QStringLiteral("PatInsHi.PatientID IS NULL");
        } else {
            // Here a current history must exist but have no line. Two such histories return the
            // patient twice, and the Listed set reduces that to one.
            Lines << QLatin1String(PlrPatientSelect)
                  << QStringLiteral(
                         "INNER JOIN PatInsHi ON Patients.PatientID = PatInsHi.PatientID")
                  << QStringLiteral("LEFT JOIN PatInsLi ON PatInsLi.PatientInsuranceHistoryID = "
                                    "PatInsHi.PatientInsuranceHistoryID");
            Conditions << QLatin1String(PlrCurrentHistory)
                       << QStringLiteral("PatInsLi.PatientInsuranceHistoryID IS NULL");
            WithToday = true;
        }
        // Unlike the insurance filter, the doctor applies to the uninsured passes too.
        if (Criteria.DoctorID > 0)
            Conditions << QStringLiteral("Patients.DoctorID = :DoctorID");
        // Added in every pass, so the WHERE clause built below always has a condition to hold.
        Conditions << QStringLiteral("Patients.Deceased = 'F' AND Patients.PatientInactive = 'F'")
                   << TdatPatientData::PatientOrNonCondition(QStringLiteral("Patients.PatientID"));
        Lines << QStringLiteral("WHERE ") + Conditions.join(QStringLiteral("\nAND "));
        Query.SQL()->SetText(Lines.join(QLatin1Char('\n')));
        // Only passes 1 and 3 contain the date parameters. The time of day is cut off because an
        // end date stored at midnight would otherwise be past: at 14:30 a history ending today
        // would already fail the comparison.
        if (WithToday)
            for (const char *Name : {"Today1", "Today2"})
                Query.ParamByName(QLatin1String(Name))->SetAsDateTime(DateOf(Criteria.Today));
        // Must repeat the tests that put the conditions into the text, in the same order, so that
        // each parameter set is one the statement contains.
        if (Pass == 1 && Criteria.InsuranceGroupID > 0)
            Query.ParamByName(QStringLiteral("InsuranceGroupID"))
                ->SetAsInteger(Criteria.InsuranceGroupID);
        else if (Pass == 1 && Criteria.InsuranceID > 0)
            Query.ParamByName(QStringLiteral("InsuranceID"))->SetAsInteger(Criteria.InsuranceID);
        if (Criteria.DoctorID > 0)
            Query.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(Criteria.DoctorID);
        Query.Open();
        const int Rows = Query.RecordCount();
        for (int Row = 0; !Query.Eof(); Query.Next(), ++Row) {
            // Progress is measured per query, so it starts again at the beginning with each pass.
            // A stop returns at once, before the percentages and the final sort; Print throws the
            // report away when the status is canceled.
            if (Progress && !Progress(PatientStatistics::Percent(Row, Rows)))
                return !cdsReport->IsEmpty();
            AddRow(Pass == 1 ? Query.FieldByName(QStringLiteral("InsuranceID"))->AsInteger() : -1,
                   Query);
        }
    }
    if (cdsReport->IsEmpty())
        return false;
    // The shares of the listed pairs, so that they add up to 100.
    const int Denominator = int(Listed.size());
    // With patient A under insurances 1 and 2 and patient B under 1, three pairs are listed.
    // Insurance 1 gets 2 of 3, about 66.67, and insurance 2 gets 1 of 3, about 33.33. Dividing by
    // the two patients would give 100 and 50.
    for (cdsReport->First(); !cdsReport->Eof(); cdsReport->Next()) {
        cdsReport->Edit();
        cdsReport->FieldByName(QStringLiteral("Percent"))
            ->SetAsCurrency(PatientStatistics::PercentOf(
                cdsReport->FieldByName(QStringLiteral("Count"))->AsInteger(), Denominator));
        cdsReport->Post();
    }
    cdsReport->MergeChangeLog();
    cdsPatients->MergeChangeLog();
    // Sorted by name only once the filling is done; until then the rows stand in the order the
    // insurances were first met.
    cdsReport->SetIndexFieldNames(QStringLiteral("InsuranceName"));
    cdsReport->First();
    cdsPatients->First();
    return true;
}

TfrmPatientsByInsuranceOptions::TfrmPatientsByInsuranceOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    using B = TZOLTReportOptionsButton;
    SetCaption(PlrText("Patients By Insurance"));
    SetHelpContext(5345);
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patients By Insurance"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Patients By Insurance"));

    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 460);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraInsuranceSelect = TZOLTFrame::Create<TfraInsuranceSelect>(this);
    fraInsuranceSelect->setParent(Panel);
    Layout->addWidget(fraInsuranceSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    fraDoctorSelect->setParent(Panel);
    Layout->addWidget(fraDoctorSelect);
    QGroupBox *Uninsured = PlrGroup(Panel, Layout, PlrText("Uninsured"));
    rdoIncludeUninsured = PlrChoice(Uninsured, PlrText("Include uninsured"), false);
    // Leaving out the uninsured is the starting choice, and these buttons are not stored between
    // uses.
    rdoExcludeUninsured = PlrChoice(Uninsured, PlrText("Do not include uninsured"), true);
    rdoOnlyUninsured = PlrChoice(Uninsured, PlrText("Only include uninsured"), false);
    // The clicked signal comes from the user and not from setChecked, so setting a button in code
    // does not update the visibility of the insurance frame.
    for (QRadioButton *Choice : {rdoIncludeUninsured, rdoExcludeUninsured, rdoOnlyUninsured})
        connect(Choice, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoUninsuredClick(); }); });
    Layout->addStretch(1);
    stsStatus = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsStatus, PlrText("Processing"));
    // The counting happens inside stsStatus->Execute(), which Print calls; this handler is the
    // link between the two.
    stsStatus->OnStartProcessing = [this] { stsStatusStartProcessing(); };
    resize(std::max(width(), 540), std::max(height(), 500));
}

TfrmPatientsByInsuranceOptions::~TfrmPatientsByInsuranceOptions() = default;

// An insurance filter has no meaning for patients without insurance, so the frame is hidden then.
// Its selection is kept and returns when another choice is clicked.
void TfrmPatientsByInsuranceOptions::rdoUninsuredClick() {
    fraInsuranceSelect->setVisible(!rdoOnlyUninsured->isChecked());
}

// Turns the controls into the values Count works with. An ID that is not filled in here keeps the
// default of the structure, and Count applies a filter only for IDs above zero.
TPatientsByInsuranceCriteria TfrmPatientsByInsuranceOptions::Criteria() const {
    TPatientsByInsuranceCriteria Result;
    Result.Uninsured = rdoOnlyUninsured->isChecked()      ? TUninsuredChoice::Only
                       : rdoIncludeUninsured->isChecked() ? TUninsuredChoice::Include
                                                          : TUninsuredChoice::Exclude;
    // The hidden frame may still hold a selection, which must not reach the criteria. At most one
    // of the two insurance IDs is filled in.
    if (Result.Uninsured != TUninsuredChoice::Only) {
        if (fraInsuranceSelect->rdoInsuranceGroup->isChecked())
            Result.InsuranceGroupID = fraInsuranceSelect->InsuranceGroupID();
        else if (fraInsuranceSelect->rdoSpecificInsurance->isChecked())
            Result.InsuranceID = fraInsuranceSelect->InsuranceID();
    }
    if (fraDoctorSelect->rdoSpecificDoctor->isChecked())
        Result.DoctorID = fraDoctorSelect->DoctorID();
    Result.Today = Date();
    return Result;
}

// Works on FReport without a check, so Print has to create the report before it executes the
// status. The message is for a run that found nothing; one the user canceled ends without it.
void TfrmPatientsByInsuranceOptions::stsStatusStartProcessing() {
    if (!FReport->Count(Criteria(),
                        [this](int Done) { return PatientStatistics::Step(*stsStatus, Done); }) &&
        !stsStatus->Canceled) {
        PatientStatistics::Problem(
            PlrText("There are no patients / non-patients that matched the criteria specified."));
        stsStatus->Abort();
    }
}

// Creates the report, counts under the status display, writes the criteria into the report's
// description and then prints.
void TfrmPatientsByInsuranceOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (!FReport)
        FReport = TfrmZOLTForm::Create<TfrmPatientsByInsurance>(&Application());
    // Both results are tested, since either one means there is nothing to print. The report has
    // not been started at this point, so this form still owns it and must delete it.
    if (!stsStatus->Execute() || stsStatus->Canceled) {
        delete FReport;
        FReport = nullptr;
        return;
    }
    // What the insurance frame shows is printed even while it is hidden.
    TStrings *Description = FReport->qrpReport->Description();
    if (fraInsuranceSelect->rdoSpecificInsurance->isChecked())
        Description->Add(PlrText("Specific Insurance: ") +
                         fraInsuranceSelect->cbxInsurance->currentText());
    else if (fraInsuranceSelect->rdoInsuranceGroup->isChecked())
        Description->Add(PlrText("Specific Insurance Group: ") +
                         fraInsuranceSelect->cbxInsuranceGroup->currentText());
    else
        Description->Add(PlrText("All Insurances"));
    // Names a provider only when an ID above zero is selected, the same limit Count uses for its
    // filter, so the heading agrees with what was counted.
    Description->Add(fraDoctorSelect->rdoSpecificDoctor->isChecked() &&
                             fraDoctorSelect->DoctorID() > 0
                         ? PlrText("Specific Provider: ") + fraDoctorSelect->FullName()
                         : PlrText("All Providers"));
    FReport->Options.Preview = Preview;
    // Ownership ends here: with the member cleared, the next Print creates a new report with empty
    // tables, which Count depends on.
    TfrmPatientsByInsurance *Report = FReport;
    // The report frees itself after its job.
    FReport = nullptr;
    Report->PrintReport(Preview);
}

/*
 * Prints, for a set of chosen codes, the patients whose visits carry them and the visits
 * themselves with the codes that matched. An options window gathers the codes, dates, provider and
 * sort order, and its Print creates a report window, has Collect fill the patient and visit
 * tables, and then hands over to Run. Diagnoses and procedures share this code: a
 * TCodesByPatientKind value supplies the captions, the SQL condition and the field names, and thin
 * derived classes pick the kind. Collect must finish before Run, because Run prints what the
 * tables then hold. An object at the end registers both options windows for as long as the program
 * runs.
 */
#include "uCodesByPatient.h"

#include "uBillingReports.h"

#include "uFrameDateSelect.h"
#include "uFrameDiagnosisMultiSelect.h"
#include "uFrameDoctorSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uPatientProcedures.h"
#include "uPatientStatistics.h"
#include "uReportSql.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHash>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

KV_DEFINE_CLASS(TfrmCodesByPatient, TfrmGenericPatientReport)
KV_DEFINE_CLASS(TfrmDiagnosisByPatient, TfrmCodesByPatient)
KV_DEFINE_CLASS(TfrmProceduresByPatient, TfrmCodesByPatient)
KV_DEFINE_CLASS(TfrmCodesByPatientOptions, TfrmPeriodReportOptions)
KV_DEFINE_CLASS(TfrmDiagnosisByPatientOptions, TfrmCodesByPatientOptions)
KV_DEFINE_CLASS(TfrmProceduresByPatientOptions, TfrmCodesByPatientOptions)

namespace {

// The registrar at the end sets and clears the openers under these two keys, so both calls must go
// on using the same constant.
constexpr const char *DbpItemID = "432AFAE50DCB4066BE5AD2E47566FCEA";
constexpr const char *PbpItemID = "339629D80F694D0D8AFD7527FA86EBAE";
// Both the width of the Matches field and the limit AddMatch works to. They must stay one number,
// or a joined text could outgrow its field.
constexpr int MatchesSize = 200;

// The lookup happens at the call, so a text fetched before a translator is installed stays in the
// source language.
QString CbpText(const char *Source) {
    return QCoreApplication::translate("uCodesByPatient", Source);
}

} // namespace

// Builds the names DiagnosisCodeID1 to DiagnosisCodeID12 and joins them into one IN list, so a
// code is found in whichever slot of the visit it stands.
TCodesByPatientKind TCodesByPatientKind::Diagnoses() {
    QStringList Slots;
    for (int I = 1; I <= 12; ++I)
        Slots << QStringLiteral("DiagnosisCodeID%1").arg(I);
    // The values go in by position and must follow the field order of the struct. The first
    // caption is left untranslated because it also serves as a key and as log text.
    return {QStringLiteral("Diagnosis by Patient"), CbpText("Diagnosis By Patient"),
            // One bound key against the visit's twelve slots.
            QStringLiteral("Trans.DetailID IN (SELECT VisitID FROM Visits WHERE :CodeID IN (") +
                Slots.join(QStringLiteral(", ")) + QStringLiteral("))"),
            QStringLiteral("DiagnosisCodeID"), QStringLiteral("DiagnosisCode"),
            CbpText("You have not selected a diagnosis.  You must select at least one diagnosis "
                    "to view patients for first."),
            CbpText("The selected diagnosis was not used in the criteria you specified.")};
}

// A visit can have several rows in Treatmnt. The IN subquery keeps the transaction to one result
// row even when the same procedure occurs twice in the visit.
TCodesByPatientKind TCodesByPatientKind::Procedures() {
    return {QStringLiteral("Procedures by Patient"),
            CbpText("Procedures By Patient"),
            QStringLiteral("Trans.DetailID IN (SELECT VisitID FROM Treatmnt WHERE "
                           "ProcedureCodeID = :CodeID)"),
            QStringLiteral("ProcedureCodeID"),
            QStringLiteral("ProcedureCode"),
            CbpText("You have not selected a procedure.  You must select at least one procedure "
                    "to view patients for first."),
            CbpText("The selected procedure was not used in the criteria you specified.")};
}

// Collect calls this when a visit already in its list matches a further code. The result stays
// within 195 characters: a 150-character text and a 10-character code give 162.
QString AddMatch(const QString &Matches, const QString &Code) {
    static const QString More = QStringLiteral(", ...");
    // A text cut short takes nothing after its ", ...".
    if (Matches.size() >= MatchesSize - 10 || Matches.endsWith(More))
        return Matches;
    // The 7 is the 2 characters of the separator plus 5 for a later ", ...". With 180 characters
    // and a 14-character code the sum is 201, so the code is left out and the text ends at 185
    // characters.
    if (MatchesSize < Code.size() + Matches.size() + 7)
        return Matches + More;
    return Matches + QStringLiteral(", ") + Code;
}

// -- the report window -------------------------------------------------------------------------

TfrmCodesByPatient::TfrmCodesByPatient(TComponent *AOwner, const TCodesByPatientKind &AKind)
    : TfrmGenericPatientReport(AOwner)
    , Kind(AKind) {
    SetCaption(Kind.Caption);
    // The log gets the same untranslated caption, so entries read alike in every language.
    LoggingName = Kind.Caption;
    qrpReport->ReportTitle = Kind.Caption;
    // The fields and the index are defined first, and CreateDataSet then builds the empty table
    // from them.
    cdsVisits = new TMemDataSet(this);
    cdsVisits->SetName(QStringLiteral("cdsVisits"));
    cdsVisits->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsVisits->FieldDefs().Add(QStringLiteral("TransactionDate"), TFieldType::ftDateTime);
    cdsVisits->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);
    cdsVisits->FieldDefs().Add(QStringLiteral("Matches"), TFieldType::ftString, MatchesSize);
    // The first text is the index's name, which OpenDatasets selects, and the second its key.
    // PatientID leads because the master link works on it, and TransactionID settles the order of
    // visits with the same date.
    cdsVisits->AddIndex(QStringLiteral("PatientID;TransactionDate"),
                        QStringLiteral("PatientID;TransactionDate;TransactionID"));
    cdsVisits->CreateDataSet();
    // Makes cdsPatients available as a master. The visits are not tied to it until OpenDatasets
    // runs.
    FPatientSource = new TDataSource(this);
    FPatientSource->SetDataSet(cdsPatients);

    // The heading band gets no data set of its own. LinkBand, set at the end, ties it to the visit
    // rows.
    bndVisitHeadings = new TQRSubDetail(qrpReport);
    bndVisitHeadings->SetName(QStringLiteral("bndVisitHeadings"));
    bndVisitHeadings->Height = 0.2;
    AddLabel(bndVisitHeadings, QStringLiteral("lblVisitDate"), CbpText("Visit Date"), 0.5, 0.02,
             1.0)
        ->Font()
        ->SetStyle(fsBold);
    AddLabel(bndVisitHeadings, QStringLiteral("lblMatches"), CbpText("Matches"), 1.6, 0.02, 1.5)
        ->Font()
        ->SetStyle(fsBold);
    bndVisits = new TQRSubDetail(qrpReport);
    bndVisits->SetName(QStringLiteral("bndVisits"));
    bndVisits->DataSet = cdsVisits;
    bndVisits->Height = 0.18;
    // Up to 200 characters of codes have to fit a column 5.8 wide. The band's Stretch and the
    // text's WordWrap and AutoStretch work together to let a long list run over several lines.
    bndVisits->Stretch = true;
    // The function reads the row on which cdsVisits stands when the band prints, and it holds this
    // window's pointer, so it must not outlive the window.
    AddBillingReportText(bndVisits, QStringLiteral("txtVisitDate"), 0.5, 0.02, 1.0, [this] {
        return DateTimeToQDate(
                   cdsVisits->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime())
            .toString(QStringLiteral("MM/dd/yyyy"));
    });
    TQRDBText *Matches =
        PatientStatistics::AddDBText(bndVisits, cdsVisits, QStringLiteral("Matches"), 1.6, 5.8);
    Matches->WordWrap = true;
    Matches->AutoStretch = true;
    bndVisitHeadings->LinkBand = bndVisits;
}

TfrmCodesByPatient::~TfrmCodesByPatient() = default;

// Leaves :CodeID unbound. Collect sets it anew for each code and runs the same statement again.
TReportSql TfrmCodesByPatient::Sql(const TPeriodCriteria &C) const {
    TReportSql Sql(QStringLiteral(
        "SELECT Trans.TransactionID, Trans.PatientID, Trans.TransactionDate FROM Trans"));
    Sql.WhereText(QStringLiteral("Trans.TransactionType"), QStringLiteral("V"));
    // Works on a copy so that location and patient can be cleared without touching the caller's
    // criteria. Whatever values came in for them, they do not narrow the visits.
    TPeriodCriteria Keys = C;
    Keys.LocationID = 0;
    Keys.PatientID = 0;
    Keys.AddTo(Sql, QStringLiteral("Trans"));
    Sql.Where(Kind.CodeCondition);
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate, Trans.TransactionID"));
    return Sql;
}

// Runs the visit query once for each code and merges the results by transaction. With codes A and
// B, a visit carrying both is met twice but gives one row with "A, B". The tables are emptied
// first, so a second call starts afresh. After a stop cdsPatients may hold rows while cdsVisits is
// still empty.
bool TfrmCodesByPatient::Collect(const TPeriodCriteria &C, const QList<TChosenCode> &Codes,
                                 QString &CodesLine,
                                 const std::function<bool(int, int)> &Progress) {
    cdsPatients->EmptyDataSet();
    cdsVisits->EmptyDataSet();
    CodesLine.clear();
    struct TVisit {
        int PatientID = 0;
        TDateTime Date;
        int TransactionID = 0;
        QString Matches;
    };
    // Visits wait in memory because a later code can still add to their Matches text. VisitRow
    // holds positions and not pointers, since a growing vector moves its elements.
    std::vector<TVisit> Visits;
    QHash<int, std::size_t> VisitRow;
    QSet<int> Listed;

    // Both statements are prepared once for the whole run.
    TZOLTAbstractQuery Query;
    // The condition's :CodeID is the one value that changes between runs of this query.
    Sql(C).ApplyTo(Query);
    TZOLTAbstractQuery Patient;
    Patient.SQL()->SetText(QStringLiteral(
        "SELECT PatientID, ResponsiblePatientID, ChartNumber, FirstName, MiddleName, LastName, "
        "GoByName FROM Patients WHERE PatientID = :PatientID"));
    for (int N = 0; N < Codes.size(); ++N) {
        const TChosenCode &Code = Codes[N];
        // The line grows as codes are reached, so after a stop it holds the codes up to and
        // including the one at which Progress returned false.
        CodesLine += (N == 0 ? CbpText("Selected Codes: ") : QStringLiteral(", ")) + Code.Code;
        // Reports 0 percent before the query opens, so the new code shows even while the database
        // is still working. An empty Progress is allowed and simply reports nothing.
        if (Progress && !Progress(N, 0))
            return false;
        Query.Close();
        Query.ParamByName(QStringLiteral("CodeID"))->SetAsInteger(Code.ID);
        Query.Open();
        // The total feeds the percentage alone. The loop itself ends at Eof.
        const int Total = Query.RecordCount();
        for (int Done = 0; !Query.Eof(); Query.Next(), ++Done) {
            if (Progress && !Progress(N, PatientStatistics::Percent(Done, Total)))
                return false;
            const int PatientID = Query.FieldByName(QStringLiteral("PatientID"))->AsInteger();
            // Listed spans all codes, so a patient met under a second code is neither read nor
            // appended again.
            if (!Listed.contains(PatientID)) {
                Listed.insert(PatientID);
                Patient.Close();
                Patient.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
                Patient.Open();
                // A patient without a row in Patients still gets a line, with the ID and a blank
                // name and chart number, so that the visits keep a master row to print under.
                const bool Found = !Patient.Eof();
                const auto Text = [&](const char *Field) {
                    return Found ? Patient.FieldByName(QLatin1String(Field))->AsString()
                                 : QString();
                };
                cdsPatients->Append();
                cdsPatients->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
                cdsPatients->FieldByName(QStringLiteral("PatientName"))
                    ->SetAsString(Found ? BuildPatientName(Text("FirstName"), Text("MiddleName"),
                                                           Text("LastName"), Text("GoByName"))
                                        : QString());
                cdsPatients->FieldByName(QStringLiteral("ChartNumber"))
                    ->SetAsString(Text("ChartNumber"));
                cdsPatients->Post();
            }
            const int TransactionID =
                Query.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
            const auto Found = VisitRow.constFind(TransactionID);
            // The visit was met under an earlier code: this code joins its text and no second row
            // is made.
            if (Found != VisitRow.cend()) {
                TVisit &Visit = Visits[*Found];
                Visit.Matches = AddMatch(Visit.Matches, Code.Code);
                continue;
            }
            // The size before push_back is the position the new visit will take, so the insert has
            // to come first.
            VisitRow.insert(TransactionID, Visits.size());
            Visits.push_back({PatientID,
                              Query.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(),
                              TransactionID, Code.Code.left(MatchesSize)});
        }
    }
    Query.Close();
    Patient.Close();
    // The rows can be written in the order met, because the index sorts them by patient and date
    // when they are read.
    for (const TVisit &Visit : Visits) {
        cdsVisits->Append();
        cdsVisits->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(Visit.PatientID);
        cdsVisits->FieldByName(QStringLiteral("TransactionDate"))->SetAsDateTime(Visit.Date);
        cdsVisits->FieldByName(QStringLiteral("TransactionID"))->SetAsInteger(Visit.TransactionID);
        cdsVisits->FieldByName(QStringLiteral("Matches"))->SetAsString(Visit.Matches);
        cdsVisits->Post();
    }
    // Merging turns the appended rows into the table's base data, so they no longer count as
    // pending changes.
    cdsPatients->MergeChangeLog();
    cdsVisits->MergeChangeLog();
    // True means that every code was read, even if nothing matched. Print looks at cdsPatients to
    // tell an empty result.
    return true;
}

// Makes cdsVisits show just the visits of the patient on which cdsPatients stands. The constructor
// leaves this link unset, and the index chosen here has to begin with the master field.
void TfrmCodesByPatient::OpenDatasets() {
    TfrmGenericPatientReport::OpenDatasets();
    cdsVisits->SetIndexName(QStringLiteral("PatientID;TransactionDate"));
    cdsVisits->SetMasterFields(QStringLiteral("PatientID"));
    cdsVisits->SetMasterSource(FPatientSource);
}

// The caller fills Options beforehand, since they are read here. PrintReport stays last: the
// window can free itself after printing, so nothing may touch its members afterwards.
void TfrmCodesByPatient::Run(const QStringList &Description) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    SetupPatientReport(&Options);
    PrintReport(Options.Preview);
}

// Adds no behaviour of its own. The kind passed to the base decides the captions and the
// condition.
TfrmDiagnosisByPatient::TfrmDiagnosisByPatient(TComponent *AOwner)
    : TfrmCodesByPatient(AOwner, TCodesByPatientKind::Diagnoses()) {}

TfrmProceduresByPatient::TfrmProceduresByPatient(TComponent *AOwner)
    : TfrmCodesByPatient(AOwner, TCodesByPatientKind::Procedures()) {}

// -- the options windows -----------------------------------------------------------------------

TfrmCodesByPatientOptions::TfrmCodesByPatientOptions(TComponent *AOwner,
                                                     const TCodesByPatientKind &AKind,
                                                     TfraRecordMultiSelect *Codes)
    : TfrmPeriodReportOptions(AOwner, AKind.OptionsCaption, AKind.Caption, AKind.Caption, false, 12,
                              CbpText("Processing"))
    , Kind(AKind)
    , fraCodes(Codes) {
    using B = TZOLTReportOptionsButton;
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    // The derived constructors create this list before the window itself exists, which is why it
    // is made with AOwner and handed in as an argument.
    AddCriterion(fraCodes);
    fraCodes->setMinimumHeight(170);
    AddCriterion(fraDateSelect);
    fraDoctorSelect = TZOLTFrame::Create<TfraDoctorSelect>(this);
    AddCriterion(fraDoctorSelect);
    grpSortBy = new QGroupBox(CbpText("Sort By"), this);
    grpSortBy->setObjectName(QStringLiteral("grpSortBy"));
    auto *Sort = new QVBoxLayout(grpSortBy);
    rdoPatientName = new QRadioButton(CbpText("Patient Name"), grpSortBy);
    rdoPatientName->setObjectName(QStringLiteral("rdoPatientName"));
    rdoUniqueID = new QRadioButton(CbpText("Unique ID"), grpSortBy);
    rdoUniqueID->setObjectName(QStringLiteral("rdoUniqueID"));
    rdoChartNumber = new QRadioButton(CbpText("Chart Number"), grpSortBy);
    rdoChartNumber->setObjectName(QStringLiteral("rdoChartNumber"));
    // The three buttons share one parent, so Qt keeps them exclusive, and checking one here means
    // that Print finds a sort order chosen.
    rdoPatientName->setChecked(true);
    for (QRadioButton *Button : {rdoPatientName, rdoUniqueID, rdoChartNumber})
        Sort->addWidget(Button);
    AddCriterion(grpSortBy);
    CriteriaLayout->addStretch(1);
    CriteriaLayout->parentWidget()->setGeometry(8, 8, 380, 640);
    // Enlarges the window where needed and leaves it alone if the base already made it bigger.
    resize(std::max(width(), 560), std::max(height(), 660));
}

TfrmCodesByPatientOptions::~TfrmCodesByPatientOptions() = default;

// Walks the list's own data set and leaves its cursor at the end. Kind names the columns, as the
// diagnosis and procedure lists call them differently.
QList<TChosenCode> TfrmCodesByPatientOptions::Codes() const {
    QList<TChosenCode> Result;
    TDataSet &List = *fraCodes->memList;
    for (List.First(); !List.Eof(); List.Next())
        Result.append({List.FieldByName(Kind.KeyField)->AsInteger(),
                       List.FieldByName(Kind.CodeField)->AsString()});
    return Result;
}

bool TfrmCodesByPatientOptions::CheckValidity() {
    // Calls the check above the period class directly, so that the empty code list is reported
    // before the period class's own checks run.
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    if (fraCodes->memList->IsEmpty()) {
        IssueAtControl(fraCodes, CbpText("Problem"), Kind.EmptyListMessage,
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmPeriodReportOptions::CheckValidity();
}

// Provider 0 stands for all providers. Print relies on this when it words the provider line.
TPeriodCriteria TfrmCodesByPatientOptions::Criteria() const {
    TPeriodCriteria C = TfrmPeriodReportOptions::Criteria();
    C.DoctorID = fraDoctorSelect->rdoSpecificDoctor->isChecked() ? fraDoctorSelect->DoctorID() : 0;
    return C;
}

TfrmCodesByPatient *TfrmCodesByPatientOptions::NewReport() {
    return TfrmZOLTForm::Create<TfrmCodesByPatient>(&Application(), Kind);
}

// Collects the data under the status display, then copies the options to the report window and
// lets it print.
void TfrmCodesByPatientOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // The pointer owns the window until Run takes over, so an early return destroys the report
    // with its tables.
    std::unique_ptr<TfrmCodesByPatient> Report(NewReport());
    TfrmCodesByPatient *Window = Report.get();
    // One copy of the list serves both the queries and the status messages, so position N means
    // the same code in each.
    const QList<TChosenCode> List = Codes();
    QString CodesLine;
    const bool Done = RunStatus([this, Window, &List, &CodesLine] {
        const bool Read =
            Window->Collect(Criteria(), List, CodesLine, [this, &List](int N, int Percent) {
                // N counts from 0 and the message from 1: the first of three codes shows as "(1 of
                // 3)".
                stsProcess->SetStatusMessage(CbpText("Selecting and grouping visits with ") +
                                             List[N].Code + QStringLiteral(" (") +
                                             QString::number(N + 1) + CbpText(" of ") +
                                             QString::number(List.size()) + QLatin1Char(')'));
                // The result goes straight back to Collect, which stops at false.
                return PatientStatistics::Step(*stsProcess, Percent);
            });
        // The message waits for a complete read, because an empty table after a stop says nothing
        // about the data.
        if (Read && Window->cdsPatients->IsEmpty())
            AbortWith(Kind.NoDataMessage, true);
    });
    if (!Done)
        return;
    const TPeriodCriteria C = Criteria();
    Window->Options.SortBy = rdoUniqueID->isChecked()      ? TPatientReportSort::prsPatientID
                             : rdoChartNumber->isChecked() ? TPatientReportSort::prsChartNumber
                                                           : TPatientReportSort::prsPatientName;
    Window->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run({CodesLine, fraDateSelect->GenerateDesc(),
                           C.DoctorID > 0
                               ? CbpText("Specific Provider: ") + fraDoctorSelect->FullName()
                               : CbpText("All Providers")});
}

// Base constructor arguments are evaluated first, so the list frame exists before any part of this
// window is set up.
TfrmDiagnosisByPatientOptions::TfrmDiagnosisByPatientOptions(TComponent *AOwner)
    : TfrmCodesByPatientOptions(AOwner, TCodesByPatientKind::Diagnoses(),
                                TZOLTFrame::Create<TfraDiagnosisMultiSelect>(AOwner)) {}

// Replaces the base version so that the window created is of the diagnosis class, which supplies
// the kind itself.
TfrmCodesByPatient *TfrmDiagnosisByPatientOptions::NewReport() {
    return TfrmZOLTForm::Create<TfrmDiagnosisByPatient>(&Application());
}

TfrmProceduresByPatientOptions::TfrmProceduresByPatientOptions(TComponent *AOwner)
    : TfrmCodesByPatientOptions(AOwner, TCodesByPatientKind::Procedures(),
                                TZOLTFrame::Create<TfraProcedureMultiSelect>(AOwner)) {}

TfrmCodesByPatient *TfrmProceduresByPatientOptions::NewReport() {
    return TfrmZOLTForm::Create<TfrmProceduresByPatient>(&Application());
}

namespace {

// A namespace-scope object: its constructor registers both windows during static initialisation
// and its destructor removes them at exit, without any call from elsewhere.
const struct TCodesByPatientRegistrar {
    TCodesByPatientRegistrar() {
        SetBillingReportOpener(DbpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmDiagnosisByPatientOptions>());
        SetBillingReportOpener(PbpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmProceduresByPatientOptions>());
    }
    ~TCodesByPatientRegistrar() {
        ClearBillingReportOpener(DbpItemID);
        ClearBillingReportOpener(PbpItemID);
    }
} CodesByPatientRegistrar;

} // namespace

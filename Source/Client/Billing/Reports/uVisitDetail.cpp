/*
 * Prints a list of visits, one block per visit, from criteria chosen in an options window. Print
 * first has Collect run the query and store the keys of the matching visits in cdsReport, then
 * starts the report. While it prints, the detail band calls LookUpVisit for the current cdsReport
 * record, which refills FVisit, cdsInsurance, cdsTreatmnt and VisitTotal, and the bands that
 * follow read their texts from these. This state holds one visit at a time and is overwritten by
 * the next. The report's options have to be set before Run, because the lookup reads them during
 * printing. A static registrar ties the options window to its report item.
 */
#include "uVisitDetail.h"

#include "uBillingReports.h"

#include "DiagnosisCodeLib.h"
#include "uDiagnosisData.h"
#include "uDoctorsData.h"
#include "uFacilityData.h"
#include "uFrameDateSelect.h"
#include "uInsuranceData.h"
#include "uInsuranceIncludeShared.h"
#include "uKelvaAppGlobals.h"
#include "uOfficeData.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uProcedureData.h"
#include "uReferData.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaFacilityFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uReportSql.h"
#include "uCommonSelectDataFrames.h"
#include "uTransactionData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTReportCriteriaUserFrame.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>
#include <QDate>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmClassVisitDetail, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmVisitDetails, TfrmClassVisitDetail)
KV_DEFINE_CLASS(TfrmVisitDetailOptions, TfrmPeriodReportOptions)

namespace {

// The key the options window is registered under. The registrar's constructor and destructor both
// use it, so what is cleared is the entry that was set.
constexpr const char *VdItemID = "8770D7F08918452D9468FE826AC5A81E";
// Matches the numbered columns read in LookUpVisit: DiagnosisCodeID1 to 12 on the visit and
// Diagnosis1 to 12 on its lines. BuildBands lays the slots out as two columns of six, so another
// number needs a new layout too.
constexpr int DiagnosisSlots = 12;

QString VdText(const char *Source) {
    return QCoreApplication::translate("uVisitDetail", Source);
}

// Empty text stands for no date: a missing field, a null, or a value of zero or less. LookUpVisit
// relies on this both to leave a text blank and to tell that a visit has no start date.
QString DateText(TField *Field) {
    if (!Field || Field->IsNull() || Field->AsDateTime().Value() <= 0)
        return QString();
    return DateTimeToQDate(Field->AsDateTime()).toString(QStringLiteral("MM/dd/yyyy"));
}

// A column the data set lacks reads as empty text, so callers need no test of their own before
// asking for it.
QString FieldText(TDataSet *Data, const QString &Name) {
    TField *Field = Data->FindField(Name);
    return Field ? Field->AsString() : QString();
}

} // namespace

// Whole years completed by Today: the difference of the years, less one while the birthday is
// still to come. Born 06/15/2000, the result is 23 on 06/14/2024 and 24 a day later. Someone born
// on February 29 gains the year on March 1 in a common year. A birth date after Today can give a
// negative number.
int AgeInYears(TDateTime Birth, TDateTime Today) {
    const QDate From = DateTimeToQDate(Birth);
    const QDate To = DateTimeToQDate(Today);
    int Years = To.year() - From.year();
    if (To.month() < From.month() || (To.month() == From.month() && To.day() < From.day()))
        --Years;
    return Years;
}

// Joins the letters in the order given, with nothing between them; an empty list gives empty text.
// LookUpVisit heads its diagnosis lines through the same MapCountToLetter, so the letters on a
// procedure line point to the diagnoses printed above it.
QString DiagnosisLetters(const QList<int> &FlaggedSlots) {
    QString Result;
    for (const int Slot : FlaggedSlots)
        Result += MapCountToLetter(Slot);
    return Result;
}

// -- the report window -------------------------------------------------------------------------

TfrmClassVisitDetail::TfrmClassVisitDetail(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , Today(Date()) {
    SetCaption(VdText("Visit Detail"));
    LoggingName = QStringLiteral("Visit Detail List");
    qrpReport->ReportTitle = VdText("Visit Detail");
    const TKelvaAppGlobals *Globals = KelvaAppGlobals();
    // Without the globals the report counts as not dental, and Tooth and Surface stay off.
    Dental = Globals && Globals->Dental;

    // Holds keys and the date rather than printable texts, apart from the unfilled PatientName;
    // names are looked up when a record prints. Collect copies its fields by name, so each one it
    // copies must exist here and in the select list of Sql.
    cdsReport = new TMemDataSet(this);
    cdsReport->SetName(QStringLiteral("cdsReport"));
    cdsReport->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("PatientName"), TFieldType::ftString, 100);
    cdsReport->FieldDefs().Add(QStringLiteral("TransactionDate"), TFieldType::ftDateTime);
    cdsReport->FieldDefs().Add(QStringLiteral("DetailID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("DoctorID"), TFieldType::ftInteger);
    cdsReport->FieldDefs().Add(QStringLiteral("LocationID"), TFieldType::ftInteger);
    cdsReport->CreateDataSet();
    // The driving data set: each record prints one detail band with the sub-detail bands under it.
    qrpReport->DataSet = cdsReport;

    cdsTreatmnt = new TMemDataSet(this);
    cdsTreatmnt->SetName(QStringLiteral("cdsTreatmnt"));
    // Every column is text, even dates, Quantity and Price, because LookUpVisit stores the values
    // already formatted. A new column has to be added here, among the Values there, and in Columns
    // of BuildBands.
    for (const char *Field : {"StartDate", "EndDate", "ProcedureCode", "ProcedureCodeName",
                              "Modifiers", "Tooth", "Surface", "Diagnosis", "Quantity", "Price"})
        cdsTreatmnt->FieldDefs().Add(QLatin1String(Field), TFieldType::ftString, 60);
    cdsTreatmnt->CreateDataSet();
    cdsInsurance = new TMemDataSet(this);
    cdsInsurance->SetName(QStringLiteral("cdsInsurance"));
    cdsInsurance->FieldDefs().Add(QStringLiteral("OrderID"), TFieldType::ftString, 5);
    cdsInsurance->FieldDefs().Add(QStringLiteral("InsuranceName"), TFieldType::ftString, 60);
    cdsInsurance->CreateDataSet();

    // These modules are owned by the window and kept for its whole life. A lookup in one leaves
    // its query on the record found, which LookUpVisit reads right after the call.
    datPatientData = new TdatPatientData(this);
    datDoctorsData = new TdatDoctorsData(this);
    datProcedureData = new TdatProcedureData(this);
    datDiagnosisData = new TdatDiagnosisData(this);
    datTransactionData = new TdatTransactionData(this);
    datReferData = new TdatReferData(this);
    datFacilityData = new TdatFacilityData(this);
    datOfficeData = new TdatOfficeData(this);
    datInsuranceData = new TdatInsuranceData(this);
    // Prepared once: reopened for each visit.
    FTreatmnt = new TZOLTAbstractQuery(this);
    // The parameter is called DetailID after the field of Trans that carries the VisitID. Sorting
    // by TreatmentID gives the lines a fixed order on each print.
    FTreatmnt->SQL()->SetText(
        QStringLiteral("SELECT * FROM Treatmnt\nWHERE VisitID = :DetailID\nORDER BY TreatmentID"));
    // Has to come last: the bands take the pointers to cdsInsurance and cdsTreatmnt, which must
    // exist by now.
    BuildBands();
}

TfrmClassVisitDetail::~TfrmClassVisitDetail() = default;

// Builds the layout once, before any visit is known. Texts that change from visit to visit are
// given as functions, which read FVisit or VisitTotal when their band prints.
void TfrmClassVisitDetail::BuildBands() {
    const auto Bold = [](TQRCustomLabel *Label) {
        Label->Font()->SetStyle(fsBold);
        return Label;
    };
    const auto Text = [](TQRCustomBand *Band, const QString &Name, double Left, double Top,
                         double Width, std::function<QString()> Value) {
        return AddBillingReportText(Band, Name, Left, Top, Width, std::move(Value));
    };

    // The patient block.
    DetailBand1->Height = 0.5;
    // Loads the visit before the patient block prints. The bands below it depend on this step, and
    // without it they would show the data of the visit before.
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { FVisit = LookUpVisit(); };
    TQRLabel *Info = AddLabel(DetailBand1, QStringLiteral("lblPatientInformation"),
                              VdText("Patient Information"), 0.05, 0.03, 3.0);
    Bold(Info);
    SetHeaderColor(DetailBand1);
    // Local to this function, where it hides the data set class TField. Value is a pointer to a
    // member of TPrintedVisit, so one table can describe both the place of a text and where it
    // comes from.
    struct TField {
        const char *Name;
        const char *Caption;
        double Left;
        double CaptionWidth;
        double ValueWidth;
        QString TPrintedVisit::*Value;
    };
    const TField PatientFields[] = {
        {"ID", "ID:", 0.05, 0.3, 0.65, &TPrintedVisit::PatientID},
        {"Chart", "Chart #:", 1.05, 0.6, 0.8, &TPrintedVisit::ChartNumber},
        {"PatientName", "Patient Name:", 2.5, 1.0, 1.9, &TPrintedVisit::PatientName},
        {"Phone", "Phone:", 5.45, 0.5, 1.05, &TPrintedVisit::Phone},
        {"Age", "Age:", 7.0, 0.35, 0.35, &TPrintedVisit::Age},
    };
    for (const TField &F : PatientFields) {
        Bold(AddLabel(DetailBand1, QStringLiteral("lbl") + QLatin1String(F.Name), VdText(F.Caption),
                      F.Left, 0.27, F.CaptionWidth));
        // F.Value is copied into the function because the table is a local that is gone when the
        // report prints. FVisit is reached through this, so the function sees the visit current at
        // that time.
        Text(DetailBand1, QStringLiteral("txt") + QLatin1String(F.Name), F.Left + F.CaptionWidth,
             0.27, F.ValueWidth, [this, Value = F.Value] { return FVisit.*Value; });
    }

    // The insurance in effect on the visit date.
    auto *InsuranceHeading = new TQRSubDetail(qrpReport);
    InsuranceHeading->SetName(QStringLiteral("bndInsuranceHeading"));
    InsuranceHeading->Height = 0.22;
    // The heading is dropped when insurance was not asked for or the patient has no rows, so it
    // never stands above an empty list.
    InsuranceHeading->BeforePrint = [this](TQRCustomBand *, bool &Print) {
        Print = Options.ShowInsurance && !cdsInsurance->IsEmpty();
    };
    Bold(AddLabel(InsuranceHeading, QStringLiteral("lblInsuranceInformation"),
                  VdText("Insurance Information"), 0.05, 0.03, 3.0));
    auto *Insurance = new TQRSubDetail(qrpReport);
    Insurance->SetName(QStringLiteral("bndInsurance"));
    Insurance->DataSet = cdsInsurance;
    Insurance->Height = 0.18;
    PatientStatistics::AddDBText(Insurance, cdsInsurance, QStringLiteral("OrderID"), 0.3, 0.3);
    PatientStatistics::AddDBText(Insurance, cdsInsurance, QStringLiteral("InsuranceName"), 0.65,
                                 5.0);
    // Keeps the heading on the same page as the first insurance row.
    InsuranceHeading->LinkBand = Insurance;

    // The visit with its diagnoses and the column headings of its lines.
    auto *Visit = new TQRSubDetail(qrpReport);
    Visit->SetName(QStringLiteral("bndVisit"));
    Visit->Height = 2.75;
    const TField Left[] = {
        {"VisitDate", "Visit Date:", 0.05, 1.1, 2.5, &TPrintedVisit::VisitDate},
        {"Provider", "Provider:", 0.05, 1.1, 2.5, &TPrintedVisit::Provider},
        {"Location", "Location:", 0.05, 1.1, 2.5, &TPrintedVisit::Location},
        {"Facility", "Facility:", 0.05, 1.1, 2.5, &TPrintedVisit::Facility},
        {"ReferredBy", "Referred By:", 0.05, 1.1, 2.5, &TPrintedVisit::ReferredBy},
    };
    const TField Right[] = {
        {"PriorAuth", "Previous Auth. #:", 3.9, 1.3, 2.3, &TPrintedVisit::PriorAuthorization},
        {"DateLastSeen", "Date Last Seen:", 3.9, 1.3, 2.3, &TPrintedVisit::DateLastSeen},
        {"RelatedTo", "Related To:", 3.9, 1.3, 2.3, &TPrintedVisit::RelatedTo},
        {"RelatedToDate", "Date:", 3.9, 1.3, 2.3, &TPrintedVisit::RelatedToDate},
        {"RelatedToState", "State:", 3.9, 1.3, 2.3, &TPrintedVisit::RelatedToState},
    };
    // Both tables must have the same length for this list to compile, and the row limit of 5 must
    // follow that length. Row 2, for instance, lies at 0.08 + 2 * 0.19 = 0.46 in either column.
    for (const auto *Column : {&Left, &Right})
        for (int Row = 0; Row < 5; ++Row) {
            const TField &F = (*Column)[Row];
            const double Top = 0.08 + Row * 0.19;
            Bold(AddLabel(Visit, QStringLiteral("lbl") + QLatin1String(F.Name), VdText(F.Caption),
                          F.Left, Top, F.CaptionWidth));
            Text(Visit, QStringLiteral("txt") + QLatin1String(F.Name), F.Left + F.CaptionWidth, Top,
                 F.ValueWidth, [this, Value = F.Value] { return FVisit.*Value; });
        }
    Bold(AddLabel(Visit, QStringLiteral("lblDiagnosis"), VdText("Diagnosis"), 0.05, 1.08, 1.5));
    // Slots 0 to 5 go in the left column and 6 to 11 in the right. Slot 7 is at 3.9 across and
    // 1.28 + 1 * 0.18 = 1.46 down; the lowest row, at 2.18, stays above the column headings at
    // 2.5. value() gives empty text if the list has no such entry.
    for (int Slot = 0; Slot < DiagnosisSlots; ++Slot) {
        const double Column = Slot < 6 ? 0.2 : 3.9;
        Text(Visit, QStringLiteral("txtDiagnosis%1").arg(Slot + 1), Column,
             1.28 + (Slot % 6) * 0.18, 3.5, [this, Slot] { return FVisit.Diagnoses.value(Slot); });
    }
    struct TColumn {
        const char *Field;
        const char *Caption;
        double Left;
        double Width;
        bool Right;
        bool DentalOnly;
    };
    // Each column ends just before the next begins: Start Date runs from 0.05 to 0.77 and End Date
    // starts at 0.78. Widening one means moving those to its right. The places are fixed, so
    // without the dental columns their space stays blank.
    static constexpr TColumn Columns[] = {
        {"StartDate", "Start Date", 0.05, 0.72, false, false},
        {"EndDate", "End Date", 0.78, 0.72, false, false},
        {"ProcedureCode", "Code", 1.52, 0.55, false, false},
        {"ProcedureCodeName", "Procedure", 2.08, 2.3, false, false},
        {"Modifiers", "Modifiers", 4.42, 0.62, false, false},
        {"Tooth", "Tooth", 5.06, 0.38, false, true},
        {"Surface", "Surface", 5.45, 0.5, false, true},
        {"Diagnosis", "Diagnosis", 5.97, 0.62, false, false},
        {"Price", "Price", 6.6, 0.52, true, false},
        {"Quantity", "Qty", 7.14, 0.36, true, false},
    };
    auto *Lines = new TQRSubDetail(qrpReport);
    Lines->SetName(QStringLiteral("bndTreatmnt"));
    Lines->DataSet = cdsTreatmnt;
    Lines->Height = 0.18;
    // Lets the line grow when the procedure name wraps; the text's own AutoStretch below does its
    // part in this.
    Lines->Stretch = true;
    for (const TColumn &C : Columns) {
        TQRLabel *Caption = AddLabel(
            Visit, QStringLiteral("lbl") + QLatin1String(C.Field) + QStringLiteral("Heading"),
            VdText(C.Caption), C.Left, 2.5, C.Width);
        Bold(Caption);
        TQRDBText *Value = PatientStatistics::AddDBText(Lines, cdsTreatmnt, QLatin1String(C.Field),
                                                        C.Left, C.Width);
        if (C.Right)
            Caption->Alignment = Value->Alignment = TAlignment::taRightJustify;
        // Caption and value are remembered together, so that Run can switch both with one flag and
        // no heading is left without its column.
        if (C.DentalOnly)
            FDentalOnly << Caption << Value;
        // A long procedure name wraps under itself instead of running into the modifiers.
        if (QLatin1String(C.Field) == QLatin1String("ProcedureCodeName")) {
            Value->WordWrap = true;
            Value->AutoStretch = true;
        }
    }
    // The column headings sit at the foot of the visit band, so linking it to the lines keeps them
    // from being parted from the first line by a page break.
    Visit->LinkBand = Lines;

    // The visit's total.
    auto *Total = new TQRSubDetail(qrpReport);
    Total->SetName(QStringLiteral("bndVisitTotal"));
    Total->Height = 0.4;
    Bold(AddLabel(Total, QStringLiteral("lblTotal"), VdText("Total"), 5.97, 0.04, 0.6));
    // The text ends at 6.32 + 0.8 = 7.12, the same right edge as the Price column (6.6 + 0.52),
    // and is right-aligned like it, so the total stands under the prices.
    Bold(Text(Total, QStringLiteral("txtTotal"), 6.32, 0.04, 0.8, [this] {
        return VisitTotal.ToString(2);
    }))->Alignment = TAlignment::taRightJustify;
}

// Transaction type V makes DetailID a VisitID, which the join depends on. Visits is joined for the
// facility condition and Patients for sorting by name; as inner joins they also leave out a
// transaction whose visit or patient record does not exist.
TReportSql TfrmClassVisitDetail::Sql(const TVisitDetailCriteria &C) {
    TReportSql Sql(QStringLiteral(
        "SELECT Trans.TransactionID, Trans.PatientID, Trans.TransactionDate, Trans.DetailID, "
        "Trans.DoctorID, Trans.LocationID FROM Trans\n"
        "INNER JOIN Visits ON Visits.VisitID = Trans.DetailID\n"
        "INNER JOIN Patients ON Patients.PatientID = Trans.PatientID"));
    Sql.WhereText(QStringLiteral("Trans.TransactionType"), QStringLiteral("V"));
    if (!C.AllDates)
        Sql.WhereDays(QStringLiteral("Trans.TransactionDate"), C.StartDate, C.EndDate);
    // For doctor, location and facility a negative key means no condition, and 0 is matched like
    // any other key.
    if (C.DoctorID >= 0)
        Sql.WhereKey(QStringLiteral("Trans.DoctorID"), C.DoctorID);
    if (C.LocationID >= 0)
        Sql.WhereKey(QStringLiteral("Trans.LocationID"), C.LocationID);
    if (C.FacilityID >= 0)
        Sql.WhereKey(QStringLiteral("Visits.FacilityID"), C.FacilityID);
    // The user differs from the keys above: 0 also means no condition here.
    if (C.UserID > 0)
        Sql.WhereKey(QStringLiteral("Trans.UserID"), C.UserID);
    // TransactionID comes last to settle ties, so two visits of one patient on the same day keep
    // their order from run to run.
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionDate, Patients.LastName, "
                               "Patients.FirstName, Patients.MiddleName, Trans.TransactionID"));
    return Sql;
}

// Starts from an empty cdsReport, so a second call replaces the first one's rows. The result is
// that of ForEachPeriodRow; when it is false, the rows read so far are still in cdsReport and
// counted in Visits.
bool TfrmClassVisitDetail::Collect(const TVisitDetailCriteria &C, int &Visits,
                                   const TPeriodProgress &Progress) {
    cdsReport->EmptyDataSet();
    Visits = 0;
    const bool Done = ForEachPeriodRow(Sql(C), Progress, [this, &Visits](TDataSet &Row) {
        cdsReport->Append();
        for (const char *Field : {"TransactionID", "PatientID", "TransactionDate", "DetailID",
                                  "DoctorID", "LocationID"})
            cdsReport->FieldByName(QLatin1String(Field))
                ->SetValue(Row.FieldByName(QLatin1String(Field))->Value());
        cdsReport->Post();
        // Each appended record is also kept in the change log, which would grow with the whole
        // list. Merging every 50 rows holds it down: with 120 visits it happens after 50 and 100,
        // and the call after the loop takes the last 20.
        if (++Visits % 50 == 0)
            cdsReport->MergeChangeLog();
    });
    cdsReport->MergeChangeLog();
    cdsReport->First();
    return Done;
}

// Works on the current cdsReport record. The single texts are returned, while cdsInsurance,
// cdsTreatmnt and VisitTotal are filled as side effects. A lookup that finds nothing leaves its
// text empty and the visit still prints.
TfrmClassVisitDetail::TPrintedVisit TfrmClassVisitDetail::LookUpVisit() {
    TPrintedVisit V;
    const int PatientID = cdsReport->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    // The time of day is cut off, so the insurance history is asked for by day.
    const TDateTime On =
        DateOf(cdsReport->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    V.PatientID = QString::number(PatientID);
    if (datPatientData->LookupPatient(PatientID)) {
        TDataSet *Patient = datPatientData->qryPatients;
        V.ChartNumber = FieldText(Patient, QStringLiteral("ChartNumber"));
        V.PatientName = datPatientData->qryPatientsFullName();
        if (datPatientData->LookupPatientPhoneNumber(
                Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger()))
            V.Phone = datPatientData->qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))
                          ->DisplayText();
        TField *Birth = Patient->FieldByName(QStringLiteral("BirthDate"));
        // The age is counted to Today, which was set when the window was created, and not to the
        // visit date. All visits of one report therefore use the same day, even if printing runs
        // past midnight.
        if (!Birth->IsNull())
            V.Age = QString::number(AgeInYears(Birth->AsDateTime(), Today));
    }

    // Emptied before the option is tested: with insurance off or none found, no rows of the
    // previous patient may remain, and the heading band goes by IsEmpty.
    cdsInsurance->EmptyDataSet();
    if (Options.ShowInsurance && datPatientData->LookupPatientInsuranceHistory(PatientID, On)) {
        TDataSet *Links = datPatientData->qryPatInsLi;
        TDataSet *Policy = datPatientData->qryPatIns;
        // The loop moves Links and reads Policy as it stands at each pass. A link without a policy
        // or a known company still gets a row, with its OrderID and an empty name.
        for (; Links->Active() && !Links->Eof(); Links->Next()) {
            QString Company;
            if (Policy->Active() && !Policy->Eof() &&
                datInsuranceData->LookupInsurance(
                    Policy->FieldByName(QStringLiteral("InsuranceID"))->AsInteger()))
                Company = FieldText(datInsuranceData->qryInsComp, QStringLiteral("InsuranceName"));
            cdsInsurance->Append();
            cdsInsurance->FieldByName(QStringLiteral("OrderID"))
                ->SetAsString(Links->FieldByName(QStringLiteral("OrderID"))->AsString());
            cdsInsurance->FieldByName(QStringLiteral("InsuranceName"))->SetAsString(Company);
            cdsInsurance->Post();
            V.Insurance << Links->FieldByName(QStringLiteral("OrderID"))->AsString() +
                               QLatin1Char(' ') + Company;
        }
    }
    cdsInsurance->First();

    const QString TransactionDate =
        DateText(cdsReport->FieldByName(QStringLiteral("TransactionDate")));
    V.VisitDate = TransactionDate;
    const int DoctorID = cdsReport->FieldByName(QStringLiteral("DoctorID"))->AsInteger();
    if (datDoctorsData->LookupDoctor(DoctorID))
        V.Provider = datDoctorsData->qryDoctorsFullName();
    if (datOfficeData->LookupLocation(
            cdsReport->FieldByName(QStringLiteral("LocationID"))->AsInteger()))
        V.Location = FieldText(datOfficeData->qryLocation, QStringLiteral("LocationName"));
    const int VisitID = cdsReport->FieldByName(QStringLiteral("DetailID"))->AsInteger();
    if (datTransactionData->LookupVisit(VisitID)) {
        TDataSet *Visit = datTransactionData->qryVisits;
        const QString Start = DateText(Visit->FieldByName(QStringLiteral("VisitStartDate")));
        // Compared as formatted text, so a different time on the same day makes no range. A start
        // of 03/01/2024 with a transaction on 03/04/2024 prints as "03/01/2024 - 03/04/2024"; an
        // empty or equal start leaves the transaction date alone.
        if (!Start.isEmpty() && Start != TransactionDate)
            V.VisitDate = Start + QStringLiteral(" - ") + TransactionDate;
        const int FacilityID = Visit->FieldByName(QStringLiteral("FacilityID"))->AsInteger();
        // A key of 0 means no facility was entered, so no lookup is made and the text stays empty.
        // The referring doctor below is handled in the same way.
        if (FacilityID > 0 && datFacilityData->LookupFacility(FacilityID))
            V.Facility = FieldText(datFacilityData->qryFacility, QStringLiteral("FacilityName"));
        const int ReferredByID = Visit->FieldByName(QStringLiteral("ReferredByID"))->AsInteger();
        if (ReferredByID > 0 && datReferData->LookupReferDoctor(ReferredByID))
            V.ReferredBy = datReferData->qryReferDocFullName();
        V.PriorAuthorization = FieldText(Visit, QStringLiteral("PriorAuthorizationNumber"));
        // FindField may return null for a table without this column, which DateText turns into
        // empty text.
        V.DateLastSeen = DateText(Visit->FindField(QStringLiteral("DATELASTSEEN")));
        const QString Related = FieldText(Visit, QStringLiteral("ConditionRelatedTo")).trimmed();
        // Date and state describe the condition, so they are filled only together with it.
        if (!Related.isEmpty()) {
            V.RelatedTo = InsuranceConsts().ConditionType->GetItemName(Related);
            V.RelatedToDate =
                DateText(Visit->FieldByName(QStringLiteral("ConditionRelatedToDate")));
            V.RelatedToState = FieldText(Visit, QStringLiteral("ConditionRelatedToState"));
        }
        // Adds a line for each slot, filled or not, because the band finds slot N at index N - 1.
        // If slots 1 and 3 are filled, index 1 holds just the letter of slot 2; skipping it would
        // move the third diagnosis under the wrong place.
        for (int Slot = 1; Slot <= DiagnosisSlots; ++Slot) {
            QString Line = MapCountToLetter(Slot);
            TField *Code = Visit->FieldByName(QStringLiteral("DiagnosisCodeID%1").arg(Slot));
            if (!Code->IsNull() && Code->AsInteger() > 0) {
                Line += QStringLiteral("  ");
                if (datDiagnosisData->LookupDiagnosis(Code->AsInteger()))
                    Line +=
                        FieldText(datDiagnosisData->qryDiagCode, QStringLiteral("DiagnosisCode")) +
                        QStringLiteral(" - ") +
                        FieldText(datDiagnosisData->qryDiagCode,
                                  QStringLiteral("DiagnosisCodeName"));
            }
            V.Diagnoses << Line;
        }
    } else {
        // A visit that is not found still gets its twelve letters, so the block looks the same as
        // one without diagnoses.
        for (int Slot = 1; Slot <= DiagnosisSlots; ++Slot)
            V.Diagnoses << MapCountToLetter(Slot);
    }

    // The visit's lines, their total added up as they are read.
    cdsTreatmnt->EmptyDataSet();
    // Closed before the parameter changes, so that Open runs the query again for this visit.
    FTreatmnt->Close();
    FTreatmnt->ParamByName(QStringLiteral("DetailID"))->SetAsInteger(VisitID);
    FTreatmnt->Open();
    Currency Total;
    for (; !FTreatmnt->Eof(); FTreatmnt->Next()) {
        TDataSet &Line = *FTreatmnt;
        QString Code;
        QString Name;
        if (datProcedureData->LookupProcedure(
                Line.FieldByName(QStringLiteral("ProcedureCodeID"))->AsInteger())) {
            Code = FieldText(datProcedureData->qryProcCode, QStringLiteral("ProcedureCode"));
            Name = FieldText(datProcedureData->qryProcCode, QStringLiteral("ProcedureCodeName"));
        }
        QString Modifiers;
        // Empty modifiers are skipped and each one kept is preceded by a space: 25 in the first
        // and 59 in the third give " 25 59".
        for (int M = 1; M <= 4; ++M) {
            const QString Modifier =
                FieldText(&Line, QStringLiteral("ProcedureCodeModifier%1").arg(M)).trimmed();
            if (!Modifier.isEmpty())
                Modifiers += QLatin1Char(' ') + Modifier;
        }
        QList<int> Flagged;
        // Slots count from 1 here, as in the visit's diagnosis list. With Diagnosis2 and
        // Diagnosis5 set, Flagged is 2, 5 and the line shows the letters of those two.
        for (int Slot = 1; Slot <= DiagnosisSlots; ++Slot)
            if (Line.FieldByName(QStringLiteral("Diagnosis%1").arg(Slot))->AsInteger() != 0)
                Flagged << Slot;
        const Currency Price = Line.FieldByName(QStringLiteral("Price"))->AsCurrency();
        // Adds the Currency values and not the two-decimal texts, so formatting the prices does
        // not affect the sum.
        Total += Price;
        // The names must be fields of cdsTreatmnt, since the loop below writes each value by its
        // name.
        const std::pair<const char *, QString> Values[] = {
            {"StartDate", DateText(Line.FieldByName(QStringLiteral("StartDate")))},
            {"EndDate", DateText(Line.FieldByName(QStringLiteral("EndDate")))},
            {"ProcedureCode", Code},
            {"ProcedureCodeName", Name},
            {"Modifiers", Modifiers},
            {"Tooth", Dental ? FieldText(&Line, QStringLiteral("Tooth")) : QString()},
            {"Surface", Dental ? FieldText(&Line, QStringLiteral("Surface")) : QString()},
            {"Diagnosis", DiagnosisLetters(Flagged)},
            {"Quantity", QString::number(Line.FieldByName(QStringLiteral("Quantity"))->AsFloat())},
            {"Price", Price.ToString(2)},
        };
        cdsTreatmnt->Append();
        for (const auto &[Field, Value] : Values)
            cdsTreatmnt->FieldByName(QLatin1String(Field))->SetAsString(Value);
        cdsTreatmnt->Post();
    }
    FTreatmnt->Close();
    // Back to the first line, as appending has left the cursor on the last one and the band prints
    // from here.
    cdsTreatmnt->First();
    // Kept outside the returned visit, because the total band reads this member by itself.
    VisitTotal = Total;
    return V;
}

// Expects cdsReport to be filled by Collect and Options to be set. The dental columns are switched
// here, before the printing starts, and not while the layout is built.
void TfrmClassVisitDetail::Run() {
    for (TQRPrintable *Printable : FDentalOnly)
        Printable->Enabled = Dental;
    PrintReport(Options.Preview);
}

// -- the options window ------------------------------------------------------------------------

TfrmVisitDetailOptions::TfrmVisitDetailOptions(TComponent *AOwner)
    : TfrmPeriodReportOptions(AOwner, VdText("Visit Detail"), QStringLiteral("Visit Detail List"),
                              QStringLiteral("Visit Detail List"), false, 0, VdText("Processing")) {
    using B = TZOLTReportOptionsButton;
    // The Print and Preview buttons share one path, Print, and differ in its argument.
    SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    QWidget *Panel = CriteriaLayout->parentWidget();
    // Gives a new frame its name and parent before AfterConstruction is called by hand, then adds
    // it to the criteria. The order of these calls is the order of the criteria in the window.
    const auto Place = [this, Panel](auto *Frame, const char *Name) {
        Frame->SetName(QLatin1String(Name));
        Frame->SetParent(Panel);
        Frame->AfterConstruction();
        AddCriterion(Frame);
        return Frame;
    };
    fraLocation = Place(new TReportCriteriaLocationFrame(this), "fraLocation");
    fraDoctor = Place(new TReportCriteriaDoctorFrame(this), "fraDoctor");
    // The base window already made the date frame, so it is just added at its place among the
    // others.
    AddCriterion(fraDateSelect);
    fraFacility = Place(new TReportCriteriaFacilityFrame(this), "fraFacility");
    fraUser = Place(new TZOLTReportCriteriaUserFrame(this), "fraUser");
    // The stretch takes up the spare height, which keeps the criteria together at the top.
    CriteriaLayout->addStretch(1);
}

TfrmVisitDetailOptions::~TfrmVisitDetailOptions() = default;

// Goes straight to TfrmZOLTReportOptions and passes over TfrmPeriodReportOptions, so any check
// made at that level does not run for this report.
bool TfrmVisitDetailOptions::CheckValidity() {
    return TfrmZOLTReportOptions::CheckValidity();
}

void TfrmVisitDetailOptions::FormShow(TObject *Sender) {
    TfrmPeriodReportOptions::FormShow(Sender);
    // Done after the inherited FormShow so that this choice has the last word. In Qt setChecked
    // does not emit clicked(), so the click handler is called directly to bring the frame in line
    // with the button.
    fraDateSelect->rdoCustomDateRange->setChecked(true);
    fraDateSelect->rdoIncludeAllDatesClick(nullptr);
}

// Turns the window's choices into the values Sql expects. The dates are filled even when all dates
// are chosen; Sql then ignores them.
TVisitDetailCriteria TfrmVisitDetailOptions::VisitCriteria() const {
    TVisitDetailCriteria C;
    C.AllDates = fraDateSelect->AllDates();
    C.StartDate = DateOf(fraDateSelect->fdpStartDate->SelectedDate());
    C.EndDate = DateOf(fraDateSelect->fdpEndDate->SelectedDate());
    // All selected becomes -1 and not 0, because Sql would take 0 as a key to match.
    const auto Key = [](const TReportCriteriaLookupFrame *Frame) {
        return Frame->IsAllSelected() ? -1 : Frame->SelectedIntegerKey();
    };
    C.DoctorID = Key(fraDoctor);
    C.LocationID = Key(fraLocation);
    C.FacilityID = Key(fraFacility);
    // A negative ID, which no user condition should be built from, becomes 0, which Sql reads as
    // every user.
    C.UserID = std::max(fraUser->UserSelectDataFrame->DataIDInteger(), 0);
    return C;
}

void TfrmVisitDetailOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Held by a unique_ptr until the report is ready to run, so each early way out of this method
    // frees the window.
    auto Report =
        std::unique_ptr<TfrmVisitDetails>(TfrmZOLTForm::Create<TfrmVisitDetails>(&Application()));
    TfrmVisitDetails *Window = Report.get();
    const bool Done = RunStatus([this, Window] {
        stsProcess->SetStatusMessage(VdText("Selecting visits..."));
        int Visits = 0;
        // Called back while the rows are read; what Step returns is handed on to tell the reading
        // whether to go on.
        const bool Read = Window->Collect(VisitCriteria(), Visits, [this](int Percent) {
            stsProcess->SetStatusMessage(VdText("Grouping visits by date..."));
            return PatientStatistics::Step(*stsProcess, Percent);
        });
        // Read is tested first: a run stopped before its first row also has no visits, and must
        // not be reported as criteria that match nothing.
        if (Read && Visits == 0)
            AbortWith(VdText("There are no visits for the criteria you specified."));
    });
    if (!Done)
        return;
    // Setting the options after Collect is early enough, since Collect does not use them; they
    // matter from Run on, when LookUpVisit tests ShowInsurance for each visit.
    Window->Options.StartDate = DateOf(fraDateSelect->fdpStartDate->SelectedDate());
    Window->Options.EndDate = DateOf(fraDateSelect->fdpEndDate->SelectedDate());
    Window->Options.ShowInsurance = true;
    Window->Options.Preview = Preview;
    // The report frees itself after its print or preview.
    Report.release()->Run();
}

namespace {

// A static object whose constructor runs as the program loads, so the report can be opened by its
// item without any other code naming this window. Its destructor takes the entry out again at the
// end.
const struct TVisitDetailRegistrar {
    TVisitDetailRegistrar() {
        SetBillingReportOpener(VdItemID, TfrmZOLTReportOptions::ClassOf<TfrmVisitDetailOptions>());
    }
    ~TVisitDetailRegistrar() { ClearBillingReportOpener(VdItemID); }
} VisitDetailRegistrar;

} // namespace

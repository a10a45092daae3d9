#include "ReportServices.h"
#include "PrescriptionServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"

#include "LabOrderServices.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "Report/frxClass.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

// The EMR library's chart reports. The plan summary, the lab order requisitions and the lab
// results are rendered here; the others answer "no data" until their reports are built, so that
// their windows say so instead of failing.

namespace {

// One row per plan item of the encounter, sections in the plan's order (labs, prescriptions,
// referrals and follow-ups each when asked for), each row carrying the patient and the
// encounter's date for the group heading. An encounter of another patient than the one asked
// for (when one is) has no rows.
TLocalReportQuery PlanSummaryQuery(const TPatientPlanSummaryOptions &Options) {
    static const QString Sql = QStringLiteral(
        "WITH E AS (SELECT E.EncounterID, TRIM(COALESCE(P.LastName, '') || ', ' || "
        "COALESCE(P.FirstName, '')) AS PATIENTNAME, COALESCE(strftime('%m/%d/%Y', "
        "E.ENCOUNTERDATE + 2415018.5), '') AS ENCOUNTERDATE FROM ChEncntr E JOIN Patients P ON "
        "P.PatientID = E.PatientID WHERE E.EncounterID = ? AND (? <= 0 OR E.PatientID = ?)), "
        "Items AS ("
        "SELECT 1 AS SECTIONORDER, 'Assessments' AS SECTION, A.ORDERID AS ITEMORDER, A.rowid AS "
        "R, COALESCE(D.DiagnosisCode, '') AS CODE, COALESCE(D.DiagnosisCodeName, '') AS "
        "DESCRIPTION FROM ChProb A JOIN E ON A.ENCOUNTERID = E.EncounterID LEFT JOIN DiagCode D "
        "ON D.DiagnosisCodeID = A.DIAGNOSISCODEID "
        "UNION ALL SELECT 2, 'Orders', O.ORDERID, O.rowid, COALESCE(C.ProcedureCode, ''), "
        "COALESCE(C.ProcedureCodeName, '') FROM ChOrder O JOIN E ON O.ENCOUNTERID = "
        "E.EncounterID LEFT JOIN ProcCode C ON C.ProcedureCodeID = O.PROCEDURECODEID "
        "UNION ALL SELECT 3, 'Labs', 0, L.rowid, COALESCE(B.LABNAME, ''), COALESCE((SELECT "
        "group_concat(N, ', ') FROM (SELECT COALESCE(X.LABTESTNAME, '') AS N FROM CHORDLABTEST "
        "T LEFT JOIN CHLBTEST X ON X.LABTESTID = T.LABTESTID WHERE T.LABORDERID = L.LABORDERID "
        "ORDER BY T.rowid)), '') FROM CHORDLAB L JOIN E ON L.ENCOUNTERID = E.EncounterID LEFT "
        "JOIN CHLABS B ON B.LABID = L.LABID WHERE ? <> 0 "
        "UNION ALL SELECT 4, 'Prescriptions', 0, M.rowid, COALESCE(D.TRADENAME, "
        "M.MEDICATIONNAME, ''), COALESCE(I.DRUGINSTRUCTIONS, '') FROM ChMed M JOIN E ON "
        "M.ENCOUNTERID = E.EncounterID LEFT JOIN CHDRUGS D ON D.DRUGID = M.DRUGID LEFT JOIN "
        "ChDrInst I ON I.DRUGINSTRUCTIONSID = M.DRUGINSTRUCTIONSID WHERE M.REMOVEDFROMENCOUNTER "
        "<> 'T' AND ? <> 0 "
        "UNION ALL SELECT 5, 'Referrals', 0, F.rowid, COALESCE(CASE F.REFERTYPE WHEN 'P' THEN "
        "(SELECT TRIM(D.FIRSTNAME || ' ' || D.LASTNAME) FROM ReferDoc D WHERE D.REFERDOCTORID = "
        "F.REFERID) WHEN 'L' THEN (SELECT L.REFERLOCATIONNAME FROM ReferLoc L WHERE "
        "L.REFERLOCATIONID = F.REFERID) ELSE F.REFERDESCRIPTION END, ''), "
        "COALESCE(NULLIF(F.REFERREASON, ''), F.REFERRALREASON, '') FROM ChOrdRef F JOIN E ON "
        "F.ENCOUNTERID = E.EncounterID WHERE ? <> 0 "
        "UNION ALL SELECT 6, 'Follow-Up', 0, U.rowid, CASE UPPER(COALESCE(U.FOLLOWUPTYPE, '')) "
        "WHEN 'S' THEN U.FOLLOWUPUNITS || ' ' || N.UNIT WHEN 'R' THEN U.FOLLOWUPUNITS || ' to ' "
        "|| U.FOLLOWUPUNITS2 || ' ' || N.UNIT WHEN 'A' THEN 'As needed' WHEN 'D' THEN 'As "
        "directed' WHEN 'N' THEN 'If worsens or no improvement' WHEN 'T' THEN 'After tests have "
        "been completed' ELSE COALESCE(strftime('%m/%d/%Y', U.FOLLOWUPDATE + 2415018.5), '') "
        "END, COALESCE(U.FOLLOWUPREASON, '') FROM ChOrdFol U JOIN E ON U.ENCOUNTERID = "
        "E.EncounterID LEFT JOIN (SELECT 'D' AS CODE, 'day(s)' AS UNIT UNION ALL SELECT 'W', "
        "'week(s)' UNION ALL SELECT 'M', 'month(s)' UNION ALL SELECT 'Y', 'year(s)') N ON N.CODE "
        "= U.FOLLOWUPUNITTYPE WHERE ? <> 0) "
        "SELECT E.EncounterID AS ENCOUNTERID, E.PATIENTNAME, E.ENCOUNTERDATE, I.SECTION, "
        "COALESCE(I.CODE, '') AS CODE, I.DESCRIPTION FROM Items I CROSS JOIN E ORDER BY "
        "I.SECTIONORDER, I.ITEMORDER, I.R");
    return {Sql,
            {Options.EncounterID(), Options.PatientID(), Options.PatientID(),
             Options.ShowLabs() ? 1 : 0, Options.ShowPrescriptions() ? 1 : 0,
             Options.ShowReferrals() ? 1 : 0, Options.ShowFollowUp() ? 1 : 0}};
}

TfrxMemoView *PlanMemo(TComponent *Band, const QString &Text, double Left, double Width,
                       std::uint8_t Style = 0) {
    TfrxMemoView *View = LocalReportMemo(Band, Text, Left, Width, 18);
    View->Font()->SetStyle(Style);
    return View;
}

// A line of a heading band at its place.
TfrxMemoView *PlacedMemo(TComponent *Band, const char *Text, double Left, double Width, double Top,
                         std::uint8_t Style) {
    TfrxMemoView *View = PlanMemo(Band, QString::fromUtf8(Text), Left, Width, Style);
    View->Top = Top;
    return View;
}

// The rows under a heading per SECTION, each its CODE and DESCRIPTION, from Top down; the page
// count at the foot.
void LayOutSectionedRows(TfrxReportPage &Page, TDataSet &Rows, double Top) {
    auto *Section = LocalReportBand<TfrxGroupHeader>(&Page, Top, 24);
    Section->Condition = QStringLiteral("SECTION");
    PlanMemo(Section, QStringLiteral("[SECTION]"), 0, 720, 1);
    auto *Data = LocalReportBand<TfrxMasterData>(&Page, Top + 30, 18);
    Data->DataSet = &Rows;
    PlanMemo(Data, QStringLiteral("[CODE]"), 20, 160);
    PlanMemo(Data, QStringLiteral("[DESCRIPTION]"), 190, 530);
    PlanMemo(LocalReportBand<TfrxPageFooter>(&Page, Top + 60, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

// The values reach the page as fields of the rows, never as layout text.
void LayOutPlanSummary(TfrxReport &Report, TDataSet &Rows, const TPatientPlanSummaryOptions &) {
    Report.Title = QStringLiteral("Patient Plan Summary");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    PlanMemo(LocalReportBand<TfrxReportTitle>(Page, 0, 40), QStringLiteral("[Report.Title]"), 0,
             720)
        ->Font()
        ->SetSize(14);
    auto *Encounter = LocalReportBand<TfrxGroupHeader>(Page, 50, 26);
    Encounter->Condition = QStringLiteral("ENCOUNTERID");
    PlanMemo(Encounter, QStringLiteral("[PATIENTNAME]"), 0, 400, 1);
    PlanMemo(Encounter, QStringLiteral("Encounter: [ENCOUNTERDATE]"), 420, 300);
    LayOutSectionedRows(*Page, Rows, 80);
}

// One row per line of each order's requisition, the orders in the order asked for: the tests
// with the lab's order codes (STAT marked), the diagnoses in the order's sequence, fasting, the
// answers to the lab's questions by test, then the comments; every row carries the order's
// patient, lab, provider and specimen for its heading. Unknown IDs find nothing.
TLocalReportQuery RequisitionQuery(const TLabOrderRequisitionOptions &Options) {
    static const QString Sql = QStringLiteral(
        "WITH C AS (SELECT CAST(key AS INTEGER) AS N, value AS LABORDERID FROM json_each(?)), "
        "O AS (SELECT C.N, L.LABORDERID, TRIM(COALESCE(P.LastName, '') || ', ' || "
        "COALESCE(P.FirstName, '') || ' ' || COALESCE(P.MiddleName, '')) AS PATIENTNAME, "
        "COALESCE(L.PATIENTID, '') AS PATIENTID, COALESCE(strftime('%m/%d/%Y', P.BirthDate + "
        "2415018.5), '') AS BIRTHDATE, COALESCE(P.Sex, '') AS SEX, COALESCE(B.LABNAME, '') AS "
        "LABNAME, TRIM(COALESCE(B.STREET, '') || ' ' || COALESCE(B.CITY, '') || ' ' || "
        "COALESCE(B.STATE, '') || ' ' || COALESCE(B.ZIPCODE, '')) AS LABADDRESS, "
        "COALESCE(B.ACCOUNTNUMBER, '') AS ACCOUNTNUMBER, COALESCE(L.SPECIMENID, '') AS "
        "SPECIMENID, COALESCE(strftime('%m/%d/%Y', L.SERVICEDATE + 2415018.5), '') AS "
        "SERVICEDATE, COALESCE((SELECT TRIM(D.FirstName || ' ' || D.LastName) FROM Doctors D "
        "WHERE D.DoctorID = L.DOCTORID), '') AS PROVIDER, L.FASTING, L.LABORDERCOMMENTS, L.LABID "
        "FROM C JOIN CHORDLAB L ON L.LABORDERID = C.LABORDERID LEFT JOIN Patients P ON "
        "P.PatientID = L.PATIENTID LEFT JOIN CHLABS B ON B.LABID = L.LABID), "
        "Items AS (SELECT O.LABORDERID, 1 AS S, COALESCE(X.LABTESTNAME, '') AS SORTKEY, 'Tests' "
        "AS SECTION, COALESCE(LT.LABORDERIDENTIFIER, '') AS CODE, COALESCE(X.LABTESTNAME, '') || "
        "CASE WHEN T.STAT = 'T' THEN ' (STAT)' ELSE '' END AS DESCRIPTION FROM O JOIN "
        "CHORDLABTEST T ON T.LABORDERID = O.LABORDERID LEFT JOIN CHLBTEST X ON X.LABTESTID = "
        "T.LABTESTID LEFT JOIN CHLABTOTEST LT ON LT.LABTESTID = T.LABTESTID AND LT.LABID = "
        "O.LABID "
        "UNION ALL SELECT O.LABORDERID, 2, printf('%06d', G.ORDERID), 'Diagnoses', "
        "COALESCE(D.DiagnosisCode, ''), COALESCE(D.DiagnosisCodeName, '') FROM O JOIN "
        "CHORDLABDIAG G ON G.LABORDERID = O.LABORDERID LEFT JOIN DiagCode D ON "
        "D.DiagnosisCodeID = G.DIAGNOSISCODEID "
        "UNION ALL SELECT O.LABORDERID, 3, '', 'Specimen', '', 'Fasting' FROM O WHERE O.FASTING "
        "= 'T' "
        // A pick list's answer is stored as its value; the lab reads its name.
        "UNION ALL SELECT O.LABORDERID, 4, COALESCE(X.LABTESTNAME, '') || printf('%06d', "
        "Q.ORDERID), 'AOE Questions', COALESCE(LT.LABORDERIDENTIFIER, ''), Q.QUESTION || ': ' || "
        "COALESCE(K.PICKNAME, A.LABTESTAOEVALUE) FROM O JOIN CHORDLABTESTAOE A ON A.LABORDERID = "
        "O.LABORDERID JOIN CHLABTESTAOE Q ON Q.LABTESTAOEID = A.LABTESTAOEID LEFT JOIN "
        "CHLABTESTAOEPICK K ON Q.DATATYPE = 'P' AND K.LABTESTAOEID = A.LABTESTAOEID AND "
        "K.PICKVALUE = A.LABTESTAOEVALUE LEFT JOIN CHLBTEST X ON X.LABTESTID = Q.LABTESTID LEFT "
        "JOIN CHLABTOTEST LT ON LT.LABTESTID = Q.LABTESTID AND LT.LABID = O.LABID WHERE "
        "TRIM(COALESCE(A.LABTESTAOEVALUE, '')) <> '' AND EXISTS (SELECT 1 FROM CHORDLABTEST OT "
        "WHERE OT.LABORDERID = O.LABORDERID AND OT.LABTESTID = Q.LABTESTID) "
        "UNION ALL SELECT O.LABORDERID, 5, '', 'Comments', '', O.LABORDERCOMMENTS FROM O WHERE "
        "TRIM(COALESCE(O.LABORDERCOMMENTS, '')) <> '') "
        "SELECT O.LABORDERID, O.PATIENTNAME, O.PATIENTID, O.BIRTHDATE, O.SEX, O.LABNAME, "
        "O.LABADDRESS, O.ACCOUNTNUMBER, O.SPECIMENID, O.SERVICEDATE, O.PROVIDER, I.SECTION, "
        "I.CODE, I.DESCRIPTION FROM Items I JOIN O ON O.LABORDERID = I.LABORDERID ORDER BY O.N, "
        "I.S, I.SORTKEY, I.CODE");
    QStringList IDs;
    if (const TZOLTStringArray *Chosen = Options.LabOrderIDs())
        for (int i = 0; i < Chosen->GetCount(); ++i)
            IDs << Chosen->GetItems(i).trimmed();
    return {Sql,
            {QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(IDs)).toJson(QJsonDocument::Compact))}};
}

// A requisition per order, each on a page of its own.
void LayOutRequisition(TfrxReport &Report, TDataSet &Rows, const TLabOrderRequisitionOptions &) {
    Report.Title = QStringLiteral("Lab Order Requisition");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Order = LocalReportBand<TfrxGroupHeader>(Page, 0, 120);
    Order->Condition = QStringLiteral("LABORDERID");
    Order->StartNewPage = true;
    const auto Line = [Order](const char *Text, double Left, double Width, double Top,
                              std::uint8_t Style = 0) {
        return PlacedMemo(Order, Text, Left, Width, Top, Style);
    };
    Line("[Report.Title]", 0, 720, 0, 1)->Font()->SetSize(14);
    Line("Lab: [LABNAME]", 0, 400, 26, 1);
    Line("Account: [ACCOUNTNUMBER]", 420, 300, 26);
    Line("[LABADDRESS]", 0, 720, 44);
    Line("Patient: [PATIENTNAME] (ID [PATIENTID])", 0, 400, 66, 1);
    Line("Born: [BIRTHDATE]  Sex: [SEX]", 420, 300, 66);
    Line("Specimen ID: [SPECIMENID]", 0, 400, 84);
    Line("Order Date: [SERVICEDATE]", 420, 300, 84);
    Line("Provider: [PROVIDER]", 0, 720, 102);
    LayOutSectionedRows(*Page, Rows, 130);
}

// The prescriptions providers wrote (medications with a prescriber), by provider and the day
// each was written, in the range asked for (both days included), samples only if asked; the
// criteria's texts reach the page as fields of the rows.
TLocalReportQuery PrescriptionListQuery(const TPrescriptionListOptions &Options) {
    static const QString Sql = QStringLiteral(
        "WITH M AS (SELECT m.*, COALESCE(m.CREATEDDATE, m.STARTDATE) AS WRITTENDAY FROM ChMed m "
        "WHERE m.DOCTORID IS NOT NULL) "
        "SELECT COALESCE(strftime('%m/%d/%Y', M.WRITTENDAY + 2415018.5), '') AS WRITTEN, "
        "TRIM(COALESCE(P.LastName, '') || ', ' || COALESCE(P.FirstName, '')) AS PATIENTNAME, "
        "COALESCE(NULLIF(D.TRADENAME, ''), M.MEDICATIONNAME, '') || CASE WHEN "
        "COALESCE(M.DOSAGEFORM, '') <> '' THEN ' (' || M.DOSAGEFORM || ')' ELSE '' END AS DRUG, "
        "CASE WHEN M.QUANTITY IS NULL THEN '' WHEN M.QUANTITY < 0 THEN 'QS' ELSE printf('%g', "
        "M.QUANTITY) || COALESCE(' ' || NULLIF(M.QUANTITYUNITS, ''), '') END AS QUANTITY, "
        "CASE WHEN M.REFILLS < 0 THEN 'PRN' ELSE COALESCE(CAST(M.REFILLS AS TEXT), '') END AS "
        "REFILLS, CASE WHEN M.SAMPLESGIVEN = 'T' THEN 'Yes' ELSE '' END AS SAMPLES, "
        "TRIM(COALESCE(R.LastName, '') || ', ' || COALESCE(R.FirstName, ''), ', ') AS PROVIDER, "
        "? AS CRITERIA FROM M JOIN Patients P ON P.PatientID = M.PATIENTID LEFT JOIN CHDRUGS D "
        "ON D.DRUGID = M.DRUGID LEFT JOIN Doctors R ON R.DoctorID = M.DOCTORID "
        "WHERE (? = 1 OR (M.WRITTENDAY >= ? AND M.WRITTENDAY < ?)) AND (? = 0 OR "
        "M.SAMPLESGIVEN = 'T') AND (? < 0 OR M.DOCTORID = ?) "
        "ORDER BY PROVIDER, M.DOCTORID, M.WRITTENDAY, PATIENTNAME, DRUG");
    const double start = std::floor(Options.StartDate().Value());
    const double end = std::floor(Options.EndDate().Value()) + 1;
    QStringList criteria;
    criteria << (Options.AllDates()
                     ? QStringLiteral("All Dates")
                     : QStringLiteral("%1 - %2").arg(
                           FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.StartDate()),
                           FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.EndDate())));
    criteria << (Options.ProviderID() < 0 ? QStringLiteral("All Providers")
                                          : Options.ProviderName());
    if (Options.SamplesOnly())
        criteria << QStringLiteral("Samples only");
    return {Sql,
            {criteria.join(QStringLiteral("; ")), Options.AllDates() ? 1 : 0, start, end,
             Options.SamplesOnly() ? 1 : 0, Options.ProviderID(), Options.ProviderID()}};
}

void LayOutPrescriptionList(TfrxReport &Report, TDataSet &Rows, const TPrescriptionListOptions &) {
    Report.Title = QStringLiteral("Prescription List");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Title = LocalReportBand<TfrxReportTitle>(Page, 0, 60);
    PlanMemo(Title, QStringLiteral("[Report.Title]"), 0, 720)->Font()->SetSize(14);
    PlanMemo(Title, QStringLiteral("[CRITERIA]"), 0, 720)->Top = 30;
    auto *Provider = LocalReportBand<TfrxGroupHeader>(Page, 70, 44);
    Provider->Condition = QStringLiteral("PROVIDER");
    PlanMemo(Provider, QStringLiteral("[PROVIDER]"), 0, 720, 1);
    const struct {
        const char *Caption;
        const char *Field;
        double Left, Width;
    } Columns[] = {{"Written", "WRITTEN", 0, 82},   {"Patient", "PATIENTNAME", 86, 150},
                   {"Drug", "DRUG", 240, 245},      {"Quantity", "QUANTITY", 489, 92},
                   {"Refills", "REFILLS", 585, 50}, {"Samples", "SAMPLES", 640, 80}};
    for (const auto &Column : Columns)
        PlanMemo(Provider, QLatin1String(Column.Caption), Column.Left, Column.Width, 1)->Top = 22;
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 120, 18);
    Data->DataSet = &Rows;
    for (const auto &Column : Columns)
        PlanMemo(Data, QLatin1Char('[') + QLatin1String(Column.Field) + QLatin1Char(']'),
                 Column.Left, Column.Width);
    PlanMemo(LocalReportBand<TfrxPageFooter>(Page, 150, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

// One row per reading of the lab result, in the result's order, each carrying the result's
// patient, lab, test, provider, dates and status for the heading. An ID that is no lab result
// finds nothing, which the viewer says.
TLocalReportQuery LabResultQuery(const TLabResultReportOptions &Options) {
    static const QString Sql = QStringLiteral(
        "WITH R AS (SELECT * FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID = ?) SELECT "
        "TRIM(COALESCE(P.LastName, '') || ', ' || COALESCE(P.FirstName, '') || ' ' || "
        "COALESCE(P.MiddleName, '')) AS PATIENTNAME, COALESCE(G.PATIENTID, '') AS PATIENTID, "
        "COALESCE(strftime('%m/%d/%Y', P.BirthDate + 2415018.5), '') AS BIRTHDATE, "
        "COALESCE(B.LABNAME, '') AS LABNAME, COALESCE(T.LABTESTNAME, '') AS LABTESTNAME, "
        "COALESCE((SELECT TRIM(D.FirstName || ' ' || D.LastName) FROM Doctors D WHERE D.DoctorID "
        "= R.DOCTORID), TRIM(COALESCE(R.DOCTORFIRSTNAME, '') || ' ' || COALESCE(R.DOCTORLASTNAME, "
        "''))) AS PROVIDER, COALESCE(strftime('%m/%d/%Y %H:%M', R.COLLECTIONDATE + "
        "COALESCE(R.COLLECTIONTIME, 0) + 2415018.5), '') AS COLLECTED, "
        "COALESCE(strftime('%m/%d/%Y %H:%M', R.REPORTEDDATE + COALESCE(R.REPORTEDTIME, 0) + "
        "2415018.5), '') AS REPORTED, CASE R.ORDERRESULTSTATUS WHEN 'C' THEN 'Corrected' WHEN 'F' "
        "THEN 'Final' WHEN 'P' THEN 'Preliminary' WHEN 'X' THEN 'Cancelled' WHEN 'I' THEN "
        "'Pending' ELSE '' END AS STATUS, COALESCE(R.SPECIMENID, '') AS SPECIMENID, "
        "COALESCE(R.ACCESSIONID, '') AS ACCESSIONID, COALESCE(F.READNAME, '') AS READNAME, "
        "TRIM(COALESCE(V.READVALUE, '') || ' ' || COALESCE(V.UNITTEXT, '')) AS VALUE, "
        "COALESCE(V.REFVALUES, '') AS REFVALUES, CASE WHEN COALESCE(V.ABNORMAL, '') IN ('', 'N') "
        "THEN '' ELSE V.ABNORMAL END AS FLAG, COALESCE(V.COMMENTS, '') AS COMMENTS, "
        "COALESCE(R.RESULTCOMMENTS, '') AS RESULTCOMMENTS FROM R JOIN "
        "CHREADGP G ON G.DETAILID = R.LABRESULTDETAILSID AND G.READGROUPTYPE = 'L' JOIN "
        "CHREADVL V ON V.READGROUPID = G.READGROUPID LEFT JOIN CHREADDF F ON F.READDEFINITIONID "
        "= V.READDEFINITIONID LEFT JOIN Patients P ON P.PatientID = G.PATIENTID LEFT JOIN CHLABS "
        "B ON B.LABID = R.LABID LEFT JOIN CHLBTEST T ON T.LABTESTID = R.LABTESTID ORDER BY "
        "V.ORDERID, V.rowid");
    return {Sql, {Options.GroupID().trimmed()}};
}

void LayOutLabResult(TfrxReport &Report, TDataSet &Rows, const TLabResultReportOptions &) {
    Report.Title = QStringLiteral("Lab Result");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Title = LocalReportBand<TfrxReportTitle>(Page, 0, 150);
    const auto Line = [Title](const char *Text, double Left, double Width, double Top,
                              std::uint8_t Style = 0) {
        return PlacedMemo(Title, Text, Left, Width, Top, Style);
    };
    Line("[Report.Title]: [LABTESTNAME]", 0, 720, 0, 1)->Font()->SetSize(14);
    Line("Patient: [PATIENTNAME] (ID [PATIENTID])", 0, 400, 28, 1);
    Line("Born: [BIRTHDATE]", 420, 300, 28);
    Line("Lab: [LABNAME]", 0, 400, 46);
    Line("Status: [STATUS]", 420, 300, 46);
    Line("Provider: [PROVIDER]", 0, 400, 64);
    Line("Specimen ID: [SPECIMENID]  Accession: [ACCESSIONID]", 420, 300, 64);
    Line("Collected: [COLLECTED]", 0, 400, 82);
    Line("Reported: [REPORTED]", 420, 300, 82);
    Line("[RESULTCOMMENTS]", 0, 720, 100);
    const struct {
        const char *Caption;
        const char *Field;
        double Left, Width;
    } Columns[] = {{"Test", "READNAME", 0, 200},
                   {"Result", "VALUE", 204, 150},
                   {"Flag", "FLAG", 358, 50},
                   {"Reference Range", "REFVALUES", 412, 120},
                   {"Comments", "COMMENTS", 536, 184}};
    for (const auto &Column : Columns)
        Line(Column.Caption, Column.Left, Column.Width, 128, 1);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 160, 18);
    Data->DataSet = &Rows;
    for (const auto &Column : Columns)
        PlanMemo(Data, QLatin1Char('[') + QLatin1String(Column.Field) + QLatin1Char(']'),
                 Column.Left, Column.Width);
    PlanMemo(LocalReportBand<TfrxPageFooter>(Page, 190, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

class TReportsChartsService final : public TReportsChartsSvc_DefaultImpl {
public:
    TReportsChartsService(TLocalServer &Server, TROServerSession &Session,
                          std::shared_ptr<const TLocalReportOperations> Operations)
        : FServer(Server)
        , FSession(Session)
        , FOperations(std::move(Operations)) {}

    QString PatientPlanSummary(TPatientPlanSummaryOptions *Options) override {
        if (!Options)
            throw EROException(QStringLiteral("The report PatientPlanSummary needs its options"));
        return FOperations->Run(QStringLiteral("PatientPlanSummary"), FServer.Database().Database(),
                                *Options);
    }
    QString FlowsheetReport(TFlowsheetReportOptions *) override { RaiseLocalReportEmpty(); }
    QString HealthMaintenanceReport(THealthMaintenanceReportOptions *) override {
        RaiseLocalReportEmpty();
    }
    QString ImmunizationAlabamaBlueCard(TImmunizationAlabamaBlueCardReportOptions *) override {
        RaiseLocalReportEmpty();
    }
    QString LabOrderRequisition(TLabOrderRequisitionOptions *Options) override {
        LabOrderServices::RequireRequisitionRight(FServer, FSession);
        if (!Options)
            RaiseLocalReportEmpty();
        return FOperations->Run(QStringLiteral("LabOrderRequisition"),
                                FServer.Database().Database(), *Options);
    }
    QString LabResultReport(TLabResultReportOptions *Options) override {
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("LABRESULT"), 1))
            throw EZOLTPermissionDenied(
                QStringLiteral("The lab result needs the permission \"Lab Result\"."));
        if (!Options)
            RaiseLocalReportEmpty();
        return FOperations->Run(QStringLiteral("LabResultReport"), FServer.Database().Database(),
                                *Options);
    }
    QString PregnancyDueDate(TPregnancyDueDateOptions *) override { RaiseLocalReportEmpty(); }
    // The window checks the same right, but a caller need not use the window.
    QString PrescriptionList(TPrescriptionListOptions *Options) override {
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("PRESCRIPTIONLIST"),
                                            1))
            throw EZOLTPermissionDenied(
                QStringLiteral("The report needs the permission \"Prescription List\"."));
        if (!Options)
            throw EROException(QStringLiteral("The report PrescriptionList needs its options"));
        return FOperations->Run(QStringLiteral("PrescriptionList"), FServer.Database().Database(),
                                *Options);
    }
    QString VaccinationList(TVaccinationListOptions *) override { RaiseLocalReportEmpty(); }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
    std::shared_ptr<const TLocalReportOperations> FOperations;
};

} // namespace

void RegisterChartsReportServices(TLocalServer &Server,
                                  std::shared_ptr<TLocalFileTransfers> Transfers) {
    auto Operations = std::make_shared<TLocalReportOperations>(std::move(Transfers));
    Operations->Register<TPatientPlanSummaryOptions>(QStringLiteral("PatientPlanSummary"),
                                                     PlanSummaryQuery, LayOutPlanSummary);
    Operations->Register<TPrescriptionListOptions>(QStringLiteral("PrescriptionList"),
                                                   PrescriptionListQuery, LayOutPrescriptionList);
    Operations->Register<TLabOrderRequisitionOptions>(QStringLiteral("LabOrderRequisition"),
                                                      RequisitionQuery, LayOutRequisition);
    Operations->Register<TLabResultReportOptions>(QStringLiteral("LabResultReport"), LabResultQuery,
                                                  LayOutLabResult);
    RegisterPrescriptionReports(*Operations);
    std::shared_ptr<const TLocalReportOperations> Shared = std::move(Operations);
    RegisterPrescriptionServices(Server, Shared);
    Server.RegisterService(QStringLiteral("ReportsChartsSvc"),
                           [&Server, Shared](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TReportsChartsService>(Server, Session, Shared));
                           });
}

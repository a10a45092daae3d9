/*
 * Renders chart reports on the server and registers the services that answer them. A report is a
 * pair: a query function turns the options into a statement with bound values, and a layout
 * function builds bands whose texts name that statement's columns, so a renamed column has to
 * change in both. RegisterChartsReportServices files the pairs under names, and the methods of
 * TReportsChartsService pass their options to Run under the same names. Values are bound by
 * position, so a value list must keep the order of the question marks in its SQL.
 */
#include "ReportServices.h"
#include "PrescriptionServices.h"
#include "ReadGraphServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"

#include "CQMServices.h"
#include "HealthMaintenanceServices.h"
#include "LabOrderServices.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "Report/frxClass.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

// The EMR library's chart reports. The plan summary, the lab order requisitions, the lab
// results, the lists of prescriptions, vaccinations and pregnancy due dates and the immunization
// certificate are rendered here; the others answer "no data" until their reports are built, so
// that their windows say so instead of failing.

namespace {

// One row per plan item of the encounter, sections in the plan's order (labs, prescriptions,
// referrals and follow-ups each when asked for), each row carrying the patient and the
// encounter's date for the group heading. An encounter of another patient than the one asked
// for (when one is) has no rows.
TLocalReportQuery PlanSummaryQuery(const TPatientPlanSummaryOptions &Options) {
    // E holds the encounter asked for, or nothing when the patient does not match, and every part
    // of Items joins E, so a mismatch empties the whole report. Dates are day numbers; adding
    // 2415018.5 gives the Julian day that strftime reads, so 45292 becomes 2460310.5 and prints
    // 01/01/2024. A follow-up of type 'S' with 2 units of 'W' reads "2 week(s)"; type 'R' with 2
    // and 3 reads "2 to 3 week(s)". R, the rowid, settles ties, so sections whose ITEMORDER is 0
    // come out in rowid order.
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
    // The values are the encounter, the patient twice (once for the test that 0 or less means any
    // patient, once for the match), then a flag for each optional section. A flag of 0 makes that
    // section's WHERE false, so it adds no rows and gets no heading. Assessments and orders have
    // no flag and are listed whenever there are some.
    return {Sql,
            {Options.EncounterID(), Options.PatientID(), Options.PatientID(),
             Options.ShowLabs() ? 1 : 0, Options.ShowPrescriptions() ? 1 : 0,
             Options.ShowReferrals() ? 1 : 0, Options.ShowFollowUp() ? 1 : 0}};
}

// Adds a text 18 high to a band. A name in square brackets is replaced by the field or report
// variable when the report is prepared. Headings pass Style 1 and data cells keep 0. The memo is
// returned so that a caller can still change its Top or its font.
TfrxMemoView *PlanMemo(TComponent *Band, const QString &Text, double Left, double Width,
                       std::uint8_t Style = 0) {
    TfrxMemoView *View = LocalReportMemo(Band, Text, Left, Width, 18);
    View->Font()->SetStyle(Style);
    return View;
}

// A text of a band at a place of its own below the band's top.
TfrxMemoView *PlacedMemo(TComponent *Band, const char *Text, double Left, double Width, double Top,
                         std::uint8_t Style = 0) {
    TfrxMemoView *View = PlanMemo(Band, QString::fromUtf8(Text), Left, Width, Style);
    View->Top = Top;
    return View;
}

// The rows under a heading per SECTION, each its CODE and DESCRIPTION, from Top down; the page
// count at the foot.
void LayOutSectionedRows(TfrxReportPage &Page, TDataSet &Rows, double Top) {
    // A group header prints again when its condition differs from the row before, so the rows must
    // arrive sorted by section; the queries behind this layout do that with SECTIONORDER and S.
    // Unsorted rows would repeat headings. The offsets keep the bands apart and in order: with Top
    // 80 the heading takes 80 to 104, the rows start at 110 and the footer at 140.
    auto *Section = LocalReportBand<TfrxGroupHeader>(&Page, Top, 24);
    Section->Condition = QStringLiteral("SECTION");
    PlanMemo(Section, QStringLiteral("[SECTION]"), 0, 720, 1);
    auto *Data = LocalReportBand<TfrxMasterData>(&Page, Top + 30, 18);
    // The band keeps the address of Rows and prints one line per row, so the data set must stay
    // alive while the report is being prepared.
    Data->DataSet = &Rows;
    PlanMemo(Data, QStringLiteral("[CODE]"), 20, 160);
    PlanMemo(Data, QStringLiteral("[DESCRIPTION]"), 190, 530);
    PlanMemo(LocalReportBand<TfrxPageFooter>(&Page, Top + 60, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

// The values reach the page as fields of the rows, never as layout text.
void LayOutPlanSummary(TfrxReport &Report, TDataSet &Rows, const TPatientPlanSummaryOptions &) {
    Report.Title = QStringLiteral("Patient Plan Summary");
    // The page is given to Report as its owner, so it is not deleted here.
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    PlanMemo(LocalReportBand<TfrxReportTitle>(Page, 0, 40), QStringLiteral("[Report.Title]"), 0,
             720)
        ->Font()
        ->SetSize(14);
    // The heading reads the patient and the date from the rows, which is why the query repeats
    // them on each item. This group encloses the SECTION groups that LayOutSectionedRows adds
    // below it; it ends at 76, so they can start at 80.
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
    // json_each turns the one bound array into a row per ID with its index as N: ["17","4"] gives
    // order 17 the N 0 and order 4 the N 1, and sorting by O.N first keeps that order. S then
    // sorts the sections and SORTKEY the lines within them. Sequence numbers are padded because
    // they are compared as text: 000002 comes before 000010, where a bare 2 would come after 10. A
    // question appears only if it has an answer and its test is on the order.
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
    // Missing LabOrderIDs and an empty list end the same way: IDs stays empty, [] is bound and no
    // order is found. The IDs are trimmed because the join compares them as they are.
    QStringList IDs;
    if (const TZOLTStringArray *Chosen = Options.LabOrderIDs())
        for (int i = 0; i < Chosen->GetCount(); ++i)
            IDs << Chosen->GetItems(i).trimmed();
    // QJsonDocument writes the array, so a quote inside an ID is escaped and remains part of that
    // value. Binding a single text lets one constant statement serve any number of orders.
    return {Sql,
            {QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(IDs)).toJson(QJsonDocument::Compact))}};
}

// A requisition per order, each on a page of its own.
void LayOutRequisition(TfrxReport &Report, TDataSet &Rows, const TLabOrderRequisitionOptions &) {
    Report.Title = QStringLiteral("Lab Order Requisition");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // The band is exactly as tall as its contents: the last line starts at 102 and is 18 high,
    // which makes 120. A further line needs a taller band and a larger Top in the call of
    // LayOutSectionedRows, now 130.
    auto *Order = LocalReportBand<TfrxGroupHeader>(Page, 0, 120);
    Order->Condition = QStringLiteral("LABORDERID");
    // A change of LABORDERID moves on to a new page. This relies on the query sorting by order
    // before section, which keeps the lines of an order together.
    Order->StartNewPage = true;
    // Places a text in the order's heading and hands back the memo, which the title line uses to
    // enlarge its font.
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
    // WRITTENDAY is the creation day or, where that is null, the start day; the range test, the
    // sorting and the printed date all use it. Negative numbers carry a meaning here: a QUANTITY
    // below 0 prints QS, and REFILLS below 0 print PRN. %g drops needless zeros, so 30.0 prints as
    // 30 while 2.5 stays 2.5. PROVIDER is the first sort key because the layout groups on that
    // text.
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
    // The upper bound is the start of the day after the last one and is compared with <, so
    // entries with a time of day on the last day count. For 45292 to 45293 the bounds are 45292
    // and 45294, and a row at 45293.75 is inside.
    const double start = std::floor(Options.StartDate().Value());
    const double end = std::floor(Options.EndDate().Value()) + 1;
    QStringList criteria;
    criteria << (Options.AllDates()
                     ? QStringLiteral("All Dates")
                     : QStringLiteral("%1 - %2").arg(
                           FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.StartDate()),
                           FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.EndDate())));
    // A ProviderID below 0 stands for all providers, here as in the WHERE clause. 0 does not: it
    // would look for the doctor with that ID.
    criteria << (Options.ProviderID() < 0 ? QStringLiteral("All Providers")
                                          : Options.ProviderName());
    if (Options.SamplesOnly())
        criteria << QStringLiteral("Samples only");
    // The criteria's text is bound first because its question mark stands in the SELECT list,
    // ahead of the WHERE clause. With all dates the flag 1 makes the range test true, whatever
    // start and end hold.
    return {Sql,
            {criteria.join(QStringLiteral("; ")), Options.AllDates() ? 1 : 0, start, end,
             Options.SamplesOnly() ? 1 : 0, Options.ProviderID(), Options.ProviderID()}};
}

// A list under its title and the criteria's text (the rows' CRITERIA), in groups headed by the
// GroupField of the rows, each group with the columns' headings; "Page n of m" at the foot.
// Without a GroupField the list is one, its headings under the title on every page.
void LayOutGroupedList(TfrxReport &Report, TDataSet &Rows, const QString &Title,
                       const QString &GroupField, const QList<TLocalReportColumn> &Columns) {
    // GroupField and the Field of each column must be columns of Rows. The rows must also be
    // sorted so that equal GroupField values are adjacent, or a group's heading comes up again
    // each time its value returns.
    Report.Title = Title;
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    auto *Heading = LocalReportBand<TfrxReportTitle>(Page, 0, 60);
    PlanMemo(Heading, QStringLiteral("[Report.Title]"), 0, 720)->Font()->SetSize(14);
    // The criteria are read from the data, not from the options, so a query used with this layout
    // has to return a CRITERIA column.
    PlanMemo(Heading, QStringLiteral("[CRITERIA]"), 0, 720)->Top = 30;
    // Group is whichever band carries the column captions, so the loop below can fill either kind
    // the same way. A page header repeats the captions on each page, a group header at the start
    // of each group.
    TfrxBand *Group = nullptr;
    if (GroupField.isEmpty()) {
        Group = LocalReportBand<TfrxPageHeader>(Page, 70, 44);
    } else {
        auto *ByField = LocalReportBand<TfrxGroupHeader>(Page, 70, 44);
        ByField->Condition = GroupField;
        PlanMemo(ByField, QLatin1Char('[') + GroupField + QLatin1Char(']'), 0, 720, 1);
        Group = ByField;
    }
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 120, 18);
    Data->DataSet = &Rows;
    double Left = 0;
    // A caption and its cells share Left and width, which keeps them aligned. Both are 4 narrower
    // than the column to leave a gap: a first column of 86 fills 0 to 82, and the next one starts
    // at 86. The captions sit 22 down, clear of the group's own line, which is 18 high.
    for (const TLocalReportColumn &Column : Columns) {
        PlanMemo(Group, Column.Caption, Left, Column.Width - 4, 1)->Top = 22;
        PlanMemo(Data, QLatin1Char('[') + Column.Field + QLatin1Char(']'), Left, Column.Width - 4);
        Left += Column.Width;
    }
    PlanMemo(LocalReportBand<TfrxPageFooter>(Page, 150, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

void LayOutPrescriptionList(TfrxReport &Report, TDataSet &Rows, const TPrescriptionListOptions &) {
    // PROVIDER heads the groups, so it has no column of its own. The column widths add up to 720,
    // the width of the title and the footer, so widening one column means narrowing another.
    LayOutGroupedList(Report, Rows, QStringLiteral("Prescription List"), QStringLiteral("PROVIDER"),
                      {{QStringLiteral("Written"), QStringLiteral("WRITTEN"), 86},
                       {QStringLiteral("Patient"), QStringLiteral("PATIENTNAME"), 154},
                       {QStringLiteral("Drug"), QStringLiteral("DRUG"), 249},
                       {QStringLiteral("Quantity"), QStringLiteral("QUANTITY"), 96},
                       {QStringLiteral("Refills"), QStringLiteral("REFILLS"), 55},
                       {QStringLiteral("Samples"), QStringLiteral("SAMPLES"), 80}});
}

// "mm/dd/yyyy - mm/dd/yyyy" of a range, or "All Dates".
QString RangeText(const TZOLTReportCriteriaDate *Dates) {
    // Missing criteria read as all dates. The queries that print this text make the same choice
    // for their bounds, so the text and the rows agree.
    if (!Dates || Dates->AllDates())
        return QStringLiteral("All Dates");
    return QStringLiteral("%1 - %2").arg(
        FormatDateTime(QStringLiteral("mm/dd/yyyy"), Dates->StartDate()),
        FormatDateTime(QStringLiteral("mm/dd/yyyy"), Dates->EndDate()));
}

// The doses given, recorded from history or refused in the range (orders not yet given are not
// doses), by patient and day; one patient's when the options name one.
TLocalReportQuery VaccinationListQuery(const TVaccinationListOptions &Options) {
    // A null VACCINATIONSTATUS counts as 'A', so only rows with 'O' drop out. The STATUS cases are
    // tried in order: a dose that is both refused and past reads Refused. The birth date in
    // PATIENTNAME tells patients of the same name apart, since the layout starts a new group only
    // when this text changes. Vaccine, lot, manufacturer and user are left joins, so a dose
    // lacking them is still listed.
    static const QString Sql = QStringLiteral(
        "WITH V AS (SELECT * FROM CHVACCINATIONS WHERE COALESCE(VACCINATIONSTATUS, 'A') <> 'O' "
        "AND (? = 1 OR (ADMINISTRATIONDATE >= ? AND ADMINISTRATIONDATE < ?)) AND (? <= 0 OR "
        "PATIENTID = ?)) "
        "SELECT TRIM(COALESCE(P.LastName, '') || ', ' || COALESCE(P.FirstName, ''), ', ') || "
        "COALESCE('  (born ' || strftime('%m/%d/%Y', P.BirthDate + 2415018.5) || ')', '') AS "
        "PATIENTNAME, COALESCE(strftime('%m/%d/%Y', V.ADMINISTRATIONDATE + 2415018.5), '') AS "
        "ADMINISTERED, COALESCE(C.VACCINENAME, '') AS VACCINE, COALESCE(L.LOTNUMBER, '') AS "
        "LOTNUMBER, COALESCE(M.VACCINEMANUNAME, '') AS MANUFACTURER, COALESCE(CASE WHEN "
        "TRIM(COALESCE(U.FirstName, '') || ' ' || COALESCE(U.LastName, '')) <> '' THEN "
        "TRIM(COALESCE(U.FirstName, '') || ' ' || COALESCE(U.LastName, '')) ELSE U.UserName END, "
        "'') AS GIVENBY, CASE WHEN V.REFUSED = 'T' THEN 'Refused' WHEN V.PASTVACCINATION = 'T' "
        "THEN 'Historical' ELSE 'Administered' END AS STATUS, ? AS CRITERIA FROM V JOIN Patients "
        "P ON P.PatientID = V.PATIENTID LEFT JOIN CHVACCINES C ON C.VACCINEID = V.VACCINEID LEFT "
        "JOIN CHVACCINELOTS L ON L.VACCINELOTID = V.VACCINELOTID LEFT JOIN CHVACCINEMANU M ON "
        "M.VACCINEMANUID = L.VACCINEMANUID LEFT JOIN Users U ON U.UserID = V.ADMINISTEREDBYUSERID "
        "ORDER BY P.LastName, P.FirstName, V.PATIENTID, V.ADMINISTRATIONDATE, "
        "V.ADMINISTRATIONTIME, VACCINE");
    const TZOLTReportCriteriaDate *Dates = Options.DateCriteria();
    // All is also true when Dates is null. The values below test All before they read Dates, which
    // keeps a null pointer from being followed.
    const bool All = !Dates || Dates->AllDates();
    // The range and the patient are bound first because their question marks stand in V; the
    // criteria's text comes last, from the SELECT after it. A PatientID of 0 or less lists every
    // patient. A range of the single day 45292 binds 45292 and 45293.
    return {Sql,
            {All ? 1 : 0, All ? 0.0 : std::floor(Dates->StartDate().Value()),
             All ? 0.0 : std::floor(Dates->EndDate().Value()) + 1, Options.PatientID(),
             Options.PatientID(), RangeText(Dates)}};
}

void LayOutVaccinationList(TfrxReport &Report, TDataSet &Rows, const TVaccinationListOptions &) {
    // The group text is the name with the birth date, as the query builds it. The widths make 720
    // in all here too.
    LayOutGroupedList(Report, Rows, QStringLiteral("Vaccination List"),
                      QStringLiteral("PATIENTNAME"),
                      {{QStringLiteral("Administered"), QStringLiteral("ADMINISTERED"), 100},
                       {QStringLiteral("Vaccine"), QStringLiteral("VACCINE"), 160},
                       {QStringLiteral("Lot Number"), QStringLiteral("LOTNUMBER"), 90},
                       {QStringLiteral("Manufacturer"), QStringLiteral("MANUFACTURER"), 140},
                       {QStringLiteral("Administered By"), QStringLiteral("GIVENBY"), 140},
                       {QStringLiteral("Status"), QStringLiteral("STATUS"), 90}});
}

// The certificate of one patient: the doses given or recorded from history (a refusal is no
// immunization), oldest first, under the patient's name and birth date, and the day it was
// issued. It is good for a year from that day; the option leaves its expiration date blank for
// the school or the state to fill in.
TLocalReportQuery BlueCardQuery(const TImmunizationAlabamaBlueCardReportOptions &Options) {
    // The name and the birth date come with the doses, so a patient without a dose that counts
    // yields no rows, and not a certificate with an empty table. A dose from history shows 'From
    // history' where its lot number would be. The middle name brings its own trailing space, so a
    // patient without one gets a single space between first and last name.
    static const QString Sql = QStringLiteral(
        "WITH V AS (SELECT * FROM CHVACCINATIONS WHERE PATIENTID = ? AND "
        "COALESCE(VACCINATIONSTATUS, 'A') <> 'O' AND COALESCE(REFUSED, 'F') <> 'T') "
        "SELECT TRIM(COALESCE(P.FirstName, '') || ' ' || COALESCE(NULLIF(P.MiddleName, '') || ' ', "
        "'') || COALESCE(P.LastName, '')) AS PATIENTNAME, COALESCE(strftime('%m/%d/%Y', "
        "P.BirthDate + 2415018.5), '') AS BIRTHDATE, COALESCE(C.VACCINENAME, '') AS VACCINE, "
        "COALESCE(strftime('%m/%d/%Y', V.ADMINISTRATIONDATE + 2415018.5), '') AS GIVEN, CASE WHEN "
        "V.PASTVACCINATION = 'T' THEN 'From history' ELSE COALESCE(L.LOTNUMBER, '') END AS "
        "LOTNUMBER, ? AS ISSUED, ? AS EXPIRES FROM V JOIN Patients P ON P.PatientID = V.PATIENTID "
        "LEFT JOIN CHVACCINES C ON C.VACCINEID = V.VACCINEID LEFT JOIN CHVACCINELOTS L ON "
        "L.VACCINELOTID = V.VACCINELOTID ORDER BY V.ADMINISTRATIONDATE, V.ADMINISTRATIONTIME, "
        "VACCINE");
    // The clock is read once, so the two dates cannot fall on either side of midnight. addYears
    // turns 29 February into the 28th when the next year has no such day: a card issued 02/29/2024
    // expires 02/28/2025.
    const QDate Today = QDate::currentDate();
    return {Sql,
            {Options.PatientID(), Today.toString(QStringLiteral("MM/dd/yyyy")),
             Options.ForceBlankExpirationDate()
                 ? QString()
                 : Today.addYears(1).toString(QStringLiteral("MM/dd/yyyy"))}};
}

void LayOutBlueCard(TfrxReport &Report, TDataSet &Rows,
                    const TImmunizationAlabamaBlueCardReportOptions &) {
    Report.Title = QStringLiteral("Alabama Certificate of Immunization");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // The captions of the table are part of this title band, at 100 of its 122. Their Left and
    // Width must therefore match those of the data cells placed further down.
    auto *Heading = LocalReportBand<TfrxReportTitle>(Page, 0, 122);
    const auto Line = [Heading](const char *Text, double Left, double Width, double Top,
                                std::uint8_t Style = 0) {
        return PlacedMemo(Heading, Text, Left, Width, Top, Style);
    };
    Line("[Report.Title]", 0, 720, 0, 1)->Font()->SetSize(14);
    Line("Name: [PATIENTNAME]", 0, 460, 34, 1);
    Line("Date of Birth: [BIRTHDATE]", 470, 250, 34);
    Line("Date Issued: [ISSUED]", 0, 460, 56);
    Line("Expiration Date: [EXPIRES]", 470, 250, 56);
    Line("Vaccine", 0, 360, 100, 1);
    Line("Date Given", 370, 150, 100, 1);
    Line("Lot Number", 530, 190, 100, 1);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 130, 18);
    Data->DataSet = &Rows;
    PlanMemo(Data, QStringLiteral("[VACCINE]"), 0, 360);
    PlanMemo(Data, QStringLiteral("[GIVEN]"), 370, 150);
    PlanMemo(Data, QStringLiteral("[LOTNUMBER]"), 530, 190);
    PlanMemo(LocalReportBand<TfrxPageFooter>(Page, 160, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

// One row per reading of the lab result, in the result's order, each carrying the result's
// patient, lab, test, provider, dates and status for the heading. An ID that is no lab result
// finds nothing, which the viewer says.
TLocalReportQuery LabResultQuery(const TLabResultReportOptions &Options) {
    // The readings are found through the reading group of type 'L' whose DETAILID is the result's
    // ID. These joins are inner, so a result without readings gives no rows. Date and time are
    // stored apart and added: 45292 and 0.75 print as 01/01/2024 18:00, and a null time counts as
    // midnight. The provider is looked up by DOCTORID and, failing that, taken from the names in
    // the result itself. A reading marked 'N' gets no flag.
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
    // Despite its name, GroupID is compared with LABRESULTDETAILSID and not with a READGROUPID.
    return {Sql, {Options.GroupID().trimmed()}};
}

void LayOutLabResult(TfrxReport &Report, TDataSet &Rows, const TLabResultReportOptions &) {
    Report.Title = QStringLiteral("Lab Result");
    auto *Page = new TfrxReportPage(&Report);
    Page->SetDefaults();
    // The query takes a single result, so the heading's fields are the same on every row and can
    // be printed once for the whole report.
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
    // One table places both the captions and the cells, so a column is moved or resized in one
    // spot. The columns leave 4 between them: Test ends at 200 and Result starts at 204, up to
    // Comments, which ends at 720. The captions at 128 end at 146, inside the band's 150.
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

// The pregnancies due in the range (both days included; every one with a due date for all
// dates), of one provider or location when asked, without those delivered, discharged for the
// pregnancy or of an inactive patient when asked, soonest due first. A deleted record is none.
TLocalReportQuery DueDateQuery(const TPregnancyDueDateOptions &Options) {
    // Each filter pairs a flag with a test. For dates, provider and location a flag of 1 switches
    // the test off; for the three exclusions 0 does. A null mark counts as not deleted, not
    // discharged and not inactive. A patient without a chart number shows the patient ID instead.
    // PREGNANCYID is the last sort key, so that rows with the same date and names still come in a
    // repeatable order.
    static const QString Sql = QStringLiteral(
        "WITH G AS (SELECT * FROM CHPRGNCY WHERE ESTIMATEDDELIVERYDATE IS NOT NULL AND "
        "COALESCE(RECORDDELETED, 'F') <> 'T') "
        "SELECT COALESCE(strftime('%m/%d/%Y', G.ESTIMATEDDELIVERYDATE + 2415018.5), '') AS EDD, "
        "TRIM(COALESCE(P.LastName, '') || ', ' || COALESCE(P.FirstName, ''), ', ') AS "
        "PATIENTNAME, COALESCE(NULLIF(P.ChartNumber, ''), CAST(P.PatientID AS TEXT)) AS "
        "CHARTNUMBER, TRIM(COALESCE(D.FirstName, '') || ' ' || COALESCE(D.LastName, '')) AS "
        "PROVIDER, COALESCE(L.LOCATIONNAME, '') AS LOCATION, COALESCE(strftime('%m/%d/%Y', "
        "G.ACTUALDELIVERYDATE + 2415018.5), '') AS DELIVERED, ? AS CRITERIA FROM G JOIN "
        "Patients P ON P.PatientID = G.PATIENTID LEFT JOIN Doctors D ON D.DoctorID = G.DOCTORID "
        "LEFT JOIN LOCATIONS L ON L.LOCATIONID = G.LOCATIONID "
        "WHERE (? = 1 OR (G.ESTIMATEDDELIVERYDATE >= ? AND G.ESTIMATEDDELIVERYDATE < ?)) "
        "AND (? = 1 OR G.DOCTORID = ?) AND (? = 1 OR G.LOCATIONID = ?) "
        "AND (? = 0 OR G.ACTUALDELIVERYDATE IS NULL) AND (? = 0 OR COALESCE(G.DISCHARGED, 'F') "
        "<> 'T') AND (? = 0 OR COALESCE(P.PatientInactive, 'F') <> 'T') "
        "ORDER BY G.ESTIMATEDDELIVERYDATE, P.LastName, P.FirstName, G.PREGNANCYID");
    const TZOLTReportCriteriaDate *Dates = Options.Dates();
    // A missing criteria object means no restriction, for the dates as for the provider and the
    // location below. Each flag takes in the null test, and the pointers are followed only where
    // the flag is false.
    const bool AllDates = !Dates || Dates->AllDates();
    const TReportCriteriaDoctor *Doctor = Options.Doctor();
    const bool AllDoctors = !Doctor || Doctor->AllDoctors();
    const TReportCriteriaLocation *Location = Options.Location();
    const bool AllLocations = !Location || Location->AllLocations();
    QStringList Criteria{RangeText(Dates)};
    Criteria << (AllDoctors ? QStringLiteral("All Providers") : Doctor->DoctorName());
    Criteria << (AllLocations ? QStringLiteral("All Locations") : Location->LocationName());
    // The criteria's text comes first because G has no question marks and the SELECT list has the
    // first one. Every mark needs a value, so bounds and IDs that a flag has switched off are
    // bound as 0, which then has no effect.
    return {
        Sql,
        {Criteria.join(QStringLiteral("; ")), AllDates ? 1 : 0,
         AllDates ? 0.0 : std::floor(Dates->StartDate().Value()),
         AllDates ? 0.0 : std::floor(Dates->EndDate().Value()) + 1, AllDoctors ? 1 : 0,
         AllDoctors ? 0 : Doctor->DoctorID(), AllLocations ? 1 : 0,
         AllLocations ? 0 : Location->LocationID(), Options.ExcludeDeliveredPregnancies() ? 1 : 0,
         Options.ExcludeDischargedPatients() ? 1 : 0, Options.ExcludeInactivePatients() ? 1 : 0}};
}

void LayOutDueDateList(TfrxReport &Report, TDataSet &Rows, const TPregnancyDueDateOptions &) {
    // Without a group field the rows stay in plain order of due date, and the captions go into a
    // page header. The widths add up to 720.
    LayOutGroupedList(Report, Rows, QStringLiteral("Pregnancy Due Date List"), QString(),
                      {{QStringLiteral("Due Date"), QStringLiteral("EDD"), 86},
                       {QStringLiteral("Patient"), QStringLiteral("PATIENTNAME"), 170},
                       {QStringLiteral("Chart"), QStringLiteral("CHARTNUMBER"), 70},
                       {QStringLiteral("Provider"), QStringLiteral("PROVIDER"), 150},
                       {QStringLiteral("Location"), QStringLiteral("LOCATION"), 130},
                       {QStringLiteral("Delivered"), QStringLiteral("DELIVERED"), 114}});
}

// The selected rules due by the reminder day (none: the server's today), as
// HealthMaintenanceServices::DueStatement lists them.
TLocalReportQuery HealthMaintenanceDueQuery(const THealthMaintenanceReportOptions &Options,
                                            double Today) {
    const TZOLTDateNullable *Date = Options.ReminderDueDate();
    // A time of day is cut off, so 45292.6 counts as 45292. Both a missing date object and a null
    // value fall back on Today, which the caller hands in because this function has no server to
    // ask for it.
    const double Day = Date && !Date->IsNull() ? std::floor(Date->Value().Value()) : Today;
    HealthMaintenanceServices::TDueStatement Due = HealthMaintenanceServices::DueStatement(Day);
    // The statement and its values belong together and are passed on unchanged, since the order of
    // the values follows the question marks in that text.
    return {Due.Sql, Due.Values};
}

void LayOutHealthMaintenanceDue(TfrxReport &Report, TDataSet &Rows,
                                const THealthMaintenanceReportOptions &) {
    // The field names are those of the statement DueStatement builds, so a column renamed there
    // has to be renamed here. With no group field, a patient with several rules due appears on a
    // line for each.
    LayOutGroupedList(Report, Rows, QStringLiteral("Health Maintenance Rules Due"), QString(),
                      {{QStringLiteral("Patient"), QStringLiteral("PATIENTNAME"), 170},
                       {QStringLiteral("Chart"), QStringLiteral("CHARTNUMBER"), 70},
                       {QStringLiteral("Rule"), QStringLiteral("RULENAME"), 250},
                       {QStringLiteral("Last Action"), QStringLiteral("LASTACTION"), 110},
                       {QStringLiteral("Next Action Due"), QStringLiteral("NEXTACTION"), 120}});
}

// One row per value of a reading of the display, by patient and moment (the reading group's
// day and time), the readings in the display's order; one patient's, a patient class's or all,
// over the range (both days included), of the patients of one provider when asked.
TLocalReportQuery FlowsheetQuery(const TFlowsheetReportOptions &Options) {
    static const QString Sql = QStringLiteral(
        "WITH I AS (SELECT DETAILID, ORDERID FROM CHFLWDDT WHERE FLOWSHEETDISPLAYID = ?), "
        "G AS (SELECT READGROUPID, PATIENTID, floor(READGROUPDATE) + COALESCE(READGROUPTIME - "
        "floor(READGROUPTIME), 0) AS MOMENT FROM CHREADGP WHERE (? = 1 OR (READGROUPDATE >= ? "
        "AND READGROUPDATE < ?)) AND (? < 0 OR PATIENTID = ?)) "
        "SELECT TRIM(COALESCE(P.LastName, '') || ', ' || COALESCE(P.FirstName, ''), ', ') || "
        "'  (ID ' || P.PatientID || ')' AS PATIENTNAME, strftime('%m/%d/%Y %H:%M', G.MOMENT + "
        "2415018.5) AS TAKEN, COALESCE(D.READNAME, '') AS READNAME, TRIM(COALESCE(V.READVALUE, "
        "'') || ' ' || COALESCE(V.UNITTEXT, '')) AS VALUE, CASE WHEN COALESCE(V.ABNORMAL, '') IN "
        "('', 'N') THEN '' ELSE V.ABNORMAL END AS FLAG, ? AS CRITERIA FROM G JOIN CHREADVL V ON "
        "V.READGROUPID = G.READGROUPID AND COALESCE(V.READVALUE, '') <> '' JOIN I ON I.DETAILID "
        "= V.READDEFINITIONID JOIN Patients P ON P.PatientID = G.PATIENTID LEFT JOIN CHREADDF D "
        "ON D.READDEFINITIONID = V.READDEFINITIONID WHERE (? = '' OR P.PatientClassID = ?) AND "
        "(? = 1 OR P.DoctorID = ?) ORDER BY P.LastName, P.FirstName, P.PatientID, G.MOMENT, "
        "I.ORDERID, V.ORDERID, V.rowid");
    const TReportCriteriaDoctor *Doctor = Options.Doctor();
    const bool AllDoctors = !Doctor || Doctor->AllDoctors();
    QStringList Criteria{
        Options.AllDates() ? QStringLiteral("All Dates")
                           : QStringLiteral("%1 - %2").arg(
                                 FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.StartDate()),
                                 FormatDateTime(QStringLiteral("mm/dd/yyyy"), Options.EndDate()))};
    Criteria << (AllDoctors ? QStringLiteral("All Providers") : Doctor->DoctorName());
    return {Sql,
            {Options.FlowsheetDisplayID(), Options.AllDates() ? 1 : 0,
             Options.AllDates() ? 0.0 : std::floor(Options.StartDate().Value()),
             Options.AllDates() ? 0.0 : std::floor(Options.EndDate().Value()) + 1,
             Options.PatientID(), Options.PatientID(), Criteria.join(QStringLiteral("; ")),
             Options.PatientClassID(), Options.PatientClassID(), AllDoctors ? 1 : 0,
             AllDoctors ? 0 : Doctor->DoctorID()}};
}

void LayOutFlowsheet(TfrxReport &Report, TDataSet &Rows, const TFlowsheetReportOptions &) {
    // Every reading is a line of its own, so values taken at the same moment repeat the date. The
    // patient is the group's heading and has no column.
    LayOutGroupedList(Report, Rows, QStringLiteral("Flowsheet Report"),
                      QStringLiteral("PATIENTNAME"),
                      {{QStringLiteral("Date"), QStringLiteral("TAKEN"), 130},
                       {QStringLiteral("Reading"), QStringLiteral("READNAME"), 250},
                       {QStringLiteral("Value"), QStringLiteral("VALUE"), 240},
                       {QStringLiteral("Flag"), QStringLiteral("FLAG"), 100}});
}

// Answers the reports for one session. Where a method checks a permission, it does so before it
// looks at the options, so a caller without the permission hears of that first. Null options end
// in an exception, because Run is given the object itself. The name passed to Run must be one that
// RegisterChartsReportServices has filed, with the same options type.
class TReportsChartsService final : public TReportsChartsSvc_DefaultImpl {
public:
    // Server and session are held by reference and must outlive the object. The operations are
    // shared with the other instances and are const here, so a call cannot add or replace a
    // report.
    TReportsChartsService(TLocalServer &Server, TROServerSession &Session,
                          std::shared_ptr<const TLocalReportOperations> Operations)
        : FServer(Server)
        , FSession(Session)
        , FOperations(std::move(Operations)) {}

    // Whether the encounter belongs to the patient is not tested here but in the SQL of
    // PlanSummaryQuery, so a mismatch shows up as a report without rows.
    QString PatientPlanSummary(TPatientPlanSummaryOptions *Options) override {
        if (!Options)
            throw EROException(QStringLiteral("The report PatientPlanSummary needs its options"));
        return FOperations->Run(QStringLiteral("PatientPlanSummary"), FServer.Database().Database(),
                                *Options);
    }
    QString FlowsheetReport(TFlowsheetReportOptions *Options) override {
        Require(QStringLiteral("FLOWSHEETREPORT"), 1, QStringLiteral("Flowsheet Report"));
        if (!Options)
            throw EROException(QStringLiteral("The report FlowsheetReport needs its options"));
        // The display is tested before the query runs, so the user is told to choose one instead
        // of being told that there is nothing to print.
        if (Options->FlowsheetDisplayID().isEmpty())
            throw EROException(QStringLiteral("You must select a flowsheet display to run this "
                                              "report."));
        return FOperations->Run(QStringLiteral("FlowsheetReport"), FServer.Database().Database(),
                                *Options);
    }
    // The reminder day in the options may be missing; HealthMaintenanceDueQuery then uses the
    // server's today.
    QString HealthMaintenanceReport(THealthMaintenanceReportOptions *Options) override {
        RequireHealthMaintenanceDue();
        if (!Options)
            throw EROException(
                QStringLiteral("The report HealthMaintenanceReport needs its options"));
        return FOperations->Run(QStringLiteral("HealthMaintenanceReport"),
                                FServer.Database().Database(), *Options);
    }
    void HealthMaintenanceReportMarkReminded(TDateTime TargetDate) override {
        RequireHealthMaintenanceDue();
        // The day follows the rule of the printed list: cut to the whole day, or the server's
        // today when there is none. Here a date of 0 or less counts as none. Nothing is remembered
        // from the report call, so the caller has to pass the day of the list again for the marks
        // to fit it.
        HealthMaintenanceServices::MarkReminded(
            FServer, TargetDate.Value() > 0 ? std::floor(TargetDate.Value())
                                            : HealthMaintenanceServices::Today(FServer));
    }
    QString
    ImmunizationAlabamaBlueCard(TImmunizationAlabamaBlueCardReportOptions *Options) override {
        Require(QStringLiteral("ALBLUECARD"), 16,
                QStringLiteral("Alabama Certificate of Immunization (Blue Card)"));
        if (!Options)
            throw EROException(
                QStringLiteral("The report ImmunizationAlabamaBlueCard needs its options"));
        return FOperations->Run(QStringLiteral("ImmunizationAlabamaBlueCard"),
                                FServer.Database().Database(), *Options);
    }
    // The right comes from LabOrderServices and not from Require. Null options are answered as an
    // empty report, not as a wrong call. RaiseLocalReportEmpty must not return, since Options is
    // followed right after it.
    QString LabOrderRequisition(TLabOrderRequisitionOptions *Options) override {
        LabOrderServices::RequireRequisitionRight(FServer, FSession);
        if (!Options)
            RaiseLocalReportEmpty();
        return FOperations->Run(QStringLiteral("LabOrderRequisition"),
                                FServer.Database().Database(), *Options);
    }
    QString LabResultReport(TLabResultReportOptions *Options) override {
        // The check is written out here because Require words its message for a report, while this
        // one speaks of the lab result.
        if (!GroupPermissions::SessionHolds(FServer, FSession, QStringLiteral("LABRESULT"), 1))
            throw EZOLTPermissionDenied(
                QStringLiteral("The lab result needs the permission \"Lab Result\"."));
        if (!Options)
            RaiseLocalReportEmpty();
        return FOperations->Run(QStringLiteral("LabResultReport"), FServer.Database().Database(),
                                *Options);
    }
    // Only Options itself has to be present. Its dates, doctor and location may each be null,
    // which DueDateQuery reads as no restriction.
    QString PregnancyDueDate(TPregnancyDueDateOptions *Options) override {
        Require(QStringLiteral("PREGNANCYDUEDATE"), 16,
                QStringLiteral("Pregnancy Due Date Report"));
        if (!Options)
            throw EROException(QStringLiteral("The report PregnancyDueDate needs its options"));
        return FOperations->Run(QStringLiteral("PregnancyDueDate"), FServer.Database().Database(),
                                *Options);
    }
    // A range that ends before it starts is not refused. From 45300 to 45292 the query asks for
    // days from 45300 on and below 45293, which no row can meet, so the list has no rows.
    QString PrescriptionList(TPrescriptionListOptions *Options) override {
        Require(QStringLiteral("PRESCRIPTIONLIST"), 1, QStringLiteral("Prescription List"));
        if (!Options)
            throw EROException(QStringLiteral("The report PrescriptionList needs its options"));
        return FOperations->Run(QStringLiteral("PrescriptionList"), FServer.Database().Database(),
                                *Options);
    }
    // The same permission covers the list of all patients and that of a single one; the PatientID
    // in the options decides between them in the query.
    QString VaccinationList(TVaccinationListOptions *Options) override {
        Require(QStringLiteral("VACCINATIONLIST"), 1, QStringLiteral("Vaccination List"));
        if (!Options)
            throw EROException(QStringLiteral("The report VaccinationList needs its options"));
        return FOperations->Run(QStringLiteral("VaccinationList"), FServer.Database().Database(),
                                *Options);
    }

private:
    // Printing the due list and marking it as reminded both go through this check, so the two
    // cannot come to need different rights.
    void RequireHealthMaintenanceDue() const {
        Require(QStringLiteral("HEALTHMAINTENANCERULES"), 16,
                QStringLiteral("Health Maintenance Rules Due"));
    }
    // The windows check the same rights, but a caller need not use the windows.
    void Require(const QString &Key, int Bit, const QString &Caption) const {
        // The right is found by Key and Bit alone. Caption goes only into the message, so it can
        // be reworded without changing who may run the report. A refusal is thrown, so callers
        // have no result to test.
        if (!GroupPermissions::SessionHolds(FServer, FSession, Key, Bit))
            throw EZOLTPermissionDenied(
                QStringLiteral("The report needs the permission \"%1\".").arg(Caption));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    // Shares ownership with the factory in RegisterChartsReportServices, so the registered reports
    // stay alive for as long as a service object uses them.
    std::shared_ptr<const TLocalReportOperations> FOperations;
};

} // namespace

void RegisterChartsReportServices(TLocalServer &Server,
                                  std::shared_ptr<TLocalFileTransfers> Transfers) {
    // Transfers is needed by the CQM services, the report operations and the read graph services,
    // so it is copied each time and not moved.
    RegisterCQMServices(Server, Transfers);
    // The table is filled here and only read afterwards. Each entry ties a name to a query and a
    // layout that take the same options type; the name must match the one the service method
    // passes to Run, or that report is not found.
    auto Operations = std::make_shared<TLocalReportOperations>(Transfers);
    Operations->Register<TPatientPlanSummaryOptions>(QStringLiteral("PatientPlanSummary"),
                                                     PlanSummaryQuery, LayOutPlanSummary);
    Operations->Register<TPrescriptionListOptions>(QStringLiteral("PrescriptionList"),
                                                   PrescriptionListQuery, LayOutPrescriptionList);
    Operations->Register<TLabOrderRequisitionOptions>(QStringLiteral("LabOrderRequisition"),
                                                      RequisitionQuery, LayOutRequisition);
    Operations->Register<TVaccinationListOptions>(QStringLiteral("VaccinationList"),
                                                  VaccinationListQuery, LayOutVaccinationList);
    Operations->Register<TImmunizationAlabamaBlueCardReportOptions>(
        QStringLiteral("ImmunizationAlabamaBlueCard"), BlueCardQuery, LayOutBlueCard);
    Operations->Register<TLabResultReportOptions>(QStringLiteral("LabResultReport"), LabResultQuery,
                                                  LayOutLabResult);
    Operations->Register<TPregnancyDueDateOptions>(QStringLiteral("PregnancyDueDate"), DueDateQuery,
                                                   LayOutDueDateList);
    // The due list counts from the server's day when the options name none.
    Operations->Register<THealthMaintenanceReportOptions>(
        QStringLiteral("HealthMaintenanceReport"),
        [&Server](const THealthMaintenanceReportOptions &Options) {
            // Today is asked for on each run and not at registration, so a server that stays up
            // overnight counts from the current day. The lambda holds Server by reference, so the
            // server must outlive the registered reports.
            return HealthMaintenanceDueQuery(Options, HealthMaintenanceServices::Today(Server));
        },
        LayOutHealthMaintenanceDue);
    Operations->Register<TFlowsheetReportOptions>(QStringLiteral("FlowsheetReport"), FlowsheetQuery,
                                                  LayOutFlowsheet);
    // Adds further reports to the same table. It has to come before the move below, which leaves
    // Operations null.
    RegisterPrescriptionReports(*Operations);
    // Moving into a pointer to const leaves no writable pointer in this function, so the services
    // registered from here on share a table they cannot change.
    std::shared_ptr<const TLocalReportOperations> Shared = std::move(Operations);
    RegisterPrescriptionServices(Server, Shared);
    RegisterReadGraphServices(Server, Transfers);
    // The factory makes a new service object for the session it is given. Shared is captured by
    // copy, which keeps the reports alive as long as the factory itself; Server is captured by
    // reference and must outlive it.
    Server.RegisterService(QStringLiteral("ReportsChartsSvc"),
                           [&Server, Shared](TROServerSession &Session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TReportsChartsService>(Server, Session, Shared));
                           });
}

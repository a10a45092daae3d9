#include "ReportServices.h"

#include "LocalServer.h"

#include "KVSvrCharts_Intf.h"

#include "DB/DB.h"
#include "RO/Exceptions.h"
#include "Report/frxClass.h"

// The EMR library's chart reports. The plan summary is rendered here; the others answer "no
// data" until their reports are built, so that their windows say so instead of failing.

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
    auto *Section = LocalReportBand<TfrxGroupHeader>(Page, 80, 24);
    Section->Condition = QStringLiteral("SECTION");
    PlanMemo(Section, QStringLiteral("[SECTION]"), 0, 720, 1);
    auto *Data = LocalReportBand<TfrxMasterData>(Page, 110, 18);
    Data->DataSet = &Rows;
    PlanMemo(Data, QStringLiteral("[CODE]"), 20, 160);
    PlanMemo(Data, QStringLiteral("[DESCRIPTION]"), 190, 530);
    PlanMemo(LocalReportBand<TfrxPageFooter>(Page, 140, 20),
             QStringLiteral("Page [Page#] of [TotalPages#]"), 0, 720);
}

class TReportsChartsService final : public TReportsChartsSvc_DefaultImpl {
public:
    TReportsChartsService(TLocalServer &Server,
                          std::shared_ptr<const TLocalReportOperations> Operations)
        : FServer(Server)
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
    QString LabOrderRequisition(TLabOrderRequisitionOptions *) override { RaiseLocalReportEmpty(); }
    QString LabResultReport(TLabResultReportOptions *) override { RaiseLocalReportEmpty(); }
    QString PregnancyDueDate(TPregnancyDueDateOptions *) override { RaiseLocalReportEmpty(); }
    QString PrescriptionList(TPrescriptionListOptions *) override { RaiseLocalReportEmpty(); }
    QString VaccinationList(TVaccinationListOptions *) override { RaiseLocalReportEmpty(); }

private:
    TLocalServer &FServer;
    std::shared_ptr<const TLocalReportOperations> FOperations;
};

} // namespace

void RegisterChartsReportServices(TLocalServer &Server,
                                  std::shared_ptr<TLocalFileTransfers> Transfers) {
    auto Operations = std::make_shared<TLocalReportOperations>(std::move(Transfers));
    Operations->Register<TPatientPlanSummaryOptions>(QStringLiteral("PatientPlanSummary"),
                                                     PlanSummaryQuery, LayOutPlanSummary);
    std::shared_ptr<const TLocalReportOperations> Shared = std::move(Operations);
    Server.RegisterService(
        QStringLiteral("ReportsChartsSvc"), [&Server, Shared](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TReportsChartsService>(Server, Shared));
        });
}

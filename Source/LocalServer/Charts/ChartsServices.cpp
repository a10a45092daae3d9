/*
 * Builds the chart services of the local server and registers them. Encounters, lab orders,
 * referrals and the sending of chart documents run on classes defined here; other chart areas have
 * registration functions of their own. RegisterChartsServices is the entry, and each record kind
 * it makes stays in a static list that outlives the call. Encounter calls read the plan through
 * one small reader per kind. Signing, unsigning, finalizing and releasing test the user's right
 * first, then check and write inside one transaction that is committed last. Their stamps and
 * those of addenda come from one shared clock.
 */
#include "ChartsServices.h"
#include "HealthMaintenanceServices.h"
#include "HealthExchangeServices.h"
#include "ChartsPlainService.h"
#include "EncounterMMCriteriaServices.h"
#include "ImageTemplateServices.h"
#include "DrugCheckServices.h"
#include "AllergyServices.h"
#include "DrugServices.h"
#include "ProblemServices.h"
#include "RefillServices.h"
#include "MedicationHistoryServices.h"

#include "GroupPermissions.h"
#include "LegacyDataService.h"
#include "LocalDataChanges.h"
#include "LocalMail.h"
#include "LocalPlugIns.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "LogServices.h"
#include "PatientServices.h"
#include "LabServices.h"
#include "LabResultServices.h"
#include "LabOrderEditorServices.h"
#include "LabOrderServices.h"
#include "ChartsTableRights.h"
#include "PregnancyServices.h"
#include "ReadingServices.h"
#include "FlowsheetServices.h"
#include "VitalsServices.h"
#include "RecordKindServices.h"
#include "VaccineServices.h"
#include "PatientEducationServices.h"
#include "RadiologyServices.h"
#include "TemplateServices.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <cmath>

#include <deque>

namespace {

// Both calls get a patient session ID as text and no patient number, so they pass 0 where the
// referral service passes the patient it looked up. Each hands on the name of its own operation,
// which tells the two apart.
class TWebConnectorChartsService final
    : public TChartsPlainService<TWebConnectorChartsSvc_DefaultImpl> {
public:
    using TChartsPlainService::TChartsPlainService;

    void SendCCDAViaDIRECT(const QString &PatientSessionID,
                           const QString &SendToDIRECTAddress) override {
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendCCDAViaDIRECT"), PatientSessionID,
                         0, SendToDIRECTAddress);
    }
    void SendHumanReadableViaDIRECT(const QString &PatientSessionID,
                                    const QString &SendToDIRECTAddress) override {
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendHumanReadableViaDIRECT"),
                         PatientSessionID, 0, SendToDIRECTAddress);
    }
};

// The data operations come from the base class, and only the summary of care calls are added. It
// is registered without tables.
class TReferralService final : public TRecordKindService<TReferralSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    QString GenerateSummaryOfCare(const QString &ReferralID) override {
        return SummaryOfCareOfReferral(Server(), ReferralID);
    }
    // The disclosure is logged against the referral's patient, so that it shows in his audit.
    void SendSummaryOfCareViaDIRECT(const QString &ReferralID,
                                    const QString &SendToDIRECTAddress) override {
        // The patient is reached through the referral's encounter. With the inner join there is no
        // row when either the referral or its encounter is missing.
        QSqlQuery Row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT ChEncntr.PatientID FROM ChOrdRef INNER JOIN ChEncntr ON "
                           "ChEncntr.EncounterID = ChOrdRef.ENCOUNTERID WHERE "
                           "ChOrdRef.REFERRALID = ?"),
            {ReferralID});
        // A missing row gives patient 0 and no exception, so the call still reaches
        // RefuseDIRECTSend with the referral ID the client sent.
        const qint32 PatientID = Row.next() ? Row.value(0).toInt() : 0;
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendSummaryOfCareViaDIRECT"),
                         ReferralID, PatientID, SendToDIRECTAddress);
    }
};

// The managers' search tables of encounter templates and their section brokers, read-only:
// their editors write through tables of their own.
std::vector<TDAServerTable> TemplateManagerTables() {
    using T = TDADataType;
    // Source is a whole SELECT here, whereas the addendum table below names a stored table. The
    // field list repeats the SELECT's columns under the same names and in the same order, so a
    // column added to one has to be added to the other.
    TDAServerTable templates;
    templates.Name = QStringLiteral("TemplateManager");
    templates.Source = QStringLiteral("SELECT TEMPLATEID, TEMPLATENAME, TEMPLATETYPE, "
                                      "TEMPLATEINACTIVE FROM ChTemplt ORDER BY TEMPLATENAME");
    templates.KeyFields = {QStringLiteral("TEMPLATEID")};
    templates.Fields = {ServerField("TEMPLATEID", T::datString, 32),
                        ServerField("TEMPLATENAME", T::datString, 50),
                        ServerField("TEMPLATETYPE", T::datString, 1),
                        ServerField("TEMPLATEINACTIVE", T::datString, 1)};
    TDAServerTable brokers;
    brokers.Name = QStringLiteral("TemplateBrokerManager");
    brokers.Source = QStringLiteral(
        "SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERLABEL, TEMPLATEBROKERTYPE, "
        "TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE FROM ChTmpBrk ORDER BY TEMPLATEBROKERNAME");
    brokers.KeyFields = {QStringLiteral("TEMPLATEBROKERID")};
    brokers.Fields = {ServerField("TEMPLATEBROKERID", T::datString, 32),
                      ServerField("TEMPLATEBROKERNAME", T::datString, 50),
                      ServerField("TEMPLATEBROKERLABEL", T::datString, 50),
                      ServerField("TEMPLATEBROKERTYPE", T::datString, 3),
                      ServerField("TEMPLATEBROKERCLASS", T::datString, 3),
                      ServerField("TEMPLATEBROKERINACTIVE", T::datString, 1)};
    // RegisterChartsServices passes both tables to RegisterTemplateServices, so they are served
    // with the templates and not by a service class defined here.
    return {templates, brokers};
}

// The server's clock of signatures and addenda, read once per stamp.
TDateTime EncounterNow(const TLocalServer &server) {
    const TLocalServerOptions &options = server.Options();
    // A ClockStart of 0 selects the real clock. Any other value is the day number at which a
    // stepped clock starts, so the same sequence of calls gives the same stamps on every run.
    if (options.ClockStart == 0)
        return Now();
    // One counter serves the whole process, whichever server object asks. It is atomic, so two
    // sessions that stamp at once still draw different numbers.
    static std::atomic<qint64> readings{0};
    // ClockStep is in milliseconds, and dividing by the milliseconds of a day turns it into the
    // day fraction a TDateTime counts in. With a step of 1000 the first reading is ClockStart
    // itself, the second one second later, the third two seconds later. As each reading moves this
    // clock, a stamp takes one reading and splits it; two readings for day and time would not
    // belong together.
    return TDateTime(options.ClockStart +
                     double(readings++ * options.ClockStep) / (24.0 * 60 * 60 * 1000));
}

// One reading split as the chart tables keep it: the day, and the time of day as a fraction.
std::pair<double, double> EncounterDayAndTime(TDateTime when) {
    // For 45000.75 the day is 45000 and the time 0.75, which is 18:00. Rounding down, not towards
    // zero, keeps the time between 0 and 1 for negative values too: -1.25 gives day -2 and time
    // 0.75.
    const double day = std::floor(when.Value());
    return {day, when.Value() - day};
}

// The two keys RequireRight is called with. It also compares its key with this one to choose the
// wording of the audit entry, so a third key would be logged as unsigning.
const QString SignObjectsKey = QStringLiteral("SIGNOBJECTS");
const QString UnsignObjectsKey = QStringLiteral("UNSIGNOBJECTS");
// The object type a stored note must have before SignEncounter accepts it.
constexpr int RichViewObjectType = 11;

// The plan of one encounter as its arrays: each kind read alone (a message names one) or all
// together; an encounter with nothing of a kind answers an empty array, never none.
QString PlanText(const QSqlQuery &row, int column) {
    // A NULL column reads as an empty string. The readers rely on this: a missing joined name
    // becomes an empty field, and a flag compared with "T" becomes false.
    return row.value(column).toString();
}

// Runs one query and turns each row into one item of a new array, which the caller owns. The array
// creates the item and fill writes into it in place, reading columns by position, so a change to a
// reader's SELECT list must be matched in its fill function. Items keep the order of the query,
// which is why each reader has an ORDER BY.
template <class TArray, class TFill>
std::unique_ptr<TArray> ReadPlanRows(const QSqlDatabase &db, const QString &sql,
                                     const QVariantList &values, TFill fill) {
    auto result = std::make_unique<TArray>();
    QSqlQuery row = LocalSqlRun(db, sql, values);
    while (row.next())
        fill(*result->Add(), row);
    return result;
}

std::unique_ptr<TEncounterAssessments> ReadPlanAssessments(const QSqlDatabase &db,
                                                           const QString &encounterID) {
    // The left join keeps a problem whose diagnosis code is not in DiagCode. An inner join would
    // drop it from the plan without a trace.
    return ReadPlanRows<TEncounterAssessments>(
        db,
        QStringLiteral("SELECT P.PROBLEMID, P.ORDERID, P.DIAGNOSISCODEID, D.DiagnosisCode, "
                       "D.DiagnosisCodeName FROM ChProb P LEFT JOIN DiagCode D ON "
                       "D.DiagnosisCodeID = P.DIAGNOSISCODEID WHERE P.ENCOUNTERID = ? ORDER BY "
                       "P.ORDERID, P.PROBLEMID"),
        {encounterID}, [](TEncounterAssessment &item, const QSqlQuery &row) {
            item.SetProblemID(PlanText(row, 0));
            // An assessment with no order number reads as order 0 and sorts first, since SQLite
            // puts NULL before other values.
            item.SetOrderID(row.value(1).toInt());
            // Each assessment gets a diagnosis object, even when no code was found. Code and name
            // are then empty, and the ID is what the problem row holds, or 0 for NULL.
            auto diagnosis = std::make_unique<TDiagnosis>();
            diagnosis->SetDiagnosisID(row.value(2).toInt());
            diagnosis->SetDiagnosisCode(PlanText(row, 3));
            diagnosis->SetDiagnosisName(PlanText(row, 4));
            // release() gives the object up to the item, so the unique_ptr must not be used after
            // this line.
            item.SetDiagnosis(diagnosis.release());
        });
}

std::unique_ptr<TEncounterOrders> ReadPlanOrders(const QSqlDatabase &db,
                                                 const QString &encounterID) {
    // Sorted by order number, with the row's own ID as tie-break, so that orders sharing a number
    // come out in the same sequence on each read.
    return ReadPlanRows<TEncounterOrders>(
        db,
        QStringLiteral("SELECT O.ENCORDERID, O.ORDERID, C.ProcedureCode, C.ProcedureCodeName "
                       "FROM ChOrder O LEFT JOIN ProcCode C ON C.ProcedureCodeID = "
                       "O.PROCEDURECODEID WHERE O.ENCOUNTERID = ? ORDER BY O.ORDERID, "
                       "O.ENCORDERID"),
        {encounterID}, [](TEncounterOrder &item, const QSqlQuery &row) {
            item.SetEncOrderID(PlanText(row, 0));
            item.SetOrderID(row.value(1).toInt());
            item.SetProcedureCode(PlanText(row, 2));
            item.SetProcedureCodeName(PlanText(row, 3));
        });
}

// Medications taken off the encounter are not part of its plan. A quantity kept as text that
// is no number counts as none.
std::unique_ptr<TEncounterMedications> ReadPlanMedications(const QSqlDatabase &db,
                                                           const QString &encounterID) {
    // The name from the drug table wins; the name kept on the medication itself is used when no
    // drug is linked or the drug has no trade name. The other left joins keep a medication that
    // lacks a form or instructions.
    return ReadPlanRows<TEncounterMedications>(
        db,
        QStringLiteral("SELECT M.MEDICATIONID, coalesce(D.TRADENAME, M.MEDICATIONNAME), "
                       "F.DOSAGE, I.DRUGINSTRUCTIONS, M.QUANTITY, M.REFILLS, M.DRUGID FROM ChMed "
                       "M LEFT JOIN CHDRUGS D ON D.DRUGID = M.DRUGID LEFT JOIN ChDrForm F ON "
                       "F.DRUGFORMID = M.DRUGFORMID LEFT JOIN ChDrInst I ON "
                       "I.DRUGINSTRUCTIONSID = M.DRUGINSTRUCTIONSID WHERE M.ENCOUNTERID = ? AND "
                       "M.REMOVEDFROMENCOUNTER <> 'T' ORDER BY M.rowid"),
        {encounterID}, [](TEncounterMedication &item, const QSqlQuery &row) {
            item.SetMedicationID(PlanText(row, 0));
            item.SetTradeName(PlanText(row, 1));
            item.SetDosage(PlanText(row, 2));
            item.SetDrugInstructions(PlanText(row, 3));
            Currency quantity;
            // The value is set only when the text parses. " 30 " is trimmed and becomes 30, while
            // "as needed" leaves the item with the quantity it was created with.
            if (Currency::TryFromString(PlanText(row, 4).trimmed(), quantity))
                item.SetQuantity(quantity);
            // Refills are kept as text as well. "2" gives 2; text that is no whole number, an
            // empty value and NULL all give 0.
            item.SetRefills(PlanText(row, 5).trimmed().toInt());
            item.SetEXT_DRUG_ID(PlanText(row, 6));
        });
}

std::unique_ptr<TEncounterLabOrders> ReadPlanLabOrders(const QSqlDatabase &db,
                                                       const QString &encounterID) {
    // One query reads the orders, and a further query per order reads its tests, so an encounter
    // with three lab orders costs four queries. The lambda may hold db by reference because
    // ReadPlanRows calls it before returning.
    return ReadPlanRows<TEncounterLabOrders>(
        db,
        QStringLiteral("SELECT O.LABORDERID, O.LABID, L.LABNAME, O.FASTING, O.LABORDERCOMMENTS "
                       "FROM CHORDLAB O LEFT JOIN CHLABS L ON L.LABID = O.LABID WHERE "
                       "O.ENCOUNTERID = ? ORDER BY O.rowid"),
        {encounterID}, [&db](TEncounterLabOrder &item, const QSqlQuery &row) {
            // Must be set before the tests are read, because the inner query takes the order's ID
            // back from the item.
            item.SetLabOrderID(PlanText(row, 0));
            item.SetLabID(PlanText(row, 1));
            item.SetLabName(PlanText(row, 2));
            // Only "T" counts as true; "F", an empty value and NULL all read as false.
            item.SetFasting(PlanText(row, 3) == QLatin1String("T"));
            item.SetComments(PlanText(row, 4));
            // The inner reader returns an array even when the order has no tests, so the item is
            // always given one. release() passes it on to the item.
            item.SetTests(
                ReadPlanRows<TEncounterLabOrderTests>(
                    db,
                    QStringLiteral("SELECT T.LABTESTID, L.LABTESTNAME, T.STAT FROM CHORDLABTEST "
                                   "T LEFT JOIN CHLBTEST L ON L.LABTESTID = T.LABTESTID WHERE "
                                   "T.LABORDERID = ? ORDER BY T.rowid"),
                    {item.LabOrderID()},
                    [](TEncounterLabOrderTest &test, const QSqlQuery &testRow) {
                        test.SetLabTestID(PlanText(testRow, 0));
                        test.SetLabTestName(PlanText(testRow, 1));
                        test.SetSTAT(PlanText(testRow, 2) == QLatin1String("T"));
                    })
                    .release());
        });
}

std::unique_ptr<TEncounterRadiologyOrders> ReadPlanRadiologyOrders(const QSqlDatabase &db,
                                                                   const QString &encounterID) {
    // Built like the lab orders: one query for the orders and one more per order for its tests. An
    // order without a known facility stays in the list with an empty facility name.
    return ReadPlanRows<TEncounterRadiologyOrders>(
        db,
        QStringLiteral("SELECT O.RADIOLOGYORDERID, O.RADIOLOGYFACILITYID, "
                       "F.RADIOLOGYFACILITYNAME, O.STAT FROM CHORDRADIOLOGY O LEFT JOIN "
                       "CHRADIOLOGYFACILITIES F ON F.RADIOLOGYFACILITYID = O.RADIOLOGYFACILITYID "
                       "WHERE O.ENCOUNTERID = ? ORDER BY O.rowid"),
        {encounterID}, [&db](TEncounterRadiologyOrder &item, const QSqlQuery &row) {
            // Set first, since the query for the tests is bound to this ID.
            item.SetRadiologyOrderID(PlanText(row, 0));
            item.SetRadiologyFacilityID(PlanText(row, 1));
            item.SetRadiologyFacilityName(PlanText(row, 2));
            item.SetSTAT(PlanText(row, 3) == QLatin1String("T"));
            // Here the diagnosis belongs to the single test and not to the order, so two tests of
            // one order can carry different codes.
            item.SetTests(
                ReadPlanRows<TEncounterRadiologyOrderTests>(
                    db,
                    QStringLiteral("SELECT T.RADIOLOGYORDERTESTID, T.RADIOLOGYTESTID, "
                                   "R.RADIOLOGYTESTNAME, T.DIAGNOSISCODEID, D.DiagnosisCode, "
                                   "D.DiagnosisCodeName FROM CHORDRADIOLOGYTESTS T LEFT JOIN "
                                   "CHRADIOLOGYTESTS R ON R.RADIOLOGYTESTID = T.RADIOLOGYTESTID "
                                   "LEFT JOIN DiagCode D ON D.DiagnosisCodeID = "
                                   "T.DIAGNOSISCODEID WHERE T.RADIOLOGYORDERID = ? ORDER BY "
                                   "T.rowid"),
                    {item.RadiologyOrderID()},
                    [](TEncounterRadiologyOrderTest &test, const QSqlQuery &testRow) {
                        test.SetRadiologyOrderTestID(PlanText(testRow, 0));
                        test.SetRadiologyTestID(PlanText(testRow, 1));
                        test.SetRadiologyTestName(PlanText(testRow, 2));
                        // Kept as text here, so a test without a diagnosis gives an empty ID,
                        // whereas an assessment reads the same kind of column as a number and
                        // gives 0.
                        test.SetDiagnosisCodeID(PlanText(testRow, 3));
                        test.SetDiagnosisCode(PlanText(testRow, 4));
                        test.SetDiagnosisCodeName(PlanText(testRow, 5));
                    })
                    .release());
        });
}

std::unique_ptr<TEncounterEducationItems> ReadPlanEducation(const QSqlDatabase &db,
                                                            const QString &encounterID) {
    // An item whose education entry is gone stays in the plan with an empty name, and its ID can
    // still be used to address it.
    return ReadPlanRows<TEncounterEducationItems>(
        db,
        QStringLiteral("SELECT E.ORDEREDUCATIONID, P.PATIENTEDUCATIONNAME FROM ChOrdEdu E LEFT "
                       "JOIN ChPatEdu P ON P.PATIENTEDUCATIONID = E.PATIENTEDUCATIONID WHERE "
                       "E.ENCOUNTERID = ? ORDER BY E.rowid"),
        {encounterID}, [](TEncounterEducationItem &item, const QSqlQuery &row) {
            item.SetOrderEducationID(PlanText(row, 0));
            item.SetPatientEducationName(PlanText(row, 1));
        });
}

std::unique_ptr<TEncounterFollowUps> ReadPlanFollowUps(const QSqlDatabase &db,
                                                       const QString &encounterID) {
    return ReadPlanRows<TEncounterFollowUps>(
        db,
        QStringLiteral("SELECT FOLLOWUPID, FOLLOWUPREASON, FOLLOWUPTYPE, FOLLOWUPUNITTYPE, "
                       "FOLLOWUPUNITS, FOLLOWUPUNITS2 FROM ChOrdFol WHERE ENCOUNTERID = ? ORDER "
                       "BY rowid"),
        {encounterID}, [](TEncounterFollowUp &item, const QSqlQuery &row) {
            item.SetFollowUpID(PlanText(row, 0));
            item.SetFollowUpReason(PlanText(row, 1));
            item.SetFollowUpType(PlanText(row, 2));
            item.SetUnitType(PlanText(row, 3));
            // NULL units read as 0, so a follow-up with only one number filled in has 0 in the
            // other.
            item.SetUnits1(row.value(4).toInt());
            item.SetUnits2(row.value(5).toInt());
        });
}

std::unique_ptr<TEncounterVaccinations> ReadPlanVaccinations(const QSqlDatabase &db,
                                                             const QString &encounterID) {
    // The vaccine's name comes from the vaccine table by a left join, so a vaccination with an
    // unknown vaccine is still listed, without a name.
    return ReadPlanRows<TEncounterVaccinations>(
        db,
        QStringLiteral("SELECT V.VACCINATIONID, C.VACCINENAME FROM CHVACCINATIONS V LEFT JOIN "
                       "CHVACCINES C ON C.VACCINEID = V.VACCINEID WHERE V.ENCOUNTERID = ? ORDER "
                       "BY V.rowid"),
        {encounterID}, [](TEncounterVaccination &item, const QSqlQuery &row) {
            item.SetVaccinationID(PlanText(row, 0));
            item.SetVaccineName(PlanText(row, 1));
        });
}

// What the encounter editor asks before it opens (the patient, an open encounter of today, the
// provider to preselect); signing and unsigning, each one transaction, so two sessions at once
// give one result.
class TEncounterService final : public TRecordKindService<TEncounterSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TPatientNameMinDemo> EncounterEditorPatientInfo(qint32 PatientID) override {
        return PatientNameMinDemo(Db(), PatientID);
    }

    QString GenerateClinicalSummary(const QString &EncounterID, qint32 PatientID,
                                    TClinicalSummaryOptions *Options, bool HumanReadable) override {
        return ClinicalSummaryOfEncounter(Server(), EncounterID, PatientID, Options, HumanReadable);
    }

    // Not signed or partly signed, dated today (dates are day numbers).
    bool EncounterEditorCheckForOpenEnc(qint32 PatientID) override {
        // The range takes in the start of today and leaves out the start of tomorrow, so a date
        // stored with a time fraction still counts. If today is 45000, then 45000 and 45000.9
        // match and 45001 does not.
        const double today = double(Date());
        return LocalSqlRun(Db(),
                           QStringLiteral("SELECT 1 FROM ChEncntr WHERE PatientID = ? AND "
                                          "ENCOUNTERSTATUS IN ('N', 'P') AND ENCOUNTERDATE >= ? "
                                          "AND ENCOUNTERDATE < ? LIMIT 1"),
                           {PatientID, today, today + 1})
            .next();
    }

    // The patient's default provider; -1 for none or an unknown patient.
    qint32 EncounterEditorGetPatientDoctorID(qint32 PatientID) override {
        QSqlQuery row = LocalSqlRun(
            Db(), QStringLiteral("SELECT DoctorID FROM Patients WHERE PatientID = ?"), {PatientID});
        // An unknown patient gives no row and a patient without a provider gives NULL; both become
        // 0 here and -1 on the next line, so the caller has one value to test for.
        const qint32 doctor = row.next() ? row.value(0).toInt() : 0;
        return doctor > 0 ? doctor : -1;
    }

    // The calls for a single kind use the same readers as GetPlan, so a list reloaded alone has
    // the same items and order as it has in the whole plan.
    std::unique_ptr<TEncounterAssessments> GetAssessments(const QString &EncounterID) override {
        return ReadPlanAssessments(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterLabOrders> GetLabOrders(const QString &EncounterID) override {
        return ReadPlanLabOrders(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterMedications> GetMedications(const QString &EncounterID) override {
        return ReadPlanMedications(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterOrders> GetOrders(const QString &EncounterID) override {
        return ReadPlanOrders(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterEducationItems> GetEducation(const QString &EncounterID) override {
        return ReadPlanEducation(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterFollowUps> GetFollowUps(const QString &EncounterID) override {
        return ReadPlanFollowUps(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterVaccinations> GetVaccinations(const QString &EncounterID) override {
        return ReadPlanVaccinations(Db(), EncounterID);
    }
    std::unique_ptr<TEncounterRadiologyOrders>
    GetRadiologyOrders(const QString &EncounterID) override {
        return ReadPlanRadiologyOrders(Db(), EncounterID);
    }
    void GetPlan(const QString &EncounterID, std::unique_ptr<TEncounterAssessments> &Assessments,
                 std::unique_ptr<TEncounterLabOrders> &LabOrders,
                 std::unique_ptr<TEncounterOrders> &Orders,
                 std::unique_ptr<TEncounterMedications> &Medications,
                 std::unique_ptr<TEncounterEducationItems> &Education,
                 std::unique_ptr<TEncounterFollowUps> &FollowUps,
                 std::unique_ptr<TEncounterVaccinations> &Vaccinations,
                 std::unique_ptr<TEncounterRadiologyOrders> &RadiologyOrders) override {
        // One database handle serves all the readers below. Each result replaces what the caller's
        // pointer held, and an unknown encounter gives eight empty arrays and no error.
        const QSqlDatabase db = Db();
        Assessments = ReadPlanAssessments(db, EncounterID);
        LabOrders = ReadPlanLabOrders(db, EncounterID);
        Orders = ReadPlanOrders(db, EncounterID);
        Medications = ReadPlanMedications(db, EncounterID);
        Education = ReadPlanEducation(db, EncounterID);
        FollowUps = ReadPlanFollowUps(db, EncounterID);
        Vaccinations = ReadPlanVaccinations(db, EncounterID);
        RadiologyOrders = ReadPlanRadiologyOrders(db, EncounterID);
    }

    QString GetEncounterStatus(const QString &EncounterID) override {
        QSqlQuery row = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = ?"),
            {EncounterID});
        // An unknown encounter gives an empty status here, while LockedStatus throws for it. A
        // caller of this method therefore cannot tell a missing encounter from one with no status.
        return row.next() ? row.value(0).toString() : QString();
    }

    // The note the client stored under the encounter's ID is frozen with the status.
    void SignEncounter(const QString &EncounterID) override {
        // Checked before the transaction opens, so the audit entry of a refusal is not part of a
        // transaction that ends without a commit.
        RequireRight(SignObjectsKey, EncounterID);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // The status is read after the transaction has begun. Read earlier, two sessions could
        // both see an open encounter and both sign it. Each throw from here on leaves the method
        // before Commit.
        const QString status = LockedStatus(db, EncounterID);
        if (status == QLatin1String("S"))
            throw EROException(QStringLiteral("This encounter has already been signed."));
        // Signing is allowed from "N", "P" and an empty status, which is also how NULL reads. Any
        // other value is refused as discarded; "S" was answered above with a message of its own.
        if (!status.isEmpty() && status != QLatin1String("N") && status != QLatin1String("P"))
            throw EROException(QStringLiteral("A discarded encounter cannot be signed."));
        // The note is stored under the encounter's own ID, so no link column is needed. Checking
        // that it exists and has the right type keeps an encounter from being signed with nothing
        // to freeze.
        QSqlQuery note = LocalSqlRun(
            db, QStringLiteral("SELECT ObjTypeID FROM ObjManObjects WHERE ObjManID = ?"),
            {EncounterID});
        if (!note.next() || note.value(0).toInt() != RichViewObjectType)
            throw EROException(
                QStringLiteral("The encounter's note must be stored before it is signed."));
        // Closes the open read before the writes that follow on the same connection.
        note.finish();
        // OR IGNORE lets the signing go on if the note is already marked as frozen, where a plain
        // INSERT could fail on the existing row.
        LocalSqlRun(db, QStringLiteral("INSERT OR IGNORE INTO ObjManFrozen (ObjManID) VALUES (?)"),
                    {EncounterID});
        // One reading gives both columns. Around midnight two readings could join the old day to
        // the new time.
        const auto [day, time] = EncounterDayAndTime(EncounterNow(Server()));
        LocalSqlRun(db,
                    QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'S', SIGNEDUSERID = ?, "
                                   "SIGNEDDATE = ?, SIGNEDTIME = ? WHERE EncounterID = ?"),
                    {SessionUserID(), day, time, EncounterID});
        // Signing also closes the encounter's tasks of type "CSN", which carry its ID in DETAILID.
        // No matching task means no row is changed, and that is not an error.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE Tasks SET TASKSTATUS = 'C' WHERE DETAILID = ? AND "
                                   "TASKTYPE = 'CSN'"),
                    {EncounterID});
        // The freeze, the signature and the closed tasks become visible together. If any of the
        // statements above throws, this line is not reached.
        transaction.Commit();
    }

    // The signed note stays: it becomes the next numbered version, frozen for good.
    void UnsignEncounter(const QString &EncounterID) override {
        RequireRight(UnsignObjectsKey, EncounterID);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Only "S" can be unsigned, so of two sessions unsigning at once the second finds "N" and
        // is refused, and no second version is made from the same signature.
        if (LockedStatus(db, EncounterID) != QLatin1String("S"))
            throw EROException(QStringLiteral("This encounter is not signed."));
        QSqlQuery signer = LocalSqlRun(db,
                                       QStringLiteral("SELECT SIGNEDUSERID, SIGNEDDATE, SIGNEDTIME "
                                                      "FROM ChEncntr WHERE EncounterID = ?"),
                                       {EncounterID});
        signer.next();
        // The signature is copied out now because the last update of this method clears these
        // columns; the copies go into the version's record.
        const QVariant signedBy = signer.value(0), signedDate = signer.value(1),
                       signedTime = signer.value(2);
        signer.finish();
        const int user = SessionUserID();
        // Holding the right to unsign is not enough: the user must be the one who signed or else
        // an administrator. This can only be tested once the signer has been read, so it comes
        // inside the transaction.
        if (signedBy.toInt() != user && !IsAdministrator(Server(), user))
            throw EZOLTPermissionDenied(
                QStringLiteral("Only the signer or an administrator may unsign this encounter."));
        QSqlQuery last = LocalSqlRun(db,
                                     QStringLiteral("SELECT coalesce(max(VERSIONNO), 0) FROM "
                                                    "ChEncntrSignedNotes WHERE ENCOUNTERID = ?"),
                                     {EncounterID});
        last.next();
        // Versions count from 1 within each encounter: with none stored, max is NULL, coalesce
        // makes it 0 and the first version is 1. Reading and inserting in one transaction keeps
        // two sessions from taking the same number.
        const int version = last.value(0).toInt() + 1;
        last.finish();
        // Encounter "ABC" gives "ABC.v1" after the first unsigning and "ABC.v2" after the second,
        // so each version's ID is free when its object row is inserted.
        const QString versionID = EncounterID + QStringLiteral(".v%1").arg(version);
        // The freeze is lifted from the encounter's ID here and set on the version's ID below. A
        // row left behind would mark the next note of this encounter as frozen before it is
        // signed.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManFrozen WHERE ObjManID = ?"),
                    {EncounterID});
        // The rows move to the version's ID; the stored files stay where they are.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ObjManObjects (ObjManID, ObjTypeID, ObjSize, "
                                   "ChangedAt) SELECT ?, ObjTypeID, ObjSize, ChangedAt FROM "
                                   "ObjManObjects WHERE ObjManID = ?"),
                    {versionID, EncounterID});
        // The parts move after the version's object row has been inserted and before the old one
        // is deleted, so they belong to an existing object at every step.
        LocalSqlRun(db, QStringLiteral("UPDATE ObjManParts SET ObjManID = ? WHERE ObjManID = ?"),
                    {versionID, EncounterID});
        // From here the encounter's ID has no stored object. SignEncounter refuses the encounter
        // until a note has been stored under that ID again.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ObjManObjects WHERE ObjManID = ?"),
                    {EncounterID});
        LocalSqlRun(db, QStringLiteral("INSERT INTO ObjManFrozen (ObjManID) VALUES (?)"),
                    {versionID});
        // Keeps who signed and when beside who unsigned and when, and ties the version number to
        // the object that holds the note. The next unsigning finds its number from these rows.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ChEncntrSignedNotes (ENCOUNTERID, VERSIONNO, "
                                   "OBJMANID, SIGNEDUSERID, SIGNEDDATE, SIGNEDTIME, "
                                   "UNSIGNEDUSERID, UNSIGNEDAT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {EncounterID, version, versionID, signedBy, signedDate, signedTime, user,
                     EncounterNow(Server()).Value()});
        // Back to "N" with the signature cleared, so the encounter counts as open again and can be
        // signed anew.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE ChEncntr SET ENCOUNTERSTATUS = 'N', SIGNEDUSERID = "
                                   "NULL, SIGNEDDATE = NULL, SIGNEDTIME = NULL WHERE EncounterID = "
                                   "?"),
                    {EncounterID});
        transaction.Commit();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
    // Signing and unsigning without the right are refused and audited like any other write of
    // signed content.
    void RequireRight(const QString &key, const QString &encounterID) const {
        // Registered as executable items: the right is the execute bit.
        if (GroupPermissions::SessionHolds(Server(), Session(), key, 16))
            return;
        // The refusal is recorded before the exception is thrown. The ID comes from the client, so
        // it is trimmed and cut to 64 characters. All three values go into one arg call, which
        // replaces the markers in a single pass, so a "%3" inside the ID stays plain text.
        AuditRefusedSignedWrite(Server(), Session(), 2,
                                QStringLiteral("%1 of encounter %2 without the right \"%3\"")
                                    .arg(key == SignObjectsKey ? QStringLiteral("Signing")
                                                               : QStringLiteral("Unsigning"),
                                         encounterID.trimmed().left(64), key));
        throw EZOLTPermissionDenied(QStringLiteral("You do not have permission to do this task."));
    }
    // Read inside the write transaction, so it stays true until the commit.
    static QString LockedStatus(const QSqlDatabase &db, const QString &encounterID) {
        // A missing encounter throws, so an empty result means the row exists but has no status.
        // Signing depends on that, as it accepts an empty status.
        QSqlQuery row = LocalSqlRun(
            db, QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = ?"),
            {encounterID});
        if (!row.next())
            throw EROException(QStringLiteral("Could not find encounter"));
        return row.value(0).toString();
    }
};

// Finalizing (signing) and releasing stamp the user and moment once, with the edit right of
// "Lab Orders". Finalizing is the ordering provider's (or an administrator's) and gives the order
// its release task ("LRO") in the same transaction; releasing queues the order's message to the
// lab in the same transaction, and a second release is refused. The manager's and the
// requisitions' calls are LabOrderServices'.
class TLabOrderService final : public TRecordKindService<TLabOrderSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TLabOrderAOEQuestionList>
    GetLabTestAOEQuestionList(const QString &LabID, const QString &LabTestID) override {
        CheckPermission(1);
        return LabOrderEditorServices::Questions(Server().Database().Database(), LabID, LabTestID);
    }

    void DeleteLabOrder(const QString &LabOrderID) override {
        CheckPermission(8);
        LabOrderEditorServices::DeleteOrder(Server().Database().Database(), LabOrderID);
    }

    void Sign(const QString &LabOrderID) override {
        // The general right comes first, outside the transaction; whether this user is the order's
        // provider can only be tested after the order has been read.
        ChartsTableRights::RequireRight(Server(), Session(), LabOrdersKey, 4);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // The provider is the first value found among the order itself, its "LOR" task and its
        // encounter; 0 means none of them names one. The left join keeps an order that has no
        // encounter.
        QSqlQuery order = LocalSqlRun(
            db,
            QStringLiteral("SELECT L.PATIENTID, coalesce(L.DOCTORID, (SELECT T.DOCTORID FROM "
                           "Tasks T WHERE T.TASKTYPE = 'LOR' AND T.DETAILID = L.LABORDERID LIMIT "
                           "1), E.DOCTORID, 0) FROM CHORDLAB L LEFT JOIN ChEncntr E ON "
                           "E.ENCOUNTERID = L.ENCOUNTERID WHERE L.LABORDERID = ?"),
            {LabOrderID});
        if (!order.next())
            NoSuchOrder();
        // Copied before finish() closes the query, because the permission test and the new task
        // both need them.
        const QVariant patientID = order.value(0), doctorID = order.value(1);
        order.finish();
        const int user = SessionUserID();
        // A user counts as the provider when his DetailID equals the order's provider. The
        // condition DetailID > 0 matters for orders without one: provider 0 would otherwise match
        // a user whose DetailID is 0. With it, only an administrator can finalize such an order.
        if (!IsAdministrator(Server(), user) &&
            !ChartsTableRights::Exists(
                db,
                QStringLiteral("SELECT 1 FROM Users WHERE UserID = ? AND DetailID = ? AND "
                               "DetailID > 0"),
                {user, doctorID}))
            throw EZOLTPermissionDenied(QStringLiteral(
                "Only the ordering provider or an administrator may finalize this lab order."));
        // Read once, so the order and its release task carry the same moment.
        const double now = EncounterNow(Server()).Value();
        // The IS NULL condition keeps the first signature. A second call by an entitled user
        // changes no row here and raises no error, so the original signer and time stand.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHORDLAB SET SIGNEDUSERID = ?, SIGNEDDATETIME = ? "
                                   "WHERE LABORDERID = ? AND SIGNEDUSERID IS NULL"),
                    {user, now, LabOrderID});
        // Looks for a release task of any status, so finalizing again does not add a second one,
        // even if the first has been closed.
        if (!LocalSqlRun(db,
                         QStringLiteral("SELECT 1 FROM Tasks WHERE TASKTYPE = 'LRO' AND DETAILID "
                                        "= ?"),
                         {LabOrderID})
                 .next())
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO Tasks (TASKID, TASKTYPE, USERID, ORDERID, "
                                       "PATIENTID, DOCTORID, TASKDATE, TASKSTATUS, "
                                       "TASKPRIORITY, DETAILID, FROMUSERID) VALUES (?, 'LRO', 0, "
                                       "1, ?, ?, ?, 'O', '', ?, ?)"),
                        {QUuid::createUuid().toString(QUuid::Id128).toUpper(), patientID, doctorID,
                         now, LabOrderID, user});
        transaction.Commit();
    }

    // Only a finalized order goes to the lab, once.
    void Release(const QString &LabOrderID) override {
        ChartsTableRights::RequireRight(Server(), Session(), LabOrdersKey, 4);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Both stamps are read within the transaction that sets them, so of two releases at once
        // only one can find the order unreleased.
        QSqlQuery order = LocalSqlRun(
            db,
            QStringLiteral("SELECT SIGNEDUSERID, RELEASEDUSERID FROM CHORDLAB WHERE LABORDERID = "
                           "?"),
            {LabOrderID});
        if (!order.next())
            NoSuchOrder();
        if (order.value(0).isNull())
            throw EROException(
                QStringLiteral("This lab order must be finalized before it is released."));
        if (!order.value(1).isNull())
            throw EROException(
                QStringLiteral("This lab order has been released already; it is not sent again."));
        order.finish();
        // The order's stamp and the queued message share this reading.
        const TDateTime now = EncounterNow(Server());
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHORDLAB SET RELEASEDUSERID = ?, RELEASEDDATETIME = ? "
                                   "WHERE LABORDERID = ?"),
                    {SessionUserID(), now.Value(), LabOrderID});
        // Queued before the commit on the same connection. If queuing throws, the commit is not
        // reached, so the order does not end up marked as released without its message.
        LabOrderServices::QueueOrderMessage(db, LabOrderID, now);
        transaction.Commit();
    }

    std::unique_ptr<TROBinaryMemoryStream>
    LabOrderManager(TLabOrderManagerSearch *Search) override {
        // The three list calls read the same table, "LabOrderManager", and differ in the
        // parameters they pass. RegisterChartsServices adds that table to this service's kind;
        // without it there would be nothing to read by that name.
        LabOrderServices::RequireManagerView(Server(), Session());
        return ReadTable(QStringLiteral("LabOrderManager"), LabOrderServices::SearchParams(Search));
    }
    std::unique_ptr<TROBinaryMemoryStream> LabOrderManagerUnprinted() override {
        // Listing the unprinted orders is part of printing requisitions, so it asks for the
        // requisition right and not for the manager's view.
        LabOrderServices::RequireRequisitionRight(Server(), Session());
        return ReadTable(QStringLiteral("LabOrderManager"), LabOrderServices::UnprintedParams());
    }
    std::unique_ptr<TROBinaryMemoryStream> LabOrderManagerByPatient(qint32 PatientID) override {
        LabOrderServices::RequireManagerView(Server(), Session());
        return ReadTable(QStringLiteral("LabOrderManager"),
                         LabOrderServices::PatientParams(PatientID));
    }
    void ToggleBeenPrinted(const QString &LabOrderID) override {
        LabOrderServices::ToggleBeenPrinted(Server(), Session(), LabOrderID);
    }
    void MarkBeenPrinted(TZOLTStringArray *LabOrderIDs) override {
        QStringList IDs;
        // A null array is treated as an empty one, so SetBeenPrinted is then called with no IDs.
        for (int i = 0; LabOrderIDs && i < LabOrderIDs->GetCount(); ++i)
            IDs << LabOrderIDs->GetItems(i);
        LabOrderServices::SetBeenPrinted(Server(), Session(), IDs, true);
    }
    void LabReqPrinted(const QString &LabOrderID, bool BeenPrinted) override {
        // Sets the flag to the value given, so repeating the call changes nothing further, while
        // ToggleBeenPrinted names no target value.
        LabOrderServices::SetBeenPrinted(Server(), Session(), {LabOrderID}, BeenPrinted);
    }

private:
    // The key under which Sign and Release ask for the right to edit lab orders.
    inline static const QString LabOrdersKey = QStringLiteral("Lab Orders");
    // Marked noreturn because Sign and Release go on to read the row straight after calling it,
    // with no else branch.
    [[noreturn]] static void NoSuchOrder() {
        throw EROException(QStringLiteral("Could not find lab order"));
    }
};

// The practice's default encounter selection set; changing it needs the edit right of the sets.
// Addenda are only added, to a signed encounter, and carry the author and moment the server
// stamps, whatever the client sent.
TDAServerTable AddendumEditorTable(TLocalServer &server) {
    TDAServerTable table;
    table.Name = QStringLiteral("AddendumEditor");
    // A table name in place of a SELECT: this table takes inserts from the client, and the rule
    // below decides on each changed row.
    table.Source = QStringLiteral("CHENCNTRADDENDUM");
    table.KeyFields = {QStringLiteral("ADDENDUMID")};
    table.Fields = {ServerField("ADDENDUMID", TDADataType::datString, 32, true),
                    ServerField("ENCOUNTERID", TDADataType::datString, 32),
                    ServerField("USERID", TDADataType::datInteger),
                    ServerField("ADDENDUMDATE", TDADataType::datDateTime),
                    ServerField("ADDENDUMTIME", TDADataType::datDateTime),
                    ServerField("ADDENDUMTEXT", TDADataType::datMemo)};
    // The rule holds the server by reference and lives on in the registered schema, so the server
    // must outlive the table.
    table.Rules.push_back([&server](TDARuleRow &row) {
        // Changes and deletions are reported as issues on the row, not thrown. Returning at once
        // keeps a refused row from being stamped.
        if (row.ChangeType() != TDAChangeType::ctInsert) {
            row.AddIssue(QStringLiteral("ADDENDUMID"),
                         QStringLiteral("An addendum cannot be changed or deleted."));
            return;
        }
        QSqlQuery status = LocalSqlRun(
            row.Database(),
            QStringLiteral("SELECT ENCOUNTERSTATUS FROM ChEncntr WHERE EncounterID = ?"),
            {row.Value(QStringLiteral("ENCOUNTERID")).AsString()});
        // An encounter that does not exist is refused with the same message as an unsigned one.
        // The status comes through the row's own database connection, so the check sees the same
        // data as the change being applied.
        if (!status.next() || status.value(0).toString() != QLatin1String("S")) {
            row.AddIssue(QStringLiteral("ENCOUNTERID"),
                         QStringLiteral("Addenda are added to signed encounters only."));
            return;
        }
        status.finish();
        const auto [day, time] = EncounterDayAndTime(EncounterNow(server));
        // The author comes from the session and not from the USERID field in the row. A change
        // applied without a session is stamped with user 0.
        const int user = row.Session() ? RecordKindSessionUserID(server, *row.Session()) : 0;
        // The stamp goes into a table of its own under the addendum's ID and leaves the fields of
        // the incoming row as they are. OR REPLACE puts it in place of an earlier stamp with the
        // same key.
        LocalSqlRun(row.Database(),
                    QStringLiteral("INSERT OR REPLACE INTO ChEncntrAddendumStamp (ADDENDUMID, "
                                   "USERID, ADDENDUMDATE, ADDENDUMTIME) VALUES (?, ?, ?, ?)"),
                    {row.Value(QStringLiteral("ADDENDUMID")).AsString(), user, day, time});
    });
    return table;
}

// The Encounters tab's list of one patient (PATIENTID), newest first: the chart row with the
// provider's name parts and the signer's user name joined. Read-only.
TDAServerTable ExploreEncountersTable() {
    using T = TDADataType;
    // One list drives both the SELECT and the field definitions, so the two cannot drift apart. A
    // new chart column needs one line here.
    const struct {
        const char *Name;
        T Type;
        int Size;
    } stored[] = {
        {"ENCOUNTERID", T::datString, 32},
        {"PATIENTID", T::datInteger, 0},
        {"LOCATIONID", T::datInteger, 0},
        {"DOCTORID", T::datInteger, 0},
        {"PREVENCOUNTERID", T::datString, 32},
        {"ENCOUNTERDATE", T::datDateTime, 0},
        {"ENCOUNTERTIME", T::datDateTime, 0},
        {"ENCOUNTERNAME", T::datString, 50},
        {"TEMPLATEID", T::datString, 32},
        {"TEMPLATETYPE", T::datString, 1},
        {"SUPERVISINGDOCTORID", T::datInteger, 0},
        {"REFERDOCTORID", T::datInteger, 0},
        {"REFERRALLETTERID", T::datString, 32},
        {"PENDINGDICTATION", T::datString, 1},
        {"CHIEFCOMPLAINT", T::datString, 255},
        {"ENCOUNTERSTATUS", T::datString, 1},
        {"SIGNEDDATE", T::datDateTime, 0},
        {"SIGNEDTIME", T::datDateTime, 0},
        {"SIGNEDUSERID", T::datInteger, 0},
        {"DOCTORNAME", T::datString, 50},
        {"SUPERVISINGDOCTORNAME", T::datString, 50},
        {"REFERDOCTORNAME", T::datString, 50},
        {"PATIENTNAME", T::datString, 50},
        {"PATIENTBIRTHDATE", T::datDateTime, 0},
        {"PATIENTSEX", T::datString, 1},
        {"LOCATIONNAME", T::datString, 50},
        {"PRIMARYCAREDOCTORID", T::datInteger, 0},
        {"PRIMARYCAREDOCTORNAME", T::datString, 50},
        {"CONDITIONRELATEDTO", T::datString, 1},
        {"CONDITIONRELATEDTOSTATE", T::datString, 2},
        {"CONDITIONRELATEDTODATE", T::datDateTime, 0},
        {"FACILITYID", T::datInteger, 0},
        {"FACILITYNAME", T::datString, 50},
        {"PROVIDEDCLINICALSUMMARY", T::datString, 1},
        {"INCOMINGTRANSITIONOFCARE", T::datString, 1},
        {"RECONCILEDMEDS", T::datString, 1},
        {"MEDICATIONRECONCILIATION", T::datString, 1},
        {"OUTGOINGTRANSITIONOFCARE", T::datString, 1},
        {"TRANSITIONOFCARESUMMARY", T::datString, 1},
        {"FACETOFACE", T::datString, 1},
        {"ADDENDUMCOUNT", T::datInteger, 0},
    };
    TDAServerTable table;
    table.Name = QStringLiteral("ExploreEncounters");
    QStringList columns;
    for (const auto &f : stored) {
        // Both markers take the same name, so LOCATIONID gives "e.LOCATIONID AS LOCATIONID". The
        // prefix is needed because the joined tables have columns of the same name, such as
        // DoctorID.
        columns << QStringLiteral("e.%1 AS %1").arg(QLatin1String(f.Name));
        // The last argument is true for ENCOUNTERID alone, the table's key.
        table.Fields.push_back(
            ServerField(f.Name, f.Type, f.Size, qstrcmp(f.Name, "ENCOUNTERID") == 0));
    }
    // Left joins keep encounters that have no provider or are not signed yet; their name columns
    // are empty. The encounter ID at the end of the ORDER BY settles the sequence of two
    // encounters with the same date and time.
    table.Source = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(", d.FirstName AS DOCTORFIRSTNAME, d.LastName AS "
                                  "DOCTORLASTNAME, d.MiddleName AS DOCTORMIDDLENAME, u.UserName "
                                  "AS SIGNEDUSERNAME FROM ChEncntr e LEFT JOIN Doctors d ON "
                                  "d.DoctorID = e.DOCTORID LEFT JOIN Users u ON u.UserID = "
                                  "e.SIGNEDUSERID WHERE e.PatientID = :PATIENTID ORDER BY "
                                  "e.ENCOUNTERDATE DESC, e.ENCOUNTERTIME DESC, e.EncounterID");
    table.KeyFields = {QStringLiteral("ENCOUNTERID")};
    table.Aliases = {QStringLiteral("e")};
    // These four names must match the aliases in the SELECT above. They come from the joined
    // tables and are not columns of ChEncntr, so they are added apart from the list and as
    // read-only.
    table.Fields.push_back(ReadOnlyField("DOCTORFIRSTNAME", T::datString, 15));
    table.Fields.push_back(ReadOnlyField("DOCTORLASTNAME", T::datString, 20));
    table.Fields.push_back(ReadOnlyField("DOCTORMIDDLENAME", T::datString, 15));
    table.Fields.push_back(ReadOnlyField("SIGNEDUSERNAME", T::datString, 20));
    return table;
}

// The kinds live as long as the server: RegisterRecordKind keeps a reference.
std::deque<TLocalRecordKind> &ChartsKinds() {
    // A deque, because adding at its end leaves references to earlier elements valid. A vector
    // could move its elements when it grows and break the references kept by the server.
    static std::deque<TLocalRecordKind> kinds;
    return kinds;
}

// A data service: its own operations from TService, the data ones from its tables.
template <class TService>
void ServeData(TLocalServer &server, const char *serviceName,
               std::vector<TDAServerTable> tables = {}) {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QLatin1String(serviceName);
    schema->Tables = std::move(tables);
    // The kind is created inside the static list and filled there. A local variable would be gone
    // when this function returns, while the registration still refers to it.
    TLocalRecordKind &kind = ChartsKinds().emplace_back();
    // The service name doubles as the data ID, so "ReferralSvc" is both the name clients call and
    // the ID of its kind.
    kind.DataID = schema->ServiceName;
    kind.Schema = schema;
    RegisterRecordKind(server, kind, RecordKindServiceFactory<TService>());
}
template <class TImpl>
void ServeDataDefault(TLocalServer &server, const char *serviceName,
                      std::vector<TDAServerTable> tables = {}) {
    ServeData<TRecordKindService<TImpl>>(server, serviceName, std::move(tables));
}

template <class TService> void ServePlain(TLocalServer &server, const char *serviceName) {
    // The factory makes a new service object for each request it gets, bound to the session passed
    // in. The server is held by reference and must outlive the registration.
    server.RegisterService(QLatin1String(serviceName), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TService>(server, session));
    });
}
template <class TImpl> void ServePlainDefault(TLocalServer &server, const char *serviceName) {
    // For services that run on their generated default class alone: it is built without server or
    // session, so the factory ignores its argument.
    server.RegisterService(QLatin1String(serviceName), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TImpl>());
    });
}

} // namespace

void RegisterChartsServices(TLocalServer &server) {
    server.Dispatcher().RegisterInvokers(KVSvrCharts_Invokers());
    // The plan hears of its own encounter's lab, radiology and vaccination changes only.
    for (const char *table : {"CHORDLAB", "CHORDRADIOLOGY", "CHVACCINATIONS"})
        AddRelatedDataIDColumn(QLatin1String(table), QStringLiteral("ENCOUNTERID"),
                               QStringLiteral("Encounter"));
    // Lab orders do not go through ServeData because PrepareKind fills the kind itself and takes
    // the manager's table along with it. The order still matters: the kind is placed in the static
    // list, prepared, and only then registered.
    TLocalRecordKind &labOrders = ChartsKinds().emplace_back();
    LabOrderEditorServices::PrepareKind(labOrders, server, {LabOrderServices::ManagerTable()});
    RegisterRecordKind(server, labOrders, RecordKindServiceFactory<TLabOrderService>());
    // The addendum and Encounters tab tables are served by the same class as signing, so a client
    // finds them under "EncounterSvc".
    ServeData<TEncounterService>(server, "EncounterSvc",
                                 {AddendumEditorTable(server), ExploreEncountersTable()});
    // Every change of an encounter names its patient, so that a patient's views reload alone.
    AddRelatedDataIDColumn(QStringLiteral("ChEncntr"), QStringLiteral("PatientID"),
                           QStringLiteral("PATIENT"));
    RegisterFlowsheetServices(server);
    RegisterHealthMaintenanceServices(server);
    RegisterImageTemplateServices(server);
    RegisterVaccineServices(server);
    RegisterPregnancyServices(server);
    RegisterPatientEducationServices(server);
    RegisterReadingServices(server);
    RegisterLabServices(server);
    RegisterVitalsServices(server);
    RegisterRadiologyServices(server);
    // A plain service: it has operations but no tables, so no record kind is made for it.
    ServePlain<TWebConnectorChartsService>(server, "WebConnectorChartsSvc");
    RegisterDrugCheckServices(server);
    RegisterLabResultServices(server);
    RegisterTemplateServices(server, TemplateManagerTables());
    RegisterEncounterMMCriteriaServices(server);
    RegisterMedicationHistoryServices(server);
    // Answers with the default class as it stands; no operation is overridden here.
    ServePlainDefault<TFormularySvc_DefaultImpl>(server, "FormularySvc");
    RegisterRefillServices(server);
    // Problems, the family health history, amendments and records requests.
    RegisterProblemServices(server);
    // No tables are passed, so the schema holds just the service name.
    ServeData<TReferralService>(server, "ReferralSvc");
    // Allergies and the quick allergy names.
    RegisterAllergyServices(server);
    RegisterDrugServices(server);
    LocalServerPlugIns().AddToList(QLatin1String(ChartsLibraryPlugInID),
                                   QStringLiteral("KVSvrCharts"));
}

TDateTime ChartsSignatureNow(const TLocalServer &server) {
    // Gives other units the clock used for signatures here. With a stepped clock each call uses up
    // one reading, so call it once per stamp and keep the value.
    return EncounterNow(server);
}

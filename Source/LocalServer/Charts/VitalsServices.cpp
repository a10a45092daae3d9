/*
 * Serves the lists of a patient's sets of vitals and of the active vital groups, and keeps a
 * stored flag telling whether the patient's vitals are complete. VitalsKind describes both lists
 * as SQL with named parameters, and TVitalsService fills in those of the first for each call. The
 * flag is worked out anew from the stored readings by UpdatePatientVitalSignsFlag, which runs
 * inside a transaction its caller opens. RegisterVitalsServices ties this to the server and sets
 * the rules under which clients may write the tables.
 */
#include "VitalsServices.h"

#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <cmath>

namespace {

using T = TDADataType;

const QString VitalReadingsDataID = QStringLiteral("VITALREADING");

// Built on the first call and kept until the program ends, so the reference handed to
// RegisterRecordKind stays valid.
const TLocalRecordKind &VitalsKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("VitalsSvc");

        // A patient's sets of vitals, newest first; a day given keeps that day's.
        TDAServerTable manager;
        manager.Name = QStringLiteral("VitalsManager");
        // The left joins keep a set in the list when its user or vital group no longer exists; the
        // names are then NULL. READGROUPID comes last in the order so that sets of the same day
        // and time keep a fixed order.
        manager.Source = QStringLiteral(
            "SELECT g.READGROUPID, g.PATIENTID, g.READGROUPDATE, g.READGROUPTYPE, g.USERID, "
            "u.UserName AS USERNAME, u.FirstName AS USERFIRSTNAME, u.MiddleName AS "
            "USERMIDDLENAME, u.LastName AS USERLASTNAME, g.READGROUPTIME, NULL AS OBJMANID, "
            "g.DETAILID, v.VITALGROUPNAME FROM CHREADGP g LEFT JOIN Users u ON u.UserID = "
            "g.USERID LEFT JOIN CHVTGRP v ON v.VITALGROUPID = g.DETAILID WHERE g.READGROUPTYPE "
            "= 'V' AND g.PATIENTID = :PatientID AND g.READGROUPDATE >= :FromDay AND "
            "g.READGROUPDATE < :ToDay ORDER BY g.READGROUPDATE DESC, g.READGROUPTIME DESC, "
            "g.READGROUPID");
        manager.Aliases = {QStringLiteral("g"), QStringLiteral("u"), QStringLiteral("v")};
        manager.KeyFields = {QStringLiteral("READGROUPID")};
        // These follow the columns of the SELECT by name, so a change to one needs the same change
        // to the other. OBJMANID is NULL in every row but still has its column.
        manager.Fields = {ReadOnlyField("READGROUPID", T::datString, 32),
                          ReadOnlyField("PATIENTID", T::datInteger),
                          ReadOnlyField("READGROUPDATE", T::datDateTime),
                          ReadOnlyField("READGROUPTYPE", T::datString, 1),
                          ReadOnlyField("USERID", T::datInteger),
                          ReadOnlyField("USERNAME", T::datString, 20),
                          ReadOnlyField("USERFIRSTNAME", T::datString, 15),
                          ReadOnlyField("USERMIDDLENAME", T::datString, 15),
                          ReadOnlyField("USERLASTNAME", T::datString, 20),
                          ReadOnlyField("READGROUPTIME", T::datDateTime),
                          ReadOnlyField("OBJMANID", T::datString, 32),
                          ReadOnlyField("DETAILID", T::datString, 32),
                          ReadOnlyField("VITALGROUPNAME", T::datString, 30)};
        schema->Tables.push_back(manager);

        TDAServerTable groups;
        groups.Name = QStringLiteral("ActiveVitalReadingGroups");
        // A group whose inactive flag is NULL is left out as well, since NULL <> 'T' is not true
        // in SQL.
        groups.Source = QStringLiteral(
            "SELECT VITALGROUPID, VITALGROUPNAME FROM CHVTGRP WHERE VITALGROUPINACTIVE <> 'T' "
            "ORDER BY VITALGROUPNAME, VITALGROUPID");
        groups.KeyFields = {QStringLiteral("VITALGROUPID")};
        groups.Fields = {ReadOnlyField("VITALGROUPID", T::datString, 32),
                         ReadOnlyField("VITALGROUPNAME", T::datString, 30)};
        schema->Tables.push_back(groups);

        TLocalRecordKind kind;
        kind.DataID = VitalReadingsDataID;
        kind.PermissionKey = VitalReadingsDataID;
        kind.Schema = schema;
        kind.GuardedMainTable = QStringLiteral("VitalsManager");
        return kind;
    }();
    return Kind;
}

// Adds the two operations below to the data operations that TRecordKindService answers from the
// kind.
class TVitalsService final : public TRecordKindService<TVitalsSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Only ever one patient's sets: a search without a patient finds none.
    std::unique_ptr<TROBinaryMemoryStream> VitalsManager(TVitalsManagerSearch *Search) override {
        CheckPermission(1);
        // Stands in for a missing search, so that the code below reads its criteria in one way.
        TVitalsManagerSearch empty;
        const TVitalsManagerSearch &s = Search ? *Search : empty;
        const TZOLTDateNullable *date = s.ReadGroupDate();
        // Every day a date can name, or the one day asked for.
        double from = -657434.0;
        double to = 2958466.0;
        if (date && !date->IsNull()) {
            // The time of day is cut off and the end is exclusive: a date of 45000.75 gives 45000
            // to 45001, which takes in a set at 45000.0 or 45000.9 but not one at 45001.0.
            from = std::floor(date->Value().Value());
            to = from + 1;
        }
        // The names must match the :PatientID, :FromDay and :ToDay of the manager's SQL.
        return ReadTable(QStringLiteral("VitalsManager"),
                         {{QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("FromDay"), Variant(TDateTime(from))},
                          {QStringLiteral("ToDay"), Variant(TDateTime(to))}});
    }

    void UpdateMUVitals(qint32 PatientID) override {
        CheckPermission(1);
        // Without this, the INSERT would write a flag row even for an ID that names no patient,
        // because its count yields a row in any case.
        if (PatientID <= 0)
            return;
        const QSqlDatabase db = Server().Database().Database();
        // The flag is replaced by a DELETE and an INSERT; the transaction keeps others from
        // finding the patient without a row in between.
        TLocalTransaction transaction(db);
        UpdatePatientVitalSignsFlag(db, PatientID);
        transaction.Commit();
    }
};

} // namespace

// Opens no transaction of its own, so a caller has to hold one around both statements.
void UpdatePatientVitalSignsFlag(const QSqlDatabase &db, int patientID) {
    LocalSqlRun(db, QStringLiteral("DELETE FROM CHMUVITALS WHERE PATIENTID = ?"), {patientID});
    // A count without GROUP BY gives exactly one row, so a patient without readings gets 'F'
    // rather than no row. Kinds are counted once and across all his sets: two heights and a weight
    // make 2 and give 'F', while a height and weight from one set with both pressures from another
    // make 4 and give 'T'. Empty or NULL readings don't count.
    LocalSqlRun(
        db,
        QStringLiteral("INSERT INTO CHMUVITALS (PATIENTID, VITALSRECORDED, UPDATEDATE) SELECT ?, "
                       "CASE WHEN COUNT(DISTINCT d.MAPVALUE) = 4 THEN 'T' ELSE 'F' END, ? FROM "
                       "CHREADGP g JOIN CHREADVL v ON v.READGROUPID = g.READGROUPID AND "
                       "COALESCE(v.READVALUE, '') <> '' JOIN CHREADDF d ON d.READDEFINITIONID = "
                       "v.READDEFINITIONID AND d.MAPVALUE IN ('HEIGHT', 'WEIGHT', 'BPSYST', "
                       "'BPDIAS') WHERE g.PATIENTID = ? AND g.READGROUPTYPE = 'V'"),
        {patientID, std::floor(Now().Value()), patientID});
}

void RegisterVitalsServices(TLocalServer &server) {
    RegisterRecordKind(server, VitalsKind(), RecordKindServiceFactory<TVitalsService>());
    // The last argument sets the two tables apart: sets need the bit of the very change made,
    // their values only add or edit.
    TSqlExecutor::GuardTable(QStringLiteral("CHREADGP"), VitalReadingsDataID, true);
    // A set's values come and go as it is edited.
    TSqlExecutor::GuardTable(QStringLiteral("CHREADVL"), VitalReadingsDataID, false);
    // The flags are the server's own reading of the sets.
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("CHMUVITALS"));
    // A patient's chart hears of his vitals.
    AddRelatedDataIDColumn(QStringLiteral("CHREADGP"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
}

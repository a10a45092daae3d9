/*
 * Serves the practice's patient education library: its editor, links and manager tables, the
 * removal of hand-outs, and an Atom feed of the material for a medical code. The GetInfoButtonXML
 * methods turn their argument into a code system and a code and pass them to Feed, which checks
 * the right and calls InfobuttonFeed. The feed joins the practice's own linked hand-outs with the
 * stored references. CrossRef rows of type 'P' tie a hand-out to a diagnosis, procedure, drug or
 * lab test, and the link rules, the deletion and the feed depend on that same layout.
 */
#include "PatientEducationServices.h"

#include "ChartsTableRights.h"

#include "FileServices.h"
#include "LocalObjectStore.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using T = TDADataType;

using ChartsTableRights::ActiveCondition;
using ChartsTableRights::Exists;
using ChartsTableRights::Filled;
using ChartsTableRights::NameCondition;
using ChartsTableRights::NameStatusParams;
using ChartsTableRights::TTableRights;

// One key serves as data ID, as permission key and as the right that guards the tables against the
// clients' own SQL.
const QString PeEducationKey = QStringLiteral("Patient Education");

// Trimmed, so a field of blanks counts as empty in the rules that use it.
QString PeText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// The first description of a code (a code may carry several).
const char PeDiagnosisNameSql[] = "(SELECT DiagnosisCodeName FROM DiagCode WHERE DiagnosisCode = "
                                  "c.LINKID2 ORDER BY DiagnosisCodeID LIMIT 1)";
// Like the diagnosis subquery, this names the outer alias c and so works only inside a select that
// reads CrossRef c. The order makes the pick the same each time when a code has several rows.
const char PeProcedureNameSql[] = "(SELECT ProcedureCodeName FROM ProcCode WHERE ProcedureCode = "
                                  "c.LINKID2 ORDER BY ProcedureCodeID LIMIT 1)";

TDAServerTable PeEducationEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("PatientEducationEditor");
    table.Source = QStringLiteral(
        "SELECT PATIENTEDUCATIONID, PATIENTEDUCATIONNAME, OBJMANID, PATIENTEDUCATIONINACTIVE, "
        "PATIENTEDUCATIONLANG, EXT_QUALIFIER, EXT_ID, PATIENTEDUCATIONVERSION FROM ChPatEdu WHERE "
        "PATIENTEDUCATIONID = :PATIENTEDUCATIONID");
    // Source is a select with a parameter, so the table that changes are written to has to be
    // named separately.
    table.UpdateTable = QStringLiteral("ChPatEdu");
    table.KeyFields = {QStringLiteral("PATIENTEDUCATIONID")};
    table.Fields = {
        ServerField("PATIENTEDUCATIONID", T::datString, 32, true),
        Captioned(ServerField("PATIENTEDUCATIONNAME", T::datString, 150), "Patient Education Name"),
        ServerField("OBJMANID", T::datString, 32),
        ServerField("PATIENTEDUCATIONINACTIVE", T::datString, 1),
        Captioned(ServerField("PATIENTEDUCATIONLANG", T::datString, 3), "Language"),
        ServerField("EXT_QUALIFIER", T::datString, 3),
        ServerField("EXT_ID", T::datInteger),
        ServerField("PATIENTEDUCATIONVERSION", T::datInteger)};
    // Deleting through the editor's delta is refused because it would remove the ChPatEdu row
    // alone. DeletePatientEducation also takes the links and the document, and refuses a hand-out
    // that has been given in an encounter.
    table.Rules = {[](TDARuleRow &row) {
                       if (row.ChangeType() == TDAChangeType::ctDelete)
                           row.AddIssue(QStringLiteral("PATIENTEDUCATIONID"),
                                        QStringLiteral("Delete it in the patient education "
                                                       "manager."));
                   },
                   Filled({{"PATIENTEDUCATIONNAME", "Patient Education Name"},
                           {"PATIENTEDUCATIONLANG", "Language"}})};
    return table;
}

// What a link names must exist, and a hand-out is linked to it once.
void PeSoundLink(TDARuleRow &row) {
    // Removing a link is always allowed, even when its target no longer exists.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    const QString type = PeText(row, "LINKTYPE");
    const QString target = PeText(row, "LINKID2");
    if (PeText(row, "CROSSREFERENCETYPE") != QLatin1String("P"))
        row.AddIssue(QStringLiteral("CROSSREFERENCETYPE"),
                     QStringLiteral("A patient education link is of type 'P'."));
    // Maps a link type to the query that proves its target: D diagnosis, P procedure, M drug, L
    // lab test. Each query takes the target as its one parameter. A new link type needs an entry
    // here, and its columns in PeEducationLinks.
    static const std::vector<std::pair<QString, QString>> targets{
        {QStringLiteral("D"), QStringLiteral("SELECT 1 FROM DiagCode WHERE DiagnosisCode = ?")},
        {QStringLiteral("P"), QStringLiteral("SELECT 1 FROM ProcCode WHERE ProcedureCode = ?")},
        {QStringLiteral("M"), QStringLiteral("SELECT 1 FROM CHDRUGS WHERE DRUGID = ?")},
        {QStringLiteral("L"), QStringLiteral("SELECT 1 FROM CHLBTEST WHERE LABTESTID = ?")}};
    const auto known = std::find_if(targets.begin(), targets.end(),
                                    [&type](const auto &t) { return t.first == type; });
    if (known == targets.end()) {
        row.AddIssue(QStringLiteral("LINKTYPE"),
                     QStringLiteral("%1 is not a patient education link type.").arg(type));
        // Without a known type there is no table to look the target up in, so the remaining checks
        // are left out.
        return;
    }
    if (target.isEmpty() || !Exists(row.Database(), known->second, {target}))
        row.AddIssue(QStringLiteral("LINKID2"),
                     QStringLiteral("What the link names does not exist."));
    // The row's own ID is excluded, so saving an existing link again does not count as a duplicate
    // of itself. Linking the hand-out a second time to diagnosis "E11.9" under another ID is
    // refused.
    if (Exists(row.Database(),
               QStringLiteral("SELECT 1 FROM CrossRef WHERE CROSSREFERENCETYPE = 'P' AND LINKID1 = "
                              "? AND LINKTYPE = ? AND LINKID2 = ? AND CROSSREFERENCEID <> ?"),
               {PeText(row, "LINKID1"), type, target, PeText(row, "CROSSREFERENCEID")}))
        row.AddIssue(QStringLiteral("LINKID2"),
                     QStringLiteral("The patient education is already linked to %1.").arg(target));
}

TDAServerTable PeEducationLinks() {
    TDAServerTable table;
    table.Name = QStringLiteral("PatientEducationLinks");
    // LINKID2 holds a code or an ID depending on LINKTYPE, and the CASE columns unfold it. A 'D'
    // link to "E11.9" fills DIAGNOSISCODE and DIAGNOSISCODENAME and leaves the procedure, drug and
    // lab test columns null. The two name subqueries go in for %1 and %2.
    table.Source =
        QStringLiteral(
            "SELECT c.CROSSREFERENCEID AS CROSSREFERENCEID, c.CROSSREFERENCETYPE AS "
            "CROSSREFERENCETYPE, c.LINKID1 AS LINKID1, c.LINKID2 AS LINKID2, c.LINKTYPE AS "
            "LINKTYPE, CASE WHEN c.LINKTYPE = 'D' THEN c.LINKID2 END AS DIAGNOSISCODE, CASE WHEN "
            "c.LINKTYPE = 'D' THEN %1 END AS DIAGNOSISCODENAME, CASE WHEN c.LINKTYPE = 'P' THEN "
            "c.LINKID2 END AS PROCEDURECODE, CASE WHEN c.LINKTYPE = 'P' THEN %2 END AS "
            "PROCEDURECODENAME, CASE WHEN c.LINKTYPE = 'M' THEN (SELECT TRADENAME FROM CHDRUGS "
            "WHERE DRUGID = c.LINKID2) END AS TRADENAME, CASE WHEN c.LINKTYPE = 'L' THEN (SELECT "
            "LABTESTNAME FROM CHLBTEST WHERE LABTESTID = c.LINKID2) END AS LABTESTNAME FROM "
            "CrossRef c WHERE c.CROSSREFERENCETYPE = 'P' AND c.LINKID1 = :PATIENTEDUCATIONID")
            .arg(QLatin1String(PeDiagnosisNameSql), QLatin1String(PeProcedureNameSql));
    table.UpdateTable = QStringLiteral("CrossRef");
    table.KeyFields = {QStringLiteral("CROSSREFERENCEID")};
    table.Fields = {ServerField("CROSSREFERENCEID", T::datString, 32, true),
                    ServerField("CROSSREFERENCETYPE", T::datString, 1),
                    ServerField("LINKID1", T::datString, 32),
                    ServerField("LINKID2", T::datString, 32),
                    ServerField("LINKTYPE", T::datString, 1),
                    ClientFilledField("DIAGNOSISCODE", T::datString, 15),
                    ClientFilledField("DIAGNOSISCODENAME", T::datString, 250),
                    ClientFilledField("PROCEDURECODE", T::datString, 10),
                    ClientFilledField("PROCEDURECODENAME", T::datString, 252),
                    ClientFilledField("TRADENAME", T::datString, 150),
                    ClientFilledField("LABTESTNAME", T::datString, 100)};
    // The blank checks come first in the list, then PeSoundLink looks at what the link means.
    table.Rules = {Filled({{"LINKID1", "Patient Education"}, {"LINKID2", "Link"}}), &PeSoundLink};
    return table;
}

TDAServerTable PeEducationManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("PatientEducationManager");
    // The name and status conditions come from shared helpers, and their parameters from
    // NameStatusParams in the service, so the two must stay in step. The language name is a
    // subquery: a language code that is not in the list leaves the name null and the hand-out
    // still shows.
    table.Source =
        QStringLiteral(
            "SELECT e.PATIENTEDUCATIONID AS PATIENTEDUCATIONID, e.PATIENTEDUCATIONNAME AS "
            "PATIENTEDUCATIONNAME, e.OBJMANID AS OBJMANID, e.PATIENTEDUCATIONINACTIVE AS "
            "PATIENTEDUCATIONINACTIVE, e.PATIENTEDUCATIONLANG AS PATIENTEDUCATIONLANG, (SELECT "
            "LanguageName FROM Language WHERE UPPER(LanguageID) = UPPER(e.PATIENTEDUCATIONLANG)) "
            "AS LANGUAGENAME FROM ChPatEdu e WHERE :ShowAll = 1 OR (%1 AND %2) ORDER BY "
            "e.PATIENTEDUCATIONNAME, e.PATIENTEDUCATIONID")
            .arg(NameCondition("e.PATIENTEDUCATIONNAME"),
                 ActiveCondition("e.PATIENTEDUCATIONINACTIVE"));
    table.KeyFields = {QStringLiteral("PATIENTEDUCATIONID")};
    table.Fields = {ReadOnlyField("PATIENTEDUCATIONID", T::datString, 32),
                    ReadOnlyField("PATIENTEDUCATIONNAME", T::datString, 150),
                    ReadOnlyField("OBJMANID", T::datString, 32),
                    ReadOnlyField("PATIENTEDUCATIONINACTIVE", T::datString, 1),
                    ReadOnlyField("PATIENTEDUCATIONLANG", T::datString, 3),
                    ReadOnlyField("LANGUAGENAME", T::datString, 50)};
    return table;
}

// The names are in upper case here although the schema writes them in mixed case. The service gets
// this map in its constructor.
const TTableRights &PeEducationRights() {
    static const TTableRights rights{
        {QStringLiteral("PATIENTEDUCATIONEDITOR"), {PeEducationKey, true}},
        {QStringLiteral("PATIENTEDUCATIONLINKS"), {PeEducationKey, false}},
        {QStringLiteral("PATIENTEDUCATIONMANAGER"), {PeEducationKey, true}},
    };
    return rights;
}

// -- the infobutton feed

struct PeTFeedEntry {
    QString Title;
    // Empty for the practice's own hand-outs, which have no web address.
    QString Link;
    // HTML text; InfobuttonFeed escapes it on writing, so it is kept unescaped here.
    QString Summary;
};

// What the code stands for, as the practice's lists name it; empty when they do not.
QString PeCodeName(const QSqlDatabase &db, const QString &system, const QString &code) {
    QString sql;
    // The three diagnosis systems share one table, so the system itself does not narrow the
    // search.
    if (system == QLatin1String("ICD9") || system == QLatin1String("ICD10") ||
        system == QLatin1String("SNOMEDCT"))
        sql = QStringLiteral("SELECT DiagnosisCodeName FROM DiagCode WHERE UPPER(DiagnosisCode) = "
                             "UPPER(?) ORDER BY DiagnosisCodeID LIMIT 1");
    else if (system == QLatin1String("NDC"))
        sql = QStringLiteral("SELECT d.TRADENAME FROM CHDRUGNDC n JOIN CHDRUGS d ON d.DRUGID = "
                             "n.DRUGID WHERE n.NDC5 || n.NDC4 || n.NDC2 = REPLACE(?, '-', '') "
                             "LIMIT 1");
    else if (system == QLatin1String("LOINC"))
        sql = QStringLiteral("SELECT LABTESTNAME FROM CHLBTEST WHERE UPPER(TRIM(LOINC)) = UPPER(?) "
                             "ORDER BY LABTESTNAME LIMIT 1");
    else if (system == QLatin1String("DRUGID"))
        sql = QStringLiteral("SELECT TRADENAME FROM CHDRUGS WHERE DRUGID = ?");
    // A system without a list here, such as RXCUI, has no name; the feed's subtitle is then empty.
    if (sql.isEmpty())
        return QString();
    QSqlQuery q = LocalSqlRun(db, sql, {code});
    return q.next() ? q.value(0).toString() : QString();
}

// The practice's active hand-outs linked to what the code names.
std::vector<PeTFeedEntry> PeHandouts(const QSqlDatabase &db, const QString &system,
                                     const QString &code) {
    // Picks the link type and a subquery for the target IDs. Each subquery has exactly one
    // placeholder, so the same two values, type and code, can be bound in every case. Where the
    // code is itself what the link stores, the subquery is just "SELECT ?".
    QString type, targets;
    if (system == QLatin1String("ICD9") || system == QLatin1String("ICD10") ||
        system == QLatin1String("SNOMEDCT")) {
        type = QStringLiteral("D");
        targets = QStringLiteral("SELECT ?");
    } else if (system == QLatin1String("NDC")) {
        type = QStringLiteral("M");
        // An NDC is stored in three parts, while links name the drug. The parts are joined and
        // compared with the code without its dashes, so "12345-6789-01" and "12345678901" find the
        // same drug.
        targets = QStringLiteral(
            "SELECT DRUGID FROM CHDRUGNDC WHERE NDC5 || NDC4 || NDC2 = REPLACE(?, '-', '')");
    } else if (system == QLatin1String("DRUGID")) {
        type = QStringLiteral("M");
        targets = QStringLiteral("SELECT ?");
    } else if (system == QLatin1String("LOINC")) {
        type = QStringLiteral("L");
        targets =
            QStringLiteral("SELECT LABTESTID FROM CHLBTEST WHERE UPPER(TRIM(LOINC)) = UPPER(?)");
    } else {
        // For any other system, RXCUI among them, the practice has no hand-outs to offer; the feed
        // can still hold references.
        return {};
    }
    // A code can lead to the same hand-out by more than one link, for instance when two lab tests
    // share a LOINC code; DISTINCT lists it once. Inactive hand-outs are left out.
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral("SELECT DISTINCT e.PATIENTEDUCATIONNAME, (SELECT LanguageName FROM Language "
                       "WHERE UPPER(LanguageID) = UPPER(e.PATIENTEDUCATIONLANG)) FROM ChPatEdu e "
                       "JOIN CrossRef c ON c.LINKID1 = e.PATIENTEDUCATIONID WHERE "
                       "c.CROSSREFERENCETYPE = 'P' AND c.LINKTYPE = ? AND c.LINKID2 IN (%1) AND "
                       "e.PATIENTEDUCATIONINACTIVE = 'F' ORDER BY e.PATIENTEDUCATIONNAME")
            .arg(targets),
        {type, code});
    std::vector<PeTFeedEntry> entries;
    while (q.next()) {
        const QString language = q.value(1).toString();
        // With a language the summary reads "A hand-out of the practice, in Spanish."; without one
        // the phrase is dropped.
        entries.push_back(
            {q.value(0).toString(), QString(),
             QStringLiteral("<p>A hand-out of the practice%1. Choose it in the encounter's "
                            "patient education to print it.</p>")
                 .arg(language.isEmpty() ? QString() : QStringLiteral(", in ") + language)});
    }
    return entries;
}

std::vector<PeTFeedEntry> PeReferences(const QSqlDatabase &db, const QString &system,
                                       const QString &code) {
    // The code is bound twice because the placeholders are positional. Case is ignored for every
    // system, and for NDC the dashes are ignored on both sides as well.
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral("SELECT TITLE, LINK, COALESCE(SUMMARY, '') FROM InfobuttonReferences WHERE "
                       "CODESYSTEM = ? AND (UPPER(CODE) = UPPER(?) OR (CODESYSTEM = 'NDC' AND "
                       "REPLACE(CODE, '-', '') = REPLACE(?, '-', ''))) ORDER BY "
                       "INFOBUTTONREFERENCEID"),
        {system, code, code});
    std::vector<PeTFeedEntry> entries;
    while (q.next())
        entries.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return entries;
}

class PeTPatientEducationService final
    : public ChartsTableRights::TTablesService<TPatientEducationSvc_DefaultImpl> {
public:
    PeTPatientEducationService(TLocalServer &server, const TLocalRecordKind &kind,
                               TROServerSession &session)
        : TTablesService(server, kind, session, PeEducationRights()) {}

    std::unique_ptr<TROBinaryMemoryStream>
    PatientEducationManager(TPatientEducationManagerSearch *Search) override {
        ChartsTableRights::RequireRight(Server(), Session(), PeEducationKey, 1);
        // When no search is given, the search class's own defaults decide what is listed.
        TPatientEducationManagerSearch empty;
        const TPatientEducationManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("PatientEducationManager"),
                         NameStatusParams(s.ShowAll(), s.PatientEducationName(), s.ActiveStatus()));
    }

    // The hand-out, its links and its document in one transaction; the document's files once
    // it has committed.
    void DeletePatientEducation(const QString &PatientEducationID) override {
        ChartsTableRights::RequireRight(Server(), Session(), PeEducationKey, 8);
        QSqlDatabase db = Db();
        // The store and the file list live outside the block below because they are needed again
        // after the transaction has ended.
        TLocalObjectStore store(Server().Database(), LocalObjectStoreFolder(Server()));
        QStringList files;
        {
            TLocalTransaction transaction(db);
            QSqlQuery row = LocalSqlRun(
                db, QStringLiteral("SELECT OBJMANID FROM ChPatEdu WHERE PATIENTEDUCATIONID = ?"),
                {PatientEducationID});
            if (!row.next())
                throw EROException(QStringLiteral("The patient education does not exist."));
            // The document's ID has to be read now, since the row that holds it is deleted further
            // down.
            const QString objManID = row.value(0).toString().trimmed();
            row.finish();
            // A hand-out given in an encounter is part of that record. The throw comes before the
            // first delete, so nothing has been changed at this point.
            if (Exists(db, QStringLiteral("SELECT 1 FROM ChOrdEdu WHERE PATIENTEDUCATIONID = ?"),
                       {PatientEducationID}))
                throw EROException(QStringLiteral(
                    "This patient education cannot be deleted: it has been given in encounters.  "
                    "Mark it inactive instead."));
            LocalSqlRun(db,
                        QStringLiteral("DELETE FROM CrossRef WHERE CROSSREFERENCETYPE = 'P' AND "
                                       "LINKID1 = ?"),
                        {PatientEducationID});
            LocalSqlRun(db, QStringLiteral("DELETE FROM ChPatEdu WHERE PATIENTEDUCATIONID = ?"),
                        {PatientEducationID});
            // Two hand-outs may share a document. The hand-out's own row is already gone here, so
            // any row found belongs to another one, and the document is then kept. The IDs are
            // compared without regard to case.
            if (!objManID.isEmpty() &&
                !Exists(db,
                        QStringLiteral("SELECT 1 FROM ChPatEdu WHERE OBJMANID = ? COLLATE NOCASE"),
                        {objManID}))
                files = store.DeleteInTransaction(objManID);
            transaction.Commit();
        }
        // Removing a file cannot be rolled back, so it waits for the commit. If the transaction
        // fails, this line is not reached and the files are still there for the rows that name
        // them. An empty list means no document was deleted.
        store.RemoveFiles(files);
    }

    QString RemovePatientEducation(const QString &OrderEducationID,
                                   const QString &EncounterID) override {
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        // Both IDs must match, so an order of another encounter is not removed. No affected row
        // means there was no such order, and the call ends with an error before Commit.
        if (LocalSqlRun(db,
                        QStringLiteral("DELETE FROM ChOrdEdu WHERE ORDEREDUCATIONID = ? AND "
                                       "ENCOUNTERID = ?"),
                        {OrderEducationID, EncounterID})
                .numRowsAffected() == 0)
            throw EROException(
                QStringLiteral("The patient education is not recorded for this encounter."));
        QString taskID;
        // Once the encounter's last hand-out is gone its 'CPE' task has no purpose and goes too.
        // While another hand-out remains, the task is kept and the returned ID is empty.
        if (!Exists(db, QStringLiteral("SELECT 1 FROM ChOrdEdu WHERE ENCOUNTERID = ?"),
                    {EncounterID})) {
            QSqlQuery task = LocalSqlRun(
                db,
                QStringLiteral("SELECT TASKID FROM Tasks WHERE TASKTYPE = 'CPE' AND DETAILID = ?"),
                {EncounterID});
            // The ID is read before the delete so that the caller can be told which task
            // disappeared; it stays empty when the encounter had none.
            if (task.next())
                taskID = task.value(0).toString();
            task.finish();
            LocalSqlRun(db,
                        QStringLiteral("DELETE FROM Tasks WHERE TASKTYPE = 'CPE' AND DETAILID = ?"),
                        {EncounterID});
        }
        transaction.Commit();
        return taskID;
    }

    QString GetInfoButtonXMLByProblem(TInfoButtonProblemCodeType ProblemCodeType,
                                      const QString &ProblemCode) override {
        // Any type other than ICD9 and ICD10 is treated as SNOMED CT.
        const char *system = ProblemCodeType == TInfoButtonProblemCodeType::ropctICD9 ? "ICD9"
                             : ProblemCodeType == TInfoButtonProblemCodeType::ropctICD10
                                 ? "ICD10"
                                 : "SNOMEDCT";
        return Feed(QLatin1String(system), ProblemCode);
    }
    QString GetInfoButtonXMLByMedication(TInfoButtonMedicationCodeType MedicationCodeType,
                                         const QString &MedicationCode) override {
        // RXCUI is known neither to PeHandouts nor to PeCodeName, so such a feed gets its entries
        // from the stored references alone. Any other type is taken as NDC.
        return Feed(MedicationCodeType == TInfoButtonMedicationCodeType::romctRXCUI
                        ? QStringLiteral("RXCUI")
                        : QStringLiteral("NDC"),
                    MedicationCode);
    }
    QString GetInfoButtonXMLByLabTest(const QString &LOINCCode) override {
        return Feed(QStringLiteral("LOINC"), LOINCCode);
    }
    QString GetInfoButtonXMLByDiagnosisCode(const QString &DiagnosisCode) override {
        QSqlQuery q = LocalSqlRun(Db(),
                                  QStringLiteral("SELECT CodeType FROM DiagCode WHERE "
                                                 "DiagnosisCode = ? ORDER BY DiagnosisCodeID "
                                                 "LIMIT 1"),
                                  {DiagnosisCode});
        // The practice's own list decides the system: code type "9" means ICD9. Any other type, or
        // a code the list does not hold, is taken as ICD10.
        const bool icd9 = q.next() && q.value(0).toString().trimmed() == QLatin1String("9");
        return Feed(icd9 ? QStringLiteral("ICD9") : QStringLiteral("ICD10"), DiagnosisCode);
    }

    // The library's drug: the hand-outs linked to it.
    QString GetInfoButtonXMLByDrugID(const QString &DrugID) override {
        return Feed(QStringLiteral("DRUGID"), DrugID);
    }
    // A lab reading definition by its LOINC code; nothing for one without a code.
    QString GetInfoButtonXMLByLabItemReadDefinitionID(const QString &ReadDefinitionID) override {
        // The right is checked here as well because a definition without a code returns before
        // Feed could check it.
        ChartsTableRights::RequireRight(Server(), Session(), PeEducationKey, 1);
        QSqlQuery q = LocalSqlRun(Db(),
                                  QStringLiteral("SELECT TRIM(COALESCE(LOINC, '')) FROM CHREADDF "
                                                 "WHERE READDEFINITIONID = ?"),
                                  {ReadDefinitionID});
        // A missing definition and one with a blank LOINC both end as an empty string, not as a
        // feed without entries.
        const QString loinc = q.next() ? q.value(0).toString() : QString();
        return loinc.isEmpty() ? QString() : Feed(QStringLiteral("LOINC"), loinc);
    }

private:
    // The common way to the feed for the methods above: it asks for the right and trims the code
    // before the lookups compare it.
    QString Feed(const QString &system, const QString &code) {
        ChartsTableRights::RequireRight(Server(), Session(), PeEducationKey, 1);
        return PatientEducationServices::InfobuttonFeed(Db(), system, code.trimmed());
    }
};

const TLocalRecordKind &PeEducationKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PatientEducationSvc");
        // The names of these tables, in upper case, are the keys of PeEducationRights; a table
        // added here needs its entry there.
        schema->Tables = {PeEducationEditor(), PeEducationLinks(), PeEducationManager()};
        TLocalRecordKind result;
        result.DataID = PeEducationKey;
        result.PermissionKey = PeEducationKey;
        result.Schema = schema;
        return result;
    }();
    return kind;
}

} // namespace

QString PatientEducationServices::InfobuttonFeed(const QSqlDatabase &db, const QString &codeSystem,
                                                 const QString &code) {
    // The practice's own hand-outs come first, the stored references after them. Both may be
    // empty, and the result is then still a complete feed with a title and no entries.
    std::vector<PeTFeedEntry> entries = PeHandouts(db, codeSystem, code);
    for (PeTFeedEntry &reference : PeReferences(db, codeSystem, code))
        entries.push_back(std::move(reference));
    QString xml;
    QXmlStreamWriter out(&xml);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("feed"));
    // Written right after the start of the feed element, so the namespace is declared on it and
    // covers the elements inside.
    out.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2005/Atom"));
    out.writeTextElement(QStringLiteral("title"),
                         QStringLiteral("Patient education for %1 %2").arg(codeSystem, code));
    out.writeTextElement(QStringLiteral("subtitle"), PeCodeName(db, codeSystem, code));
    out.writeStartElement(QStringLiteral("author"));
    // The feed's author is the practice, by its office name; without an office row a general name
    // stands in.
    QSqlQuery office = LocalSqlRun(db, QStringLiteral("SELECT OfficeName FROM Office LIMIT 1"), {});
    out.writeTextElement(QStringLiteral("name"), office.next() ? office.value(0).toString()
                                                               : QStringLiteral("The practice"));
    out.writeEndElement();
    // The time is in UTC, so the ISO text ends in "Z" and is not ambiguous.
    out.writeTextElement(QStringLiteral("updated"),
                         QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    for (const PeTFeedEntry &entry : entries) {
        out.writeStartElement(QStringLiteral("entry"));
        out.writeTextElement(QStringLiteral("title"), entry.Title);
        out.writeEmptyElement(QStringLiteral("link"));
        // The attribute belongs to the empty link element opened just before and must follow it
        // directly. For a hand-out of the practice it is empty.
        out.writeAttribute(QStringLiteral("href"), entry.Link);
        out.writeStartElement(QStringLiteral("summary"));
        out.writeAttribute(QStringLiteral("type"), QStringLiteral("html"));
        // The writer escapes the markup, so "<p>" goes out as "&lt;p&gt;"; that is the form the
        // type "html" above announces to the reader.
        out.writeCharacters(entry.Summary);
        out.writeEndElement();
        out.writeEndElement();
    }
    out.writeEndElement();
    out.writeEndDocument();
    return xml;
}

void RegisterPatientEducationServices(TLocalServer &server) {
    // The clients' own SQL writes the library under the same rights as the service's tables.
    TSqlExecutor::GuardTable(QStringLiteral("ChPatEdu"), PeEducationKey, true);
    // The flags repeat those in PeEducationRights, true for the hand-outs and false for their
    // links. A change to one place has to be made in the other, or the two ways of writing would
    // differ in rights.
    TSqlExecutor::GuardTable(QStringLiteral("CrossRef"), PeEducationKey, false);
    RegisterRecordKind(server, PeEducationKind(),
                       RecordKindServiceFactory<PeTPatientEducationService>());
}

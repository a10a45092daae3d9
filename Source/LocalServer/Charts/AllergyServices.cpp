/*
 * Serves two record kinds of the local server, the patients' allergies and the list of quick
 * allergy names, and ties client SQL on the allergy tables to the session's rights.
 * RegisterAllergyServices joins each kind's description to the service class that answers its
 * calls, and guards the two tables under the same keys. PrepareAllergySql works on one executor:
 * it adds a rights function, then temporary triggers that call it. The two drug allergy methods
 * check the right, then the code, then go through one shared WHERE clause, so adding and removing
 * agree on which rows are active allergies of a concept.
 */
#include "AllergyServices.h"
#include "DrugServices.h"

#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>

namespace {

using T = TDADataType;

// One constant is data ID, permission key and table guard key, so a change here moves all three
// together.
const QString AllergyKey = QStringLiteral("PATIENTALLERGY");
const QString QuickKey = QStringLiteral("ALLERGYQUICK");

// Id128 leaves out braces and hyphens, which gives 32 hexadecimal digits, here in capitals.
QString NewAllergyKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// -- the patients' allergies

const TLocalRecordKind &AllergyKind() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid after registration.
    static const TLocalRecordKind Kind = [] {
        // This schema names its service and lists no tables, unlike the quick names' schema
        // further down.
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("AllergySvc");
        TLocalRecordKind kind;
        kind.DataID = AllergyKey;
        kind.PermissionKey = AllergyKey;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TAllergyService final : public TRecordKindService<TAllergySvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Nothing when a drug of the concept is listed already: a reconciliation sent twice lists
    // it once. Listing it clears the patient's NKDA in the same transaction (the schema's
    // trigger).
    void AddDrugAllergyByRXCUI(qint32 PatientID, const QString &RXCUI, const QString &Reaction,
                               TDateTime OnsetDate) override {
        // Rights are bits of a mask: 2 is asked for here, 8 for a removal, and the removal trigger
        // in PrepareAllergySql tests the same 8.
        CheckPermission(2);
        const QString code = CheckedCode(PatientID, RXCUI);
        // Both sides lose their time of day, so an onset later today still passes: with today
        // 45000, an onset of 45000.6 becomes 45000 and is accepted, while 45001 is refused.
        const double today = std::floor(Date().Value());
        const double onset = std::floor(OnsetDate.Value());
        if (onset > today)
            throw EROException(QStringLiteral("An allergy's onset cannot be later than today"));
        const QSqlDatabase db = Db();
        // The look-up and the insert share this transaction. The early return and the throw below
        // both leave before Commit, with nothing inserted yet.
        TLocalTransaction transaction(db);
        if (LocalSqlRun(db, ActiveOfConcept(QStringLiteral("SELECT 1 FROM CHALRG")),
                        {PatientID, code})
                .next())
            return;
        // Several drugs can share a code, so the order makes the choice repeatable: lowest
        // DRUGINACTIVE first ('F' sorts before 'T'), then trade name, with DRUGID to settle ties.
        QSqlQuery drug = LocalSqlRun(db,
                                     QStringLiteral("SELECT DRUGID FROM CHDRUGS WHERE RXCUI = ? "
                                                    "ORDER BY DRUGINACTIVE, TRADENAME, DRUGID "
                                                    "LIMIT 1"),
                                     {code});
        if (!drug.next())
            throw EROException(
                QStringLiteral("No drug of the library has the RxNorm code %1").arg(code));
        // The allergy row stores the drug's ID and not the code; ActiveOfConcept gets back to the
        // concept through CHDRUGS.
        const QString drugID = drug.value(0).toString();
        // The value is copied out by now, so the read is ended before the insert and the commit
        // run on the same connection.
        drug.finish();
        // A document without an onset gives the day zero: no date is known.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYDATE, "
                                   "ALLERGYREACTION, ALLERGYTYPE, DRUGID, ALLERGYINACTIVE) VALUES "
                                   "(?, ?, ?, ?, 'D', ?, 'F')"),
                    {NewAllergyKey(), PatientID, onset > 0 ? QVariant(onset) : QVariant(),
                     Reaction.left(100), drugID});
        transaction.Commit();
    }

    // None of the concept listed is no fault, so a removal sent twice removes once.
    void RemoveAllergyByRXCUI(qint32 PatientID, const QString &RXCUI) override {
        CheckPermission(8);
        const QString code = CheckedCode(PatientID, RXCUI);
        // The date and user bind first because SET stands before the shared WHERE. One statement
        // marks every active row of the concept, even if the rows name different drugs, and keeps
        // them as history.
        LocalSqlRun(Db(),
                    ActiveOfConcept(QStringLiteral("UPDATE CHALRG SET ALLERGYINACTIVE = 'T', "
                                                   "REMOVEDATE = ?, REMOVEUSERID = ?")),
                    {std::floor(Date().Value()), SessionUserID(), PatientID, code});
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }

    // Runs before the allergy table is touched, and the callers go on with the code it returns,
    // not with the one they were sent.
    QString CheckedCode(qint32 patientID, const QString &rxcui) const {
        return DrugServices::CheckedRxNormCode(Db(), patientID, rxcui);
    }

    // The statement over the patient's active drug allergies of a concept: binds the patient,
    // then the code.
    static QString ActiveOfConcept(const QString &head) {
        // The inner SELECT matches by code, so an allergy listed under one drug is found through
        // any other drug of the same concept. Placeholders in the head bind ahead of these two.
        return head + QStringLiteral(" WHERE PATIENTID = ? AND ALLERGYTYPE = 'D' AND "
                                     "ALLERGYINACTIVE = 'F' AND DRUGID IN (SELECT DRUGID FROM "
                                     "CHDRUGS WHERE RXCUI = ?)");
    }
};

// -- quick allergy names

std::vector<TDAServerField> QuickFields(bool editor) {
    if (!editor)
        return {ServerField("ALLERGYQUICKID", T::datString, 32, true),
                ServerField("ALLERGYTO", T::datString, 30),
                ServerField("ALLERGYTYPE", T::datString, 1)};
    return {ServerField("ALLERGYQUICKID", T::datString, 32, true),
            Captioned(ServerField("ALLERGYTO", T::datString, 30, true), "The allergy"),
            Captioned(ServerField("ALLERGYTYPE", T::datString, 1, true), "The allergy type")};
}

// Deletions and blank types return early, so the list judges rows that carry a type. The
// comparison minds case: 'D' passes and 'd' gets an issue.
void QuickTypeRule(TDARuleRow &row) {
    const QString field = QStringLiteral("ALLERGYTYPE");
    if (row.ChangeType() == TDAChangeType::ctDelete || row.IsBlank(field))
        return;
    static const QStringList codes{"D", "F", "C", "O"};
    if (!codes.contains(row.Value(field).AsString()))
        row.AddIssue(field, QStringLiteral("The allergy type is D, F, C or O."));
}

const TLocalRecordKind &QuickKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("AllergyQuickSvc");
        TDAServerTable manager;
        manager.Name = QStringLiteral("AllergyQuickManager");
        manager.Source = QStringLiteral("ChAlrgQk");
        manager.KeyFields = {QStringLiteral("ALLERGYQUICKID")};
        manager.Fields = QuickFields(false);
        // Copied once source and key are set, so both tables read the same rows by the same key;
        // the rule is attached to the editor alone.
        TDAServerTable editor = manager;
        editor.Name = QStringLiteral("AllergyQuickEditor");
        editor.Fields = QuickFields(true);
        editor.Rules = {QuickTypeRule};
        schema->Tables = {manager, editor};
        TLocalRecordKind kind;
        kind.DataID = QuickKey;
        kind.PermissionKey = QuickKey;
        kind.Schema = schema;
        kind.GuardedMainTable = editor.Name;
        return kind;
    }();
    return Kind;
}

class TAllergyQuickService final : public TRecordKindService<TAllergyQuickSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A practice's name list, not a clinical record: the row goes.
    void Delete(const QString &AllergyQuickID) override {
        CheckPermission(8);
        // No look-up comes first: deleting a key that matches no row changes nothing and raises
        // nothing.
        LocalSqlRun(Server().Database().Database(),
                    QStringLiteral("DELETE FROM ChAlrgQk WHERE ALLERGYQUICKID = ?"),
                    {AllergyQuickID});
    }
};

} // namespace

void RegisterAllergyServices(TLocalServer &server) {
    RegisterRecordKind(server, AllergyKind(), RecordKindServiceFactory<TAllergyService>());
    RegisterRecordKind(server, QuickKind(), RecordKindServiceFactory<TAllergyQuickService>());
    TSqlExecutor::GuardTable(QStringLiteral("CHALRG"), AllergyKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("ChAlrgQk"), QuickKey, true);
    // A patient's lists reload for their own patient's changes alone.
    for (const char *table : {"CHALRG", "ChAlrgUp"})
        AddRelatedDataIDColumn(QLatin1String(table), QStringLiteral("PATIENTID"),
                               QStringLiteral("PATIENT"));
}

// Temporary triggers belong to one connection and vanish with it, so each connection that runs
// client SQL needs this call. RAISE(ABORT) undoes the statement that fired the trigger and hands
// its text back as the error.
void PrepareAllergySql(TSqlExecutor &executor) {
    // The function keeps a reference to the executor, which must therefore outlive it. Rights are
    // looked up when a trigger fires, not when it is created.
    executor.AddFunction(
        QStringLiteral("KVSESSIONTABLERIGHTS"), 1, [&executor](const QList<Variant> &arguments) {
            return Variant(executor.SessionTableRights(arguments.value(0).AsString()));
        });
    // Only the step to 'T' counts: writing 'T' over 'T' passes. IS NOT compares NULL as a value,
    // so a row whose old flag is NULL is treated as not yet removed.
    const QString removal =
        QStringLiteral("ON main.CHALRG WHEN NEW.ALLERGYINACTIVE = 'T' AND OLD.ALLERGYINACTIVE IS "
                       "NOT 'T' ");
    // With rights 6 (2 + 4), 6 & 8 is 0 and the update aborts; with 14, 14 & 8 is 8 and it goes
    // through.
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER ChAlrgRemovalNeedsTheRight BEFORE UPDATE OF "
                       "ALLERGYINACTIVE ") +
        removal +
        QStringLiteral("AND (KVSESSIONTABLERIGHTS('CHALRG') & 8) = 0 BEGIN SELECT RAISE(ABORT, "
                       "'You do not have permission to remove this allergy.'); END"));
    // Clearing the user or writing back the same one passes; a new name must equal the session's
    // user.
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER ChAlrgRemovedByTheSessionUser BEFORE UPDATE OF "
                       "REMOVEUSERID ON main.CHALRG WHEN NEW.REMOVEUSERID IS NOT NULL AND "
                       "NEW.REMOVEUSERID IS NOT OLD.REMOVEUSERID AND NEW.REMOVEUSERID IS NOT "
                       "KVSESSIONUSERID() BEGIN SELECT RAISE(ABORT, 'An allergy is removed in the "
                       "name of the user logged in.'); END"));
    // The patient's row also says when the medication list was reviewed: that stamp is the
    // medications' to write, under their edit right, whatever window sends it.
    const QString medicationReview =
        QStringLiteral("(KVSESSIONTABLERIGHTS('CHMED') & 4) = 0 BEGIN SELECT RAISE(ABORT, 'You "
                       "do not have permission to mark the medications reviewed.'); END");
    // Old and new values are compared, so an update that sends the whole row back with its review
    // stamp unchanged needs no medication right.
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER ChAlrgUpMedicationReviewNeedsTheRight BEFORE UPDATE "
                       "OF MEDICATIONUPDATEDATE, MEDICATIONUPDATETIME, MEDICATIONUPDATEUSERID ON "
                       "main.ChAlrgUp WHEN (NEW.MEDICATIONUPDATEDATE IS NOT "
                       "OLD.MEDICATIONUPDATEDATE OR NEW.MEDICATIONUPDATETIME IS NOT "
                       "OLD.MEDICATIONUPDATETIME OR NEW.MEDICATIONUPDATEUSERID IS NOT "
                       "OLD.MEDICATIONUPDATEUSERID) AND ") +
        medicationReview);
    // An inserted row has no old values to compare with, so a filled date or user counts as
    // marking a review.
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER ChAlrgUpInsertedMedicationReviewNeedsTheRight BEFORE "
                       "INSERT ON main.ChAlrgUp WHEN (NEW.MEDICATIONUPDATEDATE IS NOT NULL OR "
                       "NEW.MEDICATIONUPDATEUSERID IS NOT NULL) AND ") +
        medicationReview);
    // The trigger for updates does not fire on INSERT, so a row that arrives with a removing user
    // already set is tested here.
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER ChAlrgInsertedRemovedByAnother BEFORE INSERT ON "
                       "main.CHALRG WHEN NEW.REMOVEUSERID IS NOT NULL AND NEW.REMOVEUSERID IS NOT "
                       "KVSESSIONUSERID() BEGIN SELECT RAISE(ABORT, 'An allergy is removed in the "
                       "name of the user logged in.'); END"));
}

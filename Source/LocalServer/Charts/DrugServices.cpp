/*
 * Answers whether a dosage form can be prescribed electronically, adds and removes a patient's
 * medications by RxNorm code, and keeps the drug formularies of insurance companies. Each service
 * pairs a class with a static record kind that holds its schema, and RegisterDrugServices joins
 * the two, guards the tables and offers the potency units for selection. Both prescribing checks
 * end in DrugServices::IsDrugFormEPrescribable. Adding and removing a medication share one
 * condition for what counts as active, so they agree on the rows concerned. Writes run in a
 * transaction and take effect at its Commit.
 */
#include "DrugServices.h"
#include "MedicationRecordUpgrade.h"

#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>

namespace {

using T = TDADataType;

// The drug interaction tables are guarded under this same text in DrugCheckServices.cpp, written
// there as a literal, so the two must change together.
const QString DrugsDataID = QStringLiteral("Drugs");
// The right is named in the plural while the data ID of MedicationKind is singular; the two are
// separate names and must not be swapped.
const QString MedicationsPermission = QStringLiteral("Medications");
const QString FormularyDataID = QStringLiteral("DRUGFORMULARY");

// Id128 gives 32 hexadecimal digits without braces or dashes, which is the width the key fields of
// these tables declare.
QString NewKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// -- the drug library

// Current codes only: a product no longer made never reaches a pick list.
TDAServerTable DrugsNDCManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("DrugsNDCManager");
    // Any value in OBSOLETEDATE takes a code out, even a date still to come. A code without a
    // dosage form stays, with empty dosage columns, because of the LEFT JOIN; a code whose drug is
    // gone drops out.
    table.Source = QStringLiteral(
        "SELECT n.DRUGID AS DRUGID, d.TRADENAME AS TRADENAME, f.DOSAGE AS DOSAGE, "
        "f.DOSAGEFORM AS DOSAGEFORM, f.DOSAGEROUTE AS DOSAGEROUTE, n.NDCID AS NDCID, "
        "n.NDC5 AS NDC5, n.NDC4 AS NDC4, n.NDC2 AS NDC2, n.EXT_DRUG_CODE AS EXT_DRUG_CODE, "
        "n.OBSOLETEDATE AS OBSOLETEDATE, n.EXT_SYNONYM_ID AS EXT_SYNONYM_ID, "
        "n.EXT_DRUG_ID AS EXT_DRUG_ID, n.NDC5 || '-' || n.NDC4 || '-' || n.NDC2 AS NDCFULL "
        "FROM CHDRUGNDC n JOIN CHDRUGS d ON d.DRUGID = n.DRUGID LEFT JOIN ChDrForm f ON "
        "f.DRUGFORMID = n.DRUGFORMID WHERE n.OBSOLETEDATE IS NULL ORDER BY NDCFULL");
    table.KeyFields = {QStringLiteral("NDCID")};
    // The manager qualifies the drug's key with its table.
    table.Aliases = {QStringLiteral("CHDRUGS"), QStringLiteral("CHDRUGNDC")};
    // NDCFULL needs 13 characters: 5 + 4 + 2 digits and two dashes.
    table.Fields = {
        ServerField("DRUGID", T::datString, 32),       ServerField("TRADENAME", T::datString, 150),
        ServerField("DOSAGE", T::datString, 50),       ServerField("DOSAGEFORM", T::datString, 255),
        ServerField("DOSAGEROUTE", T::datString, 255), ServerField("NDCID", T::datString, 32),
        ServerField("NDC5", T::datString, 5),          ServerField("NDC4", T::datString, 4),
        ServerField("NDC2", T::datString, 2),          ServerField("EXT_DRUG_CODE", T::datInteger),
        ServerField("OBSOLETEDATE", T::datDateTime),   ServerField("EXT_SYNONYM_ID", T::datInteger),
        ServerField("EXT_DRUG_ID", T::datString, 32),  ServerField("NDCFULL", T::datString, 13)};
    return table;
}

// The 5-4-2 segments of a code typed with or without dashes (11 digits); empty when it is
// none.
QStringList NDCSegments(const QString &ndc) {
    static const QRegularExpression dashed(QStringLiteral("^(\\d{5})-(\\d{4})-(\\d{2})$"));
    static const QRegularExpression plain(QStringLiteral("^(\\d{5})(\\d{4})(\\d{2})$"));
    const QString text = ndc.trimmed();
    // Both 12345-6789-01 and 12345678901 give 12345, 6789 and 01. A code with only one of the
    // dashes, or with 10 digits, matches neither form and falls through to the empty list.
    for (const QRegularExpression *form : {&dashed, &plain})
        if (const QRegularExpressionMatch m = form->match(text); m.hasMatch())
            return {m.captured(1), m.captured(2), m.captured(3)};
    return {};
}

// Gives the lowest current code in segment order, so that repeated calls answer the same one when
// a form has several. It is empty when the form has no current code, which IsDrugFormEPrescribable
// takes as a reason to refuse.
QString CurrentNDCOfForm(const QSqlDatabase &db, const QString &drugFormID) {
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral("SELECT NDC5 || '-' || NDC4 || '-' || NDC2 FROM CHDRUGNDC WHERE "
                       "DRUGFORMID = ? AND OBSOLETEDATE IS NULL ORDER BY NDC5, NDC4, NDC2 "
                       "LIMIT 1"),
        {drugFormID});
    return row.next() ? row.value(0).toString() : QString();
}

class TDrugService final : public TRecordKindService<TDrugSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    bool IsDrugEPrescribable(const QString &DrugFormID, QString &ReasonIfNot) override {
        return DrugServices::IsDrugFormEPrescribable(Db(), DrugFormID, ReasonIfNot);
    }

    // One code can belong to several dosage forms, and a single form that passes is enough. A code
    // that cannot be split, is obsolete or has no form gives false.
    bool IsDrugEPrescribableByNDC(const QString &NDC) override {
        const QStringList segments = NDCSegments(NDC);
        if (segments.isEmpty())
            return false;
        QSqlQuery forms = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT DRUGFORMID FROM CHDRUGNDC WHERE NDC5 = ? AND NDC4 = ? AND "
                           "NDC2 = ? AND OBSOLETEDATE IS NULL AND DRUGFORMID IS NOT NULL"),
            {segments[0], segments[1], segments[2]});
        // The forms are gathered and the query finished first, because the check below runs
        // statements of its own on the same database.
        QStringList found;
        while (forms.next())
            found << forms.value(0).toString();
        forms.finish();
        // The check needs somewhere to put its reason, but this operation has no way to return
        // one, so it is dropped.
        QString reason;
        for (const QString &form : found)
            if (DrugServices::IsDrugFormEPrescribable(Db(), form, reason))
                return true;
        return false;
    }

    QString GetNDCByDrugFormID(const QString &DrugFormID) override {
        return CurrentNDCOfForm(Db(), DrugFormID);
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
};

// Built once on the first call and kept for the life of the program, so the reference handed out
// stays valid. The same holds for the two other kinds in this file.
const TLocalRecordKind &DrugKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("DrugSvc");
        schema->Tables.push_back(DrugsNDCManagerTable());
        TLocalRecordKind kind;
        kind.DataID = DrugsDataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// -- the medication record

class TMedicationService final : public TRecordKindService<TMedicationSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Nothing when the patient's active list holds the drug already: a reconciliation sent
    // twice adds it once.
    void AddMedicationByRXCUI(qint32 PatientID, const QString &RXCUI,
                              const QString &Instructions) override {
        // Bit 2 is the add right. It is asked for before the code and the patient are looked at,
        // so a user without it learns nothing about either.
        CheckPermission(2);
        const QString code = CheckedCode(PatientID, RXCUI);
        const QSqlDatabase db = Db();
        // The search for an active row and the insert belong to one transaction, so that both are
        // one unit of work.
        TLocalTransaction transaction(db);
        // The code is bound twice because a row matches by its own RXCUI or by that of its library
        // drug. Returning here leaves the transaction without a commit, and nothing has been
        // written yet.
        if (LocalSqlRun(db, ActiveOfConcept(QStringLiteral("SELECT 1 FROM ChMed")),
                        {PatientID, code, code})
                .next())
            return;
        // Several library drugs can share a code. An F in DRUGINACTIVE sorts before a T, so an
        // active drug is preferred and an inactive one is still taken when there is no other; name
        // and key then settle ties.
        QSqlQuery drug = LocalSqlRun(db,
                                     QStringLiteral("SELECT DRUGID, TRADENAME FROM CHDRUGS WHERE "
                                                    "RXCUI = ? ORDER BY DRUGINACTIVE, TRADENAME, "
                                                    "DRUGID LIMIT 1"),
                                     {code});
        if (!drug.next())
            throw EROException(
                QStringLiteral("No drug of the library has the RxNorm code %1").arg(code));
        // The values are copied out before finish(), which leaves the query without a current row.
        const QString drugID = drug.value(0).toString();
        const QString name = drug.value(1).toString();
        drug.finish();
        // The clock is read once so that date and time belong to the same moment, even around
        // midnight. The whole part is the day and the fraction the time: 45000.75 is stored as
        // date 45000 and time 0.75, which is 18:00.
        const double now = Now().Value();
        const double today = std::floor(now);
        // The row is written as chronic and not inactive, exactly what ActiveOfConcept looks for,
        // so a second call finds it and adds nothing. It carries the code itself as well, and so
        // still matches if the library drug's code changes later. Instructions beyond 200
        // characters are cut off.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, "
                                   "DRUGID, INSTRUCTIONS, CHRONICMEDICATION, MEDICATIONINACTIVE, "
                                   "BEENPROCESSED, USERID, CREATEDDATE, CREATEDTIME, STARTDATE, "
                                   "RXCUI) VALUES (?, ?, ?, ?, ?, 'T', 'F', 'T', ?, ?, ?, ?, ?)"),
                    {NewKey(), PatientID, name, drugID, Instructions.left(200), SessionUserID(),
                     today, now - today, today, code});
        transaction.Commit();
    }

    // Every medication of the concept on the patient's active list leaves it; none is no
    // fault, so a removal sent twice removes once.
    void RemoveMedicationByRXCUI(qint32 PatientID, const QString &RXCUI) override {
        // Removal asks for the edit right, bit 4, and not the delete right, because the row stays
        // and is only marked inactive.
        CheckPermission(4);
        const QString code = CheckedCode(PatientID, RXCUI);
        const double today = std::floor(Now().Value());
        const QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        // The placeholders of the SET part come before those of the condition, so the dates and
        // the user are bound ahead of the patient and the two codes. Rows already inactive do not
        // match, so a repeated removal leaves the date and user of the first one as they were.
        LocalSqlRun(db,
                    ActiveOfConcept(QStringLiteral(
                        "UPDATE ChMed SET MEDICATIONINACTIVE = 'T', REMOVEDATE = ?, "
                        "REMOVEACTUALDATE = ?, REMOVEUSERID = ?, REMOVEREASON = 'Reconciled'")),
                    {today, today, SessionUserID(), PatientID, code, code});
        transaction.Commit();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }

    QString CheckedCode(qint32 patientID, const QString &rxcui) const {
        return DrugServices::CheckedRxNormCode(Db(), patientID, rxcui);
    }

    // The statement over the patient's active medications of a concept, named on the row or
    // by its drug: binds the patient, then the code twice.
    static QString ActiveOfConcept(const QString &head) {
        // The head must end before its WHERE, and any placeholders in it are bound before these
        // three. A new caller must keep the order of patient, code, code.
        return head +
               QStringLiteral(" WHERE PATIENTID = ? AND CHRONICMEDICATION = 'T' AND "
                              "MEDICATIONINACTIVE = 'F' AND (RXCUI = ? OR DRUGID IN (SELECT DRUGID "
                              "FROM CHDRUGS WHERE RXCUI = ?))");
    }
};

// The schema has no tables, since this service offers its two operations by RxNorm code and reads
// no table through the generic service.
const TLocalRecordKind &MedicationKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("MedicationSvc");
        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("Medication");
        kind.PermissionKey = MedicationsPermission;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// -- drug formularies

TDAServerTable FormularyEditorTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("DrugFormularyEditor");
    table.Source = QStringLiteral("CHDRUGFORMULARY");
    table.KeyFields = {QStringLiteral("DRUGFORMULARYID")};
    table.Fields = {
        ServerField("DRUGFORMULARYID", T::datString, 32, true),
        Captioned(ServerField("INSURANCEID", T::datInteger, 0, true), "Insurance Company")};
    // The rule allows one formulary for each insurance company, and only for a company that
    // exists. Deletes pass unchecked, and a blank company raises no issue from this rule.
    table.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete ||
            row.IsBlank(QStringLiteral("INSURANCEID")))
            return;
        const QVariant insurance = row.Value(QStringLiteral("INSURANCEID")).AsInteger();
        if (!LocalSqlRun(row.Database(),
                         QStringLiteral("SELECT 1 FROM InsComp WHERE INSURANCEID = ?"), {insurance})
                 .next()) {
            row.AddIssue(QStringLiteral("INSURANCEID"),
                         QStringLiteral("The insurance company does not exist."));
            // An unknown company is reported once; the search for a second formulary is skipped.
            return;
        }
        // The row's own key is left out, or saving an existing formulary again would find itself.
        // If formulary A belongs to company 7, saving A passes, while a formulary B for company 7
        // finds A and is refused.
        if (LocalSqlRun(row.Database(),
                        QStringLiteral("SELECT 1 FROM CHDRUGFORMULARY WHERE INSURANCEID = ? AND "
                                       "DRUGFORMULARYID <> ?"),
                        {insurance, row.Value(QStringLiteral("DRUGFORMULARYID")).AsString()})
                .next())
            row.AddIssue(QStringLiteral("INSURANCEID"),
                         QStringLiteral("This insurance company has a drug formulary already."));
    });
    return table;
}

// The drug's name is the library's; a drug unknown there shows its key.
TDAServerTable FormularyDetailTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("DrugFormularyEditorDetail");
    // The name comes from a subquery limited to one row, because several library drugs may share
    // an EXT_DRUG_ID and a join would repeat the detail row for each. An active drug's name is
    // preferred. The rows are those of the one formulary bound as DRUGFORMULARYID.
    table.Source = QStringLiteral(
        "SELECT x.DRUGFORMULARYDETAILID AS DRUGFORMULARYDETAILID, x.DRUGFORMULARYID AS "
        "DRUGFORMULARYID, x.EXT_DRUG_ID AS EXT_DRUG_ID, x.ONFORMULARY AS ONFORMULARY, "
        "coalesce((SELECT d.TRADENAME FROM CHDRUGS d WHERE d.EXT_DRUG_ID = x.EXT_DRUG_ID ORDER "
        "BY d.DRUGINACTIVE, d.TRADENAME LIMIT 1), x.EXT_DRUG_ID) AS TRADENAME FROM "
        "CHDRUGFORMULARYDETAIL x WHERE x.DRUGFORMULARYID = :DRUGFORMULARYID ORDER BY TRADENAME");
    // The source is a SELECT, so the table that receives the changes has to be named.
    table.UpdateTable = QStringLiteral("CHDRUGFORMULARYDETAIL");
    table.KeyFields = {QStringLiteral("DRUGFORMULARYDETAILID")};
    table.Fields = {ServerField("DRUGFORMULARYDETAILID", T::datString, 32, true),
                    ServerField("DRUGFORMULARYID", T::datString, 32, true),
                    Captioned(ServerField("EXT_DRUG_ID", T::datString, 32, true), "Drug"),
                    ServerField("ONFORMULARY", T::datString, 1),
                    ClientFilledField("TRADENAME", T::datString, 150)};
    // Only a capital T or F is accepted, and a blank raises no issue here. The formulary check of
    // DrugCheckSvc reads T as on the formulary and everything else as not on it.
    table.Rules.push_back([](TDARuleRow &row) {
        if (row.ChangeType() == TDAChangeType::ctDelete ||
            row.IsBlank(QStringLiteral("ONFORMULARY")))
            return;
        const QString flag = row.Value(QStringLiteral("ONFORMULARY")).AsString();
        if (flag != QLatin1String("T") && flag != QLatin1String("F"))
            row.AddIssue(QStringLiteral("ONFORMULARY"),
                         QStringLiteral("On Formulary is either T or F."));
    });
    return table;
}

TDAServerTable FormularyManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("DrugFormularyManager");
    // A formulary whose insurance company is missing still appears, with an empty name. ShowAll
    // and InsuranceID must be spelled as DrugFormularyManager passes them; with ShowAll at 1 the
    // InsuranceID has no effect.
    table.Source = QStringLiteral(
        "SELECT f.DRUGFORMULARYID AS DRUGFORMULARYID, f.INSURANCEID AS INSURANCEID, "
        "i.INSURANCENAME AS INSURANCENAME FROM CHDRUGFORMULARY f LEFT JOIN InsComp i ON "
        "i.INSURANCEID = f.INSURANCEID WHERE :ShowAll = 1 OR f.INSURANCEID = :InsuranceID "
        "ORDER BY i.INSURANCENAME, f.DRUGFORMULARYID");
    table.KeyFields = {QStringLiteral("DRUGFORMULARYID")};
    table.Fields = {ServerField("DRUGFORMULARYID", T::datString, 32),
                    ServerField("INSURANCEID", T::datInteger),
                    ServerField("INSURANCENAME", T::datString, 50)};
    return table;
}

class TDrugFormularyService final : public TRecordKindService<TDrugFormularySvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    DrugFormularyManager(TDrugFormularyManagerSearch *Search) override {
        CheckPermission(1);
        // A null search falls back to a default-constructed one. It is a local of the whole method
        // because s may refer to it until the table is read.
        TDrugFormularyManagerSearch none;
        const TDrugFormularyManagerSearch &s = Search ? *Search : none;
        return ReadTable(QStringLiteral("DrugFormularyManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("InsuranceID"), Variant(s.InsuranceID())}});
    }

    // A practice's own list, not a clinical record: it goes with its drugs.
    void DeleteDrugFormulary(const QString &DrugFormularyID) override {
        CheckPermission(8);
        const QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // An unknown key is an error here, unlike the removal of a medication, which passes
        // quietly when nothing matches.
        if (!LocalSqlRun(db,
                         QStringLiteral("SELECT 1 FROM CHDRUGFORMULARY WHERE DRUGFORMULARYID = ?"),
                         {DrugFormularyID})
                 .next())
            throw EROException(
                QStringLiteral("The drug formulary %1 does not exist").arg(DrugFormularyID));
        // The detail rows go before the formulary they name, and the shared transaction keeps a
        // failure between the two statements from leaving half of it deleted.
        LocalSqlRun(db,
                    QStringLiteral("DELETE FROM CHDRUGFORMULARYDETAIL WHERE DRUGFORMULARYID = ?"),
                    {DrugFormularyID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM CHDRUGFORMULARY WHERE DRUGFORMULARYID = ?"),
                    {DrugFormularyID});
        transaction.Commit();
    }
};

const TLocalRecordKind &FormularyKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("DrugFormularySvc");
        // The manager table is in the schema so that DrugFormularyManager can read it by name; a
        // rename has to be made in both places.
        schema->Tables = {FormularyEditorTable(), FormularyDetailTable(), FormularyManagerTable()};
        TLocalRecordKind kind;
        kind.DataID = FormularyDataID;
        kind.PermissionKey = FormularyDataID;
        kind.GuardedMainTable = QStringLiteral("DrugFormularyEditor");
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

} // namespace

// The tests run in a fixed order and the first that fails gives the reason: the form exists, is
// active, is no compound with a controlled substance, and has a current NDC. An inactive form
// without an NDC is therefore reported as inactive.
bool DrugServices::IsDrugFormEPrescribable(const QSqlDatabase &db, const QString &drugFormID,
                                           QString &reason) {
    QSqlQuery form = LocalSqlRun(
        db,
        QStringLiteral("SELECT f.DOSAGEINACTIVE, d.USERDEFINEDTYPE, d.CONTROLLEDSUBSTANCE FROM "
                       "ChDrForm f LEFT JOIN CHDRUGS d ON d.DRUGID = f.DRUGID WHERE "
                       "f.DRUGFORMID = ?"),
        {drugFormID});
    if (!form.next()) {
        reason = QStringLiteral("The dosage form was not found.");
        return false;
    }
    const bool inactive = form.value(0).toString() == QLatin1String("T");
    // Both marks are needed: a C drug without a controlled substance passes this test, and so does
    // a controlled substance that is not marked C. When the form has no drug row the LEFT JOIN
    // gives NULLs, which match neither.
    const bool controlledCompound = form.value(1).toString() == QLatin1String("C") &&
                                    form.value(2).toString() == QLatin1String("T");
    // The flags are already copied, so the query can be closed before CurrentNDCOfForm runs
    // another on the same database.
    form.finish();
    if (inactive) {
        reason = QStringLiteral("This dosage form is inactive.");
        return false;
    }
    if (controlledCompound) {
        reason = QStringLiteral(
            "A compound drug that contains a controlled substance cannot be ePrescribed.");
        return false;
    }
    if (CurrentNDCOfForm(db, drugFormID).isEmpty()) {
        reason = QStringLiteral("There is no NDC on file for this dosage form.");
        return false;
    }
    // The caller may pass in a string still holding an earlier reason, so success empties it.
    reason.clear();
    return true;
}

// Returns the code without surrounding blanks, and callers must go on with that value, since the
// statements compare it exactly. An empty code is reported before the patient is looked up, and an
// unknown patient raises as well.
QString DrugServices::CheckedRxNormCode(const QSqlDatabase &db, qint32 patientID,
                                        const QString &rxcui) {
    const QString code = rxcui.trimmed();
    if (code.isEmpty())
        throw EROException(QStringLiteral("An RxNorm code is required"));
    if (!LocalSqlRun(db, QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"), {patientID})
             .next())
        throw EROException(QStringLiteral("Unknown patient %1").arg(patientID));
    return code;
}

// Each service is registered with its own kind, and the class must match the contract named in
// that kind's schema. The guards name tables directly, so a table added to these services needs
// its own entry here.
void RegisterDrugServices(TLocalServer &server) {
    RegisterRecordKind(server, DrugKind(), RecordKindServiceFactory<TDrugService>());
    RegisterRecordKind(server, MedicationKind(), RecordKindServiceFactory<TMedicationService>());
    RegisterRecordKind(server, FormularyKind(), RecordKindServiceFactory<TDrugFormularyService>());
    // A change of a medication names its patient, so that only his lists reload.
    AddRelatedDataIDColumn(QStringLiteral("ChMed"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
    for (const char *table : {"CHDRUGS", "CHDRUGNDC"})
        TSqlExecutor::GuardTable(QLatin1String(table), DrugsDataID, true);
    // A drug's forms and instructions go with it, and are retired, never deleted.
    for (const char *table : {"ChDrForm", "ChDrInst"})
        TSqlExecutor::GuardTable(QLatin1String(table), DrugsDataID, false);
    TSqlExecutor::GuardTable(QStringLiteral("CHDRUGFORMULARY"), FormularyDataID, true);
    TSqlExecutor::GuardTable(QStringLiteral("CHDRUGFORMULARYDETAIL"), FormularyDataID, false);
    TSqlExecutor::GuardTable(QStringLiteral("CHPOTENCYUNITCODES"),
                             QStringLiteral("POTENCYUNITCODES"), true);
    // Prescriptions are written under the medications' rights; a doctor's quick entries go with
    // them.
    TSqlExecutor::GuardTable(QStringLiteral("CHMED"), MedicationsPermission, true);
    TSqlExecutor::GuardTable(QStringLiteral("CHDRQK"), MedicationsPermission, false);

    TSelectDataSource units;
    units.DataID = QStringLiteral("POTENCYUNITCODES");
    units.Table = QStringLiteral("CHPOTENCYUNITCODES");
    units.IDColumn = QStringLiteral("POTENCYUNITCODE");
    units.NameColumn = QStringLiteral("POTENCYUNITNAME");
    // A unit whose flag is NULL is not offered, because the comparison with T is then not true.
    units.ActiveCondition = QStringLiteral("POTENCYUNITINACTIVE <> 'T'");
    AddSelectDataSource(units);

    // Each line returned goes to the server's log; with none returned, nothing is logged.
    for (const QString &line : TakeMedicationsNotConverted(server.Database().Database()))
        server.Log(line);
}

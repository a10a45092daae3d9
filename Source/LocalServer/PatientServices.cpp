/*
 * Answers patient queries from the server's SQLite database: names, demographics, the insurance of
 * a given day and duplicate counts, and deletes entries of two reference lists once no patient
 * uses them. RegisterPatientServices ties the record kind, whose schema is built once, to a
 * factory for the service class and then adds the select-data sources. Service calls run their SQL
 * through LocalSqlRun with client values bound, and replies are filled from the columns by
 * position, so a SELECT list and its value(n) calls must change together. ReadPatientName comes
 * first wherever a reply is built, as it tells whether the patient exists, and FillMinDemo relies
 * on that.
 */
#include "PatientServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

const QString PatientsDataID = QStringLiteral("Patients");

// A responsible party's people (PATIENTID: the responsible patient, or a patient without one),
// each with his own balances and his age in whole calendar years, reached on the birthday (29
// February on 1 March).
TDAServerTable PatientFamilyTable() {
    using T = TDADataType;
    TDAServerTable table;
    table.Name = QStringLiteral("PatientFamily");
    // SQLite's strftime reads a bare number as a Julian day, so 2415018.5 is added to move a
    // TDateTime, whose day 0 is 30 December 1899, onto that scale: 2 becomes 2415020.5, 1 January
    // 1900. The month-day comparison yields 1 before this year's birthday and 0 from it on: born
    // 2000-06-15, on 2024-06-14 the age is 2024 - 2000 - 1 = 23. The LEFT JOIN keeps people
    // without a balance row, who show 0, and a second 'P' row for one patient would list him
    // twice.
    table.Source = QStringLiteral(
        "SELECT p.PatientID AS PATIENTID, p.ResponsiblePatientID AS RESPONSIBLEPATIENTID, "
        "p.FirstName AS FIRSTNAME, p.MiddleName AS MIDDLENAME, p.LastName AS LASTNAME, "
        "p.GoByName AS GOBYNAME, p.ChartNumber AS CHARTNUMBER, p.Sex AS SEX, "
        "p.SocialSecurity AS SOCIALSECURITY, p.BirthDate AS BIRTHDATE, "
        "COALESCE(b.Balance, 0) AS BALANCE, COALESCE(b.BalanceIns, 0) AS BALANCEINS, "
        "CASE WHEN p.BirthDate IS NULL THEN NULL ELSE "
        "CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - "
        "CAST(strftime('%Y', CAST(p.BirthDate AS REAL) + 2415018.5) AS INTEGER) - "
        "(strftime('%m-%d', 'now', 'localtime') < "
        "strftime('%m-%d', CAST(p.BirthDate AS REAL) + 2415018.5)) "
        "END AS AGE "
        "FROM Patients p LEFT JOIN Balance b ON b.PatientID = p.PatientID AND "
        "b.BalanceType = 'P' WHERE :PATIENTID IN (p.PatientID, p.ResponsiblePatientID) "
        "ORDER BY p.LastName, p.FirstName, p.PatientID");
    table.KeyFields = {QStringLiteral("PATIENTID")};
    // The names must match the aliases of the SELECT above. AGE is read-only because it is
    // computed by the query and has no column to be written to.
    table.Fields = {ServerField("PATIENTID", T::datInteger),
                    ServerField("RESPONSIBLEPATIENTID", T::datInteger),
                    ServerField("FIRSTNAME", T::datString, 15),
                    ServerField("MIDDLENAME", T::datString, 15),
                    ServerField("LASTNAME", T::datString, 20),
                    ServerField("GOBYNAME", T::datString, 15),
                    ServerField("CHARTNUMBER", T::datString, 10),
                    ServerField("SEX", T::datString, 1),
                    ServerField("SOCIALSECURITY", T::datString, 9),
                    ServerField("BIRTHDATE", T::datDateTime),
                    ServerField("BALANCE", T::datCurrency),
                    ServerField("BALANCEINS", T::datCurrency),
                    ReadOnlyField("AGE", T::datInteger)};
    return table;
}

// Built on the first call and shared from then on, so it must stay unchanged; ReferenceKind works
// on copies of it.
const TLocalRecordKind &PatientKind() {
    static const TLocalRecordKind Kind = [] {
        TLocalRecordKind kind;
        kind.DataID = PatientsDataID;
        kind.PermissionKey = PatientsDataID;
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PatientSvc");
        using T = TDADataType;
        // Each kind's editor and manager read the same table; the manager in name order.
        const auto addKind = [&](const char *name, const char *table, const char *order,
                                 std::vector<TDAServerField> fields) {
            TDAServerTable editor;
            editor.Name = QLatin1String(name) + QStringLiteral("Editor");
            editor.Source = QLatin1String(table);
            // The first field in each list becomes the key, so the ID has to stay in front and the
            // list may not be empty.
            editor.KeyFields = {fields.front().Name};
            editor.Fields = fields;
            schema->Tables.push_back(editor);
            // The copy takes over the key and the fields, so editor and manager cannot drift
            // apart; just the name and the source differ.
            TDAServerTable manager = editor;
            manager.Name = QLatin1String(name) + QStringLiteral("Manager");
            QStringList columns;
            for (const TDAServerField &f : fields)
                columns << f.Name;
            // For patient classes this gives "SELECT PATIENTCLASSID, PATIENTCLASSNAME FROM
            // PatClass ORDER BY PatientClassName", under the name PatientClassManager.
            manager.Source = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(columns.join(QStringLiteral(", ")), QLatin1String(table),
                                      QLatin1String(order));
            schema->Tables.push_back(manager);
        };
        addKind("PatientClass", "PatClass", "PatientClassName",
                {ServerField("PATIENTCLASSID", T::datString, 32, true),
                 Captioned(ServerField("PATIENTCLASSNAME", T::datString, 30, true),
                           "Patient Class Name")});
        addKind("PatientReferralSource", "PATREFSRC", "PATIENTREFERRALSOURCENAME",
                {ServerField("PATIENTREFERRALSOURCEID", T::datString, 32, true),
                 Captioned(ServerField("PATIENTREFERRALSOURCENAME", T::datString, 200, true),
                           "Referral Source Name"),
                 ServerField("PATIENTREFERRALSOURCEINACTIVE", T::datString, 1, true)});
        schema->Tables.push_back(PatientFamilyTable());
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// As the counts compare: trimmed, upper-cased in any alphabet.
QString PatientCompareKey(const QString &value) {
    // Callers test the result for emptiness, so a value made up of spaces alone counts as no
    // value. The queries apply UPPER(TRIM(...)) to the stored side to match.
    return value.trimmed().toUpper();
}

// Whole years on the day, a birthday on 29 February reached on 1 March.
int AgeOn(TDateTime birth, TDateTime day) {
    int by = 0, bm = 0, bd = 0, y = 0, m = 0, d = 0;
    DecodeDate(birth, by, bm, bd);
    DecodeDate(day, y, m, d);
    // Takes one year off while the birthday is still ahead: born 15 June 1990, on 14 June 2024 it
    // is 2024 - 1990 - 1 = 33, a day later 34. Born 29 February 2000, on 28 February 2023 it is
    // 22, on 1 March 23. PatientFamilyTable follows the same rule in SQL, so change both together.
    return y - by - ((m < bm || (m == bm && d < bd)) ? 1 : 0);
}

// The match is exact: a lower-case letter, an empty text or NULL gives sexUnknown.
TSex SexOfCode(const QString &code) {
    if (code == QLatin1String("M"))
        return TSex::sexMale;
    if (code == QLatin1String("F"))
        return TSex::sexFemale;
    return TSex::sexUnknown;
}

// Returns false and leaves name untouched when there is no such patient, so that each caller can
// choose between an exception and nullptr. The richer reply types are passed in here too, to have
// their name part filled.
bool ReadPatientName(const QSqlDatabase &db, qint32 patientID, TPatientName &name) {
    QSqlQuery row = LocalSqlRun(db,
                                QStringLiteral("SELECT FirstName, MiddleName, LastName, "
                                               "PatientGeneration, GoByName FROM Patients "
                                               "WHERE PatientID = ?"),
                                {patientID});
    if (!row.next())
        return false;
    name.SetPatientID(patientID);
    TPatientSubStructName &parts = *name.Name();
    parts.SetFirst(row.value(0).toString());
    parts.SetMiddle(row.value(1).toString());
    parts.SetLast(row.value(2).toString());
    parts.SetGeneration(row.value(3).toString());
    parts.SetGoBy(row.value(4).toString());
    return true;
}

// Keeps no data members of its own; each answer is read from the database at the time of the call.
class TPatientService final : public TRecordKindService<TPatientSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TPatientName> GetPatientName(qint32 PatientID) override {
        auto name = std::make_unique<TPatientName>();
        if (!ReadPatientName(Db(), PatientID, *name))
            throw EPatientNotFound(QStringLiteral("The patient %1 does not exist").arg(PatientID),
                                   PatientID);
        return name;
    }

    std::unique_ptr<TPatientNameMinDemo> GetPatientNameMinDemo(qint32 PatientID) override {
        return PatientNameMinDemo(Db(), PatientID);
    }

    // The policies of the coverage period running on the day, in billing order; an unknown
    // patient is an error.
    std::unique_ptr<TPatientNameInsurances>
    GetPatientNameInsurances(qint32 PatientID, TDateTime DateToGetDataFor, bool) override {
        auto name = std::make_unique<TPatientNameInsurances>();
        if (!ReadPatientName(Db(), PatientID, *name))
            throw EPatientNotFound(QStringLiteral("The patient %1 does not exist").arg(PatientID),
                                   PatientID);
        // Must follow the check above, because FillMinDemo does not report a missing patient. The
        // unnamed last argument has no effect on the reply.
        FillMinDemo(Db(), PatientID, *name->MinDemo());
        // Drops the time of day so that a period's last day still counts: asked for 45000.6, an
        // EndDate of 45000 would fail EndDate >= 45000.6 but passes against 45000.
        const double day = std::floor(DateToGetDataFor.Value());
        // Both ends of a period are inclusive, and a NULL EndDate means it is still running. If
        // two periods cover the day, the policies of both come back, mixed by OrderID. The inner
        // joins leave out a policy whose insurance company has no row.
        QSqlQuery rows = LocalSqlRun(
            Db(),
            QStringLiteral(
                "SELECT l.PatientInsuranceID, l.OrderID, c.INSURANCEID, c.INSURANCENAME, "
                "p.ClaimIDNumber, p.GroupNumber, p.Copay, l.RelationshipToInsured "
                "FROM PatInsHi h JOIN PatInsLi l ON l.PatientInsuranceHistoryID = "
                "h.PatientInsuranceHistoryID JOIN PatIns p ON p.PatientInsuranceID = "
                "l.PatientInsuranceID JOIN InsComp c ON c.INSURANCEID = p.InsuranceID "
                "WHERE h.PatientID = ? AND h.StartDate <= ? AND (h.EndDate IS NULL OR "
                "h.EndDate >= ?) ORDER BY l.OrderID"),
            {PatientID, day, day});
        while (rows.next()) {
            TPatientSubStructInsurance *policy = name->Insurances()->Add();
            policy->SetPatientInsuranceID(rows.value(0).toInt());
            policy->SetOrderID(rows.value(1).toInt());
            policy->Insurance()->SetInsuranceID(rows.value(2).toInt());
            policy->Insurance()->SetInsuranceName(rows.value(3).toString());
            policy->SetClaimIDNumber(rows.value(4).toString());
            policy->SetGroupNumber(rows.value(5).toString());
            // The column holds the currency's raw integer, so it goes through toLongLong rather
            // than a double and nothing is rounded. A NULL copay becomes 0.
            policy->SetCopay(Currency::FromRaw(rows.value(6).toLongLong()));
            policy->SetRelationshipToInsured(rows.value(7).toString());
        }
        return name;
    }

    qint32 DuplicatePatientNameCheck(const QString &FirstName, const QString &LastName) override {
        const QString first = PatientCompareKey(FirstName);
        const QString last = PatientCompareKey(LastName);
        // Both parts are needed; one alone gives 0 without a query. The count leaves nobody out,
        // so a patient already saved under this name is included in it.
        if (first.isEmpty() || last.isEmpty())
            return 0;
        return Count(QStringLiteral("SELECT COUNT(*) FROM Patients WHERE UPPER(TRIM(LastName)) = ? "
                                    "AND UPPER(TRIM(FirstName)) = ?"),
                     {last, first});
    }

    qint32 DuplicatePatientSSNCheck(const QString &SocialSecurity) override {
        // Just outer spaces and letter case are evened out; a hyphen inside the number counts as a
        // character.
        const QString ssn = PatientCompareKey(SocialSecurity);
        if (ssn.isEmpty())
            return 0;
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM Patients WHERE UPPER(TRIM(SocialSecurity)) = ?"),
            {ssn});
    }

    // The unique index's own expression: the search uses it.
    qint32 DuplicatePatientChartNumCheck(const QString &ChartNumber) override {
        const QString chart = PatientCompareKey(ChartNumber);
        if (chart.isEmpty())
            return 0;
        // The second condition cannot change the count, as chart is not empty here. It repeats the
        // index's text, since SQLite uses an index on an expression only when the query holds the
        // same expression.
        return Count(QStringLiteral("SELECT COUNT(*) FROM Patients WHERE UPPER(TRIM(ChartNumber)) "
                                    "= ? AND TRIM(ChartNumber) <> ''"),
                     {chart});
    }

    // The interface to an outside admission system has nothing to tell on this server; an
    // unknown patient is still an error.
    void LegacyADTUpdate(qint32 PatientID) override {
        if (!LocalSqlRun(Db(), QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"),
                         {PatientID})
                 .next())
            throw EPatientNotFound(QStringLiteral("The patient %1 does not exist").arg(PatientID),
                                   PatientID);
    }

    QString GetPatientClassName(const QString &PatientClassID) override {
        // The cast lets the client's text "3" match an ID whether it is stored as a number or as
        // text. An unknown ID gives an empty string, not an error.
        QSqlQuery row = LocalSqlRun(
            Db(),
            QStringLiteral(
                "SELECT PatientClassName FROM PatClass WHERE CAST(PatientClassID AS TEXT) = ?"),
            {PatientClassID.trimmed()});
        return row.next() ? row.value(0).toString() : QString();
    }

    void DeletePatientClass(const QString &PatientClassID) override {
        DeleteUnused(QStringLiteral("PATIENTCLASS"), QStringLiteral("PatClass"),
                     QStringLiteral("PatientClassID"), QStringLiteral("PatientClassID"),
                     QStringLiteral("patient class"), PatientClassID);
    }

    void DeletePatientReferralSource(const QString &PatientReferralSourceID) override {
        DeleteUnused(QStringLiteral("PATIENTREFERRALSOURCE"), QStringLiteral("PATREFSRC"),
                     QStringLiteral("PATIENTREFERRALSOURCEID"),
                     QStringLiteral("PATIENTREFERRALSOURCEID"), QStringLiteral("referral source"),
                     PatientReferralSourceID);
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }

    qint32 Count(const QString &sql, const QVariantList &values) const {
        QSqlQuery row = LocalSqlRun(Db(), sql, values);
        // COUNT(*) always returns one row, so 0 here is merely the fallback for no row.
        return row.next() ? row.value(0).toInt() : 0;
    }

    // The table and columns are the callers' own names, never a client's text.
    void DeleteUnused(const QString &permissionKey, const QString &table, const QString &key,
                      const QString &patientColumn, const QString &noun, const QString &id) {
        // The permission check comes before the transaction, so neither statement below runs for a
        // session that is refused.
        RecordKindCheckPermission(Server(), ReferenceKind(permissionKey), Session(), 8);
        QSqlDatabase db = Db();
        // The search for users and the delete share one transaction, so both judge the same state
        // of the data. The exception for an entry in use leaves before Commit.
        TLocalTransaction transaction(db);
        if (LocalSqlRun(db,
                        QStringLiteral("SELECT 1 FROM Patients WHERE CAST(%1 AS TEXT) = ? LIMIT 1")
                            .arg(patientColumn),
                        {id.trimmed()})
                .next())
            throw EROException(
                QStringLiteral("The %1 cannot be deleted: patients refer to it.").arg(noun));
        // Names of tables and columns cannot be bound in SQL, so they are put into the text, while
        // the ID is bound. An ID that does not exist deletes no row and still commits without an
        // error.
        LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE CAST(%2 AS TEXT) = ?").arg(table, key),
                    {id.trimmed()});
        transaction.Commit();
    }

    // Copies the patients' kind and swaps in the list's own data ID and permission key, so that
    // the right to delete is looked up for the list and not for patients. The statics live until
    // the program ends, which keeps the returned reference valid.
    static const TLocalRecordKind &ReferenceKind(const QString &permissionKey) {
        static const TLocalRecordKind Classes = [] {
            TLocalRecordKind kind = PatientKind();
            kind.DataID = kind.PermissionKey = QStringLiteral("PATIENTCLASS");
            return kind;
        }();
        static const TLocalRecordKind Sources = [] {
            TLocalRecordKind kind = PatientKind();
            kind.DataID = kind.PermissionKey = QStringLiteral("PATIENTREFERRALSOURCE");
            return kind;
        }();
        // Any key other than PATIENTCLASS ends up at the referral sources, so a third list needs a
        // branch of its own here.
        return permissionKey == Classes.DataID ? Classes : Sources;
    }
};

void AddPatientSelectSource(const char *dataID, const char *table, const char *id, const char *name,
                            const char *active = "") {
    TSelectDataSource source;
    source.DataID = QLatin1String(dataID);
    source.Table = QLatin1String(table);
    source.IDColumn = QLatin1String(id);
    source.NameColumn = QLatin1String(name);
    source.ActiveCondition = QLatin1String(active);
    AddSelectDataSource(source);
}

} // namespace

std::unique_ptr<TPatientNameMinDemo> PatientNameMinDemo(const QSqlDatabase &db, qint32 PatientID) {
    auto name = std::make_unique<TPatientNameMinDemo>();
    // For an unknown patient the half-made reply is dropped and nullptr returned;
    // GetPatientNameMinDemo passes that on as its answer.
    if (!ReadPatientName(db, PatientID, *name))
        return nullptr;
    FillMinDemo(db, PatientID, *name->MinDemo());
    return name;
}

void FillMinDemo(const QSqlDatabase &db, qint32 PatientID, TPatientSubStructMinDemo &demo) {
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral("SELECT ResponsiblePatientID, DoctorID, ChartNumber, Sex, BirthDate, "
                       "SocialSecurity, PatientInactive, PATIENTLOCKED FROM Patients WHERE "
                       "PatientID = ?"),
        {PatientID});
    // The result of next() is not tested: the patient must exist, which both callers here have
    // just established through ReadPatientName. A new caller has to do the same.
    row.next();
    // A NULL responsible patient or doctor is reported as 0.
    demo.SetResponsiblePatientID(row.value(0).toInt());
    demo.SetDoctorID(row.value(1).toInt());
    demo.SetChartNumber(row.value(2).toString());
    demo.SetSex(SexOfCode(row.value(3).toString()));
    const bool noBirthDate = row.value(4).isNull();
    demo.BirthDate()->SetIsNull(noBirthDate);
    if (!noBirthDate) {
        const TDateTime birth(row.value(4).toDouble());
        demo.BirthDate()->SetValue(birth);
        // The age is worked out from the server's current date on each call, so a reply kept past
        // a birthday is out of date.
        demo.SetAge(AgeOn(birth, Date()));
    }
    demo.SetSocialSecurity(row.value(5).toString());
    // Just an upper-case "T" sets a flag; NULL or any other text reads as false.
    demo.SetInactive(row.value(6).toString() == QLatin1String("T"));
    demo.SetLocked(row.value(7).toString() == QLatin1String("T"));
}

void RegisterPatientServices(TLocalServer &server) {
    RegisterRecordKind(server, PatientKind(), RecordKindServiceFactory<TPatientService>());
    AddPatientSelectSource("PATIENTCLASS", "PatClass", "PatientClassID", "PatientClassName");
    // The condition holds for entries whose inactive flag is something other than 'T'. A NULL flag
    // does not meet it either, as comparing NULL with <> is not true in SQL.
    AddPatientSelectSource("PATIENTREFERRALSOURCE", "PATREFSRC", "PATIENTREFERRALSOURCEID",
                           "PATIENTREFERRALSOURCENAME", "PATIENTREFERRALSOURCEINACTIVE <> 'T'");
    AddPatientSelectSource("LANGUAGE", "Language", "LanguageID", "LanguageName");
    AddPatientSelectSource("EMPLOYERS", "Employers", "EmployerID", "EmployerName");
}

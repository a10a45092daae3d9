/*
 * Serves the providers, their provider numbers and number types, and the facilities. Two record
 * kinds describe the tables that the clients read and edit, and a service class on top of each
 * adds the calls a table cannot express: filled provider objects, filtered lists and guarded
 * deletions. The deletions share one pattern: check the permission, open a transaction, count the
 * uses, throw if there are any, otherwise delete the dependent rows and the record and commit.
 * Registration also adds the provider pick list, which is described apart from the provider record
 * kind.
 */
#include "DoctorServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// Used in three places that must agree: the record kind's data ID, its permission key and the data
// ID of the pick list added in RegisterDoctorServices.
const QString ProvidersDataID = QStringLiteral("Providers");

// "Prefix First Middle Last, Suffix", the blank ones left out, as the clients build it.
const char FullNameSql[] =
    "(TRIM(REPLACE(REPLACE(TRIM(COALESCE(NAMEPREFIX, '')) || ' ' || TRIM(COALESCE(FirstName, "
    "'')) || ' ' || TRIM(COALESCE(MiddleName, '')) || ' ' || TRIM(COALESCE(LastName, '')), "
    "'   ', ' '), '  ', ' ')) || CASE WHEN TRIM(COALESCE(NAMESUFFIX, '')) <> '' THEN ', ' || "
    "TRIM(NAMESUFFIX) ELSE '' END)";

// The one column list behind both DoctorEditor and DoctorManager. A column added here reaches the
// editor as written and, unless it is a blob, the manager's SELECT as well, so it must exist in
// Doctors.
std::vector<TDAServerField> DoctorFields() {
    return {ServerField("DOCTORID", T::datInteger, 0, true),
            ServerField("NAMEPREFIX", T::datString, 10),
            Captioned(ServerField("FIRSTNAME", T::datString, 15, true), "First Name"),
            ServerField("MIDDLENAME", T::datString, 15),
            Captioned(ServerField("LASTNAME", T::datString, 20, true), "Last Name"),
            ServerField("NAMESUFFIX", T::datString, 10),
            ServerField("NAMEALIAS", T::datString, 15),
            ServerField("SEX", T::datString, 1),
            ServerField("DOCTORFIELD", T::datString, 30),
            ServerField("PINNUMBER", T::datString, 15),
            ServerField("CLIANUMBER", T::datString, 15),
            ServerField("TAXNUMBER", T::datString, 15),
            ServerField("ISSOCIALSECURITY", T::datString, 1),
            ServerField("STATELICENSENUMBER", T::datString, 15),
            ServerField("SPECIALTYLICENSENUMBER", T::datString, 15),
            ServerField("DEANUMBER", T::datString, 15),
            ServerField("TAXONOMYCODE", T::datString, 15),
            ServerField("TAXONOMYCODEGROUP", T::datString, 15),
            ServerField("NPINUMBER", T::datString, 10),
            ServerField("NPIGROUPNUMBER", T::datString, 10),
            ServerField("SUPERBILLID", T::datInteger),
            ServerField("SUPERVISINGDOCTORID", T::datInteger),
            ServerField("BILLINGDOCTORID", T::datInteger),
            ServerField("DOCTORINACTIVE", T::datString, 1),
            ServerField("DEFAULTDOCTOR", T::datString, 1),
            ServerField("DOCTORSIGNATURE", T::datBlob),
            ServerField("CONVERSIONID", T::datString, 32)};
}

// Builds the provider schema on the first call and returns the same object from then on. Editor
// tables name a database table as their source, while list tables carry a full SELECT with its own
// order.
const TLocalRecordKind &DoctorKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("DoctorSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("DoctorEditor");
        editor.Source = QStringLiteral("Doctors");
        editor.KeyFields = {QStringLiteral("DOCTORID")};
        editor.Fields = DoctorFields();
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("DoctorManager");
        // The blob column, the signature, is left out of the list's SELECT. The loop that fills
        // manager.Fields applies the same test, and the two must stay alike so that the declared
        // fields match the selected columns.
        QStringList columns;
        for (const TDAServerField &f : DoctorFields())
            if (f.DataType != T::datBlob)
                columns << f.Name;
        manager.Source = QStringLiteral("SELECT %1, %2 AS FULLNAME FROM Doctors ORDER BY "
                                        "LastName, FirstName, MiddleName")
                             .arg(columns.join(QStringLiteral(", ")), QLatin1String(FullNameSql));
        manager.KeyFields = {QStringLiteral("DOCTORID")};
        for (TDAServerField f : DoctorFields())
            if (f.DataType != T::datBlob) {
                // f is a copy, so making the field optional and read-only here does not touch the
                // editor's definition.
                f.Required = false;
                f.ReadOnly = true;
                manager.Fields.push_back(f);
            }
        // FULLNAME is computed by the SELECT and has no column in Doctors, hence it is added by
        // hand and read-only.
        manager.Fields.push_back(ReadOnlyField("FULLNAME", T::datString, 200));
        schema->Tables.push_back(manager);

        TDAServerTable numbers;
        numbers.Name = QStringLiteral("ProviderNumbersByDoctor");
        // Both joins are inner joins, so a number shows up only when its type and its location
        // exist. The caller must supply DOCTORID, since the query covers a single provider.
        numbers.Source = QStringLiteral(
            "SELECT n.PROVIDERNUMBERID, n.PROVIDERNUMBERTYPEID, t.PROVIDERNUMBERTYPENAME, "
            "n.DOCTORID, n.LOCATIONID, l.LOCATIONNAME, n.PROVIDERNUMBER, n.GROUPNUMBER "
            "FROM ProvNum n JOIN ProvNumT t ON t.PROVIDERNUMBERTYPEID = n.PROVIDERNUMBERTYPEID "
            "JOIN LOCATIONS l ON l.LOCATIONID = n.LOCATIONID WHERE n.DOCTORID = :DOCTORID "
            "ORDER BY l.LOCATIONNAME, n.PROVIDERNUMBERTYPEID");
        // The rows come from three tables but belong to ProvNum, which is named here as the table
        // to update. The type name and location name come from the joined tables and are therefore
        // read-only fields.
        numbers.UpdateTable = QStringLiteral("ProvNum");
        numbers.KeyFields = {QStringLiteral("PROVIDERNUMBERID")};
        numbers.Fields = {ServerField("PROVIDERNUMBERID", T::datInteger, 0, true),
                          ServerField("PROVIDERNUMBERTYPEID", T::datInteger, 0, true),
                          ReadOnlyField("PROVIDERNUMBERTYPENAME", T::datString, 50),
                          ServerField("DOCTORID", T::datInteger, 0, true),
                          ServerField("LOCATIONID", T::datInteger, 0, true),
                          ReadOnlyField("LOCATIONNAME", T::datString, 50),
                          ServerField("PROVIDERNUMBER", T::datString, 30),
                          ServerField("GROUPNUMBER", T::datString, 30)};
        // This is the alias ProvNum has in the SELECT above; change the two together.
        numbers.Aliases = {QStringLiteral("n")};
        schema->Tables.push_back(numbers);

        TDAServerTable types;
        types.Name = QStringLiteral("ProviderNumberTypes");
        // A plain ID and name list in ID order. The manager table further down reads the same rows
        // by name and adds IDENTIFIERTYPE.
        types.Source = QStringLiteral("SELECT PROVIDERNUMBERTYPEID, PROVIDERNUMBERTYPENAME FROM "
                                      "ProvNumT ORDER BY PROVIDERNUMBERTYPEID");
        types.KeyFields = {QStringLiteral("PROVIDERNUMBERTYPEID")};
        types.Fields = {ServerField("PROVIDERNUMBERTYPEID", T::datInteger),
                        ServerField("PROVIDERNUMBERTYPENAME", T::datString, 50)};
        schema->Tables.push_back(types);

        TDAServerTable typeEditor;
        typeEditor.Name = QStringLiteral("ProviderNumberTypeEditor");
        typeEditor.Source = QStringLiteral("ProvNumT");
        typeEditor.KeyFields = {QStringLiteral("PROVIDERNUMBERTYPEID")};
        typeEditor.Fields = {ServerField("PROVIDERNUMBERTYPEID", T::datInteger, 0, true),
                             Captioned(ServerField("PROVIDERNUMBERTYPENAME", T::datString, 50,
                                                   true),
                                       "Provider Number Type Name"),
                             ServerField("IDENTIFIERTYPE", T::datString, 2)};
        schema->Tables.push_back(typeEditor);
        // Copied after the editor's key and fields are set, so the manager inherits them. Its
        // SELECT must therefore return the same three columns; only the name and the source
        // differ.
        TDAServerTable typeManager = typeEditor;
        typeManager.Name = QStringLiteral("ProviderNumberTypeManager");
        typeManager.Source = QStringLiteral("SELECT PROVIDERNUMBERTYPEID, PROVIDERNUMBERTYPENAME, "
                                            "IDENTIFIERTYPE FROM ProvNumT ORDER BY "
                                            "PROVIDERNUMBERTYPENAME");
        schema->Tables.push_back(typeManager);

        TDAServerTable locations;
        locations.Name = QStringLiteral("ActiveLocations");
        // The comparison is not true for NULL, so a location without a value in LOCATIONINACTIVE
        // is not listed either.
        locations.Source = QStringLiteral("SELECT LOCATIONID, LOCATIONNAME FROM LOCATIONS WHERE "
                                          "LOCATIONINACTIVE <> 'T' ORDER BY LOCATIONID");
        locations.KeyFields = {QStringLiteral("LOCATIONID")};
        locations.Fields = {ServerField("LOCATIONID", T::datInteger),
                            ServerField("LOCATIONNAME", T::datString, 50)};
        schema->Tables.push_back(locations);

        // One definition is published under two names, so both tables return the same rows in the
        // same order.
        for (const char *name : {"DoctorSpecialties", "DoctorTypeList"})
            schema->Tables.push_back(DoctorTypeTable(QLatin1String(name)));

        // The Select members that FacilityKind fills are left alone here, because the provider
        // pick list is a separate TSelectDataSource with a custom data column.
        TLocalRecordKind kind;
        kind.DataID = ProvidersDataID;
        kind.PermissionKey = ProvidersDataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Letter case does not matter: "m" and "M" both give male. An empty or other code gives unknown
// rather than an error.
TSex SexOf(const QString &code) {
    if (code.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return TSex::sexMale;
    if (code.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return TSex::sexFemale;
    return TSex::sexUnknown;
}

// Adds typed provider calls to the record kind's tables. Reading calls treat an unknown ID as an
// empty result, while deleting calls throw when the record is still in use.
class TDoctorService final : public TRecordKindService<TDoctorSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // An ID without a row gives a default-constructed object, not null, so a caller tells a
    // missing provider by the fields that stayed unset.
    std::unique_ptr<TDoctor> GetDoctor(qint32 DoctorID) override {
        auto doctor = std::make_unique<TDoctor>();
        Fill(*doctor, DoctorID);
        return doctor;
    }

    // Returns a null string when there is no such provider. The name is built by the database with
    // the same expression as the manager's FULLNAME, so both show the same text.
    QString GetDoctorName(qint32 DoctorID) override {
        QSqlQuery q = LocalSqlRun(
            Db(), QStringLiteral("SELECT %1 FROM Doctors WHERE DoctorID = ?").arg(FullNameSql),
            {DoctorID});
        return q.next() ? q.value(0).toString() : QString();
    }

    // The result has one entry per requested ID in the same order, with repeated IDs repeated and
    // unknown IDs left as default objects. A null array gives an empty list. Each entry costs one
    // query.
    std::unique_ptr<TDoctors> GetDoctors(TIntegerArray *DoctorIDs) override {
        auto result = std::make_unique<TDoctors>();
        for (int i = 0; DoctorIDs && i < DoctorIDs->Count(); ++i)
            Fill(*result->Add(), (*DoctorIDs)[i]);
        return result;
    }

    // A number row counts as a use when its number or its group number holds more than blanks. A
    // row with an empty number and group number "42" blocks the deletion; a row with both blank
    // does not.
    void DeleteProviderNumberType(qint32 ProviderNumberTypeID) override {
        CheckPermission(8);
        QSqlDatabase db = Db();
        // Opened before the count, so the check and both deletions belong to one transaction. The
        // exception below leaves the method before Commit is reached.
        TLocalTransaction transaction(db);
        if (Count(QStringLiteral("SELECT COUNT(*) FROM ProvNum WHERE PROVIDERNUMBERTYPEID = ? AND "
                                 "(TRIM(COALESCE(PROVIDERNUMBER, '')) <> '' OR "
                                 "TRIM(COALESCE(GROUPNUMBER, '')) <> '')"),
                  {ProviderNumberTypeID}) > 0)
            throw EProviderNumberTypeInUse(
                QStringLiteral("The provider number type is in use by provider numbers and "
                               "cannot be deleted."),
                ProviderNumberTypeID);
        // The blank rows every provider's editor makes go with the type.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProvNum WHERE PROVIDERNUMBERTYPEID = ?"),
                    {ProviderNumberTypeID});
        // The type goes last, after the number rows that point to it, so that at no step does a
        // row name a type that is gone.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProvNumT WHERE PROVIDERNUMBERTYPEID = ?"),
                    {ProviderNumberTypeID});
        transaction.Commit();
    }

    // A type that referring providers' numbers use stays; its blank numbers go with it.
    void DeleteReferProviderNumberType(qint32 ReferNumberTypeID) override {
        // Checked before the transaction starts, so a refused user causes no database work. The
        // steps then match DeleteProviderNumberType, except that a referral number has one text
        // column to test instead of two.
        CheckPermission(8);
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        if (Count(QStringLiteral("SELECT COUNT(*) FROM RefrNum WHERE ReferNumberTypeID = ? AND "
                                 "TRIM(COALESCE(ReferNumber, '')) <> ''"),
                  {ReferNumberTypeID}) > 0)
            throw EReferProviderNumberTypeInUse(
                QStringLiteral("The referring provider number type is in use by referral numbers "
                               "and cannot be deleted."),
                ReferNumberTypeID);
        // After the check above, the rows left for this type have blank numbers, so no entered
        // number is lost.
        LocalSqlRun(db, QStringLiteral("DELETE FROM RefrNum WHERE ReferNumberTypeID = ?"),
                    {ReferNumberTypeID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM RefrNumT WHERE ReferNumberTypeID = ?"),
                    {ReferNumberTypeID});
        transaction.Commit();
    }

    // Patients, charges and visits keep naming the provider: it stays while any does.
    void DeleteDoctor(qint32 DoctorID) override {
        CheckPermission(8);
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        // The three counts are added up, and just whether the sum is above zero matters. The
        // placeholders are positional, so the same ID is bound four times. A visit naming the
        // provider both as billing and as supervising doctor counts once because of the OR: 2
        // patients, 5 charges and 1 such visit give 8.
        const int uses = Count(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM Patients WHERE DoctorID = ?) + "
                           "(SELECT COUNT(*) FROM Trans WHERE DoctorID = ?) + "
                           "(SELECT COUNT(*) FROM Visits WHERE BILLINGDOCTORID = ? OR "
                           "SupervisingDoctorID = ?)"),
            {DoctorID, DoctorID, DoctorID, DoctorID});
        if (uses > 0)
            throw EROException(QStringLiteral("The provider cannot be deleted: patients or "
                                              "charges refer to it."));
        // Provider numbers belong to the provider and do not block the deletion, even when filled
        // in. They are removed first so that none is left without its provider.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ProvNum WHERE DOCTORID = ?"), {DoctorID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM Doctors WHERE DoctorID = ?"), {DoctorID});
        transaction.Commit();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }

    // Values are bound in the order of the question marks. A query without a row counts as 0,
    // which the deletions above read as not in use.
    int Count(const QString &sql, const QVariantList &values) const {
        QSqlQuery q = LocalSqlRun(Db(), sql, values);
        return q.next() ? q.value(0).toInt() : 0;
    }

    // Copies one provider's row into the object and leaves it untouched when there is no row.
    // Values are read by position, so a column inserted in the middle of the SELECT shifts the
    // indexes after it; add new ones at the end. ISSOCIALSECURITY decides where the tax number
    // goes: exactly "F" makes it the EIN, while "T", blank or NULL makes it the SSN.
    void Fill(TDoctor &doctor, qint32 DoctorID) const {
        QSqlQuery q = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT DoctorID, NAMEPREFIX, FirstName, MiddleName, LastName, "
                           "NAMESUFFIX, NameAlias, SEX, PINNUMBER, CLIANUMBER, NPINUMBER, "
                           "NPIGROUPNUMBER, TAXONOMYCODE, TAXNUMBER, ISSOCIALSECURITY, DEANUMBER, "
                           "SUPERBILLID FROM Doctors WHERE DoctorID = ?"),
            {DoctorID});
        if (!q.next())
            return;
        doctor.SetDoctorID(q.value(0).toInt());
        doctor.SetNamePrefix(q.value(1).toString());
        doctor.SetFirstName(q.value(2).toString());
        doctor.SetMiddleName(q.value(3).toString());
        doctor.SetLastName(q.value(4).toString());
        doctor.SetNameSuffix(q.value(5).toString());
        doctor.SetNameAlias(q.value(6).toString());
        doctor.SetSex(SexOf(q.value(7).toString()));
        doctor.SetPINNumber(q.value(8).toString());
        doctor.SetCLIANumber(q.value(9).toString());
        doctor.SetNPINumber(q.value(10).toString());
        doctor.SetNPIGroupNumber(q.value(11).toString());
        doctor.SetTaxonomyCode(q.value(12).toString());
        // The tax number is one or the other, as the provider's kind of it says.
        if (q.value(14).toString() == QLatin1String("F"))
            doctor.SetEIN(q.value(13).toString());
        else
            doctor.SetSSN(q.value(13).toString());
        doctor.SetDEANumber(q.value(15).toString());
        // A NULL superbill reads as 0.
        doctor.SetSuperbillID(q.value(16).toInt());
    }
};

// -- facilities

const QString FacilitiesDataID = QStringLiteral("Facilites");

// Unlike the provider kind, this one also fills the Select members, so its pick list is described
// together with its tables.
const TLocalRecordKind &FacilityKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("FacilitiesSvc");
        TDAServerTable editor;
        editor.Name = QStringLiteral("FacilityEditor");
        editor.Source = QStringLiteral("Facility");
        editor.KeyFields = {QStringLiteral("FACILITYID")};
        editor.Fields = {ServerField("FACILITYID", T::datInteger, 0, true),
                         Captioned(ServerField("FACILITYNAME", T::datString, 50, true),
                                   "Facility Name"),
                         ServerField("PHONENUMBER", T::datString, 10),
                         ServerField("PHONEEXTENSION", T::datString, 8),
                         ServerField("FAXNUMBER", T::datString, 10),
                         ServerField("STREET", T::datString, 40),
                         ServerField("STREET2", T::datString, 25),
                         ServerField("CITY", T::datString, 25),
                         ServerField("STATE", T::datString, 2),
                         ServerField("ZIPCODE", T::datString, 9),
                         ServerField("FACILITYINSURANCEID", T::datString, 15),
                         ServerField("FACILITYINSURANCEIDQUAL", T::datString, 2),
                         ServerField("NPINUMBER", T::datString, 10),
                         ServerField("FACILITYDIRECTIONS", T::datMemo),
                         ServerField("FACILITYMAP", T::datBlob),
                         ServerField("FACILITYINACTIVE", T::datString, 1)};
        schema->Tables.push_back(editor);

        // The patterns come escaped and upper-cased; an empty one matches everything.
        TDAServerTable manager;
        manager.Name = QStringLiteral("FacilityManager");
        // ShowAll = 1 passes over both tests. Otherwise the name pattern and the status must both
        // hold: NamePattern 'MERCY' with ActiveStatus 2 lists the inactive facilities with MERCY
        // anywhere in the name. The directions and the map are not selected, which keeps large
        // values out of the list.
        manager.Source = QStringLiteral(
            "SELECT FACILITYID, FACILITYNAME, FAXNUMBER, FACILITYINACTIVE FROM Facility "
            "WHERE :ShowAll = 1 OR ((:NamePattern = '' OR UPPER(FACILITYNAME) LIKE '%' || "
            ":NamePattern || '%' ESCAPE '\\') AND (:ActiveStatus = 0 OR (:ActiveStatus = 1 AND "
            "FACILITYINACTIVE <> 'T') OR (:ActiveStatus = 2 AND FACILITYINACTIVE = 'T'))) "
            "ORDER BY FACILITYNAME");
        manager.KeyFields = {QStringLiteral("FACILITYID")};
        manager.Fields = {ServerField("FACILITYID", T::datInteger),
                          ServerField("FACILITYNAME", T::datString, 50),
                          ServerField("FAXNUMBER", T::datString, 10),
                          ServerField("FACILITYINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = FacilitiesDataID;
        kind.PermissionKey = FacilitiesDataID;
        kind.Schema = schema;
        // The pick list shows active facilities by name. Its condition is the same test that
        // ActiveStatus 1 applies in FacilityManager, so a change to how inactive rows are marked
        // concerns both.
        kind.SelectTable = QStringLiteral("Facility");
        kind.SelectIDColumn = QStringLiteral("FACILITYID");
        kind.SelectNameColumn = QStringLiteral("FACILITYNAME");
        kind.SelectActiveCondition = QStringLiteral("FACILITYINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("FACILITYNAME");
        return kind;
    }();
    return Kind;
}

class TFacilitiesService final : public TRecordKindService<TFacilitiesSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A null Search falls back to a default-constructed one, which must stay alive as long as the
    // reference s is used. The parameter names have to match the placeholders of the
    // FacilityManager SELECT.
    std::unique_ptr<TROBinaryMemoryStream>
    FacilityManager(TFacilityManagerSearch *Search) override {
        TFacilityManagerSearch empty;
        const TFacilityManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("FacilityManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.FacilityName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    // Visits keep naming their place of service: it stays while any does.
    void DeleteFacility(qint32 FacilityID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction transaction(db);
        // Counted inside the transaction that also holds the deletion. One visit is enough to
        // refuse, and the exception then skips the DELETE and the Commit.
        QSqlQuery uses = LocalSqlRun(
            db, QStringLiteral("SELECT COUNT(*) FROM Visits WHERE FacilityID = ?"), {FacilityID});
        if (uses.next() && uses.value(0).toInt() > 0)
            throw EROException(QStringLiteral("The facility cannot be deleted: visits refer to "
                                              "it."));
        LocalSqlRun(db, QStringLiteral("DELETE FROM Facility WHERE FACILITYID = ?"), {FacilityID});
        transaction.Commit();
    }
};

} // namespace

// The expression names its columns without a table alias, so a query using it must have them
// unambiguous. Joining the parts leaves a gap for each blank one: "Dr", "", "", "Lee" gives three
// spaces, which the inner REPLACE makes one, and a single blank part gives two, which the outer
// one handles. The outer TRIM removes a gap at either end before the suffix is added.
QString DoctorFullNameSql() {
    return QLatin1String(FullNameSql);
}

// The caller chooses just the published name; the query, the key and the fields are the same for
// each use.
TDAServerTable DoctorTypeTable(const QString &name) {
    TDAServerTable specialties;
    specialties.Name = name;
    specialties.Source = QStringLiteral("SELECT DOCTORTYPEID, DOCTORTYPENAME FROM DoctorType ORDER "
                                        "BY DOCTORTYPENAME");
    specialties.KeyFields = {QStringLiteral("DOCTORTYPEID")};
    specialties.Fields = {ServerField("DOCTORTYPEID", TDADataType::datInteger),
                          ServerField("DOCTORTYPENAME", TDADataType::datString, 30)};
    return specialties;
}

// Registers both record kinds with the factories of their services, and adds the provider pick
// list in between.
void RegisterDoctorServices(TLocalServer &server) {
    RegisterRecordKind(server, DoctorKind(), RecordKindServiceFactory<TDoctorService>());

    TSelectDataSource providers;
    providers.DataID = ProvidersDataID;
    providers.Table = QStringLiteral("Doctors");
    providers.IDColumn = QStringLiteral("DoctorID");
    // The last name comes first here, unlike in the full name: "Lee, Ann". With a blank or NULL
    // first name the CASE takes its ELSE branch and the result is "Lee" without a comma.
    providers.NameColumn = QStringLiteral(
        "TRIM(LastName) || CASE WHEN TRIM(FirstName) <> '' THEN ', ' || TRIM(FirstName) "
        "ELSE '' END");
    // Carries the provider's superbill with the entry: superbill 12 gives "SB=12". COALESCE is
    // needed because joining text with NULL gives NULL; a provider without a superbill gets "SB="
    // instead.
    providers.CustomDataColumn = QStringLiteral("'SB=' || COALESCE(SUPERBILLID, '')");
    providers.ActiveCondition = QStringLiteral("DoctorInactive <> 'T'");
    providers.Order = QStringLiteral("LastName, FirstName, MiddleName");
    AddSelectDataSource(providers);

    RegisterRecordKind(server, FacilityKind(), RecordKindServiceFactory<TFacilitiesService>());
}

/*
 * Serves the practice's address books: pharmacies, the master list of pharmacies, patients'
 * favourite pharmacies, contacts, employers, locations and payor ID groups. For each there is a
 * function that builds a static record kind, the schema of editor and list tables, and a class
 * derived from TRecordKindService that adds searches and deletions to the generic reading and
 * changing. A search travels from the client's search object through DirPattern into named
 * parameters, which the conditions built by DirContains and DirStatus use in the list's query. The
 * deletions run in a transaction and, for pharmacies, employers and locations, first count the
 * records that still refer to the entry. Contacts also carry an owner, which is checked on
 * reading, changing and deleting.
 */
#include "PracticeDirectoryServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QSqlQuery>
#include <QUuid>

namespace {

using T = TDADataType;

// The result is a handle to the server's connection, not a new connection. DirCount therefore runs
// inside a transaction that its caller has begun through another handle.
QSqlDatabase DirDb(TLocalServer &server) {
    return server.Database().Database();
}

// Runs a counting query and returns the first column of its first row, or 0 when there is no row.
// The delete methods use it to look for records that still refer to the entry.
int DirCount(TLocalServer &server, const QString &sql, const QVariantList &values) {
    QSqlQuery q = LocalSqlRun(DirDb(server), sql, values);
    return q.next() ? q.value(0).toInt() : 0;
}

// The 'T'/'F' flags of the network's service levels and specialties, in table order.
const char *const DirServiceLevelFlags[] = {
    "SL_SUP_NEWRX",   "SL_SUP_REFILL",   "SL_SUP_CHANGE",      "SL_SUP_RXFILL",
    "SL_SUP_CANCEL",  "SL_SUP_MEDHISTORY", "SL_SUP_ELIGIBILITY", "SL_SUP_RESUPPLY",
    "SL_SUP_CENSUS",  "SL_SUP_CCR",      "SL_SUP_CONTROLLEDSUBSTANCE"};
// The order of both arrays matters. GetPatientPharmacyList selects the 11 service levels and then
// these 6 specialties and reads them by index: SL_SUP_NEWRX is flag 0, SP_SUP_MAILORDER flag 11,
// SP_SUP_TWENTYFOURHOURSTORE flag 16. A name inserted in between would shift the meaning of those
// after it.
const char *const DirSpecialtyFlags[] = {"SP_SUP_MAILORDER",   "SP_SUP_FAX",
                                      "SP_SUP_RETAIL",      "SP_SUP_SPECIALTY",
                                      "SP_SUP_LONGTERMCARE", "SP_SUP_TWENTYFOURHOURSTORE"};

// Appends a one-character text field for each name, in array order. An array passed as a pointer
// loses its length, so callers give the count with std::size.
void DirAddFlags(std::vector<TDAServerField> &fields, const char *const *names, size_t count,
              bool readOnly) {
    for (size_t i = 0; i < count; ++i)
        fields.push_back(readOnly ? ReadOnlyField(names[i], T::datString, 1)
                                  : ServerField(names[i], T::datString, 1));
}

// "(:P = '' OR UPPER(COLUMN) LIKE '%' || :P || '%' ESCAPE '\')": the patterns come escaped and
// upper-cased, an empty one matches everything.
QString DirContains(const char *column, const char *parameter) {
    // With "CITY" and "CityPattern", the pattern LIN finds Berlin, since the column is upper-cased
    // as well. COALESCE makes a NULL column an empty text, a plain mismatch for a pattern that is
    // not empty. The arg call with two texts fills both markers in one pass; a percent sign before
    // a quote is no marker and stays.
    return QStringLiteral("(:%2 = '' OR UPPER(COALESCE(%1, '')) LIKE '%' || :%2 || '%' ESCAPE "
                          "'\\')")
        .arg(QLatin1String(column), QLatin1String(parameter));
}

// 0 any, 1 the flag off ("active"), 2 the flag on.
QString DirStatus(const char *column, const char *parameter) {
    // A NULL flag counts as off through COALESCE, so status 1 keeps rows with 'F' or NULL and
    // status 2 those with 'T'. A status other than 0, 1 or 2 matches no row.
    return QStringLiteral("(:%2 = 0 OR (:%2 = 1 AND COALESCE(%1, 'F') <> 'T') OR (:%2 = 2 AND "
                          "%1 = 'T'))")
        .arg(QLatin1String(column), QLatin1String(parameter));
}

// Prepares a typed search text for DirContains. Text criteria must go through it: unescaped, a '%'
// or '_' typed by the user would act as a wildcard in the LIKE.
Variant DirPattern(const QString &text) {
    return Variant(LocalContainsPattern(text));
}

// -- pharmacies

const QString PharmaciesDataID = QStringLiteral("Pharmacies");

// The columns of the Pharmacy table for the editor; the manager picks some of them by name. The
// practice may change the address, the comments and the favourite flag, while the last fields of
// the list and those added below it are read-only.
std::vector<TDAServerField> PharmacyFields() {
    std::vector<TDAServerField> fields = {
        ServerField("PHARMACYID", T::datString, 32, true),
        Captioned(ServerField("PHARMACYNAME", T::datString, 50, true), "Pharmacy Name"),
        ServerField("PHONENUMBER", T::datString, 10),
        ServerField("FAXNUMBER", T::datString, 10),
        ServerField("PHONEEXTENSION", T::datString, 15),
        ServerField("STREET", T::datString, 40),
        ServerField("STREET2", T::datString, 35),
        ServerField("CITY", T::datString, 35),
        ServerField("STATE", T::datString, 2),
        ServerField("ZIPCODE", T::datString, 9),
        ServerField("ACCEPTSFAXEDRX", T::datString, 1),
        ServerField("PHARMACYINACTIVE", T::datString, 1),
        ServerField("FAVORITE", T::datString, 1),
        ServerField("NPI", T::datString, 10),
        ServerField("PHARMACYDIRECTIONS", T::datMemo),
        ServerField("PHARMACYMAP", T::datBlob),
        ServerField("PHARMACYCOMMENTS", T::datMemo),
        ServerField("HASCOMMENTS", T::datString, 1),
        // The network's identification is the network's to change, not the practice's.
        ReadOnlyField("PHARMACYLISTNAME", T::datString, 50),
        ReadOnlyField("NCPDPID", T::datString, 7),
        ReadOnlyField("STORENUMBER", T::datString, 35)};
    // The last argument makes the flags read-only, like the identification above. They follow in
    // the order of the two arrays, service levels first.
    DirAddFlags(fields, DirServiceLevelFlags, std::size(DirServiceLevelFlags), true);
    DirAddFlags(fields, DirSpecialtyFlags, std::size(DirSpecialtyFlags), true);
    fields.push_back(ReadOnlyField("DATASOURCE", T::datString, 1));
    return fields;
}

// Describes pharmacies as an editor on the Pharmacy table and a searchable, read-only list. The
// object is built on the first call and shared by later ones, as with the other kinds here.
const TLocalRecordKind &PharmacyKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PharmacySvc");
        TDAServerTable editor;
        editor.Name = QStringLiteral("PharmacyEditor");
        editor.Source = QStringLiteral("Pharmacy");
        editor.KeyFields = {QStringLiteral("PHARMACYID")};
        editor.Fields = PharmacyFields();
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("PharmacyManager");
        // ShowAll = 1 overrides the other criteria. The Surescripts test compares two truth
        // values: status 1 makes the left side true and keeps rows with an NCPDPID that is not
        // blank, status 2 makes it false and keeps the rest. Type 1 asks for retail, type 2 for
        // mail order. One arg call fills the eight markers in a single pass, so the percent signs
        // inside the inserted conditions are not mistaken for markers.
        manager.Source =
            QStringLiteral("SELECT PHARMACYID, PHARMACYNAME, PHONENUMBER, FAXNUMBER, STREET, "
                           "STREET2, CITY, STATE, ZIPCODE, ACCEPTSFAXEDRX, PHARMACYINACTIVE, "
                           "PHONEEXTENSION, FAVORITE, NCPDPID, SP_SUP_MAILORDER, NPI FROM Pharmacy "
                           "WHERE :ShowAll = 1 OR (%1 AND %2 AND %3 AND %4 AND %5 AND %6 AND %7 "
                           "AND %8 AND (:SurescriptsStatus = 0 OR (:SurescriptsStatus = 1) = "
                           "(TRIM(COALESCE(NCPDPID, '')) <> '')) AND (:PharmacyType = 0 OR "
                           "(:PharmacyType = 1 AND SP_SUP_RETAIL = 'T') OR (:PharmacyType = 2 AND "
                           "SP_SUP_MAILORDER = 'T'))) ORDER BY PHARMACYNAME")
                .arg(DirContains("PHARMACYNAME", "NamePattern"),
                     DirContains("STREET", "StreetPattern"), DirContains("CITY", "CityPattern"),
                     DirContains("STATE", "StatePattern"), DirContains("ZIPCODE", "ZipPattern"),
                     DirContains("NCPDPID", "NCPDPPattern"),
                     DirStatus("PHARMACYINACTIVE", "ActiveStatus"),
                     // Favourites are the flag on: 1 asks for them, 2 for the others.
                     QStringLiteral("(:FavoriteStatus = 0 OR (:FavoriteStatus = 1) = "
                                    "(FAVORITE = 'T'))"));
        manager.KeyFields = {QStringLiteral("PHARMACYID")};
        // Copying by name keeps each type and length in one place, the editor's list. The names
        // must agree with the SELECT above. A name that the editor does not have would be passed
        // over without a message, so a misspelled one just leaves its field out.
        for (const char *name :
             {"PHARMACYID", "PHARMACYNAME", "PHONENUMBER", "FAXNUMBER", "STREET", "STREET2",
              "CITY", "STATE", "ZIPCODE", "ACCEPTSFAXEDRX", "PHARMACYINACTIVE", "PHONEEXTENSION",
              "FAVORITE", "NCPDPID", "SP_SUP_MAILORDER", "NPI"})
            for (const TDAServerField &f : editor.Fields)
                if (f.Name == QLatin1String(name)) {
                    // The change is made on a copy so that the editor keeps its required and
                    // writable fields.
                    TDAServerField copy = f;
                    copy.Required = false;
                    copy.ReadOnly = true;
                    manager.Fields.push_back(copy);
                }
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = PharmaciesDataID;
        kind.PermissionKey = PharmaciesDataID;
        kind.Schema = schema;
        // These values describe a plain selection from the table: its key, its name, the condition
        // that leaves out inactive pharmacies, and the order by name.
        kind.SelectTable = QStringLiteral("Pharmacy");
        kind.SelectIDColumn = QStringLiteral("PHARMACYID");
        kind.SelectNameColumn = QStringLiteral("PHARMACYNAME");
        kind.SelectActiveCondition = QStringLiteral("PHARMACYINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("PHARMACYNAME");
        return kind;
    }();
    return Kind;
}

// Adds the search and the guarded deletion to the generic operations. Permission checks here and
// in the other services use bits: 1 for reading, 2 for adding and 8 for deleting.
class TPharmacyService final : public TRecordKindService<TPharmacySvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    PharmacyManager(TPharmacyManagerSearch *Search) override {
        // Without a search object the default criteria of an empty one apply. The other searches
        // here treat a null object in the same way.
        TPharmacyManagerSearch empty;
        const TPharmacyManagerSearch &s = Search ? *Search : empty;
        // Texts go through DirPattern; the status and type values go as their numbers, which the
        // query compares with 0, 1 and 2. Each name must equal a placeholder in the query, or the
        // criterion does not reach it.
        return ReadTable(QStringLiteral("PharmacyManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("NamePattern"), DirPattern(s.PharmacyName())},
                          {QStringLiteral("StreetPattern"), DirPattern(s.Street())},
                          {QStringLiteral("CityPattern"), DirPattern(s.City())},
                          {QStringLiteral("StatePattern"), DirPattern(s.State())},
                          {QStringLiteral("ZipPattern"), DirPattern(s.Zipcode())},
                          {QStringLiteral("NCPDPPattern"), DirPattern(s.NCPDPID())},
                          {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))},
                          {QStringLiteral("FavoriteStatus"), Variant(int(s.FavoriteStatus()))},
                          {QStringLiteral("SurescriptsStatus"),
                           Variant(int(s.SurescriptsStatus()))},
                          {QStringLiteral("PharmacyType"), Variant(int(s.PharmacyType()))}});
    }

    // A patient's favourite keeps naming the pharmacy: it stays while any does.
    void DeletePharmacy(const QString &PharmacyID) override {
        CheckPermission(8);
        // The count and the deletion belong to one transaction. The check is needed because a
        // patient's list joins Pharmacy with an inner join: a favourite whose pharmacy is gone
        // would drop out of the list while its row and its place remained. With a key that matches
        // no pharmacy nothing is deleted and no error is raised.
        TLocalTransaction transaction(DirDb(Server()));
        if (DirCount(Server(),
                    QStringLiteral("SELECT COUNT(*) FROM PatientPharmacyDetails WHERE PHARMACYID "
                                   "= ?"),
                    {PharmacyID}) > 0)
            throw EROException(QStringLiteral("The pharmacy cannot be deleted: it is a favorite "
                                              "of patients."));
        LocalSqlRun(DirDb(Server()), QStringLiteral("DELETE FROM Pharmacy WHERE PHARMACYID = ?"),
                    {PharmacyID});
        transaction.Commit();
    }
};

// Describes the PharmacyMaster table, a separate list from the practice's own pharmacies. There is
// one table, the manager, no editor, and its fields are read-only.
const TLocalRecordKind &PharmacyMasterKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PharmacyMasterSvc");
        TDAServerTable manager;
        manager.Name = QStringLiteral("PharmacyMasterManager");
        // The service level columns of the SELECT come from the same array that DirAddFlags uses
        // for the fields below, so a flag added to the array reaches both. The specialties are not
        // part of this list.
        QStringList flags;
        for (const char *flag : DirServiceLevelFlags)
            flags << QLatin1String(flag);
        // The first marker takes the joined flag names, the other six the conditions: five text
        // criteria and the inactive flag. The state is selected but is no criterion here, unlike
        // in the pharmacy search.
        manager.Source =
            QStringLiteral("SELECT PHARMACYMASTERID, PHARMACYNAME, PHONENUMBER, FAXNUMBER, "
                           "STREET, STREET2, CITY, STATE, ZIPCODE, PHARMACYINACTIVE, "
                           "PHONEEXTENSION, NCPDPID, STORENUMBER, %1, DATASOURCE, "
                           "LASTMODIFIEDDATE FROM PharmacyMaster WHERE :ShowAll = 1 OR (%2 AND "
                           "%3 AND %4 AND %5 AND %6 AND %7) ORDER BY PHARMACYNAME")
                .arg(flags.join(QStringLiteral(", ")), DirContains("PHARMACYNAME", "NamePattern"),
                     DirContains("STREET", "StreetPattern"), DirContains("CITY", "CityPattern"),
                     DirContains("ZIPCODE", "ZipPattern"), DirContains("NCPDPID", "NCPDPPattern"),
                     DirStatus("PHARMACYINACTIVE", "ActiveStatus"));
        manager.KeyFields = {QStringLiteral("PHARMACYMASTERID")};
        manager.Fields = {ReadOnlyField("PHARMACYMASTERID", T::datString, 32),
                          ReadOnlyField("PHARMACYNAME", T::datString, 50),
                          ReadOnlyField("PHONENUMBER", T::datString, 10),
                          ReadOnlyField("FAXNUMBER", T::datString, 10),
                          ReadOnlyField("STREET", T::datString, 40),
                          ReadOnlyField("STREET2", T::datString, 35),
                          ReadOnlyField("CITY", T::datString, 35),
                          ReadOnlyField("STATE", T::datString, 2),
                          ReadOnlyField("ZIPCODE", T::datString, 9),
                          ReadOnlyField("PHARMACYINACTIVE", T::datString, 1),
                          ReadOnlyField("PHONEEXTENSION", T::datString, 15),
                          ReadOnlyField("NCPDPID", T::datString, 7),
                          ReadOnlyField("STORENUMBER", T::datString, 35)};
        // Added at this point so that the fields keep the order of the SELECT, with the flags
        // between STORENUMBER and DATASOURCE.
        DirAddFlags(manager.Fields, DirServiceLevelFlags, std::size(DirServiceLevelFlags), true);
        manager.Fields.push_back(ReadOnlyField("DATASOURCE", T::datString, 1));
        manager.Fields.push_back(ReadOnlyField("LASTMODIFIEDDATE", T::datDateTime));
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("PHARMACYMASTER");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Adds the search of the master list. Its criteria are those of the pharmacy search without state,
// favourite, Surescripts status and type.
class TPharmacyMasterService final : public TRecordKindService<TPharmacyMasterSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    PharmacyMasterManager(TPharmacyMasterManagerSearch *Search) override {
        TPharmacyMasterManagerSearch empty;
        const TPharmacyMasterManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("PharmacyMasterManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("NamePattern"), DirPattern(s.PharmacyName())},
                          {QStringLiteral("StreetPattern"), DirPattern(s.Street())},
                          {QStringLiteral("CityPattern"), DirPattern(s.City())},
                          {QStringLiteral("ZipPattern"), DirPattern(s.Zipcode())},
                          {QStringLiteral("NCPDPPattern"), DirPattern(s.NCPDPID())},
                          {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }
};

// Describes a patient's favourites as a head row and its lines: PatientPharmacy holds one row for
// the patient with a revision number, PatientPharmacyDetails one row for each pharmacy. Both
// tables are read by :PATIENTID.
const TLocalRecordKind &PatientPharmacyKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PatientPharmacySvc");
        TDAServerTable master;
        master.Name = QStringLiteral("PatientPharmacyEditor");
        // The names come from Patients and are read-only in the fields below. The inner join means
        // that a head row without its patient is not returned. Since two tables are joined,
        // UpdateTable names the one that changes go to.
        master.Source = QStringLiteral(
            "SELECT pp.PATIENTID, pp.REVISIONNUMBER, p.FIRSTNAME, p.MIDDLENAME, p.LASTNAME, "
            "p.GOBYNAME FROM PatientPharmacy pp JOIN Patients p ON p.PatientID = pp.PATIENTID "
            "WHERE pp.PATIENTID = :PATIENTID");
        master.UpdateTable = QStringLiteral("PatientPharmacy");
        master.KeyFields = {QStringLiteral("PATIENTID")};
        master.Fields = {ServerField("PATIENTID", T::datInteger, 0, true),
                         ServerField("REVISIONNUMBER", T::datInteger),
                         ReadOnlyField("FIRSTNAME", T::datString, 15),
                         ReadOnlyField("MIDDLENAME", T::datString, 15),
                         ReadOnlyField("LASTNAME", T::datString, 20),
                         ReadOnlyField("GOBYNAME", T::datString, 15)};
        master.Aliases = {QStringLiteral("pp")};
        schema->Tables.push_back(master);

        TDAServerTable details;
        details.Name = QStringLiteral("PatientPharmacyEditorDetails");
        // The lines come in the order of ORDERID, the place in the patient's list. Both joins are
        // inner, so a line is returned only while its patient and its pharmacy exist.
        details.Source = QStringLiteral(
            "SELECT d.PATIENTPHARMACYDETAILID, d.PATIENTID, d.PHARMACYID, d.ORDERID, "
            "p.FIRSTNAME, p.MIDDLENAME, p.LASTNAME, p.GOBYNAME, ph.PHARMACYNAME FROM "
            "PatientPharmacyDetails d JOIN Patients p ON p.PatientID = d.PATIENTID JOIN "
            "Pharmacy ph ON ph.PHARMACYID = d.PHARMACYID WHERE d.PATIENTID = :PATIENTID "
            "ORDER BY d.ORDERID");
        details.UpdateTable = QStringLiteral("PatientPharmacyDetails");
        details.KeyFields = {QStringLiteral("PATIENTPHARMACYDETAILID")};
        details.Fields = {ServerField("PATIENTPHARMACYDETAILID", T::datString, 32, true),
                          ServerField("PATIENTID", T::datInteger, 0, true),
                          ServerField("PHARMACYID", T::datString, 32, true),
                          ServerField("ORDERID", T::datInteger),
                          ReadOnlyField("FIRSTNAME", T::datString, 15),
                          ReadOnlyField("MIDDLENAME", T::datString, 15),
                          ReadOnlyField("LASTNAME", T::datString, 20),
                          ReadOnlyField("GOBYNAME", T::datString, 15),
                          ReadOnlyField("PHARMACYNAME", T::datString, 50)};
        details.Aliases = {QStringLiteral("d")};
        schema->Tables.push_back(details);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("PatientPharmacy");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Keeps the ordered list of a patient's pharmacies. Places count from 0, and adding and deleting
// work together to keep them free of gaps: adding takes the number of lines as the new place,
// which is free only as long as deleting closes the gap it leaves.
class TPatientPharmacyService final : public TRecordKindService<TPatientPharmacySvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // At the end of the list, unless the pharmacy is on it already.
    void AddPatientPharmacy(qint32 PatientID, const QString &PharmacyID) override {
        CheckPermission(2);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // The patient's head row must exist beside the lines, so it is created with revision 0 if
        // it is missing. OR IGNORE leaves an existing head row and its revision number alone.
        LocalSqlRun(db,
                    QStringLiteral("INSERT OR IGNORE INTO PatientPharmacy (PATIENTID, "
                                   "REVISIONNUMBER) VALUES (?, 0)"),
                    {PatientID});
        // The count is taken before the new row exists: with places 0, 1 and 2 in use it gives 3,
        // for an empty list 0. The line's own key is new each time, so ignoring a pharmacy that is
        // already listed rests on a unique key over patient and pharmacy in the table.
        LocalSqlRun(db,
                    QStringLiteral("INSERT OR IGNORE INTO PatientPharmacyDetails "
                                   "(PATIENTPHARMACYDETAILID, PATIENTID, PHARMACYID, ORDERID) "
                                   "VALUES (?, ?, ?, (SELECT COUNT(*) FROM PatientPharmacyDetails "
                                   "WHERE PATIENTID = ?))"),
                    {NewGuidKey(), PatientID, PharmacyID, PatientID});
        transaction.Commit();
    }

    // The ones after it move up a place.
    void DeletePatientPharmacy(qint32 PatientID, const QString &PharmacyID) override {
        CheckPermission(8);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // The place has to be read before the row is deleted, because the later update needs it. A
        // pharmacy that is not on the list gives no row, and the call ends without a change or an
        // error.
        QSqlQuery q = LocalSqlRun(db,
                                  QStringLiteral("SELECT ORDERID FROM PatientPharmacyDetails "
                                                 "WHERE PATIENTID = ? AND PHARMACYID = ?"),
                                  {PatientID, PharmacyID});
        if (q.next()) {
            const int order = q.value(0).toInt();
            LocalSqlRun(db,
                        QStringLiteral("DELETE FROM PatientPharmacyDetails WHERE PATIENTID = ? "
                                       "AND PHARMACYID = ?"),
                        {PatientID, PharmacyID});
            // Closes the gap: after place 1 of 0, 1, 2, 3 is deleted, 2 becomes 1 and 3 becomes 2.
            // Lines before the deleted one do not match the condition. Without this step the next
            // added pharmacy would get a place already in use.
            LocalSqlRun(db,
                        QStringLiteral("UPDATE PatientPharmacyDetails SET ORDERID = ORDERID - 1 "
                                       "WHERE PATIENTID = ? AND ORDERID > ?"),
                        {PatientID, order});
        }
        transaction.Commit();
    }

    std::unique_ptr<TPatientPharmacyList> GetPatientPharmacyList(qint32 PatientID) override {
        CheckPermission(1);
        // The flag columns get the prefix ph. because they are read from Pharmacy in a join.
        // Service levels are appended before specialties, which is the order the index numbers
        // below count on.
        QStringList flags;
        for (const char *flag : DirServiceLevelFlags)
            flags << QStringLiteral("ph.") + QLatin1String(flag);
        for (const char *flag : DirSpecialtyFlags)
            flags << QStringLiteral("ph.") + QLatin1String(flag);
        QSqlQuery q = LocalSqlRun(
            DirDb(Server()),
            QStringLiteral("SELECT d.PATIENTPHARMACYDETAILID, d.PATIENTID, d.ORDERID, "
                           "d.PHARMACYID, ph.PHARMACYNAME, ph.PHONENUMBER, ph.PHONEEXTENSION, "
                           "ph.FAXNUMBER, ph.STREET, ph.STREET2, ph.CITY, ph.STATE, ph.ZIPCODE, "
                           "ph.NCPDPID, %1 FROM PatientPharmacyDetails d JOIN Pharmacy ph ON "
                           "ph.PHARMACYID = d.PHARMACYID WHERE d.PATIENTID = ? ORDER BY "
                           "d.ORDERID")
                .arg(flags.join(QStringLiteral(", "))),
            {PatientID});
        auto list = std::make_unique<TPatientPharmacyList>();
        // The first 14 columns, 0 to 13, are read by position, so a column added to the SELECT
        // before the flags also moves their start at 14.
        while (q.next()) {
            TPatientPharmacy *p = list->Add();
            p->SetPatientPharmacyID(q.value(0).toString());
            p->SetPatientID(q.value(1).toInt());
            p->SetOrderID(q.value(2).toInt());
            p->SetPharmacyID(q.value(3).toString());
            p->SetName(q.value(4).toString());
            p->SetPhoneNumber(q.value(5).toString());
            p->SetPhoneExtension(q.value(6).toString());
            p->SetFaxNumber(q.value(7).toString());
            p->SetStreet(q.value(8).toString());
            p->SetStreet2(q.value(9).toString());
            p->SetCity(q.value(10).toString());
            p->SetState(q.value(11).toString());
            p->SetZipcode(q.value(12).toString());
            p->SetNCPDPID(q.value(13).toString());
            // Reads flag i from column 14 + i, the flags starting right after NCPDPID in column
            // 13. Index 0 to 10 are the service levels and 11 to 16 the specialties, so flag(11),
            // mail order, is column 25. Anything but 'T' counts as false.
            auto flag = [&](int i) { return q.value(14 + i).toString() == QLatin1String("T"); };
            auto *levels = new TPharmacyServiceLevels;
            levels->SetSupportsNewRx(flag(0));
            levels->SetSupportsRefill(flag(1));
            levels->SetSupportsChange(flag(2));
            levels->SetSupportsRxFill(flag(3));
            levels->SetSupportsCancel(flag(4));
            levels->SetSupportsMedHistory(flag(5));
            levels->SetSupportsEligibility(flag(6));
            levels->SetSupportsResupply(flag(7));
            levels->SetSupportsCensus(flag(8));
            levels->SetSupportsCCR(flag(9));
            levels->SetSupportsControlledSubstance(flag(10));
            p->SetServiceLevels(levels);
            auto *types = new TPharmacySpecialtyTypes;
            types->SetSupportsMailOrder(flag(11));
            types->SetSupportsFax(flag(12));
            types->SetSupportsRetail(flag(13));
            types->SetSupportsSpecialty(flag(14));
            types->SetSupportsLongTermCare(flag(15));
            types->SetSupports24HourStore(flag(16));
            p->SetSpecialtyTypes(types);
        }
        return list;
    }

private:
    // Id128 gives the 32 hexadecimal digits of the UUID without braces and hyphens, which fits the
    // 32 characters of the key field exactly.
    static QString NewGuidKey() {
        return QUuid::createUuid().toString(QUuid::Id128).toUpper();
    }
};

// -- contacts: a contact is its owner's (USERID) unless shared with everybody (0)

const QString ContactsDataID = QStringLiteral("Contacts");
// One wording for a refused contact, used by the change rule as an issue and by reading and
// deleting as the text of an exception.
const QString PrivateContact = QStringLiteral("The contact is private to another user.");

// The contact's owner as stored; -1 when there is no such contact.
int ContactOwner(QSqlDatabase &db, const Variant &contactID) {
    // A null key cannot name a contact, so it is answered like an unknown one without asking the
    // database. Callers test for 0 or more before they compare the owner; 0 is a real answer and
    // means shared.
    if (contactID.IsNull())
        return -1;
    QSqlQuery q = LocalSqlRun(db, QStringLiteral("SELECT USERID FROM Contact WHERE CONTACTID = ?"),
                              {contactID.AsString()});
    return q.next() ? q.value(0).toInt() : -1;
}

// Tells whether a user may work with a contact. Owner 0 is open to everybody; owner 7 is open to
// user 7 and closed to user 8. The test for userID > 0 keeps an absent user, with 0 or a negative
// ID, from matching an owner.
bool SharedOrOwn(int owner, int userID) {
    return owner == 0 || (userID > 0 && owner == userID);
}

// The session user changes shared contacts and his own, keeps them so, and gives a contact
// only to himself or to everybody; the detail rows follow their contact.
void AddContactRules(TDAServiceSchema &schema, TLocalServer &server, TROServerSession &session) {
    // Adds the rule to the tables that can be changed. A table with neither an UpdateTable nor a
    // bare table as its Source is for reading, which is the case for the manager, so it is
    // skipped.
    for (TDAServerTable &table : schema.Tables) {
        if (table.UpdateTable.isEmpty() && !table.SourceIsTable())
            continue;
        // Of the tables that can be changed, only the contact itself has a USERID field. The phone
        // numbers, addresses and electronic addresses have none, so the part of the rule about the
        // new owner does not apply to them.
        const bool isContact = table.FindField(QStringLiteral("USERID")) != nullptr;
        // The rule keeps references to the server and the session, so neither may end before the
        // schema that holds it. isContact is copied because it is a local variable of the loop.
        table.Rules.push_back([&server, &session, isContact](TDARuleRow &row) {
            // The user is looked up when the rule runs, not when it is added, so the rule follows
            // the session's user at the time of the change.
            const int me = RecordKindSessionUserID(server, session);
            // The old key is preferred, so a changed or deleted row is judged by the contact it
            // belonged to before the change. An inserted row has no old key and is judged by its
            // new one.
            const Variant key = row.OldValue(QStringLiteral("CONTACTID")).IsNull()
                                    ? row.Value(QStringLiteral("CONTACTID"))
                                    : row.OldValue(QStringLiteral("CONTACTID"));
            const int stored = ContactOwner(row.Database(), key);
            // A result of -1 means that the contact is not stored yet, as when it is being added,
            // and there is no owner to protect. For a private contact of another user the issue is
            // added and the rest of the rule is left out.
            if (stored >= 0 && !SharedOrOwn(stored, me)) {
                row.AddIssue(QStringLiteral("USERID"), PrivateContact);
                return;
            }
            // Checks the owner that the change would set. User 7 may write 0 or 7 but not 8. A
            // deletion sets no owner, and a change that does not carry USERID leaves it as stored,
            // so both are let through.
            if (isContact && row.ChangeType() != TDAChangeType::ctDelete &&
                row.HasField(QStringLiteral("USERID")) &&
                !SharedOrOwn(row.Value(QStringLiteral("USERID")).AsInteger(), me))
                row.AddIssue(QStringLiteral("USERID"),
                             QStringLiteral("A contact is either yours or available to all "
                                            "users."));
        });
    }
}

// The reading side of SharedOrOwn, as SQL. :SessionUserID is asked for by SessionUserParameter in
// ContactKind and is not one of the client's own criteria.
const char VisibleContacts[] = "(USERID = 0 OR USERID = :SessionUserID)";

TDAServerTable ContactDetailTable(const char *name, const char *table, const char *key,
                                  std::vector<TDAServerField> fields) {
    // Builds one table of rows that belong to a contact. The SELECT list is made from the fields,
    // so the two cannot differ. The inner SELECT applies the owner's condition to the contact, as
    // the detail rows have no owner themselves; without it they could be read by the contact's key
    // alone.
    TDAServerTable detail;
    detail.Name = QLatin1String(name);
    QStringList columns;
    for (const TDAServerField &f : fields)
        columns << f.Name;
    detail.Source = QStringLiteral("SELECT %1 FROM %2 WHERE CONTACTID = :CONTACTID AND CONTACTID "
                                   "IN (SELECT CONTACTID FROM Contact WHERE %3)")
                        .arg(columns.join(QStringLiteral(", ")), QLatin1String(table),
                             QLatin1String(VisibleContacts));
    detail.UpdateTable = QLatin1String(table);
    detail.KeyFields = {QLatin1String(key)};
    // Moving is possible only here, after the loop above has read the names; fields is empty or
    // unspecified from this line on.
    detail.Fields = std::move(fields);
    return detail;
}

std::vector<TDAServerField> ContactFields() {
    return {ServerField("CONTACTID", T::datString, 32, true),
            Captioned(ServerField("LASTNAME", T::datString, 20, true), "Last Name"),
            ServerField("FIRSTNAME", T::datString, 15),
            ServerField("MIDDLENAME", T::datString, 15),
            ServerField("GOBYNAME", T::datString, 15),
            ServerField("CONTACTCOMPANY", T::datString, 30),
            ServerField("JOBTITLE", T::datString, 30),
            ServerField("MAINADDRESSID", T::datString, 32),
            ServerField("MAINFAXID", T::datString, 32),
            ServerField("MAINPHONEID", T::datString, 32),
            ServerField("MAINEMAILID", T::datString, 32),
            ServerField("USERID", T::datInteger),
            ServerField("HASCOMMENTS", T::datString, 1),
            ServerField("CONTACTCOMMENTS", T::datMemo)};
}

// Describes contacts as an editor, three detail tables and a list. The owner's condition is part
// of all five queries, so it holds whichever table is read.
const TLocalRecordKind &ContactKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ContactSvc");
        // The column names are taken from ContactFields and used twice, in the editor's SELECT
        // and, with a prefix, in the manager's. A field added there reaches both.
        QStringList columns;
        for (const TDAServerField &f : ContactFields())
            columns << f.Name;
        TDAServerTable editor;
        editor.Name = QStringLiteral("ContactEditor");
        editor.Source = QStringLiteral("SELECT %1 FROM Contact WHERE CONTACTID = :CONTACTID AND %2")
                            .arg(columns.join(QStringLiteral(", ")),
                                 QLatin1String(VisibleContacts));
        editor.UpdateTable = QStringLiteral("Contact");
        editor.KeyFields = {QStringLiteral("CONTACTID")};
        editor.Fields = ContactFields();
        schema->Tables.push_back(editor);

        schema->Tables.push_back(ContactDetailTable(
            "ContactEditorPhoneNumbers", "ContactPhone", "CONTACTPHONENUMBERID",
            {ServerField("CONTACTPHONENUMBERID", T::datString, 32, true),
             ServerField("CONTACTID", T::datString, 32, true),
             ServerField("PHONENUMBER", T::datString, 10),
             ServerField("PHONETYPE", T::datString, 25),
             ServerField("PHONEEXTENSION", T::datString, 8)}));
        schema->Tables.push_back(ContactDetailTable(
            "ContactEditorElecAddrs", "ContactEAddr", "CONTACTEADDRESSID",
            {ServerField("CONTACTEADDRESSID", T::datString, 32, true),
             ServerField("CONTACTID", T::datString, 32, true),
             ServerField("EADDRESS", T::datString, 100),
             ServerField("EADDRESSTYPE", T::datString, 25)}));
        schema->Tables.push_back(ContactDetailTable(
            "ContactEditorAddresses", "ContactAddr", "CONTACTADDRESSID",
            {ServerField("CONTACTADDRESSID", T::datString, 32, true),
             ServerField("CONTACTID", T::datString, 32, true),
             ServerField("STREET", T::datString, 40), ServerField("STREET2", T::datString, 25),
             ServerField("CITY", T::datString, 25), ServerField("STATE", T::datString, 2),
             ServerField("ZIPCODE", T::datString, 9),
             ServerField("ADDRESSTYPE", T::datString, 25)}));

        // The client's criteria come on top of the owner's condition, never instead of it.
        TDAServerTable manager;
        manager.Name = QStringLiteral("ContactManager");
        // The prefix c. is needed because ContactPhone is joined in the manager's query and shares
        // the name CONTACTID with Contact. The comments are left out of the list, here and again
        // in the loop over the fields; both places must agree.
        QStringList qualified;
        for (const QString &c : columns)
            if (c != QLatin1String("CONTACTCOMMENTS"))
                qualified << QStringLiteral("c.") + c;
        // ContactPhone is joined twice, once for the main phone and once for the main fax, so the
        // fax columns get names of their own. The LEFT JOINs keep a contact that has neither. The
        // owner's condition is written out with c. here instead of using VisibleContacts.
        manager.Source =
            QStringLiteral("SELECT %1, ph.PHONENUMBER, ph.PHONEEXTENSION, fx.PHONENUMBER AS "
                           "FAXNUMBER, fx.PHONEEXTENSION AS FAXEXTENSION FROM Contact c LEFT JOIN "
                           "ContactPhone ph ON ph.CONTACTPHONENUMBERID = c.MAINPHONEID LEFT JOIN "
                           "ContactPhone fx ON fx.CONTACTPHONENUMBERID = c.MAINFAXID WHERE "
                           "(c.USERID = 0 OR c.USERID = :SessionUserID) ORDER BY c.LASTNAME, "
                           "c.FIRSTNAME")
                .arg(qualified.join(QStringLiteral(", ")));
        manager.KeyFields = {QStringLiteral("CONTACTID")};
        for (TDAServerField f : ContactFields())
            if (f.Name != QLatin1String("CONTACTCOMMENTS")) {
                f.Required = false;
                f.ReadOnly = true;
                manager.Fields.push_back(f);
            }
        manager.Fields.push_back(ReadOnlyField("PHONENUMBER", T::datString, 10));
        manager.Fields.push_back(ReadOnlyField("PHONEEXTENSION", T::datString, 8));
        manager.Fields.push_back(ReadOnlyField("FAXNUMBER", T::datString, 10));
        manager.Fields.push_back(ReadOnlyField("FAXEXTENSION", T::datString, 8));
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = ContactsDataID;
        kind.PermissionKey = ContactsDataID;
        kind.Schema = schema;
        // The two settings belong together: the first supplies :SessionUserID to the queries
        // above, the second adds the rules that guard changes. Without the second a change would
        // not be compared with the contact's owner.
        kind.SessionUserParameter = true;
        kind.SessionRules = AddContactRules;
        return kind;
    }();
    return Kind;
}

// Guards contacts outside the rules for changes: reading by key is checked in GetData and deletion
// in DeleteContact, both with ContactOwner and SharedOrOwn, as in AddContactRules.
class TContactService final : public TRecordKindService<TContactSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Asking for another user's private contact by its key is refused, not answered empty.
    std::unique_ptr<TROBinaryMemoryStream>
    GetData(StringArray *aTableNameArray, TableRequestInfoArray *aTableRequestInfoArray) override {
        QSqlDatabase db = DirDb(Server());
        const int me = SessionUserID();
        // The request array, its entries and their parameters may be null; the loop conditions
        // then skip them and the request goes on to the base class. Every CONTACTID parameter is
        // checked before any data is read, so one private contact refuses the whole request.
        for (int i = 0; aTableRequestInfoArray && i < aTableRequestInfoArray->Count(); ++i) {
            const TableRequestInfo *info = aTableRequestInfoArray->GetItems(i);
            const DataParameterArray *params = info ? info->GetParameters() : nullptr;
            for (int p = 0; params && p < params->Count(); ++p) {
                const DataParameter *param = params->GetItems(p);
                // The parameter name is compared without regard to case, so "ContactID" is checked
                // as well. Parameters with other names play no part in this check.
                if (param->Name().compare(QLatin1String("CONTACTID"), Qt::CaseInsensitive) != 0)
                    continue;
                // An unknown contact gives -1 and passes, so it is answered by the query with no
                // rows. Just a contact that exists and belongs to another user is refused.
                const int owner = ContactOwner(db, param->Value());
                if (owner >= 0 && !SharedOrOwn(owner, me))
                    throw EZOLTPermissionDenied(PrivateContact);
            }
        }
        return TRecordKindService::GetData(aTableNameArray, aTableRequestInfoArray);
    }

    void DeleteContact(const QString &ContactID) override {
        CheckPermission(8);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // The owner is read inside the transaction and before the first deletion. Afterwards the
        // row that names the owner would be gone.
        const int owner = ContactOwner(db, Variant(ContactID));
        if (owner >= 0 && !SharedOrOwn(owner, SessionUserID()))
            throw EZOLTPermissionDenied(PrivateContact);
        // The rows that belong to the contact go before the contact itself, all in one
        // transaction. The table names are constants of this list; the ID is passed as a bound
        // value.
        for (const char *table : {"ContactPhone", "ContactEAddr", "ContactAddr", "Contact"})
            LocalSqlRun(db, QStringLiteral("DELETE FROM %1 WHERE CONTACTID = ?").arg(table),
                        {ContactID});
        transaction.Commit();
    }
};

// -- employers and locations

std::vector<TDAServerField> EmployerFields() {
    // Fields of the editor; the manager takes the same ones without the blob. The comments are a
    // blob here, while contacts and locations keep theirs as a memo.
    return {ServerField("EMPLOYERID", T::datInteger, 0, true),
            Captioned(ServerField("EMPLOYERNAME", T::datString, 50, true), "Employer Name"),
            ServerField("PHONENUMBER", T::datString, 10),
            ServerField("FAXNUMBER", T::datString, 10),
            ServerField("PHONEEXTENSION", T::datString, 8),
            ServerField("STREET", T::datString, 40),
            ServerField("STREET2", T::datString, 25),
            ServerField("CITY", T::datString, 25),
            ServerField("STATE", T::datString, 2),
            ServerField("ZIPCODE", T::datString, 9),
            ServerField("HASCOMMENTS", T::datString, 1),
            ServerField("EMPLOYERCOMMENTS", T::datBlob),
            ServerField("EMPLOYERINACTIVE", T::datString, 1)};
}

// An editor on the Employers table and a list of all employers by name. The list has no criteria,
// so the service needs no search method and adds just the deletion.
const TLocalRecordKind &EmployerKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("EmployerSvc");
        TDAServerTable editor;
        editor.Name = QStringLiteral("EmployerEditor");
        editor.Source = QStringLiteral("Employers");
        editor.KeyFields = {QStringLiteral("EMPLOYERID")};
        editor.Fields = EmployerFields();
        schema->Tables.push_back(editor);
        TDAServerTable manager;
        manager.Name = QStringLiteral("EmployerManager");
        manager.Source = QStringLiteral(
            "SELECT EMPLOYERID, EMPLOYERNAME, PHONENUMBER, FAXNUMBER, PHONEEXTENSION, STREET, "
            "STREET2, CITY, STATE, ZIPCODE, HASCOMMENTS, EMPLOYERINACTIVE FROM Employers ORDER "
            "BY EMPLOYERNAME");
        manager.KeyFields = {QStringLiteral("EMPLOYERID")};
        // The blob is filtered out by its type, so another blob field would stay out of the list
        // as well. A new field of another type comes in here and must then be named in the SELECT
        // above too.
        for (TDAServerField f : EmployerFields())
            if (f.DataType != T::datBlob) {
                f.Required = false;
                f.ReadOnly = true;
                manager.Fields.push_back(f);
            }
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("EMPLOYERS");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TEmployerService final : public TRecordKindService<TEmployerSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Patients' employment keeps naming the employer: it stays while any does.
    void DeleteEmployer(const QString &EmployerID) override {
        CheckPermission(8);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // The employment rows in PatEmpHi are counted in the same transaction as the deletion, and
        // a single one is enough to refuse. The key arrives as text while the field is an integer,
        // so both statements convert it in the same way.
        if (DirCount(Server(), QStringLiteral("SELECT COUNT(*) FROM PatEmpHi WHERE EmployerID = ?"),
                    {EmployerID.toInt()}) > 0)
            throw EROException(QStringLiteral("The employer cannot be deleted: patients' "
                                              "employment refers to it."));
        LocalSqlRun(db, QStringLiteral("DELETE FROM Employers WHERE EmployerID = ?"),
                    {EmployerID.toInt()});
        transaction.Commit();
    }
};

// An editor with the full address and a short list of key, name and inactive flag by name. The
// list has no criteria and contains inactive locations too, marked by their flag.
const TLocalRecordKind &LocationKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("LocationsSvc");
        TDAServerTable editor;
        editor.Name = QStringLiteral("LocationEditor");
        editor.Source = QStringLiteral("LOCATIONS");
        editor.KeyFields = {QStringLiteral("LOCATIONID")};
        editor.Fields = {ServerField("LOCATIONID", T::datInteger, 0, true),
                         Captioned(ServerField("LOCATIONNAME", T::datString, 50, true),
                                   "Location Name"),
                         ServerField("LOCATIONINACTIVE", T::datString, 1),
                         ServerField("PHONENUMBER", T::datString, 10),
                         ServerField("FAXNUMBER", T::datString, 10),
                         ServerField("STREET", T::datString, 40),
                         ServerField("STREET2", T::datString, 25),
                         ServerField("CITY", T::datString, 25),
                         ServerField("STATE", T::datString, 2),
                         ServerField("ZIPCODE", T::datString, 9),
                         ServerField("PHONEEXTENSION", T::datString, 8),
                         ServerField("HASCOMMENTS", T::datString, 1),
                         ServerField("LOCATIONCOMMENTS", T::datMemo),
                         ServerField("DEFAULTAREACODE", T::datString, 3)};
        schema->Tables.push_back(editor);
        TDAServerTable manager;
        manager.Name = QStringLiteral("LocationManager");
        manager.Source = QStringLiteral("SELECT LOCATIONID, LOCATIONNAME, LOCATIONINACTIVE FROM "
                                        "LOCATIONS ORDER BY LOCATIONNAME");
        manager.KeyFields = {QStringLiteral("LOCATIONID")};
        manager.Fields = {ReadOnlyField("LOCATIONID", T::datInteger),
                          ReadOnlyField("LOCATIONNAME", T::datString, 50),
                          ReadOnlyField("LOCATIONINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("Locations");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TLocationsService final : public TRecordKindService<TLocationsSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Provider numbers, charges and appointments keep naming the location.
    void DeleteLocation(qint32 LocationID) override {
        CheckPermission(8);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // Adds three counts into one number, so a single comparison covers the three tables: 0
        // provider numbers, 2 charges and 1 appointment give 3, and the deletion is refused. The
        // placeholders are positional, so the ID is passed once for each.
        if (DirCount(Server(),
                    QStringLiteral("SELECT (SELECT COUNT(*) FROM ProvNum WHERE LOCATIONID = ?) + "
                                   "(SELECT COUNT(*) FROM Trans WHERE LocationID = ?) + (SELECT "
                                   "COUNT(*) FROM Appt WHERE LocationID = ?)"),
                    {LocationID, LocationID, LocationID}) > 0)
            throw EROException(QStringLiteral("The location cannot be deleted: provider numbers, "
                                              "charges or appointments refer to it."));
        LocalSqlRun(db, QStringLiteral("DELETE FROM LOCATIONS WHERE LOCATIONID = ?"),
                    {LocationID});
        transaction.Commit();
    }
};

// -- payor ID groups

const TLocalRecordKind &PayorIDGroupKind() {
    // Describes the groups with four tables: an editor and a searchable list for the groups
    // themselves, and PayorIDsByGroupEditor with PayorIDsByGroup, which show one group and the
    // payor IDs of the insurance companies in it.
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PayorIDGroupSvc");
        TDAServerTable editor;
        editor.Name = QStringLiteral("PayorIDGroupEditor");
        editor.Source = QStringLiteral("INSPAYORIDS");
        editor.KeyFields = {QStringLiteral("INSURANCEPAYORID")};
        editor.Fields = {ServerField("INSURANCEPAYORID", T::datString, 32, true),
                         Captioned(ServerField("INSURANCEPAYORIDNAME", T::datString, 30, true),
                                   "Payor ID Group Name"),
                         ServerField("INSURANCEPAYORIDINACTIVE", T::datString, 1)};
        schema->Tables.push_back(editor);
        TDAServerTable manager;
        manager.Name = QStringLiteral("PayorIDGroupManager");
        manager.Source = QStringLiteral("SELECT INSURANCEPAYORID, INSURANCEPAYORIDNAME, "
                                        "INSURANCEPAYORIDINACTIVE FROM INSPAYORIDS WHERE "
                                        ":ShowAll = 1 OR (%1 AND %2) ORDER BY "
                                        "INSURANCEPAYORIDNAME")
                             .arg(DirContains("INSURANCEPAYORIDNAME", "NamePattern"),
                                  DirStatus("INSURANCEPAYORIDINACTIVE", "ActiveStatus"));
        manager.KeyFields = {QStringLiteral("INSURANCEPAYORID")};
        manager.Fields = {ReadOnlyField("INSURANCEPAYORID", T::datString, 32),
                          ReadOnlyField("INSURANCEPAYORIDNAME", T::datString, 30),
                          ReadOnlyField("INSURANCEPAYORIDINACTIVE", T::datString, 1)};
        schema->Tables.push_back(manager);

        // The head of the screen for one group: its key and name, read-only. The values that can
        // be changed there are in the next table, read with the same :INSURANCEPAYORID.
        TDAServerTable bulk;
        bulk.Name = QStringLiteral("PayorIDsByGroupEditor");
        bulk.Source = QStringLiteral("SELECT INSURANCEPAYORID, INSURANCEPAYORIDNAME FROM "
                                     "INSPAYORIDS WHERE INSURANCEPAYORID = :INSURANCEPAYORID");
        bulk.KeyFields = {QStringLiteral("INSURANCEPAYORID")};
        bulk.Fields = {ReadOnlyField("INSURANCEPAYORID", T::datString, 32),
                       ReadOnlyField("INSURANCEPAYORIDNAME", T::datString, 30)};
        schema->Tables.push_back(bulk);

        // Every active company, with its payor ID in the group when it has one; a company
        // without a link row gets one when its first value is written.
        TDAServerTable ids;
        ids.Name = QStringLiteral("PayorIDsByGroup");
        // The join with the group has no link to the company, so it puts the one chosen group
        // beside every company; an unknown group gives no rows. PAYORID comes from the LEFT JOIN
        // and is NULL for a company without a link row.
        ids.Source = QStringLiteral(
            "SELECT c.INSURANCEID, g.INSURANCEPAYORID, l.PAYORID, c.INSURANCENAME FROM InsComp c "
            "JOIN INSPAYORIDS g ON g.INSURANCEPAYORID = :INSURANCEPAYORID LEFT JOIN "
            "INSPAYORIDSLINK l ON l.INSURANCEID = c.INSURANCEID AND l.INSURANCEPAYORID = "
            "g.INSURANCEPAYORID WHERE c.INSURANCEINACTIVE <> 'T' ORDER BY c.INSURANCENAME");
        ids.UpdateTable = QStringLiteral("INSPAYORIDSLINK");
        // A row is identified by company and group together, as a company can have an ID in
        // several groups. Changes go to the link table, and the company's name is read-only
        // because it belongs to InsComp.
        ids.KeyFields = {QStringLiteral("INSURANCEID"), QStringLiteral("INSURANCEPAYORID")};
        ids.Fields = {ServerField("INSURANCEID", T::datInteger, 0, true),
                      ServerField("INSURANCEPAYORID", T::datString, 32, true),
                      ServerField("PAYORID", T::datString, 20),
                      ReadOnlyField("INSURANCENAME", T::datString, 50)};
        // A company without a link row is still shown as a row, so its first payor ID arrives as
        // an update. An update of a row that is not there would change nothing, so this rule
        // creates the row first. Other kinds of change are left alone.
        ids.Rules = {[](TDARuleRow &row) {
            if (row.ChangeType() != TDAChangeType::ctUpdate)
                return;
            // The key is taken from the old values, which name the row as it was read, and from
            // the new values when the old ones are null. The group below is found in the same way.
            const Variant company = row.OldValue(QStringLiteral("INSURANCEID")).IsNull()
                                        ? row.Value(QStringLiteral("INSURANCEID"))
                                        : row.OldValue(QStringLiteral("INSURANCEID"));
            const Variant group = row.OldValue(QStringLiteral("INSURANCEPAYORID")).IsNull()
                                      ? row.Value(QStringLiteral("INSURANCEPAYORID"))
                                      : row.OldValue(QStringLiteral("INSURANCEPAYORID"));
            // Say company 12 has no link in group G: the row (12, G) is inserted without a payor
            // ID, for the update to fill in. With a link present OR IGNORE leaves it as it is. The
            // two EXISTS tests keep a link to an unknown company or group from being created; this
            // is why both keys are bound twice, in the order of the markers.
            LocalSqlRun(row.Database(),
                        QStringLiteral("INSERT OR IGNORE INTO INSPAYORIDSLINK (INSURANCEID, "
                                       "INSURANCEPAYORID) SELECT ?, ? WHERE EXISTS (SELECT 1 FROM "
                                       "InsComp WHERE INSURANCEID = ?) AND EXISTS (SELECT 1 FROM "
                                       "INSPAYORIDS WHERE INSURANCEPAYORID = ?)"),
                        {company.AsInteger(), group.AsString(), company.AsInteger(),
                         group.AsString()});
        }};
        ids.Aliases = {QStringLiteral("c"), QStringLiteral("l")};
        schema->Tables.push_back(ids);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("PAYORIDGROUP");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        // As with the pharmacies, these describe a plain selection from the table: key, name, the
        // condition for active groups and the order by name.
        kind.SelectTable = QStringLiteral("INSPAYORIDS");
        kind.SelectIDColumn = QStringLiteral("INSURANCEPAYORID");
        kind.SelectNameColumn = QStringLiteral("INSURANCEPAYORIDNAME");
        kind.SelectActiveCondition = QStringLiteral("INSURANCEPAYORIDINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("INSURANCEPAYORIDNAME");
        return kind;
    }();
    return Kind;
}

// Adds the search by name and status and the deletion of a group together with its links.
class TPayorIDGroupService final : public TRecordKindService<TPayorIDGroupSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    PayorIDGroupManager(TPayorIDGroupManagerSearch *Search) override {
        TPayorIDGroupManagerSearch empty;
        const TPayorIDGroupManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("PayorIDGroupManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("NamePattern"), DirPattern(s.PayorIDGroupName())},
                          {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))}});
    }

    // The companies' payor IDs in the group go with it.
    void DeletePayorIDGroup(const QString &InsurancePayorID) override {
        CheckPermission(8);
        QSqlDatabase db = DirDb(Server());
        TLocalTransaction transaction(db);
        // The links go first, then the group, in one transaction, so no payor ID is left pointing
        // to a group that is gone. Unlike pharmacies or employers, a group in use is not refused.
        // An unknown key deletes nothing and raises no error.
        LocalSqlRun(db, QStringLiteral("DELETE FROM INSPAYORIDSLINK WHERE INSURANCEPAYORID = ?"),
                    {InsurancePayorID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM INSPAYORIDS WHERE INSURANCEPAYORID = ?"),
                    {InsurancePayorID});
        transaction.Commit();
    }
};

} // namespace

// Registers each kind together with the factory for its service class; the service name comes from
// the kind's schema. The kinds are built here, as each Kind function is called for the first time.
void RegisterPracticeDirectoryServices(TLocalServer &server) {
    RegisterRecordKind(server, PharmacyKind(), RecordKindServiceFactory<TPharmacyService>());
    RegisterRecordKind(server, PharmacyMasterKind(),
                       RecordKindServiceFactory<TPharmacyMasterService>());
    RegisterRecordKind(server, PatientPharmacyKind(),
                       RecordKindServiceFactory<TPatientPharmacyService>());
    RegisterRecordKind(server, ContactKind(), RecordKindServiceFactory<TContactService>());
    RegisterRecordKind(server, EmployerKind(), RecordKindServiceFactory<TEmployerService>());
    RegisterRecordKind(server, LocationKind(), RecordKindServiceFactory<TLocationsService>());
    RegisterRecordKind(server, PayorIDGroupKind(),
                       RecordKindServiceFactory<TPayorIDGroupService>());
}

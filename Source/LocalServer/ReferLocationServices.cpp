/*
 * Serves referral locations and their providers: tables for editing, a combined search, a query
 * for a provider's location and a delete that refuses while records still name them. The kind is
 * built once as a static, and its schema holds the SQL of the tables. The service class adds the
 * operations the generic table service lacks; its search only fills named parameters, and the
 * manager table's SELECT does the filtering. Parameter names in the class and in the SQL must
 * therefore agree. Registration joins kind and class and adds a second lookup, for providers.
 */
#include "ReferLocationServices.h"

#include "DoctorServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SelectDataServices.h"

#include "KVSvrCore_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// Used both as the data ID of the lookup and as the permission key, so it also appears in denial
// messages.
const QString ReferLocationsDataID = QStringLiteral("REFERRALLOCATION");

// "Last, First Middle (Alias)", the blank parts left out, as the clients build it.
const char ReferFullNameSql[] =
    "(TRIM(COALESCE(d.LASTNAME, '')) || CASE WHEN TRIM(COALESCE(d.FIRSTNAME, '') || "
    "COALESCE(d.MIDDLENAME, '')) <> '' THEN ', ' || TRIM(TRIM(COALESCE(d.FIRSTNAME, '')) || ' ' "
    "|| TRIM(COALESCE(d.MIDDLENAME, ''))) ELSE '' END || CASE WHEN TRIM(COALESCE(d.NAMEALIAS, "
    "'')) <> '' THEN ' (' || TRIM(d.NAMEALIAS) || ')' ELSE '' END)";

// Shared by the editor, which takes the whole list, and the manager, which picks fields by name. A
// field renamed here but not in the manager's list drops out of the manager without an error.
std::vector<TDAServerField> ReferLocationFields() {
    return {ServerField("REFERLOCATIONID", T::datInteger, 0, true),
            Captioned(ServerField("REFERLOCATIONNAME", T::datString, 100, true), "Location Name"),
            ServerField("REFERLOCATIONINACTIVE", T::datString, 1),
            ServerField("PHONENUMBER", T::datString, 10),
            ServerField("PHONEEXTENSION", T::datString, 8),
            ServerField("FAXNUMBER", T::datString, 10),
            ServerField("STREET", T::datString, 40),
            ServerField("STREET2", T::datString, 25),
            ServerField("CITY", T::datString, 25),
            ServerField("STATE", T::datString, 2),
            ServerField("ZIPCODE", T::datString, 9),
            ServerField("DIRECTADDRESS", T::datString, 100),
            ServerField("OFFICEDIRECTIONS", T::datMemo),
            ServerField("OFFICEMAP", T::datBlob),
            ServerField("REFERLOCATIONCOMMENTS", T::datMemo)};
}

// The doctors SELECT is built from these names, so each must be a real column of ReferDoc.
// Computed columns are added to the table separately.
std::vector<TDAServerField> ReferDoctorFields() {
    return {ServerField("REFERDOCTORID", T::datInteger, 0, true),
            ServerField("REFERLOCATIONID", T::datInteger, 0, true),
            ServerField("NAMEPREFIX", T::datString, 10),
            Captioned(ServerField("FIRSTNAME", T::datString, 15, true), "First Name"),
            ServerField("MIDDLENAME", T::datString, 15),
            Captioned(ServerField("LASTNAME", T::datString, 20, true), "Last Name"),
            ServerField("NAMESUFFIX", T::datString, 10),
            ServerField("NAMEALIAS", T::datString, 15),
            ServerField("REFERFIELD", T::datString, 35),
            ServerField("REFERTYPE", T::datString, 1),
            ServerField("REFERDOCTORINACTIVE", T::datString, 1),
            ServerField("NPINUMBER", T::datString, 10),
            ServerField("REFERDOCTORCOMMENTS", T::datMemo)};
}

const TLocalRecordKind &ReferLocationKind() {
    // Built on the first call and kept until the program ends. RegisterRecordKind needs that
    // lifetime, since its service lambda holds a reference to the kind.
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("ReferLocationSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("ReferLocationEditor");
        editor.Source = QStringLiteral("ReferLoc");
        editor.KeyFields = {QStringLiteral("REFERLOCATIONID")};
        editor.Fields = ReferLocationFields();
        schema->Tables.push_back(editor);

        TDAServerTable doctors;
        doctors.Name = QStringLiteral("ReferringDoctorsByLocation");
        QStringList columns;
        // Every column gets the alias "d." that the FROM clause declares.
        for (const TDAServerField &f : ReferDoctorFields())
            columns << QStringLiteral("d.") + f.Name;
        doctors.Source = QStringLiteral("SELECT %1, %2 AS FULLNAME FROM ReferDoc d WHERE "
                                        "d.REFERLOCATIONID = :REFERLOCATIONID ORDER BY "
                                        "d.LASTNAME, d.FIRSTNAME, d.MIDDLENAME")
                             .arg(columns.join(QStringLiteral(", ")), QLatin1String(ReferFullNameSql));
        // Source is a SELECT here, so changes need the name of the table they are written to.
        doctors.UpdateTable = QStringLiteral("ReferDoc");
        doctors.Aliases = {QStringLiteral("d")};
        doctors.KeyFields = {QStringLiteral("REFERDOCTORID")};
        doctors.Fields = ReferDoctorFields();
        // Computed in the SELECT and so read-only. With the field lengths above, the longest name
        // is 20 + 2 + 15 + 1 + 15 characters plus 18 for the alias in its brackets, 71 in all,
        // which fits in 80.
        doctors.Fields.push_back(ReadOnlyField("FULLNAME", T::datString, 80));
        schema->Tables.push_back(doctors);

        schema->Tables.push_back(DoctorTypeTable(QStringLiteral("DoctorTypes")));

        // The provider criteria choose among a location's providers; a location whose providers
        // all fail them (or that has none) still gives its own row, unless a provider is
        // required or a provider's name or field was asked for. The patterns come escaped and
        // upper-cased; an empty one matches everything.
        TDAServerTable manager;
        manager.Name = QStringLiteral("ReferLocationManager");
        // Builds one optional "contains" test. An empty pattern switches it off, even for a NULL
        // column; with a pattern set, a NULL column does not match. The escape character has to be
        // the one LocalContainsPattern puts in.
        const auto Like = [](const char *column, const char *param) {
            // arg() replaces only %1 and %2; the quoted % signs have no digit after them and stay
            // as SQL wildcards.
            return QStringLiteral("(:%2 = '' OR UPPER(%1) LIKE '%' || :%2 || '%' ESCAPE '\\')")
                .arg(QLatin1String(column), QLatin1String(param));
        };
        // What a provider must meet to be joined: all four patterns and the status, where 0 takes
        // everyone, 1 the active and 2 the inactive.
        const QString doctorChosen =
            QStringLiteral("%1 AND %2 AND %3 AND %4 AND (:DoctorStatus = 0 OR (:DoctorStatus = 1 "
                           "AND d.REFERDOCTORINACTIVE <> 'T') OR (:DoctorStatus = 2 AND "
                           "d.REFERDOCTORINACTIVE = 'T'))")
                .arg(Like("d.LASTNAME", "LastPattern"), Like("d.FIRSTNAME", "FirstPattern"),
                     Like("d.MIDDLENAME", "MiddlePattern"), Like("d.REFERFIELD", "FieldPattern"));
        // The provider test stands in the ON clause, because in WHERE it would remove the location
        // along with the provider. Take a location with active providers Smith and Jones and
        // RequireDoctor 0: LastPattern "SMI" gives Smith's row, "XYZ" gives none, and DoctorStatus
        // 2 without patterns gives one row with NULL provider columns. ShowAll skips patterns and
        // statuses, but RequireDoctor still applies with it.
        manager.Source =
            QStringLiteral(
                "SELECT l.REFERLOCATIONID, l.REFERLOCATIONNAME, l.REFERLOCATIONINACTIVE, "
                "l.PHONENUMBER, l.FAXNUMBER, l.STREET, l.STREET2, l.CITY, l.STATE, l.ZIPCODE, "
                "d.REFERDOCTORID, d.NAMEPREFIX, d.FIRSTNAME, d.MIDDLENAME, d.LASTNAME, "
                "d.NAMESUFFIX, d.NAMEALIAS, d.REFERFIELD, d.REFERDOCTORINACTIVE, %1 AS FULLNAME "
                "FROM ReferLoc l LEFT JOIN ReferDoc d ON d.REFERLOCATIONID = l.REFERLOCATIONID "
                "AND (:ShowAll = 1 OR (%2)) "
                "WHERE ((:RequireDoctor = 0 AND (:ShowAll = 1 OR (:LastPattern = '' AND "
                ":FirstPattern = '' AND :MiddlePattern = '' AND :FieldPattern = ''))) OR "
                "d.REFERDOCTORID IS NOT NULL) AND (:ShowAll = 1 OR (%3 AND (:LocationStatus = 0 "
                "OR (:LocationStatus = 1 AND l.REFERLOCATIONINACTIVE <> 'T') OR "
                "(:LocationStatus = 2 AND l.REFERLOCATIONINACTIVE = 'T')))) "
                "ORDER BY l.REFERLOCATIONNAME, l.REFERLOCATIONID, d.LASTNAME, d.FIRSTNAME, "
                "d.REFERDOCTORID")
                .arg(QLatin1String(ReferFullNameSql), doctorChosen,
                     Like("l.REFERLOCATIONNAME", "LocationPattern"));
        manager.Aliases = {QStringLiteral("l"), QStringLiteral("d")};
        // A location appears once per joined provider, so its own ID does not identify a row. The
        // provider part is NULL on a row that stands for the location alone.
        manager.KeyFields = {QStringLiteral("REFERLOCATIONID"), QStringLiteral("REFERDOCTORID")};
        // Copies the named fields in the order of the names, which here follows the SELECT list. A
        // name not found is skipped silently.
        const auto Pick = [&manager](const std::vector<TDAServerField> &from,
                                     std::initializer_list<const char *> names) {
            for (const char *name : names)
                for (const TDAServerField &f : from)
                    if (f.Name == QLatin1String(name))
                        manager.Fields.push_back(f);
        };
        Pick(ReferLocationFields(),
             {"REFERLOCATIONID", "REFERLOCATIONNAME", "REFERLOCATIONINACTIVE", "PHONENUMBER",
              "FAXNUMBER", "STREET", "STREET2", "CITY", "STATE", "ZIPCODE"});
        Pick(ReferDoctorFields(),
             {"REFERDOCTORID", "NAMEPREFIX", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "NAMESUFFIX",
              "NAMEALIAS", "REFERFIELD", "REFERDOCTORINACTIVE"});
        manager.Fields.push_back(ReadOnlyField("FULLNAME", T::datString, 80));
        // The rows mix two tables and serve only for display. Required is cleared because a
        // location without a joined provider has NULL in fields that are mandatory for editing.
        for (TDAServerField &f : manager.Fields) {
            f.ReadOnly = true;
            f.Required = false;
        }
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = ReferLocationsDataID;
        kind.PermissionKey = ReferLocationsDataID;
        kind.Schema = schema;
        kind.SelectTable = QStringLiteral("ReferLoc");
        kind.SelectIDColumn = QStringLiteral("REFERLOCATIONID");
        kind.SelectNameColumn = QStringLiteral("REFERLOCATIONNAME");
        // Lookups leave out inactive locations by the same test the manager uses for
        // LocationStatus 1.
        kind.SelectActiveCondition = QStringLiteral("REFERLOCATIONINACTIVE <> 'T'");
        kind.SelectOrder = QStringLiteral("REFERLOCATIONNAME");
        return kind;
    }();
    return Kind;
}

// The manager's SQL compares these numbers directly (0 all, 1 active, 2 inactive), so the enum's
// values must keep to them.
int ReferStatusOf(TZOLTManagerSearchActive status) {
    return int(status);
}

class TReferLocationService final : public TRecordKindService<TReferLocationSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    ReferLocationManager(TReferLocationManagerSearch *Search) override {
        // Stands in for a null Search, so the search then runs on the default criteria. It is a
        // local of its own because the reference below may bind to it.
        TReferLocationManagerSearch empty;
        const TReferLocationManagerSearch &s = Search ? *Search : empty;
        // Upper-cases and escapes the text to suit the UPPER and ESCAPE of the SQL: "smi" is sent
        // as "SMI". Blank text becomes the empty pattern that switches a test off.
        const auto Pattern = [](const QString &text) { return Variant(LocalContainsPattern(text)); };
        // Each name must match a ":name" in the manager's SELECT.
        return ReadTable(QStringLiteral("ReferLocationManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("RequireDoctor"), Variant(s.RequireDoctor() ? 1 : 0)},
                          {QStringLiteral("LocationPattern"), Pattern(s.LocationName())},
                          {QStringLiteral("FirstPattern"), Pattern(s.DoctorFirstName())},
                          {QStringLiteral("MiddlePattern"), Pattern(s.DoctorMiddleName())},
                          {QStringLiteral("LastPattern"), Pattern(s.DoctorLastName())},
                          {QStringLiteral("FieldPattern"), Pattern(s.DoctorField())},
                          {QStringLiteral("DoctorStatus"),
                           Variant(ReferStatusOf(s.ReferDoctorActiveStatus()))},
                          {QStringLiteral("LocationStatus"), Variant(ReferStatusOf(s.ActiveStatus()))}});
    }

    qint32 GetLocationIDOfDoctor(qint32 DoctorID) override {
        // This query does not go through the table service, so it checks the view bit itself.
        CheckPermission(1);
        QSqlQuery q = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT REFERLOCATIONID FROM ReferDoc WHERE REFERDOCTORID = ?"),
            {DoctorID});
        // 0 means that no provider has this ID.
        return q.next() ? q.value(0).toInt() : 0;
    }

    // Visits, appointments and referral orders keep naming their referring provider (a referral
    // also its location): the location stays (made inactive instead) while any does.
    void DeleteReferringLocation(qint32 ReferLocationID) override {
        CheckPermission(8);
        QSqlDatabase db = Server().Database().Database();
        // The count and the three deletes share one transaction, committed only after the last of
        // them; the refusal below leaves before the commit.
        TLocalTransaction transaction(db);
        // Carries a placeholder of its own, so each use of this text in a statement needs the
        // location's ID bound once more.
        const QString ofLocation =
            QStringLiteral("(SELECT REFERDOCTORID FROM ReferDoc WHERE REFERLOCATIONID = ?)");
        // Adds up the uses in three tables. The subselect is inserted four times and one "?"
        // stands alone, hence five equal values. In ChOrdRef, REFERID is compared with providers
        // when REFERTYPE is 'P' and with the location itself when it is 'L'. Two visits and one
        // referral give 3, and the delete is refused.
        QSqlQuery uses = LocalSqlRun(
            db,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM Visits WHERE ReferredByID IN %1) + "
                           "(SELECT COUNT(*) FROM Appt WHERE ReferringDoctorID IN %1) + "
                           "(SELECT COUNT(*) FROM ChOrdRef WHERE REFERDOCTORID IN %1 OR "
                           "(REFERTYPE = 'P' AND REFERID IN %1) OR (REFERTYPE = 'L' AND REFERID "
                           "= ?))")
                .arg(ofLocation),
            {ReferLocationID, ReferLocationID, ReferLocationID, ReferLocationID, ReferLocationID});
        if (uses.next() && uses.value(0).toInt() > 0)
            throw EROException(QStringLiteral("The referring location cannot be deleted: visits, "
                                              "appointments or referrals name its providers.  "
                                              "Mark it inactive instead."));
        // Closes the SELECT before the same connection starts to write; a statement left open can
        // get in the way of the deletes or the commit on some databases.
        uses.finish();
        // Must run first: these rows are found through ReferDoc, and once the providers are gone
        // the subselect is empty and nothing would be deleted here.
        LocalSqlRun(db, QStringLiteral("DELETE FROM RefrNum WHERE ReferDoctorID IN %1").arg(ofLocation),
                    {ReferLocationID});
        LocalSqlRun(db, QStringLiteral("DELETE FROM ReferDoc WHERE REFERLOCATIONID = ?"),
                    {ReferLocationID});
        // The location goes last, after the providers that refer to it.
        LocalSqlRun(db, QStringLiteral("DELETE FROM ReferLoc WHERE REFERLOCATIONID = ?"),
                    {ReferLocationID});
        transaction.Commit();
    }
};

} // namespace

void RegisterReferLocationServices(TLocalServer &server) {
    // Passing a factory means the generic table service is not used alone: calls reach
    // TReferLocationService, which hands the table operations on to it.
    RegisterRecordKind(server, ReferLocationKind(),
                       RecordKindServiceFactory<TReferLocationService>());

    // A kind describes just one lookup, and this one's is taken by the locations, so the
    // providers' source is added directly.
    TSelectDataSource doctors;
    doctors.DataID = QStringLiteral("Referral Doctors");
    doctors.Table = QStringLiteral("ReferDoc");
    doctors.IDColumn = QStringLiteral("REFERDOCTORID");
    // Builds the name as "Last, First Middle" without the alias that FULLNAME shows. The outer
    // TRIM removes the space a missing part leaves: Lee and Ann without a middle name give "Lee,
    // Ann", and Lee alone gives "Lee" with no comma.
    doctors.NameColumn = QStringLiteral(
        "TRIM(LASTNAME) || CASE WHEN TRIM(COALESCE(FIRSTNAME, '') || COALESCE(MIDDLENAME, '')) "
        "<> '' THEN ', ' || TRIM(TRIM(COALESCE(FIRSTNAME, '')) || ' ' || "
        "TRIM(COALESCE(MIDDLENAME, ''))) ELSE '' END");
    doctors.ActiveCondition = QStringLiteral("REFERDOCTORINACTIVE <> 'T'");
    doctors.Order = QStringLiteral("LASTNAME, FIRSTNAME, MIDDLENAME");
    AddSelectDataSource(doctors);
}

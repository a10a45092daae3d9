/*
 * Answers the client's calls about patient alerts, portal logins, meaningful use, patient
 * messages, a user's items and web connectors from the local database. The work takes two shapes.
 * Alerts, meaningful use and items are plain classes that hold references to the server and the
 * session and run their own SQL. Logins, messages and connectors are each described as a record
 * kind, a static schema of tables, queries and fields, and the shared record kind code does the
 * generic reading and changing; messages and connectors add a few operations in a derived class.
 * RegisterPortalServices at the end ties both shapes to their service names.
 */
#include "PortalServices.h"

#include "DADataTableService.h"
#include "GroupPermissions.h"
#include "LocalDataChanges.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "MeaningfulUseMeasures.h"
#include "RecordKindServices.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RO/Server.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

using T = TDADataType;

// QSqlDatabase is a handle with shared contents: the copy returned here works on the server's
// connection, so a transaction begun through one copy also covers queries run through another.
QSqlDatabase Db(TLocalServer &server) {
    return server.Database().Database();
}

// Makes an ID sent by a client fit for an error message. A key of 32 characters passes the cut
// whole, a text of 500 is reduced to its first 64. Cutting comes first, so the limit counts the
// characters as sent, before escaping.
QString ShortID(const QString &id) {
    return ROEscapeLogText(id.left(64));
}

// -- patient alerts ---------------------------------------------------------------------------

const QString PatientAlertsKey = QStringLiteral("Patient Alerts");

// One record per alert and location; COALESCE gives an alert without locations one record.
const char AlertColumns[] =
    "SELECT a.PatientAlertID, a.PatientID, a.PatientAlertMessage, "
    "COALESCE(s.PATIENTALERTSHOWTYPE, ''), a.PATIENTALERTTYPE, "
    "COALESCE(s.PATIENTALERTSHOWPLUGINID, ''), a.FONTBOLD, a.FONTCOLOR, a.BACKGROUNDCOLOR "
    "FROM PATALERT a ";

// Turns the rows of a query that starts with AlertColumns into alert records, in row order. Values
// are read by position, 0 for PatientAlertID up to 8 for BACKGROUNDCOLOR, so a column added or
// moved in AlertColumns must be followed here. A query without rows gives an empty list, not null.
std::unique_ptr<TPatientAlerts> AlertsOf(QSqlQuery &q) {
    auto alerts = std::make_unique<TPatientAlerts>();
    while (q.next()) {
        TPatientAlert *a = alerts->Add();
        a->SetPatientAlertID(q.value(0).toString());
        a->SetPatientID(q.value(1).toInt());
        a->SetPatientAlertMessage(q.value(2).toString());
        a->SetPatientAlertShowType(q.value(3).toString());
        a->SetPatientAlertType(q.value(4).toString());
        a->SetPatientAlertShowPlugInID(q.value(5).toString());
        // Flags are stored as text: 'T' is true, while another value, or NULL, which reads as an
        // empty string, is false.
        a->SetPatientAlertFontBold(q.value(6).toString() == QLatin1String("T"));
        a->SetPatientAlertFontColor(q.value(7).toInt());
        a->SetPatientAlertBackgroundColor(q.value(8).toInt());
    }
    return alerts;
}

// An alert is one PATALERT row with its locations in PATALERTSHOW. Both reading methods join the
// two tables and hand the query to AlertsOf, so an alert with three location rows becomes three
// records that repeat its message and colours.
class TPatientAlertService final : public TPatientAlertSvc_ServiceImpl {
public:
    TPatientAlertService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TPatientAlerts> GetByPlugInID(qint32 PatientID,
                                                   const QString &PatientAlertShowPlugInID) override {
        // The inner join leaves out alerts that have no row for this location. The order by
        // a.rowid comes first, and the show type then settles the order among the records of one
        // alert.
        QSqlQuery q = LocalSqlRun(
            Db(FServer),
            QLatin1String(AlertColumns) +
                QStringLiteral("JOIN PATALERTSHOW s ON s.PATIENTALERTID = a.PatientAlertID "
                               "WHERE a.PatientID = ? AND s.PATIENTALERTSHOWPLUGINID = ? "
                               "ORDER BY a.rowid, s.PATIENTALERTSHOWTYPE"),
            {PatientID, PatientAlertShowPlugInID});
        return AlertsOf(q);
    }

    std::unique_ptr<TPatientAlerts> GetAll(qint32 PatientID) override {
        // The LEFT JOIN is what keeps an alert without locations in the result: its s columns are
        // NULL, and COALESCE in AlertColumns turns them into empty texts. With a plain JOIN such
        // an alert would vanish from the list.
        QSqlQuery q = LocalSqlRun(
            Db(FServer),
            QLatin1String(AlertColumns) +
                QStringLiteral("LEFT JOIN PATALERTSHOW s ON s.PATIENTALERTID = a.PatientAlertID "
                               "WHERE a.PatientID = ? ORDER BY a.rowid, "
                               "s.PATIENTALERTSHOWPLUGINID, s.PATIENTALERTSHOWTYPE"),
            {PatientID});
        return AlertsOf(q);
    }

    void Delete(const QString &PatientAlertID) override {
        // 8 is the delete bit. It is tested before the transaction starts, so a refused call
        // touches no row.
        if (!GroupPermissions::SessionHolds(FServer, FSession, PatientAlertsKey, 8))
            throw EZOLTPermissionDenied(QStringLiteral("You may not delete patient alerts"));
        QSqlDatabase db = Db(FServer);
        TLocalTransaction transaction(db);
        // The location rows go first and both deletions share the transaction, so no location row
        // is left behind without its alert. They carry no error of their own, since an alert may
        // have no locations.
        LocalSqlRun(db, QStringLiteral("DELETE FROM PATALERTSHOW WHERE PATIENTALERTID = ?"),
                    {PatientAlertID});
        QSqlQuery q = LocalSqlRun(db, QStringLiteral("DELETE FROM PATALERT WHERE PatientAlertID = ?"),
                                  {PatientAlertID});
        // The count of this second deletion tells whether the alert existed. When it is 0 the
        // exception leaves before Commit, so the deletion of the location rows is not committed
        // either.
        if (q.numRowsAffected() == 0)
            throw EROException(
                QStringLiteral("The patient alert %1 does not exist").arg(ShortID(PatientAlertID)));
        transaction.Commit();
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
};

// -- portal logins ----------------------------------------------------------------------------

TDAServerField Secret(const char *name) {
    // A text field of at most 30 characters whose Seal function turns a password into its hash
    // text. Both passwords of the login editor are made with it, so the hashing is attached in one
    // place.
    TDAServerField f = ServerField(name, T::datString, 30);
    f.Seal = [](const QString &password) { return PasswordHashText(password); };
    return f;
}

// Describes the portal logins as two tables: an editor for one login and a list of one patient's
// logins. Kind is a function-local static: the first call builds it, later calls return the same
// object, and the reference stays valid while the program runs. The other kinds here are built in
// the same way.
const TLocalRecordKind &WebPatientKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("WebPatientsSvc");

        // The stored hashes never leave: both passwords are read blank.
        TDAServerTable editor;
        editor.Name = QStringLiteral("WebPatientEditor");
        // The LEFT JOIN lets a login open even when its patient row is missing; the four name
        // columns are then NULL. The column aliases must equal the names in the field list below.
        editor.Source = QStringLiteral(
            "SELECT w.WEBPATIENTID, w.PATIENTID, w.WEBPATIENTUSERNAME, '' AS WEBPATIENTPASSWORD, "
            "w.WEBPATIENTUSERNAMEALT, '' AS WEBPATIENTPASSWORDALT, w.WEBPATIENTINACTIVE, "
            "w.LASTLOGIN, p.FirstName AS PATIENTFIRSTNAME, p.MiddleName AS PATIENTMIDDLENAME, "
            "p.LastName AS PATIENTLASTNAME, p.GoByName AS PATIENTGOBYNAME FROM WEBPATIENT w "
            "LEFT JOIN Patients p ON p.PatientID = w.PATIENTID WHERE w.WEBPATIENTID = "
            ":WEBPATIENTID");
        // Source is a query over two tables, so the table that takes the changes has to be named.
        // w is the alias of that table in the query.
        editor.UpdateTable = QStringLiteral("WEBPATIENT");
        editor.KeyFields = {QStringLiteral("WEBPATIENTID")};
        editor.Aliases = {QStringLiteral("w")};
        // The four patient names are read-only because they belong to Patients and not to the
        // updated WEBPATIENT.
        editor.Fields = {ServerField("WEBPATIENTID", T::datString, 32, true),
                         ServerField("PATIENTID", T::datInteger),
                         Captioned(ServerField("WEBPATIENTUSERNAME", T::datString, 30),
                                   "User Name"),
                         Secret("WEBPATIENTPASSWORD"),
                         ServerField("WEBPATIENTUSERNAMEALT", T::datString, 30),
                         Secret("WEBPATIENTPASSWORDALT"),
                         ServerField("WEBPATIENTINACTIVE", T::datString, 1),
                         ServerField("LASTLOGIN", T::datDateTime),
                         ReadOnlyField("PATIENTFIRSTNAME", T::datString, 15),
                         ReadOnlyField("PATIENTMIDDLENAME", T::datString, 15),
                         ReadOnlyField("PATIENTLASTNAME", T::datString, 20),
                         ReadOnlyField("PATIENTGOBYNAME", T::datString, 15)};
        schema->Tables.push_back(editor);

        // The list of one patient's logins, by :PATIENTID and ordered by key. Unlike the editor it
        // names no update table and leaves out the alternative user name and password.
        TDAServerTable tab;
        tab.Name = QStringLiteral("WebPatient");
        tab.Source = QStringLiteral(
            "SELECT WEBPATIENTID, PATIENTID, WEBPATIENTUSERNAME, '' AS WEBPATIENTPASSWORD, "
            "WEBPATIENTINACTIVE, LASTLOGIN FROM WEBPATIENT WHERE PATIENTID = :PATIENTID "
            "ORDER BY WEBPATIENTID");
        tab.KeyFields = {QStringLiteral("WEBPATIENTID")};
        tab.Fields = {ServerField("WEBPATIENTID", T::datString, 32),
                      ServerField("PATIENTID", T::datInteger),
                      ServerField("WEBPATIENTUSERNAME", T::datString, 30),
                      ServerField("WEBPATIENTPASSWORD", T::datString, 30),
                      ServerField("WEBPATIENTINACTIVE", T::datString, 1),
                      ServerField("LASTLOGIN", T::datDateTime)};
        schema->Tables.push_back(tab);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("WEBPATIENT");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// -- meaningful use ---------------------------------------------------------------------------

const char LabFolderSetting[] = "MeaningfulUseLabResultFolderID";
// These texts are the Name values of the rows in ServerInfo. Reading and writing find a setting by
// them, so a renamed constant would no longer find a value stored under the old name.
const char RadiologyFolderSetting[] = "MeaningfulUseRadiologyResultsFolderID";
const char ImmunizationSetting[] = "MeaningfulUseChildImmuStatusCalcTypeID";
// Chart folders hold the filed results.
constexpr int ChartFolderType = 2;

// Serves the measures and their three settings. Each setting is one row of ServerInfo: the three
// setters end in Set and the readers go through Get, so the right, the length limit and the way of
// storing are kept in one place.
class TMeaningfulUseService final : public TMeaningfulUseSvc_ServiceImpl {
public:
    TMeaningfulUseService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TMeaningfulUseResults> GetResults(TDateTime StartDate,
                                                      TDateTime EndDate) override {
        return MeaningfulUseResults(Db(FServer), StartDate, EndDate);
    }

    void SetLabResultFolderID(const QString &LabResultFolderID) override {
        Set(LabFolderSetting, LabResultFolderID, QStringLiteral("Setting the lab result folder"));
    }
    void SetRadiologyReportFolderID(const QString &RadiologyReportFolderID) override {
        Set(RadiologyFolderSetting, RadiologyReportFolderID,
            QStringLiteral("Setting the radiology report folder"));
    }
    void SetChildhoodImmunizationStatusCalculationTypeID(const QString &CalculationTypeID) override {
        // The comparison is exact, so 't' is refused, and so is an empty text: through this method
        // the type can be changed but not cleared.
        if (CalculationTypeID != QLatin1String("T") && CalculationTypeID != QLatin1String("C"))
            throw EROException(QStringLiteral("Unknown calculation type %1")
                                   .arg(ShortID(CalculationTypeID)));
        Set(ImmunizationSetting, CalculationTypeID,
            QStringLiteral("Setting the childhood immunization calculation"));
    }

    std::unique_ptr<TMeaningfulUseSettings> GetMeaningfulUseSettings() override {
        auto settings = std::make_unique<TMeaningfulUseSettings>();
        settings->SetLabResultFolderID(Get(LabFolderSetting));
        settings->SetRadiologyResultsFolderID(Get(RadiologyFolderSetting));
        // A type that has not been set reads as empty and is reported as 'T'. This default is not
        // written back. The two folders have no default and are reported empty until they are set.
        const QString type = Get(ImmunizationSetting);
        settings->SetChildhoodImmunizationStatusCalculationTypeID(type.isEmpty() ? QStringLiteral("T")
                                                                                  : type);
        return settings;
    }

    std::unique_ptr<TMeaningfulUseVerifyList> VerifyConfig() override {
        // CheckFolder adds a finding for a folder that is unset, missing or inactive and nothing
        // for one in order, so an empty list means that both folders passed. The calculation type
        // is not part of the check.
        auto list = std::make_unique<TMeaningfulUseVerifyList>();
        CheckFolder(*list, Get(LabFolderSetting), QStringLiteral("lab result"));
        CheckFolder(*list, Get(RadiologyFolderSetting), QStringLiteral("radiology report"));
        return list;
    }

private:
    // Reads one setting. A missing row gives a null QString and a stored empty text an empty one;
    // isEmpty is true for both, so the callers treat them alike as not set.
    QString Get(const char *name) const {
        QSqlQuery q = LocalSqlRun(Db(FServer),
                                  QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = ?"),
                                  {QLatin1String(name)});
        return q.next() ? q.value(0).toString() : QString();
    }

    // The single way to write a setting: the administrative right is required first, then the
    // length is checked, then the row is stored. The text in what names the action for the check
    // of the right.
    void Set(const char *name, const QString &value, const QString &what) {
        GroupPermissions::RequireAdministrativeRight(FServer, FSession,
                                                     QStringLiteral("Admin Tools - General"),
                                                     QStringLiteral("Admin Tools - General"), what);
        // A value of 32 characters passes, one of 33 is refused. An empty value passes and is
        // stored, which readers then take as not set; this is how a folder setting is cleared.
        if (value.size() > 32)
            throw EROException(QStringLiteral("A folder key has at most 32 characters"));
        // One statement covers both cases. The first write of a setting inserts its row; a later
        // one meets the existing name and overwrites Value, with excluded.Value being the value
        // that was to be inserted. ON CONFLICT (Name) relies on a unique key on Name.
        LocalSqlRun(Db(FServer),
                    QStringLiteral("INSERT INTO ServerInfo (Name, Value) VALUES (?, ?) ON CONFLICT "
                                   "(Name) DO UPDATE SET Value = excluded.Value"),
                    {QLatin1String(name), value});
    }

    // Checks one folder and adds at most one finding: no key set, no chart folder with that key,
    // or a folder marked inactive. The text in what completes the message, so "lab result" gives
    // "No lab result folder is set."
    void CheckFolder(TMeaningfulUseVerifyList &list, const QString &folderID,
                     const QString &what) const {
        auto add = [&](TMeaningfulUseVerifyResultType type, const QString &message) {
            TMeaningfulUseVerify *item = list.Add();
            item->SetResultType(type);
            item->SetResultMessage(message);
        };
        if (folderID.isEmpty()) {
            add(TMeaningfulUseVerifyResultType::rtError,
                QStringLiteral("No %1 folder is set.").arg(what));
            return;
        }
        // The type is part of the condition, so a folder that exists with another type is reported
        // as not existing, just like a key that matches nothing.
        QSqlQuery q = LocalSqlRun(Db(FServer),
                                  QStringLiteral("SELECT ObjectFolderInactive FROM ObjFld WHERE "
                                                 "ObjectFolderID = ? AND ObjectFolderType = ?"),
                                  {folderID, ChartFolderType});
        if (!q.next())
            add(TMeaningfulUseVerifyResultType::rtError,
                QStringLiteral("The %1 folder does not exist.").arg(what));
        else if (q.value(0).toString() == QLatin1String("T"))
            add(TMeaningfulUseVerifyResultType::rtWarning,
                QStringLiteral("The %1 folder is inactive.").arg(what));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

// -- patient messages -------------------------------------------------------------------------

std::vector<TDAServerField> MessageFields() {
    // The key, the patient and the subject are required; the other fields may stay empty. The
    // captions give the user's wording for a column, "Patient" for PATIENTID.
    return {ServerField("PATIENTMESSAGEID", T::datString, 32, true),
            ServerField("MESSAGETIME", T::datDateTime),
            ServerField("BEENREAD", T::datString, 1),
            Captioned(ServerField("PATIENTID", T::datInteger, 0, true), "Patient"),
            ServerField("USERID", T::datInteger),
            Captioned(ServerField("MESSAGESUBJECT", T::datString, 200, true), "Subject"),
            ServerField("MESSAGEDATE", T::datDateTime),
            ServerField("DOCTORID", T::datInteger),
            ServerField("MESSAGETEXT", T::datMemo),
            ServerField("THREADID", T::datString, 32),
            ServerField("MESSAGEDIRECTION", T::datString, 1)};
}

// The editor works on the PATIENTMESSAGE table itself, while the manager is a searchable list with
// the names of patient and doctor joined in.
const TLocalRecordKind &MessageKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PatientMessageSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("PatientMessageEditor");
        // A bare table name in place of a query. Changes can then go to the same table, so no
        // UpdateTable is set, unlike in the login editor.
        editor.Source = QStringLiteral("PATIENTMESSAGE");
        editor.KeyFields = {QStringLiteral("PATIENTMESSAGEID")};
        editor.Fields = MessageFields();
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("PatientMessageManager");
        // ShowAll = 1 overrides the other criteria. Otherwise these are joined by AND, and each
        // has a value that switches it off: 0 for the patient, 0 or less for the doctor, 0 for
        // UnreadOnly. PatientID 12, DoctorID 0 and UnreadOnly 1 give the unread incoming messages
        // of patient 12, whoever the doctor is. In DOCFULLNAME a missing middle name leaves two
        // blanks between 'Ann' and 'Lee', which REPLACE reduces to one.
        manager.Source = QStringLiteral(
            "SELECT m.PATIENTMESSAGEID, m.MESSAGESUBJECT, m.MESSAGEDATE, m.MESSAGETIME, "
            "m.MESSAGETEXT, m.BEENREAD, m.MESSAGEDIRECTION, m.THREADID, m.PATIENTID, p.FirstName "
            "AS FIRSTNAME, p.MiddleName AS MIDDLENAME, p.LastName AS LASTNAME, p.GoByName AS "
            "GOBYNAME, m.DOCTORID, d.LastName AS DOCLASTNAME, d.FirstName AS DOCFIRSTNAME, "
            "d.MiddleName AS DOCMIDDLENAME, TRIM(REPLACE(TRIM(COALESCE(d.FirstName, '') || ' ' || "
            "COALESCE(d.MiddleName, '') || ' ' || COALESCE(d.LastName, '')), '  ', ' ')) AS "
            "DOCFULLNAME, CASE WHEN m.MESSAGEDIRECTION = 'I' THEN 'Incoming' ELSE 'Outgoing' END "
            "AS MESSAGEDIRECTIONSTRING FROM PATIENTMESSAGE m LEFT JOIN Patients p ON "
            "p.PatientID = m.PATIENTID LEFT JOIN Doctors d ON d.DoctorID = m.DOCTORID "
            "WHERE :ShowAll = 1 OR ((:PatientID = 0 OR m.PATIENTID = :PatientID) AND "
            "(:DoctorID <= 0 OR m.DOCTORID = :DoctorID) AND (:UnreadOnly = 0 OR "
            "(m.BEENREAD <> 'T' AND m.MESSAGEDIRECTION = 'I'))) "
            "ORDER BY m.MESSAGEDATE DESC, m.MESSAGETIME DESC");
        manager.KeyFields = {QStringLiteral("PATIENTMESSAGEID")};
        manager.Aliases = {QStringLiteral("m")};
        manager.Fields = {ServerField("PATIENTMESSAGEID", T::datString, 32),
                          ServerField("MESSAGESUBJECT", T::datString, 200),
                          ServerField("MESSAGEDATE", T::datDateTime),
                          ServerField("MESSAGETIME", T::datDateTime),
                          ServerField("MESSAGETEXT", T::datMemo),
                          ServerField("BEENREAD", T::datString, 1),
                          ServerField("MESSAGEDIRECTION", T::datString, 1),
                          ServerField("THREADID", T::datString, 32),
                          ServerField("PATIENTID", T::datInteger),
                          ServerField("FIRSTNAME", T::datString, 15),
                          ServerField("MIDDLENAME", T::datString, 15),
                          ServerField("LASTNAME", T::datString, 20),
                          ServerField("GOBYNAME", T::datString, 15),
                          ServerField("DOCTORID", T::datInteger),
                          ServerField("DOCLASTNAME", T::datString, 20),
                          ServerField("DOCFIRSTNAME", T::datString, 15),
                          ServerField("DOCMIDDLENAME", T::datString, 15),
                          ReadOnlyField("DOCFULLNAME", T::datString, 50),
                          ReadOnlyField("MESSAGEDIRECTIONSTRING", T::datString, 50)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("PATIENTMESSAGE");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// Adds the manager search and MarkAsRead to the generic operations of TRecordKindService, whose
// constructors it inherits so that RecordKindServiceFactory can create it.
class TPatientMessageService final : public TRecordKindService<TPatientMessageSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    PatientMessageManager(TPatientMessageManagerSearch *Search) override {
        // A client may send no search object. The default criteria of an empty one are used then,
        // so both cases run through the same call below. The object must live as long as s, which
        // may refer to it.
        TPatientMessageManagerSearch empty;
        const TPatientMessageManagerSearch &s = Search ? *Search : empty;
        // The names must equal the placeholders in the manager's query without their colon.
        // Booleans go as 1 and 0 because the SQL compares them with numbers.
        return ReadTable(QStringLiteral("PatientMessageManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("DoctorID"), Variant(s.DoctorID())},
                          {QStringLiteral("UnreadOnly"), Variant(s.UnreadOnly() ? 1 : 0)}});
    }

    // The office reads what patients wrote; its own messages are the patients' to read.
    void MarkAsRead(const QString &PatientMessageID) override {
        CheckPermission(4);
        // The direction is part of the condition, so an outgoing message stays unmarked and is
        // reported like an unknown key. SQLite counts the rows that match, whether or not the
        // value differs, so marking a message twice succeeds.
        QSqlQuery q = LocalSqlRun(Db(Server()),
                                  QStringLiteral("UPDATE PATIENTMESSAGE SET BEENREAD = 'T' WHERE "
                                                 "PATIENTMESSAGEID = ? AND MESSAGEDIRECTION = 'I'"),
                                  {PatientMessageID});
        if (q.numRowsAffected() == 0)
            throw EROException(QStringLiteral("There is no incoming patient message %1")
                                   .arg(ShortID(PatientMessageID)));
    }
};

// -- the user's items -------------------------------------------------------------------------

class TItemsService final : public TItemsSvc_ServiceImpl {
public:
    TItemsService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    // Lists the session user's items with one query. The inner SELECT with LIMIT 1 picks a single
    // update per item; joining ITEMUPDATES by the item alone would repeat an item once for each
    // update. Dates are stored as day numbers and times as fractions of a day, so their sum sorts
    // by moment: 45000 + 0.75 is listed before 45000 + 0.5.
    std::unique_ptr<TItemList> GetItems() override {
        // The last update is the latest of the item's updates, else its creation.
        QSqlQuery q = LocalSqlRun(
            Db(FServer),
            QStringLiteral(
                "SELECT i.ITEMID, i.ITEMNAME, COALESCE(i.PATIENTID, 0), TRIM(COALESCE(p.LastName, "
                "'') || CASE WHEN COALESCE(p.FirstName, '') <> '' THEN ', ' || p.FirstName ELSE '' "
                "END), COALESCE(u.ITEMUPDATEDATE, i.CREATEDDATE), COALESCE(u.ITEMUPDATETIME, "
                "i.CREATEDTIME), COALESCE(u.USERID, i.CREATEDUSERID), COALESCE(uu.UserName, ''), "
                "i.CREATEDDATE, i.CREATEDTIME, i.CREATEDUSERID, COALESCE(cu.UserName, '') "
                "FROM ITEMS i LEFT JOIN Patients p ON p.PatientID = i.PATIENTID "
                "LEFT JOIN ITEMUPDATES u ON u.ITEMUPDATEID = (SELECT x.ITEMUPDATEID FROM "
                "ITEMUPDATES x WHERE x.ITEMID = i.ITEMID ORDER BY x.ITEMUPDATEDATE + "
                "x.ITEMUPDATETIME DESC LIMIT 1) "
                "LEFT JOIN Users uu ON uu.UserID = COALESCE(u.USERID, i.CREATEDUSERID) "
                "LEFT JOIN Users cu ON cu.UserID = i.CREATEDUSERID WHERE i.USERID = ? "
                "ORDER BY COALESCE(u.ITEMUPDATEDATE, i.CREATEDDATE) + COALESCE(u.ITEMUPDATETIME, "
                "i.CREATEDTIME) DESC, i.ITEMID"),
            {UserID()});
        // Columns are read by position in the order of the SELECT. An item without a patient has 0
        // as its patient ID and an empty name; one without updates shows its creation date, time
        // and user as the last update.
        auto items = std::make_unique<TItemList>();
        while (q.next()) {
            TItem *item = items->Add();
            item->SetItemID(q.value(0).toString());
            item->SetItemName(q.value(1).toString());
            item->SetPatientID(q.value(2).toInt());
            item->SetPatientName(q.value(3).toString());
            item->SetLastUpdateDate(TDateTime(q.value(4).toDouble()));
            item->SetLastUpdateTime(TDateTime(q.value(5).toDouble()));
            item->SetLastUpdateUserID(q.value(6).toInt());
            item->SetLastUpdateUserName(q.value(7).toString());
            item->SetCreatedDate(TDateTime(q.value(8).toDouble()));
            item->SetCreatedTime(TDateTime(q.value(9).toDouble()));
            item->SetCreatedUserID(q.value(10).toInt());
            item->SetCreatedUserName(q.value(11).toString());
        }
        return items;
    }

    std::unique_ptr<TItemDetails> GetItemDetails(const QString &ItemID) override {
        QSqlDatabase db = Db(FServer);
        // The two queries below select by ITEMID alone, so this check must come first: it keeps
        // the details of another user's item from being returned. Such an item gives the same
        // message as one that does not exist.
        QSqlQuery owner = LocalSqlRun(
            db, QStringLiteral("SELECT 1 FROM ITEMS WHERE ITEMID = ? AND USERID = ?"),
            {ItemID, UserID()});
        if (!owner.next())
            throw EROException(QStringLiteral("There is no item %1 of yours").arg(ShortID(ItemID)));
        auto details = std::make_unique<TItemDetails>();
        // Updates come oldest first, the reverse of the item list, and the update ID decides
        // between equal moments. The LEFT JOIN keeps an update whose user row is gone, with an
        // empty user name.
        QSqlQuery u = LocalSqlRun(
            db,
            QStringLiteral("SELECT u.ITEMUPDATEID, u.ITEMUPDATEDATE, u.ITEMUPDATETIME, u.USERID, "
                           "COALESCE(s.UserName, ''), u.USERCOMMENTS FROM ITEMUPDATES u LEFT JOIN "
                           "Users s ON s.UserID = u.USERID WHERE u.ITEMID = ? ORDER BY "
                           "u.ITEMUPDATEDATE + u.ITEMUPDATETIME, u.ITEMUPDATEID"),
            {ItemID});
        while (u.next()) {
            TItemUpdate *update = details->ItemUpdates()->Add();
            update->SetItemUpdateID(u.value(0).toString());
            update->SetItemUpdateDate(TDateTime(u.value(1).toDouble()));
            update->SetItemUpdateTime(TDateTime(u.value(2).toDouble()));
            update->SetUserID(u.value(3).toInt());
            update->SetUserName(u.value(4).toString());
            update->SetUserComments(u.value(5).toString());
        }
        // ORDERID sets the order, and the attachment's key decides between equal places, which
        // keeps the order the same from call to call.
        QSqlQuery a = LocalSqlRun(
            db,
            QStringLiteral("SELECT ITEMATTACHMENTID, OBJECTID, OBJECTNAME, OBJECTDATE, OBJMANID "
                           "FROM ITEMATTACHMENTS WHERE ITEMID = ? ORDER BY ORDERID, "
                           "ITEMATTACHMENTID"),
            {ItemID});
        while (a.next()) {
            TItemAttachment *attachment = details->ItemAttachments()->Add();
            attachment->SetItemAttachmentID(a.value(0).toString());
            attachment->SetObjectID(a.value(1).toString());
            attachment->SetObjectName(a.value(2).toString());
            attachment->SetObjectDate(TDateTime(a.value(3).toDouble()));
            attachment->SetObjManID(a.value(4).toString());
        }
        return details;
    }

private:
    // The ID of the user logged in to this session, looked up again at each call. Without one it
    // throws, so the item queries do not run without a user.
    qint32 UserID() const {
        const auto user = LoginSessionUser(FServer, FSession);
        if (!user)
            throw LoginSessionNotFound();
        return user->UserID;
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

// -- web connectors ---------------------------------------------------------------------------

std::vector<TDAServerField> WebConnectorFields() {
    // One list for both tables of the kind: the editor takes it as it is, the manager takes it
    // read-only. The key and the name are required.
    return {ServerField("WEBCONNECTORID", T::datString, 32, true),
            Captioned(ServerField("WEBCONNECTORNAME", T::datString, 50, true),
                      "Web Connector Name"),
            ServerField("WEBCONNECTORINACTIVE", T::datString, 1),
            Captioned(ServerField("WEBCONNECTORUNITID", T::datString, 32), "Unit ID")};
}

// An editor on the WEBCONNECTOR table and a list ordered by name. The list adds CONNECTED, which
// is no stored column but a constant in its query.
const TLocalRecordKind &WebConnectorKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("WebConnectorAdminSvc");

        TDAServerTable editor;
        editor.Name = QStringLiteral("WebConnectorAdminEditor");
        editor.Source = QStringLiteral("WEBCONNECTOR");
        editor.KeyFields = {QStringLiteral("WEBCONNECTORID")};
        editor.Fields = WebConnectorFields();
        schema->Tables.push_back(editor);

        // No portal runs beside this server: no connector is ever connected.
        TDAServerTable manager;
        manager.Name = QStringLiteral("WebConnectorAdminManager");
        manager.Source = QStringLiteral("SELECT WEBCONNECTORID, WEBCONNECTORNAME, "
                                        "WEBCONNECTORINACTIVE, WEBCONNECTORUNITID, 0 AS CONNECTED "
                                        "FROM WEBCONNECTOR ORDER BY WEBCONNECTORNAME");
        manager.KeyFields = {QStringLiteral("WEBCONNECTORID")};
        // f is a copy, so making it optional and read-only for the list leaves the editor's fields
        // as they are. A field added to WebConnectorFields arrives here by itself but must also be
        // added to the SELECT above.
        for (TDAServerField f : WebConnectorFields()) {
            f.Required = false;
            f.ReadOnly = true;
            manager.Fields.push_back(f);
        }
        manager.Fields.push_back(ReadOnlyField("CONNECTED", T::datBoolean));
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = QStringLiteral("WEBCONNECTOR");
        kind.PermissionKey = kind.DataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

class TWebConnectorAdminService final
    : public TRecordKindService<TWebConnectorAdminSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A single statement does the whole work, so there is no transaction. Its row count tells a
    // deleted connector from an unknown key, which is reported as an error.
    void DeleteWebConnector(const QString &WebConnectorID) override {
        CheckPermission(8);
        QSqlQuery q = LocalSqlRun(Db(Server()),
                                  QStringLiteral("DELETE FROM WEBCONNECTOR WHERE WEBCONNECTORID = ?"),
                                  {WebConnectorID});
        if (q.numRowsAffected() == 0)
            throw EROException(
                QStringLiteral("There is no web connector %1").arg(ShortID(WebConnectorID)));
    }

    // The answer is the same for any connector that exists, in line with the constant CONNECTED of
    // the list. The query serves to tell an existing key from an unknown one.
    QString GetWebConnectorStatus(const QString &WebConnectorID) override {
        QSqlQuery q = LocalSqlRun(Db(Server()),
                                  QStringLiteral("SELECT 1 FROM WEBCONNECTOR WHERE WEBCONNECTORID = ?"),
                                  {WebConnectorID});
        if (!q.next())
            throw EROException(
                QStringLiteral("There is no web connector %1").arg(ShortID(WebConnectorID)));
        return QStringLiteral("Not connected");
    }
};

} // namespace

// Makes the services reachable by name. The plain classes are registered with
// RegisterSessionService, the record kinds with RegisterRecordKind, to which messages and
// connectors give a factory for their own class. The logins give none, as they have no operations
// beyond the generic ones.
void RegisterPortalServices(TLocalServer &server) {
    RegisterSessionService<TPatientAlertService>(server, {"PatientAlertSvc"});
    RegisterSessionService<TMeaningfulUseService>(server, {"MeaningfulUseSvc"});
    RegisterSessionService<TItemsService>(server, {"ItemsSvc"});

    // Ties PATIENTID in WEBPATIENT to the data ID PATIENT; the patient messages get the same link
    // below. Both links are set before their kind is registered.
    AddRelatedDataIDColumn(QStringLiteral("WEBPATIENT"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
    RegisterRecordKind(server, WebPatientKind());
    AddRelatedDataIDColumn(QStringLiteral("PATIENTMESSAGE"), QStringLiteral("PATIENTID"),
                           QStringLiteral("PATIENT"));
    RegisterRecordKind(server, MessageKind(), RecordKindServiceFactory<TPatientMessageService>());

    // Kept in a variable because it is used twice: here for the connector kind and in the lambda
    // below for the second service name.
    const auto connectors = RecordKindServiceFactory<TWebConnectorAdminService>();
    RegisterRecordKind(server, WebConnectorKind(), connectors);
    // The connectors' own operations go out under the portal server's administration name.
    server.Dispatcher().RegisterInvoker(
        QStringLiteral("PortalServerAdminSvc"),
        server.Dispatcher().FindInvoker(QStringLiteral("WebConnectorAdminSvc")));
    // connectors is captured by copy because the local variable ends with this function, server by
    // reference, so the server must outlive the registration. The same kind is passed under both
    // names, so both work with the permission key WEBCONNECTOR.
    server.RegisterService(QStringLiteral("PortalServerAdminSvc"),
                           [&server, connectors](TROServerSession &session) {
                               return connectors(server, WebConnectorKind(), session);
                           });
}

/*
 * Shows pharmacy refill requests, records the prescriber's answer to them and passes e-prescribing
 * notices on to users. A request lives as one CHREFILLREQUEST row whose STATUS decides what may
 * happen to it: 'O' can be fetched, answered or deleted, and an answer turns it into 'C' or 'N',
 * after which those three calls refuse it. The two tables are for display, so changes go through
 * the service's methods and not through table updates. Notices take a separate path: a timer set
 * up at registration empties CHERXNOTICES and hands each row to its user. RegisterRefillServices
 * has to run before either path works.
 */
#include "RefillServices.h"

#include "EPrescribingMessages.h"

#include "EDIFileServices.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "NotificationServices.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <vector>

namespace RefillSvcDetail {

using T = TDADataType;
using A = TRefillResponseAction;

// Serves as both the data ID and the permission key in RefillKind. Answering a request is governed
// by RespondKey instead, so a user may be able to see requests without being able to answer them.
const QString RefillKey = QStringLiteral("PRESCRIPTIONREFILLREQ");
const QString RespondKey = QStringLiteral("REFILLRES");
constexpr int ExecuteBit = 16;

// Shared by the three methods that refuse a request whose STATUS is no longer 'O', so a client
// gets the same text with ERefillRequestAlreadyRespondedTo whichever call it made.
const QString AlreadyAnswered =
    QStringLiteral("This refill has already been responded to and cannot be responded to again.");

// The denial reasons of the refill code tables.
const QStringList DenialReasons = {
    QStringLiteral("AA"), QStringLiteral("AB"), QStringLiteral("AC"), QStringLiteral("AD"),
    QStringLiteral("AE"), QStringLiteral("AF"), QStringLiteral("AG"), QStringLiteral("AH"),
    QStringLiteral("AJ"), QStringLiteral("AK"), QStringLiteral("AL"), QStringLiteral("AM"),
    QStringLiteral("AN"), QStringLiteral("AO"), QStringLiteral("AP")};

// Lists requests newest first, with the request ID as tie-breaker so that equal sent times keep a
// fixed order. The LEFT JOIN keeps a request whose pharmacy is not on file; its PHARMNAME is then
// null.
TDAServerTable RefillManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RefillManager");
    // The date range is half open: StartDate is included and EndDate is not, which is why
    // RefillManager passes the day after the user's last day. With :ShowAll = 1 the dates have no
    // effect, but they must still be bound.
    table.Source = QStringLiteral(
        "SELECT r.REFILLREQUESTID AS REFILLREQUESTID, r.SENTDATETIME AS SENTDATETIME, "
        "p.PHARMACYNAME AS PHARMNAME, r.PATIENTID AS PATIENTID, r.STATUS AS STATUS FROM "
        "CHREFILLREQUEST r LEFT JOIN Pharmacy p ON p.PHARMACYID = r.PHARMACYID WHERE :ShowAll = "
        "1 OR (r.SENTDATETIME >= :StartDate AND r.SENTDATETIME < :EndDate) ORDER BY "
        "r.SENTDATETIME DESC, r.REFILLREQUESTID");
    table.Aliases = {QStringLiteral("r"), QStringLiteral("p")};
    table.KeyFields = {QStringLiteral("REFILLREQUESTID")};
    table.Fields = {
        ReadOnlyField("REFILLREQUESTID", T::datString, 32),
        ReadOnlyField("SENTDATETIME", T::datDateTime), ReadOnlyField("PHARMNAME", T::datString, 50),
        ReadOnlyField("PATIENTID", T::datInteger), ReadOnlyField("STATUS", T::datString, 1)};
    return table;
}

// The prescriber's address and phone are the practice's.
TDAServerTable RefillEditorTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("RefillEditor");
    // Each join is a LEFT JOIN, so the request is returned even if its patient, pharmacy,
    // prescriber or the office row is missing, with those columns null. The aliases in the SELECT
    // must match the names in table.Fields below.
    table.Source = QStringLiteral(
        "SELECT r.REFILLREQUESTID AS REFILLREQUESTID, r.PATIENTID AS PATIENTID, r.SENTDATETIME "
        "AS SENTDATETIME, pt.LastName AS PATIENTLASTNAME, pt.FirstName AS PATIENTFIRSTNAME, "
        "pt.MiddleName AS PATIENTMIDDLENAME, pt.Sex AS PATIENTSEX, pt.BirthDate AS "
        "PATIENTBIRTHDATE, ph.PHARMACYNAME AS PHARMNAME, ph.STREET AS PHARMSTREET, ph.STREET2 "
        "AS PHARMSTREET2, ph.CITY AS PHARMCITY, ph.STATE AS PHARMSTATE, ph.ZIPCODE AS "
        "PHARMZIPCODE, ph.PHONENUMBER AS PHARMPHONE, r.DISPDESCRIPTION AS DISPDESCRIPTION, "
        "r.DISPDIRECTIONS AS DISPDIRECTIONS, r.DISPQTY AS DISPQTY, r.DISPPOTENCYUNITNAME AS "
        "DISPPOTENCYUNITNAME, r.DISPREFILLSQTYQUAL AS DISPREFILLSQTYQUAL, r.DISPREFILLS AS "
        "DISPREFILLS, r.DISPWRITTENDATE AS DISPWRITTENDATE, r.DISPSUBSALLOWED AS "
        "DISPSUBSALLOWED, r.DISPNOTE AS DISPNOTE, r.DISPNDC AS DISPNDC, r.PRESDESCRIPTION AS "
        "PRESDESCRIPTION, r.PRESDIRECTIONS AS PRESDIRECTIONS, r.PRESQTY AS PRESQTY, "
        "r.PRESPOTENCYUNITNAME AS PRESPOTENCYUNITNAME, r.PRESREFILLSQTYQUAL AS "
        "PRESREFILLSQTYQUAL, r.PRESREFILLS AS PRESREFILLS, r.PRESWRITTENDATE AS "
        "PRESWRITTENDATE, r.PRESSUBSALLOWED AS PRESSUBSALLOWED, r.PRESNOTE AS PRESNOTE, "
        "d.LastName AS DOCLASTNAME, d.FirstName AS DOCFIRSTNAME, d.MiddleName AS DOCMIDDLENAME, "
        "o.Street AS DOCSTREET, o.Street2 AS DOCSTREET2, o.City AS DOCCITY, o.State AS "
        "DOCSTATE, o.Zipcode AS DOCZIPCODE, o.PhoneNumber AS DOCPHONENUMBER, "
        "r.RXREFERENCENUMBER AS RXREFERENCENUMBER FROM CHREFILLREQUEST r LEFT JOIN Patients pt "
        "ON pt.PatientID = r.PATIENTID LEFT JOIN Pharmacy ph ON ph.PHARMACYID = r.PHARMACYID "
        "LEFT JOIN Doctors d ON d.DoctorID = r.DOCTORID LEFT JOIN Office o ON o.OfficeID = 1 "
        "WHERE r.REFILLREQUESTID = :REFILLREQUESTID");
    table.Aliases = {QStringLiteral("r"), QStringLiteral("pt"), QStringLiteral("ph"),
                     QStringLiteral("d"), QStringLiteral("o")};
    table.KeyFields = {QStringLiteral("REFILLREQUESTID")};
    const auto Text = [](const char *name, int size) {
        return ReadOnlyField(name, T::datString, size);
    };
    table.Fields = {Text("REFILLREQUESTID", 32),
                    ReadOnlyField("PATIENTID", T::datInteger),
                    ReadOnlyField("SENTDATETIME", T::datDateTime),
                    Text("PATIENTLASTNAME", 60),
                    Text("PATIENTFIRSTNAME", 60),
                    Text("PATIENTMIDDLENAME", 60),
                    Text("PATIENTSEX", 1),
                    ReadOnlyField("PATIENTBIRTHDATE", T::datDateTime),
                    Text("PHARMNAME", 50),
                    Text("PHARMSTREET", 60),
                    Text("PHARMSTREET2", 60),
                    Text("PHARMCITY", 60),
                    Text("PHARMSTATE", 2),
                    Text("PHARMZIPCODE", 10),
                    Text("PHARMPHONE", 20)};
    // The dispensed and the prescribed drug have the same nine columns, told apart by prefix: QTY
    // becomes DISPQTY in the first round and PRESQTY in the second. A column added here must be
    // selected for both prefixes.
    for (const char *prefix : {"DISP", "PRES"}) {
        // Returns a temporary QByteArray, so the pointer from constData() is valid only until the
        // end of the statement that uses it. Keep each call inside its push_back.
        const auto Column = [prefix](const char *name) { return QByteArray(prefix).append(name); };
        table.Fields.push_back(ReadOnlyField(Column("DESCRIPTION").constData(), T::datString, 255));
        table.Fields.push_back(ReadOnlyField(Column("DIRECTIONS").constData(), T::datMemo));
        table.Fields.push_back(ReadOnlyField(Column("QTY").constData(), T::datFloat));
        table.Fields.push_back(
            ReadOnlyField(Column("POTENCYUNITNAME").constData(), T::datString, 60));
        table.Fields.push_back(
            ReadOnlyField(Column("REFILLSQTYQUAL").constData(), T::datString, 2));
        table.Fields.push_back(ReadOnlyField(Column("REFILLS").constData(), T::datInteger));
        table.Fields.push_back(ReadOnlyField(Column("WRITTENDATE").constData(), T::datDateTime));
        table.Fields.push_back(ReadOnlyField(Column("SUBSALLOWED").constData(), T::datString, 1));
        table.Fields.push_back(ReadOnlyField(Column("NOTE").constData(), T::datMemo));
    }
    // Stands outside the loop because the query has this column for the dispensed drug only.
    table.Fields.push_back(Text("DISPNDC", 11));
    for (const char *name :
         {"DOCLASTNAME", "DOCFIRSTNAME", "DOCMIDDLENAME", "DOCSTREET", "DOCSTREET2", "DOCCITY",
          "DOCSTATE", "DOCZIPCODE", "DOCPHONENUMBER", "RXREFERENCENUMBER"})
        table.Fields.push_back(Text(name, 60));
    return table;
}

// The day, or without one the first or past the last day a date can name.
Variant RefillDay(const TZOLTDateNullable *date, double add) {
    // The sign of add picks the open end: 0 is passed for a start date and gives the earliest day,
    // 1 is passed for an end date and gives the day after the last one, so a missing date excludes
    // nothing on its side.
    if (!date || date->IsNull())
        return Variant(TDateTime(add > 0 ? 2958466.0 : -657434.0));
    // Dropping the time of day before adding makes the bound a midnight. An end date of 45000.75
    // with add 1 becomes 45001.0, and a request sent at 45000.99 still falls below it.
    return Variant(TDateTime(std::floor(date->Value().Value()) + add));
}

// Reads, answers and deletes refill requests on top of TRecordKindService, whose constructors it
// takes over. Viewing needs permission bit 1, deleting bit 8, and answering the execute bit of a
// different key.
class TRefillService final : public TRecordKindService<TRefillSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Refuses every table update, whatever the user's rights, because a plain row change would
    // skip the checks in RespondToRefill and send no answer to the pharmacy.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        throw EROException(QStringLiteral("Refill requests are changed only by answering them."));
    }

    // A null Search counts as "show all", the same as a search object with ShowAll set.
    std::unique_ptr<TROBinaryMemoryStream> RefillManager(TRefillManagerSearch *Search) override {
        CheckPermission(1);
        TRefillManagerSearch all;
        all.SetShowAll(true);
        const TRefillManagerSearch &s = Search ? *Search : all;
        // The names must match the placeholders in the RefillManager source. ShowAll is passed as
        // the number 1 or 0 because the SQL compares it with 1.
        return ReadTable(QStringLiteral("RefillManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("StartDate"), RefillDay(s.StartDate(), 0)},
                          // The whole end day is in.
                          {QStringLiteral("EndDate"), RefillDay(s.EndDate(), 1)}});
    }

    // Returns who and where an open request concerns, and refuses one that does not exist or is
    // already answered. A null ID column comes back as 0, or as an empty string for the pharmacy.
    std::unique_ptr<TRefillRequest> GetRefillRequest(const QString &RefillRequestID) override {
        CheckPermission(1);
        QSqlQuery q = LocalSqlRun(Db(),
                                  QStringLiteral("SELECT PATIENTID, DOCTORID, LOCATIONID, "
                                                 "PHARMACYID, STATUS FROM CHREFILLREQUEST WHERE "
                                                 "REFILLREQUESTID = ?"),
                                  {RefillRequestID});
        if (!q.next())
            throw EROException(
                QStringLiteral("The refill request %1 does not exist.").arg(RefillRequestID));
        if (q.value(4).toString() != QLatin1String("O"))
            throw ERefillRequestAlreadyRespondedTo(AlreadyAnswered);
        auto request = std::make_unique<TRefillRequest>();
        request->SetPatientID(q.value(0).toInt());
        request->SetDoctorID(q.value(1).toInt());
        request->SetLocationID(q.value(2).toInt());
        request->SetPharmacyID(q.value(3).toString());
        return request;
    }

    // Checked whole before anything is written; the open request is taken by the same
    // statement that records the answer, so of two sessions only one gets it.
    void RespondToRefill(TRefillResponse *Response) override {
        // Tests the execute bit of RespondKey and not the bits CheckPermission looks at, so the
        // right to view or delete requests does not include the right to answer them.
        if (!GroupPermissions::SessionHolds(Server(), Session(), RespondKey, ExecuteBit))
            throw EZOLTPermissionDenied(QStringLiteral(
                "Responding to refill requests needs the permission \"Refill Response\"."));
        if (!Response)
            throw EROException(QStringLiteral("No refill response was given."));
        const TRefillResponse &r = *Response;
        const QString responseID = r.RefillResponseID().trimmed();
        // The length is measured after trimming, and the trimmed ID is what gets stored: 32
        // characters with a trailing space pass, 31 do not.
        if (responseID.size() != 32)
            throw EROException(QStringLiteral("The refill response ID \"%1\" is not 32 "
                                              "characters.")
                                   .arg(responseID));
        const A action = r.ResponseAction();
        const QString reason = r.DenialReasonCode().trimmed();
        const QString notes = r.RefillNotes().trimmed();
        // With the next check this limits an approval to -1 or a positive number: 3 and -1 pass, 0
        // and -2 are refused, each with its own message. A denial is not held to this, since its
        // quantity is not stored.
        if (action == A::rraApprove && r.NewRefillQuantity() == 0)
            throw EROException(
                QStringLiteral("Dispensings must be greater than zero if approving."));
        if (action == A::rraApprove && r.NewRefillQuantity() < -1)
            throw EROException(QStringLiteral("The number of dispensings is not valid."));
        // Any action other than rraApprove counts as a denial here, rraDenyNewToFollow included.
        // Notes made of blanks alone do not count, because the trimmed copy is tested.
        if (action != A::rraApprove && reason.isEmpty() && notes.isEmpty())
            throw EROException(QStringLiteral("When denying a refill request, you must specify "
                                              "a denial reason and/or note."));
        // Applies to approvals as well, if they carry a reason. The comparison is exact, so "aa"
        // is refused although "AA" is in the list.
        if (!reason.isEmpty() && !DenialReasons.contains(reason))
            throw EROException(QStringLiteral("\"%1\" is not a denial reason.").arg(reason));

        const QSqlDatabase db = Db();
        // Opened before the first read so that the prescriber check, the status change and the
        // outgoing message belong together. An exception on the way leaves the method before
        // Commit.
        TLocalTransaction transaction(db);
        QSqlQuery request = LocalSqlRun(db,
                                        QStringLiteral("SELECT DOCTORID, STATUS FROM "
                                                       "CHREFILLREQUEST WHERE REFILLREQUESTID = ?"),
                                        {r.RefillRequestID()});
        if (!request.next())
            throw EROException(
                QStringLiteral("The refill request %1 does not exist.").arg(r.RefillRequestID()));
        const int doctorID = request.value(0).toInt();
        // Ends the SELECT before the UPDATE runs on the same connection. The doctor's ID has to be
        // copied out first, because finish() gives up the row.
        request.finish();
        if (r.DoctorID() != doctorID)
            throw EROException(QStringLiteral("A refill request is answered in the name of the "
                                              "prescriber it was sent to."));
        // The status becomes 'N' for rraDenyNewToFollow and 'C' for the other answers. An empty
        // reason is stored as null, and so is the new quantity of a denial, even if the client
        // sent one. The notes are stored as typed, not trimmed.
        const QSqlQuery taken = LocalSqlRun(
            db,
            QStringLiteral(
                "UPDATE CHREFILLREQUEST SET STATUS = ?, REFILLRESPONSEID = ?, RESPONSEACTION = ?, "
                "DENIALREASONCODE = ?, REFILLNOTES = ?, REQREFILLQUANTITY = ?, "
                "NEWREFILLQUANTITY = ?, RESPONSEDOCTORID = ?, RESPONDEDBYUSERID = ?, "
                "RESPONDEDDATETIME = ? WHERE REFILLREQUESTID = ? AND STATUS = 'O'"),
            {action == A::rraDenyNewToFollow ? QStringLiteral("N") : QStringLiteral("C"),
             responseID, int(action), reason.isEmpty() ? QVariant() : QVariant(reason),
             r.RefillNotes(), r.ReqRefillQuantity(),
             action == A::rraApprove ? QVariant(r.NewRefillQuantity()) : QVariant(), doctorID,
             SessionUserID(), Now().Value(), r.RefillRequestID()});
        // The request was found above in the same transaction, so zero changed rows are taken to
        // mean that its status had already left 'O'.
        if (taken.numRowsAffected() != 1)
            throw ERefillRequestAlreadyRespondedTo(AlreadyAnswered);
        // Receives only the request's ID, so the answer must already be in the row when it runs.
        // If it throws, Commit is not reached.
        EPrescribingMessages::SendRenewalResponse(db, r.RefillRequestID());
        transaction.Commit();
    }

    // Only a request nobody answered may go; an answered one is the record of what was sent.
    void DeleteRefill(const QString &ARefillRequestID) override {
        // Bit 8 is the deletion right. The status is read and the row deleted in one transaction;
        // the DELETE names the ID alone and relies on the status test before it.
        CheckPermission(8);
        TLocalTransaction transaction(Db());
        QSqlQuery q = LocalSqlRun(
            Db(), QStringLiteral("SELECT STATUS FROM CHREFILLREQUEST WHERE REFILLREQUESTID = ?"),
            {ARefillRequestID});
        if (!q.next())
            throw EROException(
                QStringLiteral("The refill request %1 does not exist.").arg(ARefillRequestID));
        if (q.value(0).toString() != QLatin1String("O"))
            throw ERefillRequestAlreadyRespondedTo(AlreadyAnswered);
        q.finish();
        LocalSqlRun(Db(), QStringLiteral("DELETE FROM CHREFILLREQUEST WHERE REFILLREQUESTID = ?"),
                    {ARefillRequestID});
        transaction.Commit();
    }

private:
    QSqlDatabase Db() const { return Server().Database().Database(); }
};

// Builds the description of this service once, on first use, and hands out the same object
// afterwards. It must stay static because RegisterRecordKind keeps a reference to it.
const TLocalRecordKind &RefillKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("RefillSvc");
        schema->Tables = {RefillManagerTable(), RefillEditorTable()};
        TLocalRecordKind kind;
        kind.DataID = RefillKey;
        kind.PermissionKey = RefillKey;
        kind.GuardedMainTable = QStringLiteral("RefillEditor");
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

} // namespace RefillSvcDetail

// Works in two phases: the waiting notices are copied and deleted in one transaction, and they are
// handed to their users after the commit. A notice is therefore taken once, and no transaction is
// open while users are told. The result counts the deliveries that succeeded.
int TakeEPrescribingNotices(TLocalServer &server) {
    // Holds what both phases need: the ID to delete the row, the user and the notification to
    // deliver it after the row is gone.
    struct TNotice {
        qint64 ID;
        qint32 UserID;
        TLocalNotification Notification;
    };
    std::vector<TNotice> notices;
    QSqlDatabase db = server.Database().Database();
    {
        TLocalTransaction transaction(db);
        QSqlQuery q = LocalSqlRun(db, QStringLiteral("SELECT NOTICEID, USERID, PLUGINID, MESSAGE, "
                                                     "DATA FROM CHERXNOTICES ORDER BY NOTICEID"));
        while (q.next()) {
            TLocalNotification n;
            n.PlugInID = q.value(2).toString();
            n.Message = q.value(3).toString();
            n.Data = q.value(4).toString();
            // Decided by the end of the plug-in ID alone, with regard to case.
            n.NeedsAttention = n.PlugInID.endsWith(QLatin1String("ERRORRECEIVED"));
            notices.push_back({q.value(0).toLongLong(), q.value(1).toInt(), n});
        }
        q.finish();
        // Deletes by the IDs just read instead of emptying the table, so a notice that was not in
        // the result stays for the next call.
        for (const TNotice &n : notices)
            LocalSqlRun(db, QStringLiteral("DELETE FROM CHERXNOTICES WHERE NOTICEID = ?"), {n.ID});
        transaction.Commit();
    }
    int told = 0;
    for (const TNotice &n : notices) {
        // The catch sits inside the loop so that one missing user does not keep the rest from
        // being told. The count rises after Add returns: three notices with one user gone give 2.
        try {
            LocalNotifications::Add(server, n.UserID, n.Notification);
            ++told;
        } catch (const EROException &) {
            // The user is gone: nobody left to tell.
        }
    }
    return told;
}

// Hooks up the refill service, the e-prescribing file import and the notice timer. The timer's
// handler holds the server by reference, so the server must exist for as long as timer events are
// delivered.
void RegisterRefillServices(TLocalServer &server) {
    RegisterRecordKind(server, RefillSvcDetail::RefillKind(),
                       RecordKindServiceFactory<RefillSvcDetail::TRefillService>());
    // Both tables are declared off limits for other SQL writers, which keeps STATUS changes in the
    // service's methods and leaves the waiting notices to TakeEPrescribingNotices.
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("CHREFILLREQUEST"));
    TSqlExecutor::WrittenByServiceOnly(QStringLiteral("CHERXNOTICES"));
    SetEDIFileImporter(EPrescribingMessages::ProfileTypeID(), &EPrescribingMessages::ImportFile);
    // The application outlives the server, and the loop that fires the timer ends before both.
    auto *notices = new QTimer(QCoreApplication::instance());
    // In milliseconds: a stored notice usually waits no longer than a fifth of a second before it
    // is picked up.
    notices->setInterval(200);
    // The timer is also the context object, so the connection ends with it. The handler catches
    // standard exceptions because Qt does not support letting them escape from a slot into the
    // event loop.
    QObject::connect(notices, &QTimer::timeout, notices, [&server] {
        try {
            TakeEPrescribingNotices(server);
        } catch (const std::exception &) {
            // Another writer holds the database: the notices wait for the next round.
        }
    });
    notices->start();
}

/*
 * Takes in claim audit trails as a binary stream, stores them as trail, claim and line rows plus
 * one object-store file per trail, and serves them back through two read-only tables. A save runs
 * in a fixed order: check the right, read the stream, check every trail, store the files, then
 * insert the rows in one transaction. The files lie outside that transaction, so a later failure
 * is undone by deleting them by ID. Single-row edits share one helper that refuses unless exactly
 * one row was changed. Registration ties tables, right and service together by name.
 */
#include "AuditTrailServices.h"

#include "ChartsTableRights.h"
#include "FileServices.h"
#include "LibraryServices.h"
#include "LocalObjectStore.h"
#include "LocalSql.h"
#include "SearchBounds.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uAuditTrailPersistentObjects.h"
#include "uZOLTLib.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <cmath>

namespace {

using T = TDADataType;

// Names the right shared by the three table guards and the service. The string is the key exactly
// as it stands, so another spelling here would ask for a different right.
const QString AuditTrailsKey = QStringLiteral("Audit Trials");
// The object manager's data type of a plain-text file, stored uncompressed.
constexpr qint32 PlainTextObjectType = 12;

// Gives the raw day number for binding, or a null that still has the type double. An undefined or
// null date thus reaches its column as SQL NULL, not as 0, which would count as a real day.
QVariant DayOf(const TZOLTPersistentDateTimeField &Field) {
    if (!Field.IsDefined() || Field.RawIsNull())
        return QVariant(QMetaType::fromType<double>());
    return Field.RawValue().Value();
}

QVariant DateOnlyOf(const TZOLTPersistentDateTimeField &Field) {
    const QVariant Day = DayOf(Field);
    return Day.isNull() ? Day : QVariant(double(qint64(Day.toDouble())));
}

QString Flag(bool Value) {
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

// What LegacySaveAuditTrailToDB read: refused whole when it is not a wrapper's stream.
std::unique_ptr<TAuditTrailListWrapper> ReadWrapper(TROBinaryMemoryStream *Data) {
    if (!Data || Data->Size() == 0)
        throw EROException(QStringLiteral("There are no audit trails to store."));
    // Tested before any parsing. The limit itself still passes: 67108864 bytes are accepted, one
    // byte more is refused with "64 MB" in the message.
    if (Data->Size() > AuditTrailStreamLimit)
        throw EROException(QStringLiteral("The audit trails are larger than %1 MB.")
                               .arg(AuditTrailStreamLimit / (1024 * 1024)));
    auto Wrapper = std::make_unique<TAuditTrailListWrapper>();
    try {
        // The stream may arrive positioned anywhere, for instance at its end after being filled,
        // so reading is forced to start at the first byte.
        Data->SetPosition(0);
        TZOLTPersistentReaderBinary().ReadObjectFromStream(*Data, Wrapper.get());
    } catch (const Exception &E) {
        // Reader errors are turned into the same exception type as the other refusals here, with
        // the reader's own text kept at the end.
        throw EROException(QStringLiteral("The audit trails could not be read: ") + E.Message());
    }
    // A list can read well and still leave bytes behind. If the stream has 500 bytes and the list
    // ends at 480, the other 20 cause a refusal and are not silently dropped.
    if (Data->Position() != Data->Size())
        throw EROException(QStringLiteral("The audit trails could not be read: the stream holds "
                                          "more than one list."));
    return Wrapper;
}

// The audit-trail manager's rows: every bound an argument. A date bound takes the whole day;
// a claim profile below 0 is any; the file name is found anywhere in the stored name.
TDAServerTable AuditTrailManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("AuditTrailManager");
    // ShowAll = 1 bypasses every other condition. Each remaining condition has its own off switch:
    // a Has flag of 0, AnyStatus = 1, a negative profile or an empty pattern. End dates are
    // compared with "<", so the value bound must be the day after the last one wanted. A row with
    // a null date drops out once a bound on that date is active. The stored file name is
    // upper-cased for the comparison, so the pattern has to be upper case with backslash as its
    // escape. The left join keeps trails whose profile row is gone.
    table.Source = QStringLiteral(
        "SELECT a.AuditTrailID AS AUDITTRAILID, a.AuditTrailStatus AS AUDITTRAILSTATUS, "
        "a.BatchAccepted AS BATCHACCEPTED, p.ClaimProfileName AS CLAIMPROFILENAME, "
        "a.AuditTrailDate AS AUDITTRAILDATE, a.AuditTrailDateReceived AS AUDITTRAILDATERECEIVED, "
        "a.OriginalFileName AS ORIGINALFILENAME, a.AcceptedClaims AS ACCEPTEDCLAIMS, "
        "a.AcceptedAmount AS ACCEPTEDAMOUNT, a.RejectedClaims AS REJECTEDCLAIMS, "
        "a.RejectedAmount AS REJECTEDAMOUNT, a.PlainText AS PLAINTEXT, a.ObjManID AS OBJMANID, "
        "a.AuditTrailMessage AS AUDITTRAILMESSAGE FROM AuditTrl a LEFT JOIN ClmProfl p ON "
        "p.ClaimProfileID = a.ClaimProfileID WHERE :ShowAll = 1 OR ((:HasDateStart = 0 OR "
        "a.AuditTrailDate >= :DateStart) AND (:HasDateEnd = 0 OR a.AuditTrailDate < :DateEnd) "
        "AND (:HasReceivedStart = 0 OR a.AuditTrailDateReceived >= :ReceivedStart) AND "
        "(:HasReceivedEnd = 0 OR a.AuditTrailDateReceived < :ReceivedEnd) AND (:AnyStatus = 1 "
        "OR a.AuditTrailStatus = :Status) AND (:ClaimProfileID < 0 OR a.ClaimProfileID = "
        ":ClaimProfileID) AND (COALESCE(:FilePattern, '') = '' OR "
        "upper(COALESCE(a.OriginalFileName, '')) "
        "LIKE '%' || :FilePattern || '%' ESCAPE '\\')) ORDER BY a.AuditTrailDateReceived DESC, "
        "a.AuditTrailDate DESC, a.AuditTrailID");
    table.KeyFields = {QStringLiteral("AUDITTRAILID")};
    // The names repeat the upper-case aliases of the SELECT and must change together with them.
    table.Fields = {ReadOnlyField("AUDITTRAILID", T::datString, 32),
                    ReadOnlyField("AUDITTRAILSTATUS", T::datString, 1),
                    ReadOnlyField("BATCHACCEPTED", T::datString, 1),
                    ReadOnlyField("CLAIMPROFILENAME", T::datString, 50),
                    ReadOnlyField("AUDITTRAILDATE", T::datDateTime),
                    ReadOnlyField("AUDITTRAILDATERECEIVED", T::datDateTime),
                    ReadOnlyField("ORIGINALFILENAME", T::datString, 255),
                    ReadOnlyField("ACCEPTEDCLAIMS", T::datInteger),
                    ReadOnlyField("ACCEPTEDAMOUNT", T::datCurrency),
                    ReadOnlyField("REJECTEDCLAIMS", T::datInteger),
                    ReadOnlyField("REJECTEDAMOUNT", T::datCurrency),
                    ReadOnlyField("PLAINTEXT", T::datString, 1),
                    ReadOnlyField("OBJMANID", T::datString, 38),
                    ReadOnlyField("AUDITTRAILMESSAGE", T::datMemo)};
    return table;
}

// One row per claim and line of an audit trail (a claim without lines gives one), rejected
// claims first. A claim whose patient is gone stays, named "Unknown patient"; its service dates
// are its lines' first and last.
TDAServerTable AuditTrailDetailsTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("AuditTrailDetails");
    table.Source = QStringLiteral(
        "SELECT c.AuditTrailClaimID AS AUDITTRAILCLAIMID, c.PatientID AS PATIENTID, "
        "CASE WHEN pt.PatientID IS NULL THEN 'Unknown patient' ELSE pt.LastName END AS LASTNAME, "
        "COALESCE(pt.FirstName, '') AS FIRSTNAME, COALESCE(pt.MiddleName, '') AS MIDDLENAME, "
        "COALESCE(pt.GoByName, '') AS GOBYNAME, (SELECT MIN(s.ServiceDateStart) FROM AuditTLI s "
        "WHERE s.AuditTrailClaimID = c.AuditTrailClaimID) AS CLAIMSERVICEDATESTART, (SELECT "
        "MAX(COALESCE(s.ServiceDateEnd, s.ServiceDateStart)) FROM AuditTLI s WHERE "
        "s.AuditTrailClaimID = c.AuditTrailClaimID) AS CLAIMSERVICEDATEEND, c.ClaimMessage AS "
        "CLAIMMESSAGE, c.ClaimCorrected AS CLAIMCORRECTED, c.ClaimAccepted AS CLAIMACCEPTED, "
        "l.AuditTrailLineItemID AS AUDITTRAILLINEITEMID, l.ServiceDateStart AS "
        "LINESERVICEDATESTART, l.ServiceDateEnd AS LINESERVICEDATEEND, l.ProcedureCode AS "
        "PROCEDURECODE, l.LineItemMessage AS LINEITEMMESSAGE FROM AuditTCL c LEFT JOIN Patients "
        "pt ON pt.PatientID = c.PatientID LEFT JOIN AuditTLI l ON l.AuditTrailClaimID = "
        "c.AuditTrailClaimID WHERE c.AuditTrailID = :AUDITTRAILID ORDER BY c.ClaimAccepted, "
        "LASTNAME, FIRSTNAME, MIDDLENAME, c.AuditTrailClaimID, l.ServiceDateStart, "
        "l.AuditTrailLineItemID");
    // The claim ID alone repeats for every line, so the line ID completes the key. It is null for
    // a claim without lines, which yields just one row.
    table.KeyFields = {QStringLiteral("AUDITTRAILCLAIMID"), QStringLiteral("AUDITTRAILLINEITEMID")};
    table.Fields = {ReadOnlyField("AUDITTRAILCLAIMID", T::datString, 32),
                    ReadOnlyField("PATIENTID", T::datInteger),
                    ReadOnlyField("LASTNAME", T::datString, 50),
                    ReadOnlyField("FIRSTNAME", T::datString, 50),
                    ReadOnlyField("MIDDLENAME", T::datString, 50),
                    ReadOnlyField("GOBYNAME", T::datString, 50),
                    ReadOnlyField("CLAIMSERVICEDATESTART", T::datDateTime),
                    ReadOnlyField("CLAIMSERVICEDATEEND", T::datDateTime),
                    ReadOnlyField("CLAIMMESSAGE", T::datMemo),
                    ReadOnlyField("CLAIMCORRECTED", T::datString, 1),
                    ReadOnlyField("CLAIMACCEPTED", T::datString, 1),
                    ReadOnlyField("AUDITTRAILLINEITEMID", T::datString, 32),
                    ReadOnlyField("LINESERVICEDATESTART", T::datDateTime),
                    ReadOnlyField("LINESERVICEDATEEND", T::datDateTime),
                    ReadOnlyField("PROCEDURECODE", T::datString, 48),
                    ReadOnlyField("LINEITEMMESSAGE", T::datMemo)};
    return table;
}

// Any status other than atsProcessed becomes 'U', the letter InsertTrail also writes for a new
// trail. Both the search and SetStatus go through here, so they agree on the letters.
QString StatusLetter(TAuditTrailStatus Status) {
    return Status == TAuditTrailStatus::atsProcessed ? QStringLiteral("P") : QStringLiteral("U");
}

// Fills every placeholder of AuditTrailManagerTable's SQL; the names must match it exactly. Status
// is sent even when AnyStatus is set, since the SQL then ignores it. A file name of blanks only is
// trimmed to nothing and filters nothing.
TSearchParams AuditTrailManagerParams(const TAuditTrailManagerSearch &s) {
    const QString file = s.OriginalFileName().trimmed();
    TSearchParams params{{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                         {QStringLiteral("AnyStatus"), Variant(s.AnyStatus() ? 1 : 0)},
                         {QStringLiteral("Status"), Variant(StatusLetter(s.Status()))},
                         {QStringLiteral("ClaimProfileID"), Variant(s.ClaimProfileID())},
                         {QStringLiteral("FilePattern"),
                          Variant(file.isEmpty() ? QString() : LocalContainsPattern(file))}};
    // The last argument is 0 for a start and 1 for an end, matching the ">=" and "<" in the SQL.
    // Swapping them would lose or add a day at the edge.
    AddDayBound(params, "HasDateStart", "DateStart", s.AuditTrailDateStart(), 0);
    AddDayBound(params, "HasDateEnd", "DateEnd", s.AuditTrailDateEnd(), 1);
    AddDayBound(params, "HasReceivedStart", "ReceivedStart", s.AuditTrailDateReceivedStart(), 0);
    AddDayBound(params, "HasReceivedEnd", "ReceivedEnd", s.AuditTrailDateReceivedEnd(), 1);
    return params;
}

// The permission numbers are bits of the "Audit Trials" right: 1 to view, 2 to add, 4 to edit.
class TAuditTrailService final : public TRecordKindService<TAuditTrailSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream>
    AuditTrailManager(TAuditTrailManagerSearch *Search) override {
        CheckPermission(1);
        // A null Search is replaced by a default-constructed one, so the parameters are built the
        // same way in both cases.
        const TAuditTrailManagerSearch empty;
        return ReadTable(QStringLiteral("AuditTrailManager"),
                         AuditTrailManagerParams(Search ? *Search : empty));
    }

    void SetStatus(const QString &AuditTrailID, TAuditTrailStatus Status) override {
        CheckPermission(4);
        UpdateOne(QStringLiteral("UPDATE AuditTrl SET AuditTrailStatus = ? WHERE AuditTrailID = ?"),
                  {StatusLetter(Status), AuditTrailID},
                  QStringLiteral("The audit trail %1 does not exist."), AuditTrailID);
    }

    void SetClaimCorrected(const QString &AuditTrailClaimID, bool Corrected) override {
        CheckPermission(4);
        UpdateOne(QStringLiteral("UPDATE AuditTCL SET ClaimCorrected = ? WHERE "
                                 "AuditTrailClaimID = ?"),
                  {Flag(Corrected), AuditTrailClaimID},
                  QStringLiteral("The audit trail claim %1 does not exist."), AuditTrailClaimID);
    }

    // Everything that can be refused by looking at the data is refused before the first write. An
    // empty list passes and stores nothing.
    void LegacySaveAuditTrailToDB(TROBinaryMemoryStream *AuditTrailData) override {
        CheckPermission(2);
        const std::unique_ptr<TAuditTrailListWrapper> Wrapper = ReadWrapper(AuditTrailData);
        QSqlDatabase db = Server().Database().Database();
        for (const auto &Trail : *Wrapper->Items()) {
            CheckProfile(db, Trail->ClaimProfileID());
            // 255 here and 48 for the procedure code below are the sizes the two read tables
            // declare for these fields; raise them together.
            if (Trail->OriginalFilename().size() > 255)
                throw EROException(QStringLiteral("The audit trail's file name is longer than "
                                                  "255 characters."));
            for (const auto &Claim : *Trail->ClaimList())
                for (const auto &Line : *Claim->LineItemList())
                    if (Line->ProcedureCode().size() > 48)
                        throw EROException(
                            QStringLiteral("The procedure code \"%1\" is longer than 48 "
                                           "characters.")
                                .arg(Line->ProcedureCode().left(48)));
        }

        // The files first, each stored whole on its own; taken back when the rows fail.
        TLocalObjectStore Store(Server().Database(), LocalObjectStoreFolder(Server()));
        // Holds the file IDs in the order of the trails. It serves both to link each row to its
        // file and to know what to delete on failure, so it is declared outside the try block.
        QStringList Stored;
        try {
            for (const auto &Trail : *Wrapper->Items()) {
                // The ID is noted before its file is stored, so the cleanup also covers a file
                // whose storing failed partway.
                Stored << ZOLTLib::CreateGUIDAsString();
                // The reader made the text from the file's 8-bit bytes: the same bytes again.
                Store.StoreBytes(Stored.constLast(), PlainTextObjectType,
                                 Trail->RawFileData().toLatin1());
            }
            // Opened only after all files are in place. When an insert throws, this object is
            // destroyed before the handler below runs, so the files are deleted once the
            // transaction is already over.
            TLocalTransaction Transaction(db);
            // Walks the IDs in step with the trails: the first trail gets Stored[0], the second
            // Stored[1]. Both loops must therefore visit the items in the same order.
            int Index = 0;
            for (const auto &Trail : *Wrapper->Items())
                InsertTrail(db, *Trail, Stored.value(Index++));
            Transaction.Commit();
        } catch (...) {
            for (const QString &ObjManID : Stored)
                Store.Delete(ObjManID);
            // The original exception goes on to the caller, who learns why the save failed.
            throw;
        }
    }

private:
    // Exactly one row changes, or nothing does.
    void UpdateOne(const QString &Sql, const QVariantList &Values, const QString &Missing,
                   const QString &ID) {
        QSqlDatabase db = Server().Database().Database();
        TLocalTransaction Transaction(db);
        QSqlQuery Updated = LocalSqlRun(db, Sql, Values);
        // Zero rows means the ID is unknown. Throwing here skips the Commit. The ID is cut to 40
        // characters to keep the message short, whatever the client sent.
        if (Updated.numRowsAffected() != 1)
            throw EROException(Missing.arg(ID.left(40)));
        // Ends the statement first, so that it is no longer active when the transaction commits.
        Updated.finish();
        Transaction.Commit();
    }

    // Turns an unknown profile into a readable refusal before any file or row is written.
    void CheckProfile(const QSqlDatabase &db, int ClaimProfileID) const {
        QSqlQuery Found =
            LocalSqlRun(db, QStringLiteral("SELECT 1 FROM ClmProfl WHERE CLAIMPROFILEID = ?"),
                        {ClaimProfileID});
        if (!Found.next())
            throw EROException(
                QStringLiteral("The claim profile %1 does not exist.").arg(ClaimProfileID));
    }

    // Writes one trail with its claims and lines inside the caller's transaction; it neither
    // commits nor cleans up. Parents go in before children, because each child row carries the ID
    // just created for its parent.
    static void InsertTrail(const QSqlDatabase &db, const TAuditTrail &Trail,
                            const QString &ObjManID) {
        const QString TrailID = ZOLTLib::CreateGUIDAsString();
        // The trail's own date keeps its time, while the received date is cut to the day. Amounts
        // are bound in their raw integer form, and the values must stay in the order of the column
        // list.
        LocalSqlRun(db,
                    QStringLiteral(
                        "INSERT INTO AuditTrl (AuditTrailID, ClaimProfileID, BatchAccepted, "
                        "AuditTrailDate, AuditTrailDateReceived, AcceptedClaims, RejectedClaims, "
                        "AcceptedAmount, RejectedAmount, OriginalFileName, ObjManID, "
                        "AuditTrailMessage, PlainText, AuditTrailStatus) VALUES (?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, 'U')"),
                    {TrailID, Trail.ClaimProfileID(), Flag(Trail.BatchAccepted()),
                     DayOf(*Trail.AuditTrailDate()), DateOnlyOf(*Trail.DateReceived()),
                     Trail.AcceptedClaims(), Trail.RejectedClaims(),
                     qint64(Trail.AcceptedAmount().Raw()), qint64(Trail.RejectedAmount().Raw()),
                     Trail.OriginalFilename(), ObjManID, Trail.AuditTrailMessage(),
                     Flag(Trail.PlainText())});
        for (const auto &Claim : *Trail.ClaimList()) {
            const QString ClaimID = ZOLTLib::CreateGUIDAsString();
            // A new claim starts with ClaimCorrected 'F'; SetClaimCorrected is what changes it
            // later.
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO AuditTCL (AuditTrailClaimID, AuditTrailID, "
                                       "PatientID, ClaimAccepted, ClaimAmount, ClaimMessage, "
                                       "ClaimCorrected) VALUES (?, ?, ?, ?, ?, ?, 'F')"),
                        {ClaimID, TrailID, Claim->PatientID(), Flag(Claim->ClaimAccepted()),
                         qint64(Claim->ClaimAmount().Raw()), Claim->ClaimMessage()->Value()});
            for (const auto &Line : *Claim->LineItemList())
                LocalSqlRun(
                    db,
                    QStringLiteral("INSERT INTO AuditTLI (AuditTrailLineItemID, "
                                   "AuditTrailClaimID, ServiceDateStart, ServiceDateEnd, "
                                   "ProcedureCode, LineItemCharges, LineItemMessage) VALUES (?, "
                                   "?, ?, ?, ?, ?, ?)"),
                    {ZOLTLib::CreateGUIDAsString(), ClaimID, DayOf(*Line->ServiceDateStart()),
                     DayOf(*Line->ServiceDateEnd()), Line->ProcedureCode(),
                     qint64(Line->LineItemAmount().Raw()), Line->LineItemMessage()->Value()});
        }
    }
};

} // namespace

// The table names registered here are the ones ReadTable and clients ask for, so renaming a table
// means changing both places.
void RegisterAuditTrailSvc(TLibraryServices &library) {
    TSqlExecutor::GuardTable(QStringLiteral("AuditTrl"), AuditTrailsKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("AuditTCL"), AuditTrailsKey, false);
    TSqlExecutor::GuardTable(QStringLiteral("AuditTLI"), AuditTrailsKey, false);
    library.Data<TAuditTrailService>("AuditTrailSvc",
                                     {AuditTrailManagerTable(), AuditTrailDetailsTable()},
                                     {AuditTrailsKey, QStringLiteral("AuditTrailManager")});
}

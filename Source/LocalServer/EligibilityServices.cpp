/*
 * Records requests to check a patient's insurance policy for a service date and brings the answers
 * back. Requests become EligReq rows, through the editor table or AddRequest. A timer on the
 * application's event loop calls TakeEligibilityResponses, which empties EligRespInbox into
 * EligResp, links each answer to its request by UNIQUEREQUESTID and notifies the user who asked.
 * The report then parses the stored X12 271 text into lines and lays them out, under a permission
 * of its own.
 */
#include "EligibilityServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "NotificationServices.h"
#include "RecordKindServices.h"
#include "ReportServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "EDI/uANSIX12v5010Reader.h"

#include "DA/DADataStreamer.h"
#include "DB/MemDataSet.h"
#include "Report/frxClass.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QBuffer>
#include <QTimer>
#include <QUuid>

#include <cmath>

namespace {

using T = TDADataType;

const QString EligibilityDataID = QStringLiteral("ELIGREQ");
// Names the table in the schema, marks it as the guarded one and lets UpdateData recognize its
// deltas, so the three must agree.
const QString EligibilityEditorTable = QStringLiteral("EligibilityRequestEditor");
// The notification type of "response received".
const QString EligibilityResponsePlugInID = QStringLiteral("B76AA6DFBA5D4E88880D4752C35F2B35");

// Gives 32 uppercase hex digits without braces or dashes, which just fills the 32-character ID
// fields.
QString EligNewID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// The policy asked about must be one of the patient's.
void CheckPatientPolicy(TDARuleRow &row) {
    // A deletion needs no check, and without both values there is nothing to look up, so the rule
    // adds no issue.
    if (row.ChangeType() == TDAChangeType::ctDelete || row.IsBlank(QStringLiteral("PATIENTID")) ||
        row.IsBlank(QStringLiteral("PATIENTINSURANCELINKID")))
        return;
    // The policy link does not name the patient; only its history row does, hence the join.
    QSqlQuery q = LocalSqlRun(
        row.Database(),
        QStringLiteral("SELECT COUNT(*) FROM PatInsLi l JOIN PatInsHi h ON "
                       "h.PatientInsuranceHistoryID = l.PatientInsuranceHistoryID WHERE "
                       "l.PatientInsuranceLinkID = ? AND h.PatientID = ?"),
        {row.Value(QStringLiteral("PATIENTINSURANCELINKID")).AsInteger(),
         row.Value(QStringLiteral("PATIENTID")).AsInteger()});
    if (!q.next() || q.value(0).toInt() == 0)
        row.AddIssue(QStringLiteral("PATIENTINSURANCELINKID"),
                     QStringLiteral("The insurance policy to check is not one of the patient's."));
}

// Built on first use and kept for the life of the program. The editor works on the EligReq table
// itself, while the other two tables are SELECTs whose column names must match their declared
// fields.
const TLocalRecordKind &EligibilityKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("EligibilitySvc");

        TDAServerTable editor;
        editor.Name = EligibilityEditorTable;
        editor.Source = QStringLiteral("EligReq");
        editor.KeyFields = {QStringLiteral("ELIGIBILITYREQUESTID")};
        editor.Fields = {
            ServerField("ELIGIBILITYREQUESTID", T::datString, 32, true),
            ServerField("UNIQUEREQUESTID", T::datInteger),
            Captioned(ServerField("PATIENTID", T::datInteger, 0, true), "Patient"),
            Captioned(ServerField("DOCTORID", T::datInteger, 0, true), "Provider"),
            Captioned(ServerField("PATIENTINSURANCELINKID", T::datInteger, 0, true),
                      "Insurance policy to check"),
            Captioned(ServerField("SERVICEDATE", T::datDateTime, 0, true), "Service Date to Check"),
            ServerField("REQUESTDATE", T::datDateTime, 0, true),
            ServerField("USERID", T::datInteger)};
        // Covers writes through this table only; AddRequest inserts directly and repeats the test
        // itself.
        editor.Rules = {CheckPatientPolicy};
        schema->Tables.push_back(editor);

        TDAServerTable policies;
        policies.Name = QStringLiteral("EligibilityRequestEditorPatIns");
        // Policies without an end date sort first, because "IS NOT NULL" gives 0 for them, then
        // the latest start. The description is put together here: order 2 with an end date gives
        // "Secondary: ", the insurer's name and " (ended)". COALESCE is needed because joining a
        // null would make the whole description null when the policy has no insurer row.
        policies.Source = QStringLiteral(
            "SELECT l.PatientInsuranceLinkID AS PATIENTINSURANCELINKID, h.StartDate AS STARTDATE, "
            "h.EndDate AS ENDDATE, c.INSURANCENAME AS INSURANCENAME, l.OrderID AS ORDERID, "
            "CASE l.OrderID WHEN 1 THEN 'Primary' WHEN 2 THEN 'Secondary' ELSE 'Tertiary' END "
            "|| ': ' || COALESCE(c.INSURANCENAME, '') || CASE WHEN h.EndDate IS NULL THEN '' "
            "ELSE ' (ended)' END AS POLICYDESCRIPTION FROM PatInsLi l JOIN PatInsHi h ON "
            "h.PatientInsuranceHistoryID = l.PatientInsuranceHistoryID JOIN PatIns p ON "
            "p.PatientInsuranceID = l.PatientInsuranceID LEFT JOIN InsComp c ON c.INSURANCEID = "
            "p.InsuranceID WHERE h.PatientID = :PATIENTID ORDER BY h.EndDate IS NOT NULL, "
            "h.StartDate DESC, l.OrderID");
        policies.Aliases = {QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("p"),
                            QStringLiteral("c")};
        policies.KeyFields = {QStringLiteral("PATIENTINSURANCELINKID")};
        policies.Fields = {ServerField("PATIENTINSURANCELINKID", T::datInteger),
                           ServerField("STARTDATE", T::datDateTime),
                           ServerField("ENDDATE", T::datDateTime),
                           ServerField("INSURANCENAME", T::datString, 50),
                           ServerField("ORDERID", T::datInteger),
                           ReadOnlyField("POLICYDESCRIPTION", T::datString, 150)};
        schema->Tables.push_back(policies);

        // Dates are of the request; the end day counts whole.
        TDAServerTable manager;
        manager.Name = QStringLiteral("EligibilityManager");
        // Each filter has its own off switch: ShowAll 1 bypasses them all, PatientID -1 means any
        // patient, HasStart and HasEnd 0 ignore their dates, and Status is 0 for any, 1 for
        // waiting and 2 for answered. The left joins keep a request whose provider or policy is
        // not found. UNIQUEREQUESTID settles the order of requests with the same date.
        manager.Source = QStringLiteral(
            "SELECT r.ELIGIBILITYREQUESTID, r.UNIQUEREQUESTID, r.PATIENTID, r.DOCTORID, "
            "r.PATIENTINSURANCELINKID, r.SERVICEDATE, r.REQUESTDATE, r.ELIGIBILITYRESPONSEID, "
            "p.LastName AS PATIENTLASTNAME, p.FirstName AS PATIENTFIRSTNAME, p.MiddleName AS "
            "PATIENTMIDDLENAME, p.GoByName AS PATIENTGOBYNAME, d.NAMEPREFIX AS DOCTORNAMEPREFIX, "
            "d.FirstName AS DOCTORFIRSTNAME, d.MiddleName AS DOCTORMIDDLENAME, d.LastName AS "
            "DOCTORLASTNAME, d.NAMESUFFIX AS DOCTORNAMESUFFIX, d.NameAlias AS DOCTORNAMEALIAS, "
            "c.INSURANCENAME AS INSURANCENAME FROM EligReq r JOIN Patients p ON p.PatientID = "
            "r.PATIENTID LEFT JOIN Doctors d ON d.DoctorID = r.DOCTORID LEFT JOIN PatInsLi l ON "
            "l.PatientInsuranceLinkID = r.PATIENTINSURANCELINKID LEFT JOIN PatIns i ON "
            "i.PatientInsuranceID = l.PatientInsuranceID LEFT JOIN InsComp c ON c.INSURANCEID = "
            "i.InsuranceID WHERE :ShowAll = 1 OR ((:PatientID = -1 OR r.PATIENTID = :PatientID) "
            "AND (:HasStart = 0 OR r.REQUESTDATE >= :StartDay) AND (:HasEnd = 0 OR "
            "r.REQUESTDATE < :EndDayAfter) AND (:Status = 0 OR (:Status = 1 AND "
            "r.ELIGIBILITYRESPONSEID IS NULL) OR (:Status = 2 AND r.ELIGIBILITYRESPONSEID IS NOT "
            "NULL))) ORDER BY r.REQUESTDATE DESC, r.UNIQUEREQUESTID DESC");
        manager.Aliases = {QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("d"),
                           QStringLiteral("l"), QStringLiteral("i"), QStringLiteral("c")};
        manager.KeyFields = {QStringLiteral("ELIGIBILITYREQUESTID")};
        manager.Fields = {ServerField("ELIGIBILITYREQUESTID", T::datString, 32),
                          ServerField("UNIQUEREQUESTID", T::datInteger),
                          ServerField("PATIENTID", T::datInteger),
                          ServerField("DOCTORID", T::datInteger),
                          ServerField("PATIENTINSURANCELINKID", T::datInteger),
                          ServerField("SERVICEDATE", T::datDateTime),
                          ServerField("REQUESTDATE", T::datDateTime),
                          ServerField("ELIGIBILITYRESPONSEID", T::datString, 32),
                          ServerField("PATIENTLASTNAME", T::datString, 20),
                          ServerField("PATIENTFIRSTNAME", T::datString, 15),
                          ServerField("PATIENTMIDDLENAME", T::datString, 15),
                          ServerField("PATIENTGOBYNAME", T::datString, 15),
                          ServerField("DOCTORNAMEPREFIX", T::datString, 10),
                          ServerField("DOCTORFIRSTNAME", T::datString, 15),
                          ServerField("DOCTORMIDDLENAME", T::datString, 15),
                          ServerField("DOCTORLASTNAME", T::datString, 20),
                          ServerField("DOCTORNAMESUFFIX", T::datString, 10),
                          ServerField("DOCTORNAMEALIAS", T::datString, 15),
                          ServerField("INSURANCENAME", T::datString, 50)};
        // The rows join several tables for display, so no field of them may be written back.
        for (TDAServerField &f : manager.Fields)
            f.ReadOnly = true;
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = EligibilityDataID;
        kind.PermissionKey = EligibilityDataID;
        kind.Schema = schema;
        kind.GuardedMainTable = EligibilityEditorTable;
        return kind;
    }();
    return Kind;
}

// Adds the eligibility calls to the general record service. Requests can arrive as deltas through
// UpdateData or one at a time through AddRequest, and both ways store the session's user, who is
// later told of the answer.
class TEligibilityService final : public TRecordKindService<TEligibilitySvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // The requesting user of a new request is the session's, whatever the client sent.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // The IDs are collected from a reading of its own before the base class applies the same
        // bytes. A null stream counts as one without deltas.
        QStringList added;
        for (const auto &delta :
             TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas()) {
            // Skips deltas of other tables and those without the key column, whose rows could not
            // be found again afterwards.
            const int key = delta->FieldIndex(QStringLiteral("ELIGIBILITYREQUESTID"));
            if (key < 0 ||
                delta->LogicalName().compare(EligibilityEditorTable, Qt::CaseInsensitive) != 0)
                continue;
            for (int i = 0; i < delta->Count(); ++i)
                if (delta->Changes(i).ChangeType() == TDAChangeType::ctInsert)
                    added << delta->Changes(i).NewValues()[size_t(key)].AsString();
        }
        // The base class must store the rows first, since the UPDATE below works on them; if it
        // raises, no user is set.
        std::unique_ptr<TROBinaryMemoryStream> answer = TRecordKindService::UpdateData(aDelta);
        // A request that already has an answer keeps the user it has.
        for (const QString &id : added)
            LocalSqlRun(Server().Database().Database(),
                        QStringLiteral("UPDATE EligReq SET USERID = ? WHERE ELIGIBILITYREQUESTID = "
                                       "? AND ELIGIBILITYRESPONSEID IS NULL"),
                        {SessionUserID(), id});
        return answer;
    }

    // PatientInsuranceID carries a policy link ID: it is compared with PatientInsuranceLinkID and
    // stored as PATIENTINSURANCELINKID.
    void AddRequest(qint32 PatientID, qint32 DoctorID, qint32 PatientInsuranceID,
                    TDateTime ServiceDate, QString &EligibilityRequestID,
                    qint32 &UniqueRequestID) override {
        CheckPermission(2);
        QSqlDatabase db = Server().Database().Database();
        // The ownership check, the insert and the reading of the new number share one transaction,
        // so the policy is checked against the same data the request is stored with.
        TLocalTransaction transaction(db);
        if (CountOfRows(db,
                        QStringLiteral("SELECT COUNT(*) FROM PatInsLi l JOIN PatInsHi h ON "
                                       "h.PatientInsuranceHistoryID = "
                                       "l.PatientInsuranceHistoryID WHERE "
                                       "l.PatientInsuranceLinkID = ? AND h.PatientID = ?"),
                        {PatientInsuranceID, PatientID}) == 0)
            throw EROException(
                QStringLiteral("The insurance policy to check is not one of the patient's."));
        const QString id = EligNewID();
        // A provider ID of zero or less is stored as null, meaning no provider, and the left join
        // of the manager still lists such a request.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO EligReq (ELIGIBILITYREQUESTID, PATIENTID, "
                                   "DOCTORID, PATIENTINSURANCELINKID, SERVICEDATE, REQUESTDATE, "
                                   "USERID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, PatientID, DoctorID > 0 ? QVariant(DoctorID) : QVariant(),
                     PatientInsuranceID, ServiceDate.Value(), Now().Value(), SessionUserID()});
        // The insert does not supply UNIQUEREQUESTID, so the number the database gave the row is
        // read back. It is what an answer in the inbox is matched by.
        QSqlQuery q = LocalSqlRun(
            db,
            QStringLiteral("SELECT UNIQUEREQUESTID FROM EligReq WHERE ELIGIBILITYREQUESTID = ?"),
            {id});
        UniqueRequestID = q.next() ? q.value(0).toInt() : 0;
        // Ends the read before the commit, so no statement stays open across it.
        q.finish();
        transaction.Commit();
        // Set after the commit, so the caller gets an ID only for a request that is stored.
        EligibilityRequestID = id;
    }

    std::unique_ptr<TROBinaryMemoryStream>
    EligibilityManager(TEligibilityManagerSearch *Search) override {
        CheckPermission(1);
        // Stands in for a missing search, with the patient set to -1 below, so that a null
        // argument does not narrow the list to one patient.
        TEligibilityManagerSearch empty;
        const TEligibilityManagerSearch &s = Search ? *Search : empty;
        const TZOLTDateNullable *start = s.StartDate();
        const TZOLTDateNullable *end = s.EndDate();
        const bool hasStart = start && !start->IsNull();
        const bool hasEnd = end && !end->IsNull();
        // Dates are day numbers with the time as a fraction, so floor cuts them to midnight. An
        // end of 45000.75 becomes the exclusive limit 45001: a request at 45000.99 is listed and
        // one at 45001.0 is not. Without a date the 0.0 is only a filler, since its switch is off.
        return ReadTable(QStringLiteral("EligibilityManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(Search ? s.PatientID() : -1)},
                          {QStringLiteral("HasStart"), Variant(hasStart ? 1 : 0)},
                          {QStringLiteral("StartDay"),
                           Variant(hasStart ? std::floor(start->Value().Value()) : 0.0)},
                          {QStringLiteral("HasEnd"), Variant(hasEnd ? 1 : 0)},
                          {QStringLiteral("EndDayAfter"),
                           Variant(hasEnd ? std::floor(end->Value().Value()) + 1 : 0.0)},
                          {QStringLiteral("Status"), Variant(int(s.RequestStatus()))}});
    }

private:
    static int CountOfRows(QSqlDatabase &db, const QString &sql, const QVariantList &values) {
        QSqlQuery q = LocalSqlRun(db, sql, values);
        return q.next() ? q.value(0).toInt() : 0;
    }
};

// The server keeps no EDI transactions of its own: the lists are empty.
class TEDITransService final : public TEDITransSvc_ServiceImpl {
public:
    // Keeps references only, so the server and the session must outlive the service.
    TEDITransService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    std::unique_ptr<TEDITransactions> GetEDITransactions(TEDITransactionSearchOptions *) override {
        // The view right for eligibility requests is asked for even though the answer is an empty
        // list, so a caller without it gets an error instead.
        RecordKindCheckPermission(FServer, EligibilityKind(), FSession, 1);
        return std::make_unique<TEDITransactions>();
    }
    void CreateOutgoingEDITransaction(const QString &) override { NotSupported(); }
    void LegacyCreateEDIItemHist(const QString &, const QString &, const QString &) override {
        NotSupported();
    }
    void LegacyCreateEDIItem(const QString &, const QString &) override { NotSupported(); }

private:
    // Raises instead of returning quietly, so a client cannot take a transaction for created.
    [[noreturn]] static void NotSupported() {
        throw EROException(QStringLiteral("EDI transactions are not supported on this server"));
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

// -- the response report

struct TEligibilityLine {
    // Item becomes the left column of the report and Detail the right one.
    QString Item;
    QString Detail;
};

// Elements are counted from 1 after the segment ID, so element 1 of ST is the set type. Latin-1
// turns each byte into one character, so no byte can fail to decode.
QString EligElement(const TANSIX12v5010Segment &Segment, int Index) {
    return QString::fromLatin1(Segment.Element(Index)).trimmed();
}

// Leaves out empty parts so that no stray commas appear: "DOE", "" and "J" give "DOE, J".
QString EligJoin(const QStringList &Parts) {
    QStringList Kept;
    for (const QString &Part : Parts)
        if (!Part.isEmpty())
            Kept << Part;
    return Kept.join(QStringLiteral(", "));
}

QString EligBenefitName(const QString &Code) {
    static const QHash<QString, QString> Names = {
        {QStringLiteral("1"), QStringLiteral("Active Coverage")},
        {QStringLiteral("6"), QStringLiteral("Inactive")},
        {QStringLiteral("A"), QStringLiteral("Co-Insurance")},
        {QStringLiteral("B"), QStringLiteral("Co-Payment")},
        {QStringLiteral("C"), QStringLiteral("Deductible")},
        {QStringLiteral("F"), QStringLiteral("Limitations")},
        {QStringLiteral("G"), QStringLiteral("Out of Pocket (Stop Loss)")},
        {QStringLiteral("I"), QStringLiteral("Non-Covered")},
        {QStringLiteral("R"), QStringLiteral("Other or Additional Payor")}};
    // A code that is not in the table is shown as it is, so "W" gives "Benefit W" and the line is
    // not lost.
    return Names.value(Code, QStringLiteral("Benefit ") + Code);
}

// The lines of a 271 that reads whole; a broken one raises, so it is never shown in part.
std::vector<TEligibilityLine> EligibilityLines(const QByteArray &Data) {
    // QBuffer takes a pointer to a byte array that is not const and must outlive it, hence the
    // local copy, which shares its data until one of them is changed.
    QByteArray Copy = Data;
    QBuffer Device(&Copy);
    Device.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader Reader(Device);
    TANSIX12v5010Segment Segment;
    std::vector<TEligibilityLine> Lines;
    bool SawSet = false;
    while (Reader.Next(Segment)) {
        const QByteArrayView ID = Segment.ID();
        // A set of another type stops the reading at its ST, before its segments can be taken for
        // benefits.
        if (ID == "ST") {
            if (Segment.Element(1) != "271")
                throw Exception(QStringLiteral("not an eligibility response"));
            SawSet = true;
        } else if (ID == "NM1" && (Segment.Element(1) == "IL" || Segment.Element(1) == "PR")) {
            // Only the subscriber (IL) and the payer (PR) are listed; other NM1 segments add no
            // line. NM1*IL*1*DOE*JANE****MI*123 has the name in elements 3 to 5 and the ID in 9,
            // and gives "Subscriber" with "DOE, JANE (ID 123)".
            const QString Name = EligJoin(
                {EligElement(Segment, 3), EligElement(Segment, 4), EligElement(Segment, 5)});
            const QString Member = EligElement(Segment, 9);
            Lines.push_back({Segment.Element(1) == "IL" ? QStringLiteral("Subscriber")
                                                        : QStringLiteral("Payer"),
                             Member.isEmpty()
                                 ? Name
                                 : Name + QStringLiteral(" (ID ") + Member + QLatin1Char(')')});
        } else if (ID == "DTP") {
            // The qualifier is shown as its code and the date as it was sent; the format in
            // element 2 is not read.
            Lines.push_back(
                {QStringLiteral("Date ") + EligElement(Segment, 1), EligElement(Segment, 3)});
        } else if (ID == "EB") {
            // Elements that are empty leave no trace in the line: EB*B*IND*30**Gold Plan*27*20
            // gives "Co-Payment, coverage IND, service type 30, Gold Plan, amount 20". The period
            // in element 6 is not shown, and amount and percent stay as sent.
            const QString Amount = EligElement(Segment, 7);
            const QString Percent = EligElement(Segment, 8);
            Lines.push_back(
                {QStringLiteral("Benefit"),
                 EligJoin({EligBenefitName(EligElement(Segment, 1)),
                           EligElement(Segment, 2).isEmpty()
                               ? QString()
                               : QStringLiteral("coverage ") + EligElement(Segment, 2),
                           EligElement(Segment, 3).isEmpty()
                               ? QString()
                               : QStringLiteral("service type ") + EligElement(Segment, 3),
                           EligElement(Segment, 5),
                           Amount.isEmpty() ? QString() : QStringLiteral("amount ") + Amount,
                           Percent.isEmpty() ? QString() : QStringLiteral("percent ") + Percent})});
        } else if (ID == "AAA") {
            // The reason is given as its code only, without a text for it.
            Lines.push_back(
                {QStringLiteral("Rejection"), QStringLiteral("reason ") + EligElement(Segment, 3)});
        }
    }
    // Data without any ST is refused too, so it cannot pass for a response with no benefits.
    if (!SawSet)
        throw Exception(QStringLiteral("no transaction set"));
    return Lines;
}

} // namespace

// Registers the report as two steps: the first turns the options into a query with the response ID
// as a bound value, and the second builds the pages from the row it finds.
void RegisterEligibilityReportOperations(TLocalReportOperations &operations) {
    operations.Register<TEligibilityResponseReportOptions>(
        QStringLiteral("EligibilityResponseReport"),
        [](const TEligibilityResponseReportOptions &options) {
            return TLocalReportQuery{
                QStringLiteral("SELECT RESPONSEDATA FROM EligResp WHERE ELIGIBILITYRESPONSEID = ?"),
                {options.EligibilityResponseID()}};
        },
        [](TfrxReport &report, TDataSet &rows, const TEligibilityResponseReportOptions &) {
            std::vector<TEligibilityLine> lines;
            try {
                // The whole response is parsed before anything is laid out, so a broken one gives
                // an error and no partial report. toLatin1 turns the stored text back into one
                // byte per character, as the reader expects.
                lines = EligibilityLines(
                    rows.FieldByName(QStringLiteral("RESPONSEDATA"))->AsString().toLatin1());
            } catch (const Exception &e) {
                // Raised again as the server's own exception type, with the parser's message after
                // a text the user can understand.
                throw EROException(QStringLiteral("The eligibility response is damaged and cannot "
                                                  "be shown: ") +
                                   e.Message());
            }
            // Owned by the report, so it lives while the pages are made.
            auto *data = new TMemDataSet(&report);
            // The field names must match those given to LayOutListReport below.
            data->FieldDefs().Add(QStringLiteral("ITEM"), TFieldType::ftString, 40);
            data->FieldDefs().Add(QStringLiteral("DETAIL"), TFieldType::ftString, 400);
            data->CreateDataSet();
            for (const TEligibilityLine &line : lines)
                data->AppendRecord({Variant(line.Item), Variant(line.Detail)});
            // Appending leaves the cursor on the last record, so it is put back to the first
            // before the layout.
            data->First();
            LayOutListReport(report, *data, QStringLiteral("Eligibility Response"),
                             {{QStringLiteral("Item"), QStringLiteral("ITEM"), 140},
                              {QStringLiteral("Details"), QStringLiteral("DETAIL"), 580}});
        });
}

void CheckEligibilityReportRight(TLocalServer &server, const QString &name,
                                 TROServerSession &session) {
    // Reports with other names pass through here untouched.
    if (name != QLatin1String("EligibilityResponseReport"))
        return;
    // This permission is separate from "ELIGREQ": the right to see requests does not by itself
    // open the answers.
    if (!GroupPermissions::SessionHolds(server, session, QStringLiteral("ELIGIBILITYRESPONSE"), 1))
        throw EZOLTPermissionDenied(
            QStringLiteral("The eligibility response needs the permission \"Eligibility Response "
                           "Report\"."));
}

// Handles everything in the inbox in one transaction, then sends the notifications. The result
// counts the notifications, not the responses: one stored for a request without a user is not
// included.
int TakeEligibilityResponses(TLocalServer &server) {
    struct TTaken {
        qint32 UserID;
        TLocalNotification Notification;
    };
    // Declared outside the block because the notifications are sent after the transaction has
    // ended.
    std::vector<TTaken> taken;
    QSqlDatabase db = server.Database().Database();
    {
        TLocalTransaction transaction(db);
        // The left joins keep inbox rows that match no request, so that the loop below can remove
        // them as well. Going by rowid handles the oldest rows first.
        QSqlQuery inbox = LocalSqlRun(
            db,
            QStringLiteral("SELECT i.rowid, i.RESPONSEDATA, r.ELIGIBILITYREQUESTID, r.USERID, "
                           "r.PATIENTID, p.LastName, p.FirstName, p.MiddleName FROM "
                           "EligRespInbox i LEFT JOIN EligReq r ON r.UNIQUEREQUESTID = "
                           "i.UNIQUEREQUESTID LEFT JOIN Patients p ON p.PatientID = "
                           "r.PATIENTID ORDER BY i.rowid"),
            {});
        struct TRow {
            qint64 RowID;
            QString Data, RequestID;
            qint32 UserID, PatientID;
            QString PatientName;
        };
        // All rows are copied and the query is finished before the loop deletes from the same
        // table, so no cursor runs over rows that are being removed.
        std::vector<TRow> rows;
        while (inbox.next()) {
            const QString first = inbox.value(6).toString().trimmed();
            const QString middle = inbox.value(7).toString().trimmed();
            QString name = inbox.value(5).toString().trimmed();
            // "Doe", "Jane" and "" give "Doe, Jane"; the comma is left out when both the first and
            // the middle name are empty. The outer trim removes the space that one missing name
            // leaves.
            if (!first.isEmpty() || !middle.isEmpty())
                name += QStringLiteral(", ") + (first + QLatin1Char(' ') + middle).trimmed();
            // The order must follow the columns of the SELECT and the members of TRow. Nulls from
            // the left joins arrive as an empty string or 0, which the tests below rely on.
            rows.push_back({inbox.value(0).toLongLong(), inbox.value(1).toString(),
                            inbox.value(2).toString(), inbox.value(3).toInt(),
                            inbox.value(4).toInt(), name});
        }
        inbox.finish();
        for (const TRow &row : rows) {
            // Deleted before the request is looked at, so that an answer nobody asked for leaves
            // the inbox too and does not come back every round.
            LocalSqlRun(db, QStringLiteral("DELETE FROM EligRespInbox WHERE rowid = ?"),
                        {row.RowID});
            if (row.RequestID.isEmpty())
                continue; // no request of that number: nobody to tell
            const QString responseID = EligNewID();
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO EligResp (ELIGIBILITYRESPONSEID, "
                                       "ELIGIBILITYREQUESTID, RESPONSEDATE, RESPONSEDATA) VALUES "
                                       "(?, ?, ?, ?)"),
                        {responseID, row.RequestID, Now().Value(), row.Data});
            // A second response to the same request takes over the link, while the row of the
            // earlier one stays in EligResp.
            LocalSqlRun(db,
                        QStringLiteral("UPDATE EligReq SET ELIGIBILITYRESPONSEID = ? WHERE "
                                       "ELIGIBILITYREQUESTID = ?"),
                        {responseID, row.RequestID});
            // A request without a user keeps its stored response, but there is nobody to notify.
            if (row.UserID <= 0)
                continue;
            TLocalNotification n;
            n.PlugInID = EligibilityResponsePlugInID;
            n.Message = QStringLiteral("Eligibility response received: ") + row.PatientName;
            // The name goes in last on purpose: each arg call fills the lowest placeholder left,
            // so a "%1" inside a name is not replaced by a later value.
            n.Data = QStringLiteral("EligiblityResponseID=%1\nPatientID=%2\nPatientName=%3")
                         .arg(responseID)
                         .arg(row.PatientID)
                         .arg(row.PatientName);
            taken.push_back({row.UserID, n});
        }
        // Until this commit the deletions and the new responses are only pending, so if a
        // statement raises earlier, the responses are still in the inbox for the next call.
        transaction.Commit();
    }
    // Told only once the responses are stored.
    for (const TTaken &t : taken)
        LocalNotifications::Add(server, t.UserID, t.Notification);
    return int(taken.size());
}

// Registers both services and starts the polling of the inbox. The timer and the EDITransSvc
// factory hold the server by reference, so it must exist for as long as either can run.
void RegisterEligibilityServices(TLocalServer &server) {
    RegisterRecordKind(server, EligibilityKind(), RecordKindServiceFactory<TEligibilityService>());
    server.RegisterService(QStringLiteral("EDITransSvc"), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TEDITransService>(server, session));
    });
    // The application outlives the server, and the loop that fires the timer ends before both.
    auto *inbox = new QTimer(QCoreApplication::instance());
    // Five rounds a second run on the thread of the event loop, so a slow round holds up
    // everything else on that thread.
    inbox->setInterval(200);
    QObject::connect(inbox, &QTimer::timeout, inbox, [&server] {
        // An exception must not leave the slot, since Qt does not support throwing through its
        // event loop.
        try {
            TakeEligibilityResponses(server);
        } catch (const std::exception &) {
            // Another writer holds the database: the responses wait for the next round.
        }
    });
    inbox->start();
}

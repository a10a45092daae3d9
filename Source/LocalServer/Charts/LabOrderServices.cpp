/*
 * Supplies the data behind the lab order manager and the requisitions, and turns an order into an
 * HL7 message for its lab. One table definition carries a query with named parameters, and small
 * builders make the parameter sets for a search, the unprinted orders or one patient, so the query
 * and the builders have to change together. The printed flag is changed behind a rights check and
 * inside a transaction. For a release, the order, its tests, diagnoses and answers are read by
 * separate queries, joined in memory into one message, and stored as an outgoing file row in
 * whatever transaction the caller holds.
 */
#include "LabOrderServices.h"

#include "ChartsTableRights.h"
#include "DoctorServices.h"
#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "EDI/ZOLT.HL7.Writer.h"
#include "RO/Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QMultiHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cmath>
#include <limits>

namespace {

using T = TDADataType;

// The manager checks this key with bit 1 for its reads and bit 4 for the printed toggle; the
// requisitions check RequisitionKey with bit 16 instead, so holding one right does not give the
// other.
const QString LabOrdersKey = QStringLiteral("Lab Orders");
const QString RequisitionKey = QStringLiteral("LABORDERREQUISITION");

// The patient's name as the clients build it: "Last, First Middle (GoBy)".
const char PatientFullNameSql[] =
    "TRIM(TRIM(COALESCE(P.LastName, '')) || CASE WHEN TRIM(COALESCE(P.LastName, '')) <> '' THEN "
    "',' ELSE '' END || ' ' || TRIM(COALESCE(P.FirstName, '')) || CASE WHEN "
    "TRIM(COALESCE(P.MiddleName, '')) <> '' THEN ' ' || TRIM(P.MiddleName) ELSE '' END || CASE "
    "WHEN TRIM(COALESCE(P.GoByName, '')) <> '' THEN ' (' || TRIM(P.GoByName) || ')' ELSE '' END)";

// A yes/no/any choice (0 any, 1 yes, 2 no) on a condition.
QString Choice(const char *parameter, const char *condition) {
    // The condition yields 1 or 0 and is compared with whether "yes" was chosen: for a choice of
    // 2, (2 = 1) is 0, so the rows where the condition is 0 pass. The condition must not come out
    // null, or the row would drop out of both yes and no; that is why the callers pass COALESCE or
    // IS NOT NULL.
    return QStringLiteral("(:%1 NOT IN (1, 2) OR (:%1 = 1) = (%2))")
        .arg(QLatin1String(parameter), QLatin1String(condition));
}

// 32 upper-case hex digits without braces or dashes, the width that LABORDERID is declared with.
QString NewKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// An HL7 TS of a day number; empty for none.
QString HL7Time(const QVariant &Day, const char *Format = "yyyyMMddHHmm") {
    if (Day.isNull())
        return QString();
    return DateTimeToQDateTime(TDateTime(Day.toDouble())).toString(QLatin1String(Format));
}

[[noreturn]] void NoSuchOrder() {
    throw EROException(QStringLiteral("Could not find lab order"));
}

// No date: a bound beyond every order.
constexpr double NoStart = -1e7, NoEnd = 1e7;

// Every named parameter of ManagerTable's query gets its value here, so a parameter added there
// needs a line here. The "no filter" values differ: PatientID 0 or less, SpecimenID below 0, a
// yes/no choice outside 1 and 2, and a date equal to its sentinel, which sets its flag to 0 and
// sends a harmless 0.0.
std::vector<std::pair<QString, Variant>> Params(bool showAll, int patientID, double start,
                                                double end, int printed, int finalized,
                                                int released, int specimen) {
    // The dates are compared only where a flag says there is one.
    return {{QStringLiteral("ShowAll"), Variant(showAll ? 1 : 0)},
            {QStringLiteral("PatientID"), Variant(patientID)},
            {QStringLiteral("HasStart"), Variant(start > NoStart ? 1 : 0)},
            {QStringLiteral("StartDate"), Variant(start > NoStart ? start : 0.0)},
            {QStringLiteral("HasEnd"), Variant(end < NoEnd ? 1 : 0)},
            {QStringLiteral("EndDate"), Variant(end < NoEnd ? end : 0.0)},
            {QStringLiteral("BeenPrinted"), Variant(printed)},
            {QStringLiteral("Finalized"), Variant(finalized)},
            {QStringLiteral("Released"), Variant(released)},
            {QStringLiteral("SpecimenID"), Variant(specimen)}};
}

} // namespace

namespace LabOrderServices {

// Builds the definition afresh on each call; it runs no query itself. The rows it will give depend
// on the parameters sent with it, and with ShowAll = 1 the remaining conditions no longer matter.
TDAServerTable ManagerTable() {
    TDAServerTable table;
    table.Name = QStringLiteral("LabOrderManager");
    // The left joins keep an order in the list when its patient, provider, location or lab row is
    // gone; its names are then null. The five placeholders are filled in one arg() call, so text
    // put in for one of them is not searched for the next. LABORDERID ends the sort to give orders
    // of the same patient and time a fixed sequence.
    table.Source =
        QStringLiteral(
            "SELECT L.LABORDERID AS LABORDERID, L.PATIENTID AS PATIENTID, L.SERVICEDATE AS "
            "SERVICEDATE, L.LABID AS LABID, L.DOCTORID AS DOCTORID, COALESCE(L.BEENPRINTED, "
            "'F') AS BEENPRINTED, L.SPECIMENID AS SPECIMENID, L.LOCATIONID AS LOCATIONID, "
            "L.SIGNEDUSERID AS SIGNEDUSERID, L.RELEASEDUSERID AS RELEASEDUSERID, O.LOCATIONNAME "
            "AS LOCATIONNAME, D.NAMEPREFIX AS DOCTORNAMEPREFIX, D.FirstName AS DOCTORFIRSTNAME, "
            "D.MiddleName AS DOCTORMIDDLENAME, D.LastName AS DOCTORLASTNAME, D.NAMESUFFIX AS "
            "DOCTORNAMESUFFIX, D.NameAlias AS DOCTORNAMEALIAS, B.LABNAME AS LABNAME, P.FirstName "
            "AS PATIENTFIRSTNAME, P.MiddleName AS PATIENTMIDDLENAME, P.LastName AS "
            "PATIENTLASTNAME, P.GoByName AS PATIENTGOBYNAME, (SELECT %1 FROM Doctors WHERE "
            "DoctorID = L.DOCTORID) AS DOCTORFULLNAME, %2 AS PATIENTFULLNAME, L.SIGNEDUSERID IS "
            "NOT NULL AS FINALIZED, L.RELEASEDUSERID IS NOT NULL AS RELEASED FROM CHORDLAB L "
            "LEFT JOIN Patients P ON P.PatientID = L.PATIENTID LEFT JOIN Doctors D ON D.DoctorID "
            "= L.DOCTORID LEFT JOIN LOCATIONS O ON O.LOCATIONID = L.LOCATIONID LEFT JOIN CHLABS B "
            "ON B.LABID = L.LABID WHERE :ShowAll = 1 OR ((:PatientID <= 0 OR L.PATIENTID = "
            ":PatientID) AND (:HasStart = 0 OR L.SERVICEDATE >= :StartDate) AND (:HasEnd = 0 "
            "OR L.SERVICEDATE < :EndDate) AND %3 AND %4 AND %5 AND "
            "(:SpecimenID < 0 OR L.SPECIMENID = :SpecimenID)) ORDER BY PATIENTFULLNAME, "
            "L.SERVICEDATE, L.LABORDERID")
            .arg(DoctorFullNameSql(), QLatin1String(PatientFullNameSql),
                 Choice("BeenPrinted", "COALESCE(L.BEENPRINTED, 'F') = 'T'"),
                 Choice("Finalized", "L.SIGNEDUSERID IS NOT NULL"),
                 Choice("Released", "L.RELEASEDUSERID IS NOT NULL"));
    table.KeyFields = {QStringLiteral("LABORDERID")};
    // The entries stand in the order of the query's columns and carry their aliases. A column
    // added to the SELECT needs its entry here at the same place.
    const struct {
        const char *Name;
        T Type;
        int Size;
    } fields[] = {
        {"LABORDERID", T::datString, 32},       {"PATIENTID", T::datInteger, 0},
        {"SERVICEDATE", T::datDateTime, 0},     {"LABID", T::datString, 32},
        {"DOCTORID", T::datInteger, 0},         {"BEENPRINTED", T::datString, 1},
        {"SPECIMENID", T::datInteger, 0},       {"LOCATIONID", T::datInteger, 0},
        {"SIGNEDUSERID", T::datInteger, 0},     {"RELEASEDUSERID", T::datInteger, 0},
        {"LOCATIONNAME", T::datString, 50},     {"DOCTORNAMEPREFIX", T::datString, 10},
        {"DOCTORFIRSTNAME", T::datString, 15},  {"DOCTORMIDDLENAME", T::datString, 15},
        {"DOCTORLASTNAME", T::datString, 20},   {"DOCTORNAMESUFFIX", T::datString, 10},
        {"DOCTORNAMEALIAS", T::datString, 15},  {"LABNAME", T::datString, 50},
        {"PATIENTFIRSTNAME", T::datString, 15}, {"PATIENTMIDDLENAME", T::datString, 15},
        {"PATIENTLASTNAME", T::datString, 20},  {"PATIENTGOBYNAME", T::datString, 15},
        {"DOCTORFULLNAME", T::datString, 100},  {"PATIENTFULLNAME", T::datString, 100},
        {"FINALIZED", T::datBoolean, 0},        {"RELEASED", T::datBoolean, 0},
    };
    for (const auto &f : fields)
        table.Fields.push_back(ReadOnlyField(f.Name, f.Type, f.Size));
    // These positions count from 0 in the list above: 22 is DOCTORFULLNAME and 23 PATIENTFULLNAME.
    // An entry inserted before them shifts both numbers and would put the captions on other
    // columns.
    table.Fields[22] = Captioned(table.Fields[22], "Provider");
    table.Fields[23] = Captioned(table.Fields[23], "Patient");
    return table;
}

std::vector<std::pair<QString, Variant>> SearchParams(const TLabOrderManagerSearch *Search) {
    // Without a search object every order is listed; ShowAll = 1 makes the other values
    // irrelevant.
    if (!Search)
        return Params(true, -1, NoStart, NoEnd, 0, 0, 0, -1);
    // Cuts a date to its whole day and adds the offset; an absent or null date returns the
    // sentinel unchanged, which Params recognises as "no bound".
    auto Day = [](const TZOLTDateNullable *D, double None, double Offset) {
        return !D || D->IsNull() ? None : std::floor(D->Value().Value()) + Offset;
    };
    // The end date gets an offset of 1 because the query compares with "less than": an end of
    // 45000 becomes 45001, so an order at 45000.9 is still found while one at 45001.0 is not.
    return Params(Search->ShowAll(), Search->PatientID(), Day(Search->StartDate(), NoStart, 0),
                  Day(Search->EndDate(), NoEnd, 1), int(Search->BeenPrinted()),
                  int(Search->Finalized()), int(Search->Released()), Search->SpecimenID());
}

std::vector<std::pair<QString, Variant>> UnprintedParams() {
    // The enum's number goes straight to Choice, which reads 2 as "no". An order whose BEENPRINTED
    // is null counts as unprinted, since the query treats null as 'F'.
    return Params(false, -1, NoStart, NoEnd, int(TZOLTBoolean::boolFalse), 0, 0, -1);
}

// The query reads a patient ID of 0 or less as "no patient filter", so such an ID is replaced by
// the largest int, which matches nobody in practice.
std::vector<std::pair<QString, Variant>> PatientParams(int PatientID) {
    // Without a patient, none: not every order.
    return Params(false, PatientID > 0 ? PatientID : std::numeric_limits<int>::max(), NoStart,
                  NoEnd, 0, 0, 0, -1);
}

void RequireManagerView(TLocalServer &Server, const TROServerSession &Session) {
    ChartsTableRights::RequireRight(Server, Session, LabOrdersKey, 1);
}

void RequireRequisitionRight(TLocalServer &Server, const TROServerSession &Session) {
    if (!GroupPermissions::SessionHolds(Server, Session, RequisitionKey, 16))
        throw EZOLTPermissionDenied(
            QStringLiteral("Lab order requisitions need the permission \"Lab Order "
                           "Requisition\"."));
}

// The order's existence is checked inside the same transaction as the update, because an UPDATE
// that matches no row succeeds silently.
void ToggleBeenPrinted(TLocalServer &Server, const TROServerSession &Session,
                       const QString &LabOrderID) {
    ChartsTableRights::RequireRight(Server, Session, LabOrdersKey, 4);
    const QSqlDatabase db = Server.Database().Database();
    TLocalTransaction transaction(db);
    if (!ChartsTableRights::Exists(
            db, QStringLiteral("SELECT 1 FROM CHORDLAB WHERE LABORDERID = ?"), {LabOrderID}))
        NoSuchOrder();
    // A null flag falls into ELSE and becomes 'T', in line with null being shown as not printed.
    LocalSqlRun(db,
                QStringLiteral("UPDATE CHORDLAB SET BEENPRINTED = CASE BEENPRINTED WHEN 'T' THEN "
                               "'F' ELSE 'T' END WHERE LABORDERID = ?"),
                {LabOrderID});
    transaction.Commit();
}

// The first unknown ID raises before Commit is reached, so the list is marked as a whole or not at
// all. An ID that occurs twice does no harm, as the second pass finds the flag already set.
void SetBeenPrinted(TLocalServer &Server, const TROServerSession &Session, const QStringList &IDs,
                    bool Printed) {
    RequireRequisitionRight(Server, Session);
    const QSqlDatabase db = Server.Database().Database();
    const QString Flag = Printed ? QStringLiteral("T") : QStringLiteral("F");
    TLocalTransaction transaction(db);
    for (const QString &ID : IDs) {
        if (!ChartsTableRights::Exists(
                db, QStringLiteral("SELECT 1 FROM CHORDLAB WHERE LABORDERID = ?"), {ID}))
            NoSuchOrder();
        // The last condition leaves rows alone that already hold the flag. Since no row changed is
        // therefore a normal outcome, a missing order is detected by the check above and not by
        // the update.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHORDLAB SET BEENPRINTED = ? WHERE LABORDERID = ? AND "
                                   "COALESCE(BEENPRINTED, 'F') <> ?"),
                    {Flag, ID, Flag});
    }
    transaction.Commit();
}

// Fields are filled by position: the n-th entry of a list is field n of its segment, except for
// MSH. Now is passed in, so the message time and the transaction time in ORC agree.
QByteArray OrderMessage(const QSqlDatabase &Db, const QString &LabOrderID, TDateTime Now) {
    QSqlQuery order = LocalSqlRun(
        Db,
        QStringLiteral(
            "SELECT L.PATIENTID, P.LastName, P.FirstName, P.MiddleName, P.BirthDate, P.Sex, "
            "L.DOCTORID, D.LastName, D.FirstName, D.MiddleName, L.SERVICEDATE, L.SPECIMENID, "
            "L.LABORDERCOMMENTS, B.LABNAME, B.SENDINGAPPID, B.SENDINGFACID, B.ACCOUNTNUMBER, "
            "L.FASTING FROM CHORDLAB L LEFT JOIN Patients P ON P.PatientID = L.PATIENTID LEFT "
            "JOIN Doctors D ON D.DoctorID = L.DOCTORID LEFT JOIN CHLABS B ON B.LABID = L.LABID "
            "WHERE L.LABORDERID = ?"),
        {LabOrderID});
    if (!order.next())
        NoSuchOrder();
    // Reads a column of the order by its place in the SELECT, counted from 0; a column inserted in
    // the query moves all the numbers used below.
    auto Text = [&](int i) { return order.value(i).toString().trimmed(); };
    TZOLTHL7Writer W;
    const QString Sending = Text(14).isEmpty() ? QStringLiteral("KELVA") : Text(14);
    // MSH-1 and MSH-2 hold the separators, so this list begins at MSH-3: sending application and
    // facility, then the lab's name and the account number as the receiver. The fresh key in
    // MSH-10 identifies this one message, so building the same order twice gives two control IDs.
    W.Add(u"MSH", {Sending, Text(15), Text(13), Text(16),
                   DateTimeToQDateTime(Now).toString(QStringLiteral("yyyyMMddHHmmss")), "",
                   THL7Field{"ORM", "O01"}, NewKey(), "P", "2.3.1"});
    // Our patient ID goes into PID-3 with PID-2 left empty; a lab that returns it lets the result
    // import try that number first.
    W.Add(u"PID", {"1", "", Text(0), "", THL7Field{Text(1), Text(2), Text(3)}, "",
                   HL7Time(order.value(4), "yyyyMMdd"), Text(5)});
    const THL7Field Provider{Text(6), Text(7), Text(8), Text(9)};
    const QString Placer = LabOrderID;
    // ORC-2 and each OBR-2 carry the same order ID, which ties the tests to their order. The
    // provider stands at ORC-12 and again at OBR-16.
    W.Add(u"ORC", {"NW", Placer, "", "", "", "", "", "", HL7Time(Now.Value()), "", "", Provider});
    // The values needed later are copied out now, because the row can no longer be read after
    // finish().
    const QString Collected = HL7Time(order.value(10));
    const QString Specimen = Text(11);
    const QString Comments = order.value(12).toString();
    const QString Fasting = Text(17) == QLatin1String("T") ? QStringLiteral("Y") : QString();
    order.finish();
    // The lab's own code for a test is looked up by test and lab together. A test the lab has no
    // code for stays in the message with an empty code, as do tests without a name. The last
    // column is not sent; it links the test to its answers.
    QSqlQuery tests = LocalSqlRun(
        Db,
        QStringLiteral("SELECT COALESCE(LT.LABORDERIDENTIFIER, ''), COALESCE(T.LABTESTNAME, ''), "
                       "O.STAT, O.LABTESTID FROM CHORDLABTEST O JOIN CHORDLAB L ON L.LABORDERID = "
                       "O.LABORDERID LEFT JOIN CHLBTEST T ON T.LABTESTID = O.LABTESTID LEFT JOIN "
                       "CHLABTOTEST LT ON LT.LABTESTID = O.LABTESTID AND LT.LABID = L.LABID "
                       "WHERE O.LABORDERID = ? ORDER BY T.LABTESTNAME, O.LABORDERTESTID"),
        {LabOrderID});
    QList<QList<THL7Field>> dg1;
    QSqlQuery diagnoses = LocalSqlRun(
        Db,
        QStringLiteral("SELECT COALESCE(D.DiagnosisCode, ''), COALESCE(D.DiagnosisCodeName, ''), "
                       "D.CodeType FROM CHORDLABDIAG G LEFT JOIN DiagCode D ON D.DiagnosisCodeID "
                       "= G.DIAGNOSISCODEID WHERE G.LABORDERID = ? ORDER BY G.ORDERID, G.rowid"),
        {LabOrderID});
    while (diagnoses.next()) {
        const QString Type = diagnoses.value(2).toString();
        // Any code type other than "9" and "SM", an empty one included, is sent as ICD-10.
        const QString System = Type == QLatin1String("9")    ? QStringLiteral("I9")
                               : Type == QLatin1String("SM") ? QStringLiteral("SCT")
                                                             : QStringLiteral("I10");
        const QString Code = diagnoses.value(0).toString(), Name = diagnoses.value(1).toString();
        // DG1-1 counts from 1, so the first entry, added while the list is empty, gets "1". The
        // entries are built once and repeated under every test.
        dg1.append({QString::number(dg1.size() + 1), System, THL7Field{Code, Name, System}, Name,
                    "", "W"});
    }
    diagnoses.finish();
    // The answers to the lab's questions, by the test that asks them.
    QMultiHash<QString, QList<THL7Field>> obx;
    QSqlQuery answers = LocalSqlRun(
        Db,
        QStringLiteral("SELECT Q.LABTESTID, Q.LABTESTAOEID, Q.QUESTION, Q.DATATYPE, "
                       "A.LABTESTAOEVALUE, K.PICKNAME FROM CHORDLABTESTAOE A JOIN CHLABTESTAOE Q "
                       "ON Q.LABTESTAOEID = A.LABTESTAOEID LEFT JOIN CHLABTESTAOEPICK K ON "
                       "K.LABTESTAOEID = A.LABTESTAOEID AND K.PICKVALUE = A.LABTESTAOEVALUE WHERE "
                       "A.LABORDERID = ? AND TRIM(COALESCE(A.LABTESTAOEVALUE, '')) <> '' ORDER BY "
                       "Q.ORDERID DESC, Q.LABTESTAOEID DESC"),
        {LabOrderID});
    while (answers.next()) {
        const QString Type = answers.value(3).toString();
        const QString Value = answers.value(4).toString();
        // Plain text is the default, and a type is only refined when the answer allows it. A pick
        // list entry sends its value with the entry's name, which is null if the entry no longer
        // exists. A date of "03/15/2024" becomes DT "20240315", while one that does not parse is
        // sent as typed, still as ST.
        QString ValueType = QStringLiteral("ST");
        THL7Field Answer = Value;
        if (Type == QLatin1String("N")) {
            ValueType = QStringLiteral("NM");
        } else if (Type == QLatin1String("P")) {
            ValueType = QStringLiteral("CE");
            Answer = THL7Field{Value, answers.value(5).toString()};
        } else if (const QDate Day = QDate::fromString(Value, QStringLiteral("MM/dd/yyyy"));
                   Type == QLatin1String("D") && Day.isValid()) {
            ValueType = QStringLiteral("DT");
            Answer = Day.toString(QStringLiteral("yyyyMMdd"));
        }
        // OBX-11 "O": an order detail, not a result.
        obx.insert(answers.value(0).toString(),
                   {"", ValueType,
                    THL7Field{answers.value(1).toString(), answers.value(2).toString(), "L"}, "",
                    Answer, "", "", "", "", "", "O"});
    }
    answers.finish();
    QList<QList<THL7Field>> obrs;
    QStringList testIDs;
    int set = 0;
    while (tests.next()) {
        const bool Stat = tests.value(2).toString() == QLatin1String("T");
        // OBR-1 to OBR-7 come first. The list is then padded to 15 entries so that the next append
        // lands on OBR-16, and to 26 so that the timing lands on OBR-27; its sixth component is
        // the priority.
        QList<THL7Field> obr{QString::number(++set),
                             Placer,
                             Specimen,
                             THL7Field{tests.value(0).toString(), tests.value(1).toString(), "L"},
                             Stat ? "S" : "R",
                             "",
                             Collected};
        while (obr.size() < 15)
            obr.append(THL7Field());
        // OBR-16 the ordering provider, OBR-27 the priority again as its timing.
        obr.append(Provider);
        while (obr.size() < 26)
            obr.append(THL7Field());
        obr.append(THL7Field{"", "", "", "", "", Stat ? "S" : "R"});
        obrs.append(obr);
        testIDs << tests.value(3).toString();
    }
    tests.finish();
    // Each test's group: its OBR, the order's notes after the last one, the order's diagnoses
    // and the test's answers.
    const auto Notes = [&] {
        // The notes number themselves without gaps: fasting and comments give 1 and 2, comments
        // alone give 1. The comments are trimmed only to see whether there are any, and are sent
        // with their own spacing.
        int note = 0;
        if (!Fasting.isEmpty())
            W.Add(u"NTE", {QString::number(++note), "P", QStringLiteral("Fasting")});
        if (!Comments.trimmed().isEmpty())
            W.Add(u"NTE", {QString::number(++note), "P", Comments});
    };
    // An order without tests has no OBR to follow, so its notes come straight after ORC.
    if (obrs.isEmpty())
        Notes();
    for (qsizetype i = 0; i < obrs.size(); ++i) {
        W.Add(u"OBR", obrs[i]);
        if (i == obrs.size() - 1)
            Notes();
        for (const QList<THL7Field> &Diagnosis : dg1)
            W.Add(u"DG1", Diagnosis);
        // values() gives the last inserted first: the query ran in reverse.
        int answer = 0;
        // Each answer is copied because its set ID was left blank when it was read; the count
        // starts at 1 again for each test.
        for (QList<THL7Field> Answer : obx.values(testIDs[i])) {
            Answer[0] = QString::number(++answer);
            W.Add(u"OBX", Answer);
        }
    }
    return W.Text();
}

void QueueOrderMessage(const QSqlDatabase &Db, const QString &LabOrderID, TDateTime Now) {
    // The inner joins give no row if the order, its lab or the lab's profile is missing, and each
    // of these ends in the refusal below. The check runs before the message is built, so a refused
    // release writes nothing here.
    QSqlQuery profile = LocalSqlRun(
        Db,
        QStringLiteral("SELECT P.EDIProfileID, P.EDIProfileName FROM CHORDLAB L JOIN CHLABS B ON "
                       "B.LABID = L.LABID JOIN EDIPROFILES P ON P.EDIProfileID = B.EDIPROFILEID "
                       "WHERE L.LABORDERID = ?"),
        {LabOrderID});
    if (!profile.next())
        throw EROException(QStringLiteral("This lab order cannot be released: its lab has no EDI "
                                          "profile to send it through."));
    const QString profileID = profile.value(0).toString();
    const QString profileName = profile.value(1).toString().left(30);
    profile.finish();
    const QByteArray message = OrderMessage(Db, LabOrderID, Now);
    // Date and time go into separate columns: 45000.25 is stored as day 45000 and time 0.25.
    const double day = std::floor(Now.Value());
    LocalSqlRun(Db,
                QStringLiteral("INSERT INTO EDIFiles (EDIFILEID, EDIFILESTATUS, EDIFILETYPE, "
                               "ORIGINALFILENAME, CREATEDDATE, CREATEDTIME, EDIPROFILEID, "
                               "EDIPROFILENAME, EDIFILEDATA) VALUES (?, 'P', 'O', ?, ?, ?, ?, ?, "
                               "?)"),
                {NewKey(), QStringLiteral("ORM_%1.hl7").arg(LabOrderID.left(32)), day,
                 Now.Value() - day, profileID, profileName, message});
}

} // namespace LabOrderServices

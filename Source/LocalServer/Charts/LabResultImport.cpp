/*
 * Reads a file of HL7 lab results, files each message it can place on a patient's chart and sets
 * the others aside with a reason. The bytes are first split into messages with their own copies of
 * the text. Each message then gets its own import object, which must match sender, patient, tests
 * and items completely before anything of it is stored; one unknown code holds back the whole
 * message. An acknowledgement is written for every message either way. All statements run through
 * one shared cache per file, and no transaction is opened here, so a failing statement raises out
 * of the import and earlier rows depend on the caller's transaction.
 */
#include "LabResultServices.h"

#include "LocalSql.h"

#include "EDI/ZOLT.HL7.Reader.h"
#include "EDI/ZOLT.HL7.Writer.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QBuffer>
#include <QHash>
#include <QSqlError>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTime>
#include <QUuid>

#include <cmath>
#include <optional>
#include <vector>

// The lab results a lab sends: ORU^R01 messages read segment by segment, each matched to one of
// the profile's labs, its tests and items and one patient, or kept aside whole. Nothing is
// guessed: a result on the wrong patient's chart is a clinical fault, a result kept aside only
// a task for a person.

namespace {

QString LriNewKey() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// One segment with its own copy of the text, so that it outlives the reader's buffer.
struct TLriSegment {
    QByteArray Text;
    // Its fields are views into Text, so Text must stay unchanged once this is set.
    THL7Segment Segment;
};

// One message from its MSH up to the next one, with the separators that its own MSH declares.
struct TLriMessage {
    THL7Separators Separators;
    std::vector<TLriSegment> Segments;

    // The first repetition's component (from 1) of a field, its first subcomponent, decoded.
    QString Value(const THL7Segment &S, int Field, int Component = 1) const {
        // In "Doe^John~Roe^Jane", component 2 is "John": the repetition is cut off first, then
        // components are skipped, then the rest is trimmed to one subcomponent. A component that
        // is not there gives an empty string, the same as a blank one.
        QByteArrayView F = S.Field(Field);
        // The header is exempt because MSH-2 consists of the separator characters themselves and
        // would be cut at its own repetition sign.
        if (const qsizetype Repeat = F.indexOf(Separators.Repetition); Repeat >= 0 && !S.IsHeader())
            F = F.first(Repeat);
        for (int i = 1; i < Component; ++i) {
            const qsizetype Next = F.indexOf(Separators.Component);
            if (Next < 0)
                return QString();
            F = F.sliced(Next + 1);
        }
        if (const qsizetype End = F.indexOf(Separators.Component); End >= 0)
            F = F.first(End);
        if (const qsizetype End = F.indexOf(Separators.Subcomponent); End >= 0)
            F = F.first(End);
        QByteArray Buffer;
        // Escapes are decoded only after the splitting; decoded earlier, an escaped separator
        // inside a name would be taken for a real one.
        return QString::fromUtf8(TZOLTHL7Reader::Decoded(F, Separators, Buffer)).trimmed();
    }
    // The pointer leads into Segments and is good only while the message lives unchanged; null
    // means there is no such segment.
    const THL7Segment *First(const char *ID) const {
        for (const TLriSegment &S : Segments)
            if (S.Segment.ID() == QByteArrayView(ID))
                return &S.Segment;
        return nullptr;
    }
    // Puts the message back together with the carriage return that ends an HL7 segment, for
    // keeping an unmatched message whole.
    QByteArray Text() const {
        QByteArray All;
        for (const TLriSegment &S : Segments)
            All += S.Text + '\r';
        return All;
    }
};

// Splits the file at each MSH. Segments before the first MSH and the batch and file envelopes
// belong to no message and are dropped. A file without an MSH gives an empty list.
std::vector<TLriMessage> LriReadMessages(const QByteArray &Bytes) {
    QByteArray Copy = Bytes;
    QBuffer Device(&Copy);
    Device.open(QIODevice::ReadOnly);
    TZOLTHL7Reader Reader(Device);
    THL7Segment Segment;
    std::vector<TLriMessage> Messages;
    while (Reader.Next(Segment)) {
        const QByteArrayView ID = Segment.ID();
        if (ID == QByteArrayView("MSH")) {
            Messages.emplace_back();
            // Taken at each MSH, since messages in one file may declare different separators.
            Messages.back().Separators = Reader.Separators();
        } else if (Messages.empty() || ID == QByteArrayView("BTS") || ID == QByteArrayView("FTS") ||
                   ID == QByteArrayView("BHS") || ID == QByteArrayView("FHS")) {
            continue;
        }
        TLriMessage &Message = Messages.back();
        // Only the text is kept for now. Its parsed view stays empty until the loop below, when
        // the vectors have stopped growing.
        Message.Segments.push_back({Segment.Text().toByteArray(), {}});
    }
    // The views point into each segment's own copy, which no longer moves.
    for (TLriMessage &Message : Messages)
        for (TLriSegment &S : Message.Segments)
            S.Segment = THL7Segment::FromText(S.Text, Message.Separators.Field);
    return Messages;
}

// An HL7 time stamp (YYYY[MM[DD[HH[MM[SS[.S...]]]]]] and an offset left aside).
std::optional<TDateTime> LriMoment(const QString &Text) {
    // Collects the leading digits and stops at the first other character, which drops fractions
    // and the offset: "20240315143000.12-0500" is read as 14:30:00, with no conversion between
    // time zones.
    QString Digits;
    for (const QChar C : Text) {
        if (!C.isDigit())
            break;
        Digits += C;
    }
    // A year or a month alone names no day, so "202403" gives no moment instead of an invented
    // date.
    if (Digits.size() < 8)
        return std::nullopt;
    const QDate Day = QDate::fromString(Digits.left(8), QStringLiteral("yyyyMMdd"));
    if (!Day.isValid())
        return std::nullopt;
    // Parts that are missing read as 0: "202403151430" gives 14:30:00. An impossible time such as
    // "2561" keeps the day and falls back to midnight.
    const int Hour = Digits.mid(8, 2).toInt(), Minute = Digits.mid(10, 2).toInt(),
              Second = Digits.mid(12, 2).toInt();
    const QTime Time(Hour, Minute, Second);
    return QDateTimeToDateTime(QDateTime(Day, Time.isValid() ? Time : QTime(0, 0)));
}

QVariant LriDay(const std::optional<TDateTime> &M) {
    return M ? QVariant(std::floor(M->Value())) : QVariant();
}

QVariant LriTime(const std::optional<TDateTime> &M) {
    return M ? QVariant(M->Value() - std::floor(M->Value())) : QVariant();
}

// Cuts a text to its column's width and stores an empty one as null, so a blank field and a
// missing one look the same in the tables.
QVariant LriText(const QString &Value, int Width) {
    const QString Cut = Value.left(Width);
    return Cut.isEmpty() ? QVariant() : QVariant(Cut);
}

struct TLriLab {
    QString ID, Name, SendingFacility;
};

// What the import needs of an EDI profile, read once per file. An empty FolderID and a null UserID
// are valid and are stored as null.
struct TLriProfile {
    std::vector<TLriLab> Labs;
    QString FolderID;
    QVariant UserID;
    bool ReadingsByCollection = false;
};

TLriProfile LriReadProfile(const QSqlDatabase &Db, const QString &ProfileID) {
    TLriProfile Profile;
    // A lab belongs to the profile through either of two columns. One select with OR returns a lab
    // that has both only once.
    QSqlQuery Labs =
        LocalSqlRun(Db,
                    QStringLiteral("SELECT LABID, LABNAME, RESULTSFACILITYID FROM CHLABS "
                                   "WHERE EDIPROFILEID = ? OR RESULTSEDIPROFILEID = "
                                   "? ORDER BY LABID"),
                    {ProfileID, ProfileID});
    while (Labs.next())
        Profile.Labs.push_back({Labs.value(0).toString(), Labs.value(1).toString(),
                                Labs.value(2).toString().trimmed()});
    QSqlQuery Row =
        LocalSqlRun(Db,
                    QStringLiteral("SELECT INCOMINGOBJECTFOLDERID, DEFAULTINCOMINGQUAL, "
                                   "DEFAULTINCOMING, COLLDATEONREADINGS FROM "
                                   "EDIProfilesLab WHERE EDIPROFILEID = ?"),
                    {ProfileID});
    // A profile without this row keeps the defaults: no folder, no user, and readings dated by the
    // report.
    if (Row.next()) {
        Profile.FolderID = Row.value(0).toString();
        // DEFAULTINCOMING counts as a user only under the qualifier "U"; with any other qualifier
        // the readings are stored without a user.
        if (Row.value(1).toString() == QLatin1String("U") && !Row.value(2).isNull())
            Profile.UserID = Row.value(2).toInt();
        Profile.ReadingsByCollection = Row.value(3).toString() == QLatin1String("T");
    }
    return Profile;
}

// The statements of one file's import, each prepared once; what the set-up tables answer is
// remembered, since an import changes none of them (a file of thousands of messages asks the
// same few things again and again).
class TLriSql {
public:
    explicit TLriSql(const QSqlDatabase &Db)
        : FDb(Db) {}

    // Values are bound by position, in the order of the question marks. The query returned is the
    // cached one, so its rows have to be read before the same statement runs again. A failed
    // prepare or exec raises with the driver's text.
    QSqlQuery &Run(const QString &Sql, const QVariantList &Values) {
        auto It = FQueries.find(Sql);
        if (It == FQueries.end()) {
            QSqlQuery Query(FDb);
            if (!Query.prepare(Sql))
                throw Exception(Query.lastError().text());
            It = FQueries.insert(Sql, Query);
        }
        QSqlQuery &Query = *It;
        for (int I = 0; I < Values.size(); ++I)
            Query.bindValue(I, Values[I]);
        if (!Query.exec())
            throw Exception(Query.lastError().text());
        return Query;
    }
    // The first column of the rows of a read of the set-up tables.
    const QVariantList &Column(const QString &Sql, const QVariantList &Values) {
        // The statements are the unit's own literals: their text's address names them.
        QString Key = QString::number(quintptr(Sql.constData()), 16);
        // The separator character keeps lists apart that would otherwise join to the same text,
        // such as "A", "BC" and "AB", "C".
        for (const QVariant &V : Values)
            Key += QChar(0x1f) + V.toString();
        auto It = FRead.find(Key);
        // An empty answer is remembered as well, so a code that is not found is not asked for
        // again in the same file.
        if (It != FRead.end())
            return *It;
        QVariantList Rows;
        QSqlQuery &Query = Run(Sql, Values);
        while (Query.next())
            Rows << Query.value(0);
        Query.finish();
        // The reference points into the cache, and a later question may add to the cache and move
        // it; callers use the rows before they ask the next one.
        return *FRead.insert(Key, Rows);
    }
    // No row gives an invalid QVariant, which is what callers test with isValid() to learn whether
    // something exists.
    QVariant Scalar(const QString &Sql, const QVariantList &Values) {
        const QVariantList &Rows = Column(Sql, Values);
        return Rows.isEmpty() ? QVariant() : Rows.first();
    }

private:
    QSqlDatabase FDb;
    QHash<QString, QSqlQuery> FQueries;
    QHash<QString, QVariantList> FRead;
};

// One OBX with its notes. DefinitionID is never empty in a message that Match accepts.
struct TLriValue {
    QString DefinitionID, Value, DataType, Units, Range, Abnormal, Comments;
};

// One OBR with the values that follow it. The lab's and the provider's texts are kept as sent,
// next to the IDs they were matched to.
struct TLriResult {
    QString TestID, TestName, Accession, Specimen, Comments, Status, LabsDoctorID;
    QString DoctorLast, DoctorFirst, DoctorMiddle;
    std::optional<TDateTime> Collected, Received, Reported;
    std::vector<TLriValue> Values;
};

// Sent back as AA, AE and AR. Rejected is for a message of a wrong kind, version or sender; Error
// is for one whose patient, tests or items cannot be placed.
enum class TLriAck { Accepted, Error, Rejected };

// A default one means accepted, which is how Match reports success with an empty return.
struct TLriOutcome {
    TLriAck Ack = TLriAck::Accepted;
    QString Reason;
};

// Handles a single message: Match fills the fields and writes nothing, and Store relies on them,
// so Store may run only after Match has returned Accepted. After a refusal FResults may be half
// filled. The SQL cache, profile and message are held by reference and must outlive the object;
// FLab points into the profile's list.
class TLriImport {
public:
    TLriImport(TLriSql &Sql, const TLriProfile &Profile, const TLriMessage &Message)
        : FSql(Sql)
        , FProfile(Profile)
        , FMessage(Message) {}

    TLriOutcome Match();
    QStringList Store(const QString &FileID);

private:
    bool FindPatient(const THL7Segment &PID, QString &Reason);
    QVariant ScalarOf(const QString &Sql, const QVariantList &Values) const {
        return FSql.Scalar(Sql, Values);
    }

    TLriSql &FSql;
    const TLriProfile &FProfile;
    const TLriMessage &FMessage;
    const TLriLab *FLab = nullptr;
    int FPatientID = 0;
    QString FLabsPatientID, FLast, FFirst, FMiddle, FSex, FAccount;
    std::optional<TDateTime> FBirth, FSent;
    std::vector<TLriResult> FResults;
};

// Tries the patient number first and then the full name, each together with the birth date. On
// failure it sets Reason and leaves FPatientID at 0.
bool TLriImport::FindPatient(const THL7Segment &PID, QString &Reason) {
    const TLriMessage &M = FMessage;
    FLabsPatientID = M.Value(PID, 2);
    if (FLabsPatientID.isEmpty())
        FLabsPatientID = M.Value(PID, 3);
    FLast = M.Value(PID, 5, 1);
    FFirst = M.Value(PID, 5, 2);
    FMiddle = M.Value(PID, 5, 3);
    FBirth = LriMoment(M.Value(PID, 7));
    FSex = M.Value(PID, 8).left(1);
    FAccount = M.Value(PID, 18);
    const QString Name = FLast + QStringLiteral(", ") + FFirst;
    // Both ways of matching compare last name and birth date, so without them there is nothing to
    // match by.
    if (FLast.isEmpty() || !FBirth) {
        Reason = QStringLiteral("The patient %1 has no last name or birth date.").arg(Name);
        return false;
    }
    // The birth date is compared as a range of one day, so a stored value with a time part, such
    // as 30000.5, still matches day 30000.
    const double Day = std::floor(FBirth->Value());
    // The ID we sent with the order names this patient only when the name and birth date
    // agree.
    bool IsNumber = false;
    const int ID = FLabsPatientID.toInt(&IsNumber);
    // A number that does not fit the name is no failure, as it may be the lab's own; the search by
    // name follows. The first name is not compared here, so a short form of it does not stop a
    // match by number.
    if (IsNumber && ID > 0 &&
        ScalarOf(QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ? AND "
                                "upper(trim(LastName)) = upper(?) AND BirthDate >= ? AND "
                                "BirthDate < ?"),
                 {ID, FLast, Day, Day + 1})
            .isValid()) {
        FPatientID = ID;
        return true;
    }
    // Two rows are enough to tell none, one and several apart, so the query stops there.
    const QVariantList &Same = FSql.Column(
        QStringLiteral("SELECT PatientID FROM Patients WHERE upper(trim(LastName)) = upper(?) AND "
                       "upper(trim(FirstName)) = upper(?) AND BirthDate >= ? AND BirthDate < ? "
                       "LIMIT 2"),
        {FLast, FFirst, Day, Day + 1});
    const int Count = int(Same.size());
    const int Found = Count ? Same.first().toInt() : 0;
    if (Count != 1) {
        Reason = Count == 0 ? QStringLiteral("No patient %1 born %2 was found.")
                                  .arg(Name, DateTimeToQDate(*FBirth).toString(Qt::ISODate))
                            : QStringLiteral("More than one patient %1 born %2: the result "
                                             "is not filed to either.")
                                  .arg(Name, DateTimeToQDate(*FBirth).toString(Qt::ISODate));
        return false;
    }
    FPatientID = Found;
    return true;
}

// Checks from the outside in: kind of message, version, sending lab, patient, then the segments in
// their order. The lab has to be known before the tests, because their codes are looked up per
// lab.
TLriOutcome TLriImport::Match() {
    const TLriMessage &M = FMessage;
    const THL7Segment *MSH = M.First("MSH");
    if (!MSH || M.Value(*MSH, 9, 1) != QLatin1String("ORU") ||
        M.Value(*MSH, 9, 2) != QLatin1String("R01"))
        return {TLriAck::Rejected, QStringLiteral("The message is not an ORU^R01 lab result.")};
    const QString Version = M.Value(*MSH, 12);
    if (Version != QLatin1String("2.3.1") && Version != QLatin1String("2.5.1"))
        return {TLriAck::Rejected,
                QStringLiteral("HL7 version \"%1\" is not read for lab results.").arg(Version)};
    // Kept as the reporting time for a test that gives none of its own.
    FSent = LriMoment(M.Value(*MSH, 7));
    const QString Facility = M.Value(*MSH, 4);
    // A lab without a facility ID is skipped; otherwise a message with an empty MSH-4 would match
    // it.
    for (const TLriLab &Lab : FProfile.Labs)
        if (!Lab.SendingFacility.isEmpty() &&
            Lab.SendingFacility.compare(Facility, Qt::CaseInsensitive) == 0)
            FLab = &Lab;
    if (!FLab)
        return {TLriAck::Rejected,
                QStringLiteral("The sending facility \"%1\" is not a lab of this profile.")
                    .arg(Facility)};
    const THL7Segment *PID = M.First("PID");
    QString Reason;
    if (!PID)
        return {TLriAck::Error, QStringLiteral("The message names no patient.")};
    if (!FindPatient(*PID, Reason))
        return {TLriAck::Error, Reason};

    // One result per OBR, with the OBX and NTE segments after it; 2.5.1's SPM and TQ1 add to
    // the OBR before them.
    enum class TAfter { Nothing, Request, Value } After = TAfter::Nothing;
    for (const TLriSegment &Stored : M.Segments) {
        const THL7Segment &S = Stored.Segment;
        const QByteArrayView ID = S.ID();
        if (ID == QByteArrayView("OBR")) {
            TLriResult &R = FResults.emplace_back();
            const QString Code = M.Value(S, 4, 1);
            // The test is found by this lab's code, ignoring case and outer spaces, so the same
            // code may mean another test at another lab.
            R.TestID = ScalarOf(QStringLiteral("SELECT LABTESTID FROM CHLABTOTEST WHERE LABID = ? "
                                               "AND upper(trim(LABIDENTIFIER)) = upper(?)"),
                                {FLab->ID, Code})
                           .toString();
            // The empty code is refused on its own account, since a set-up row with a blank
            // identifier would match it.
            if (Code.isEmpty() || R.TestID.isEmpty())
                return {TLriAck::Error,
                        QStringLiteral("The test identifier \"%1\" is not one of %2's tests.")
                            .arg(Code, FLab->Name)};
            R.TestName = ScalarOf(QStringLiteral("SELECT LABTESTNAME FROM CHLBTEST WHERE "
                                                 "LABTESTID = ?"),
                                  {R.TestID})
                             .toString();
            R.Accession = M.Value(S, 3);
            R.Collected = LriMoment(M.Value(S, 7));
            R.Received = LriMoment(M.Value(S, 14));
            // OBR-16 has the layout in which OrderMessage sends the provider: number, last, first
            // and middle name. Store compares the first two with our own provider.
            R.LabsDoctorID = M.Value(S, 16, 1);
            R.DoctorLast = M.Value(S, 16, 2);
            R.DoctorFirst = M.Value(S, 16, 3);
            R.DoctorMiddle = M.Value(S, 16, 4);
            R.Reported = LriMoment(M.Value(S, 22));
            R.Status = M.Value(S, 25);
            After = TAfter::Request;
        } else if (ID == QByteArrayView("SPM") && !FResults.empty()) {
            TLriResult &R = FResults.back();
            R.Specimen = M.Value(S, 2, 1);
            // The specimen's times replace those of the OBR only when they can be read; a blank
            // SPM-17 leaves the collection time of OBR-7 in place.
            if (const auto At = LriMoment(M.Value(S, 17)))
                R.Collected = At;
            if (const auto At = LriMoment(M.Value(S, 18)))
                R.Received = At;
        } else if (ID == QByteArrayView("OBX")) {
            // A value without a preceding OBR has no test, and its code could not be looked up
            // either.
            if (FResults.empty())
                return {TLriAck::Error, QStringLiteral("A value comes before its test.")};
            TLriResult &R = FResults.back();
            const QString Code = M.Value(S, 3, 1);
            TLriValue &V = R.Values.emplace_back();
            // The item is looked up by lab, test and code together, because a code is only known
            // within its test.
            V.DefinitionID = ScalarOf(QStringLiteral("SELECT READDEFINITIONID FROM CHLABTESTITEM "
                                                     "WHERE LABID = ? AND LABTESTID = ? AND "
                                                     "upper(trim(LABIDENTIFIER)) = upper(?)"),
                                      {FLab->ID, R.TestID, Code})
                                 .toString();
            if (Code.isEmpty() || V.DefinitionID.isEmpty())
                return {TLriAck::Error,
                        QStringLiteral("The result identifier \"%1\" is not an item of %2's "
                                       "test %3.")
                            .arg(Code, FLab->Name, R.TestName)};
            // Everything but NM counts as text. This does not decide whether a number is stored;
            // Store tries that on the value itself.
            V.DataType =
                M.Value(S, 2) == QLatin1String("NM") ? QStringLiteral("N") : QStringLiteral("T");
            V.Value = M.Value(S, 5);
            V.Units = M.Value(S, 6, 1);
            V.Range = M.Value(S, 7);
            V.Abnormal = M.Value(S, 8);
            After = TAfter::Value;
        } else if (ID == QByteArrayView("NTE") && After != TAfter::Nothing) {
            // A note belongs to the last OBX, or to the OBR when no OBX has come since. After is
            // Value only once an OBX has been added to the current result, so Values.back() exists
            // here. Several notes are joined line by line.
            QString &Into = After == TAfter::Value ? FResults.back().Values.back().Comments
                                                   : FResults.back().Comments;
            if (!Into.isEmpty())
                Into += QLatin1Char('\n');
            Into += M.Value(S, 3);
        }
    }
    if (FResults.empty())
        return {TLriAck::Error, QStringLiteral("The message holds no test.")};
    return {};
}

// Writes each result as a details row, a reading group with its values, and a document on the
// chart, all linked by the result's key. Returns these keys, one per OBR, in the order of the
// message.
QStringList TLriImport::Store(const QString &FileID) {
    QStringList IDs;
    for (const TLriResult &R : FResults) {
        const QString ID = LriNewKey();
        IDs << ID;
        // Missing times fall back step by step: the report time to the message's own time, then
        // the collection time to the report time. With OBR-22 at 14:30 and no OBR-7, both are
        // 14:30. If none can be read, the columns stay null. The received time has no fallback.
        const std::optional<TDateTime> Reported = R.Reported ? R.Reported : FSent;
        const std::optional<TDateTime> Collected = R.Collected ? R.Collected : Reported;
        bool Abnormal = false;
        // One flagged value marks the whole result: "H" does, while an empty flag and "N" do not.
        for (const TLriValue &V : R.Values)
            Abnormal = Abnormal || (!V.Abnormal.isEmpty() && V.Abnormal != QLatin1String("N"));
        // The ordering provider is ours when the number we sent comes back with his name.
        bool IsNumber = false;
        const int Doctor = R.LabsDoctorID.toInt(&IsNumber);
        // When the number or the last name does not agree, DOCTORID stays null and the lab's text
        // for the provider is still stored below.
        const QVariant DoctorID =
            IsNumber && ScalarOf(QStringLiteral("SELECT 1 FROM Doctors WHERE DoctorID = ? AND "
                                                "upper(trim(LastName)) = upper(?)"),
                                 {Doctor, R.DoctorLast})
                            .isValid()
                ? QVariant(Doctor)
                : QVariant();
        // A blank status or one not in this list is stored as "F".
        const QString Status = QStringList{"C", "F", "P", "X", "I"}.contains(R.Status)
                                   ? R.Status
                                   : QStringLiteral("F");
        // The values follow the column list one by one, 30 of each, so a new column needs its
        // name, its question mark and its value at the same place. The service date repeats the
        // collection date. GROUPID gets a key of its own, which is not the READGROUPID used below.
        FSql.Run(
            QStringLiteral(
                "INSERT INTO CHLABRESULTDETAILS (LABRESULTDETAILSID, LABID, LABTESTID, SPECIMENID, "
                "ACCESSIONID, CLIENTACCOUNTID, COLLECTIONDATE, COLLECTIONTIME, RECEIVEDDATE, "
                "RECEIVEDTIME, SERVICEDATE, SERVICETIME, REPORTEDDATE, REPORTEDTIME, DOCTORID, "
                "ORDERRESULTSTATUS, ISABNORMAL, EDIFILEID, RESULTCOMMENTS, GROUPID, LABSPATIENTID, "
                "PATIENTLASTNAME, PATIENTFIRSTNAME, PATIENTMIDDLENAME, PATIENTBIRTHDATE, "
                "PATIENTSEX, LABSDOCTORID, DOCTORLASTNAME, DOCTORFIRSTNAME, DOCTORMIDDLENAME) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?)"),
            {ID,
             FLab->ID,
             R.TestID,
             LriText(R.Specimen, 50),
             LriText(R.Accession, 50),
             LriText(FAccount, 50),
             LriDay(Collected),
             LriTime(Collected),
             LriDay(R.Received),
             LriTime(R.Received),
             LriDay(Collected),
             LriTime(Collected),
             LriDay(Reported),
             LriTime(Reported),
             DoctorID,
             Status,
             Abnormal ? QStringLiteral("T") : QStringLiteral("F"),
             FileID,
             LriText(R.Comments, 1 << 20),
             LriNewKey(),
             LriText(FLabsPatientID, 15),
             LriText(FLast, 25),
             LriText(FFirst, 15),
             LriText(FMiddle, 15),
             LriDay(FBirth),
             LriText(FSex, 1),
             LriText(R.LabsDoctorID, 15),
             LriText(R.DoctorLast, 25),
             LriText(R.DoctorFirst, 15),
             LriText(R.DoctorMiddle, 15)});
        // The profile decides which date the readings carry on the chart; it does not change the
        // dates in the details row.
        const std::optional<TDateTime> ReadAt =
            FProfile.ReadingsByCollection ? Collected : Reported;
        const QString Group = LriNewKey();
        // A group is always dated: without any moment it gets today's date and a null time.
        // DETAILID holds the result's key here, whereas the DetailID of the document row below
        // holds the patient.
        FSql.Run(QStringLiteral("INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, "
                                "READGROUPTIME, READGROUPTYPE, USERID, DETAILID, OBJMANID) "
                                "VALUES (?, ?, ?, ?, 'L', ?, ?, ?)"),
                 {Group, FPatientID, ReadAt ? LriDay(ReadAt) : QVariant(std::floor(Now().Value())),
                  LriTime(ReadAt), FProfile.UserID, ID, ID});
        // Counts from 0 in the order of the OBX segments, which keeps the lab's sequence.
        int Order = 0;
        for (const TLriValue &V : R.Values) {
            Currency Number;
            // The number is taken from the full value before it is cut to 30 characters. A value
            // such as "Negative" has no number, so READVALUENUM is null and the text alone
            // remains.
            const bool Numeric = Currency::TryFromString(V.Value, Number);
            FSql.Run(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, "
                                    "READDEFINITIONID, READVALUE, READVALUENUM, ORDERID, "
                                    "READVALUEDATATYPE, REFVALUES, ABNORMAL, COMMENTS, UNITTEXT) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {LriNewKey(), Group, V.DefinitionID, LriText(V.Value, 30),
                      Numeric ? QVariant(qlonglong(Number.Raw())) : QVariant(), Order++, V.DataType,
                      LriText(V.Range, 30), LriText(V.Abnormal, 2), LriText(V.Comments, 1 << 20),
                      LriText(V.Units, 20)});
        }
        // The document in the profile's chart folder: its content is the result's ID, which
        // the object manager does not know, so the document frame shows the result.
        FSql.Run(QStringLiteral("INSERT INTO Obj (ObjectID, ObjectFolderID, DetailID, "
                                "ObjectStatus, ObjectName, ObjectDate, ObjManID) VALUES (?, ?, "
                                "?, 'N', ?, ?, ?)"),
                 {LriNewKey(),
                  FProfile.FolderID.isEmpty() ? QVariant() : QVariant(FProfile.FolderID),
                  FPatientID, R.TestName, Reported ? QVariant(Reported->Value()) : QVariant(), ID});
    }
    return IDs;
}

// An ACK^R01 from the receiving side of the message, in its separators and version.
void LriAcknowledge(TZOLTHL7Writer &Writer, const TLriMessage &M, const TLriOutcome &Outcome) {
    // Sender and receiver change places: the message's MSH-5 and MSH-6 become MSH-3 and MSH-4 of
    // the answer, and the other way round. The answer has a new control ID of its own.
    const THL7Segment *MSH = M.First("MSH");
    const QString Control = MSH ? M.Value(*MSH, 10) : QString();
    const QString Version =
        MSH && !M.Value(*MSH, 12).isEmpty() ? M.Value(*MSH, 12) : QStringLiteral("2.3.1");
    const auto Of = [&](int Field) { return MSH ? M.Value(*MSH, Field) : QString(); };
    Writer.Add(u"MSH", {Of(5).isEmpty() ? QStringLiteral("KELVA") : Of(5), Of(6), Of(3), Of(4),
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")), "",
                        THL7Field{"ACK", "R01"}, LriNewKey(), "P", Version});
    const char *Code = Outcome.Ack == TLriAck::Accepted ? "AA"
                       : Outcome.Ack == TLriAck::Error  ? "AE"
                                                        : "AR";
    // MSA-2 returns the message's control ID, by which the lab finds what is being answered. The
    // reason is cut to 80 characters here and is empty for an accepted message.
    Writer.Add(u"MSA", {QString::fromLatin1(Code), Control, Outcome.Reason.left(80)});
}

} // namespace

TLabResultImport ImportLabResultFile(const QSqlDatabase &db, const QString &profileID,
                                     const QString &fileID, const QByteArray &bytes) {
    // Messages counts what was read and Unmatched what was set aside. Stored counts results, not
    // messages: one message with three OBRs adds 3.
    TLabResultImport Done;
    const std::vector<TLriMessage> Messages = LriReadMessages(bytes);
    const TLriProfile Profile = LriReadProfile(db, profileID);
    // Shared by all messages of the file, so statements stay prepared and looked-up codes stay
    // known from one message to the next.
    TLriSql Sql(db);
    const double Today = std::floor(Now().Value());
    std::optional<TZOLTHL7Writer> Writer;
    for (const TLriMessage &Message : Messages) {
        ++Done.Messages;
        TLriImport Import(Sql, Profile, Message);
        const TLriOutcome Outcome = Import.Match();
        // Made from the first message's separators and used for the whole file. A file without
        // messages makes no writer, and Acknowledgements is left as it was.
        if (!Writer)
            Writer.emplace(Message.Separators);
        // Written before Store runs. If Store raises, the exception leaves the function, so no
        // acknowledgement gets out for results that were not stored.
        LriAcknowledge(*Writer, Message, Outcome);
        if (Outcome.Ack == TLriAck::Accepted) {
            const QStringList IDs = Import.Store(fileID);
            Done.Stored += int(IDs.size());
            Done.StoredResultIDs += IDs;
            continue;
        }
        ++Done.Unmatched;
        const THL7Segment *MSH = Message.First("MSH");
        const QString Control = MSH ? Message.Value(*MSH, 10) : QString();
        Done.Reports << QStringLiteral("Message %1: %2").arg(Control, Outcome.Reason);
        // Keeps the whole message with the full reason, so that a person can deal with it later.
        // The loop then goes on, and one refused message does not hold up the others.
        Sql.Run(QStringLiteral("INSERT INTO CHLABRESULTUNMATCHED (UNMATCHEDID, EDIFILEID, "
                               "EDIPROFILEID, MESSAGECONTROLID, REASON, MESSAGETEXT, "
                               "CREATEDDATE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {LriNewKey(), fileID.isEmpty() ? QVariant() : QVariant(fileID), profileID, Control,
                 Outcome.Reason, Message.Text(), Today});
    }
    if (Writer)
        Done.Acknowledgements = Writer->Text();
    return Done;
}

/*
 * Turns insurance claims of visits into printable UB-04 pages. ReadClaim loads one stored claim,
 * compares it with the copy in the request and collects its texts by box key, with the service
 * lines held apart because they can run over several pages. TUB04Painter then places those texts
 * by the UB04Boxes table, which ties the keys used while reading to positions on the sheet.
 * Reading finishes for the whole request before painting starts, and a refusal is an exception, so
 * the caller gets either a full document or none. The sample form takes the same painting path
 * with placeholder texts and reads no table.
 */
#include "UB04Form.h"

#include "LocalSql.h"

#include "KVSvrBilling_Intf.h"

#include "RO/Exceptions.h"
#include "Report/ReportPages.h"
#include "RTL/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A box of the form: its locator caption, first print line, first column, width in characters
// and number of rows (one text per row).
struct TUB04Box {
    // The name by which ReadClaim, SampleClaim and the painter refer to the box. The painter looks
    // up texts by the keys of this table, so a text stored under a key that is not listed here
    // simply does not print.
    const char *Key;
    const char *Caption;
    int Line;
    int Column;
    int Width;
    int Rows = 1;
    // Right-aligned boxes are the amounts and units. The sample form also goes by this flag when
    // it picks 9 or X as the filler.
    bool Right = false;
};

// clang-format off
const TUB04Box UB04Boxes[] = {
    {"1", "1", 1, 2, 25, 4},
    {"2", "2", 1, 28, 25, 4},
    {"3a", "3a PAT. CNTL #", 1, 55, 24},
    {"3b", "b. MED. REC. #", 2, 55, 24},
    {"4", "4 TYPE OF BILL", 1, 81, 4},
    {"5", "5 FED. TAX NO.", 3, 53, 10},
    {"6f", "6 FROM", 3, 64, 6},
    {"6t", "THROUGH", 3, 71, 6},
    {"8", "8 PATIENT NAME", 5, 2, 28},
    {"9a", "9 PATIENT ADDRESS", 5, 32, 50},
    {"9b", "b", 6, 32, 30},
    {"9c", "c", 6, 63, 2},
    {"9d", "d", 6, 66, 10},
    {"10", "10 BIRTHDATE", 8, 1, 8},
    {"11", "11 SEX", 8, 10, 1},
    {"12", "12 DATE", 8, 12, 6},
    {"13", "13 HR", 8, 19, 2},
    {"14", "14 TYPE", 8, 22, 1},
    {"15", "15 SRC", 8, 24, 1},
    {"16", "16 DHR", 8, 26, 2},
    {"17", "17 STAT", 8, 29, 2},
    {"18", "18", 8, 32, 2}, {"19", "19", 8, 35, 2}, {"20", "20", 8, 38, 2},
    {"21", "21", 8, 41, 2}, {"22", "22", 8, 44, 2}, {"23", "23", 8, 47, 2},
    {"24", "24", 8, 50, 2}, {"25", "25", 8, 53, 2}, {"26", "26", 8, 56, 2},
    {"27", "27", 8, 59, 2}, {"28", "28", 8, 62, 2},
    {"29", "29 ACDT STATE", 8, 65, 2},
    {"31c", "31 CODE", 10, 1, 2, 2}, {"31d", "DATE", 10, 4, 6, 2},
    {"32c", "32 CODE", 10, 11, 2, 2}, {"32d", "DATE", 10, 14, 6, 2},
    {"33c", "33 CODE", 10, 21, 2, 2}, {"33d", "DATE", 10, 24, 6, 2},
    {"34c", "34 CODE", 10, 31, 2, 2}, {"34d", "DATE", 10, 34, 6, 2},
    {"35c", "35 CODE", 10, 41, 2, 2}, {"35f", "FROM", 10, 44, 6, 2}, {"35t", "THROUGH", 10, 51, 6, 2},
    {"36c", "36 CODE", 10, 58, 2, 2}, {"36f", "FROM", 10, 61, 6, 2}, {"36t", "THROUGH", 10, 68, 6, 2},
    {"38", "38", 13, 1, 40, 4},
    {"39c", "39 CODE", 13, 43, 2, 4}, {"39a", "AMOUNT", 13, 46, 9, 4, true},
    {"40c", "40 CODE", 13, 57, 2, 4}, {"40a", "AMOUNT", 13, 60, 9, 4, true},
    {"41c", "41 CODE", 13, 71, 2, 4}, {"41a", "AMOUNT", 13, 74, 9, 4, true},
    {"42", "42 REV. CD.", UB04FirstServiceLine, 1, 4, 23},
    {"43", "43 DESCRIPTION", UB04FirstServiceLine, 6, 24, 23},
    {"44", "44 HCPCS / RATE / HIPPS CODE", UB04FirstServiceLine, 31, 14, 23},
    {"45", "45 SERV. DATE", UB04FirstServiceLine, 46, 6, 23},
    {"46", "46 SERV. UNITS", UB04FirstServiceLine, 53, 7, 23, true},
    {"47", "47 TOTAL CHARGES", UB04FirstServiceLine, 61, 9, 23, true},
    {"48", "48 NON-COVERED CHARGES", UB04FirstServiceLine, 71, 9, 23, true},
    {"50", "50 PAYER NAME", 43, 1, 23, 3},
    {"51", "51 HEALTH PLAN ID", 43, 25, 15, 3},
    {"52", "52 REL INFO", 43, 41, 1, 3},
    {"53", "53 ASG BEN", 43, 44, 1, 3},
    {"54", "54 PRIOR PAYMENTS", 43, 46, 10, 3, true},
    {"55", "55 EST. AMOUNT DUE", 43, 57, 10, 3, true},
    {"56", "56 NPI", 42, 71, 15},
    {"57", "57 OTHER PRV ID", 43, 71, 15, 3},
    {"58", "58 INSURED'S NAME", 47, 1, 25, 3},
    {"59", "59 P.REL", 47, 27, 2, 3},
    {"60", "60 INSURED'S UNIQUE ID", 47, 30, 20, 3},
    {"61", "61 GROUP NAME", 47, 51, 14, 3},
    {"62", "62 INSURANCE GROUP NO.", 47, 66, 17, 3},
    {"63", "63 TREATMENT AUTHORIZATION CODES", 51, 1, 26, 3},
    {"64", "64 DOCUMENT CONTROL NUMBER", 51, 28, 26, 3},
    {"65", "65 EMPLOYER NAME", 51, 55, 25, 3},
    {"66", "66", 55, 1, 1},
    {"67", "67", 55, 2, 7},
    {"67A", "A", 55, 10, 7}, {"67B", "B", 55, 18, 7}, {"67C", "C", 55, 26, 7},
    {"67D", "D", 55, 34, 7}, {"67E", "E", 55, 42, 7}, {"67F", "F", 55, 50, 7},
    {"67G", "G", 55, 58, 7}, {"67H", "H", 55, 66, 7},
    {"67I", "I", 56, 10, 7}, {"67J", "J", 56, 18, 7}, {"67K", "K", 56, 26, 7},
    {"69", "69 ADMIT DX", 58, 4, 7},
    {"70", "70 PATIENT REASON DX", 58, 15, 7},
    {"74", "74 PRINCIPAL PROCEDURE", 60, 1, 7},
    {"76n", "76 ATTENDING NPI", 60, 56, 11},
    {"76l", "LAST", 61, 50, 16},
    {"76f", "FIRST", 61, 70, 12},
    {"77n", "77 OPERATING NPI", 62, 56, 11},
    {"80", "80 REMARKS", 62, 1, 24, 4},
};
// clang-format on

// Texts by box key and row (0-based).
using TUB04Texts = QHash<QString, QStringList>;

// Rows may be set in any order: the list grows with empty strings up to the wanted row. Setting
// row 2 of a new box makes three rows, the first two empty, and Cell skips empty texts. Setting
// the same row twice keeps the later text.
void Put(TUB04Texts &Texts, const QString &Key, int Row, const QString &Text) {
    QStringList &Rows = Texts[Key];
    while (Rows.size() <= Row)
        Rows.append(QString());
    Rows[Row] = Text;
}

// The name must be a column or alias of the SELECT. Qt answers an unknown name with an invalid
// QVariant, which then reads as 0 or as an empty text, so a misspelt column shows up as a blank
// box and not as an error.
QVariant Value(const QSqlQuery &Row, const char *Name) {
    return Row.value(QLatin1String(Name));
}
QString Text(const QSqlQuery &Row, const char *Name) {
    return Value(Row, Name).toString().trimmed();
}

// Days are stored as a count from 1899-12-30 with the time as the fraction. 45292.75 is floored to
// 45292 and gives 2024-01-01. Null, zero and negative values mean no date, so day 0 itself cannot
// be expressed.
std::optional<QDate> DayDate(const QVariant &Day) {
    if (Day.isNull() || Day.toDouble() <= 0)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(qint64(std::floor(Day.toDouble())));
}
// Day 45292 prints as 010124; without a date the text is empty and the box stays blank.
QString Mmddyy(const QVariant &Day) {
    const auto Date = DayDate(Day);
    return Date ? Date->toString(QStringLiteral("MMddyy")) : QString();
}
// The birth date box is eight characters wide and takes the four-digit year, unlike the
// six-character date boxes served by Mmddyy.
QString Mmddyyyy(const QVariant &Day) {
    const auto Date = DayDate(Day);
    return Date ? Date->toString(QStringLiteral("MMddyyyy")) : QString();
}

// Money columns hold ten-thousandths; the form prints cents without separators.
QString Money(Currency Amount) {
    return Amount.ToString(2);
}

// The 'g' format drops trailing zeros, so 1.0 prints as 1 and 1.5 as 1.5, at up to ten significant
// digits.
QString Units(double Quantity) {
    return QString::number(Quantity, 'g', 10);
}

// Gives "Austin, TX 78701" for a full address. The comma belongs to the state and is left out when
// there is no city before it.
QString CityStateZip(const QString &City, const QString &State, const QString &Zip) {
    QString Result = City;
    if (!State.isEmpty())
        Result += (Result.isEmpty() ? QString() : QStringLiteral(", ")) + State;
    if (!Zip.isEmpty())
        Result += QLatin1Char(' ') + Zip;
    return Result;
}

// The code is returned without its point, so M54.5 becomes M545. A null or non-positive ID and an
// ID without a row both give an empty text, and CodeType is then left as the caller set it.
QString DiagnosisCode(const QSqlDatabase &Db, const QVariant &ID, QString *CodeType = nullptr) {
    if (ID.toInt() <= 0)
        return QString();
    QSqlQuery Row = LocalSqlRun(Db,
                                QStringLiteral("SELECT DiagnosisCode, CodeType FROM DiagCode WHERE "
                                               "DiagnosisCodeID = ?"),
                                {ID.toInt()});
    if (!Row.next())
        return QString();
    if (CodeType)
        *CodeType = Row.value(1).toString();
    return Row.value(0).toString().remove(QLatin1Char('.')).trimmed();
}

// The 2-character relationship of the UB-04 (self 18, spouse 01, child 19, other G8).
QString PatientRelationship(const QString &Code) {
    if (Code == u"L")
        return QStringLiteral("18");
    if (Code == u"S")
        return QStringLiteral("01");
    if (Code == u"C")
        return QStringLiteral("19");
    return Code.isEmpty() ? QString() : QStringLiteral("G8");
}

// One service line, its texts ready for boxes 42 to 47. Charge has the sign it prints with,
// opposite to the stored one, and StartDay keeps the raw day because the MMDDYY text cannot be
// compared for the earliest and latest date.
struct TUB04Line {
    QString Revenue;
    QString Description;
    QString Hcpcs;
    QString ServiceDate;
    QString Units;
    Currency Charge;
    QVariant StartDay;
};

// A claim ready to paint. Texts repeat on every page of the claim, Lines are spread over the
// pages, and Total is the sum of the Lines' charges.
struct TUB04Claim {
    TUB04Texts Texts;
    QList<TUB04Line> Lines;
    Currency Total;
};

// Does not return, so callers need no return or else after it. The exception passes through
// UB04FormPages and ends the whole request, not just this claim.
[[noreturn]] void Refuse(int TransactionID, const QString &Why) {
    throw EROException(
        QStringLiteral("The claim %1 cannot be printed: %2.").arg(TransactionID).arg(Why));
}

// The stored claim behind the request's copy, refused unless the copy agrees with it.
TUB04Claim ReadClaim(const QSqlDatabase &Db, const TLegacyClaim &Legacy) {
    const int ID = Legacy.TransactionID();
    // The inner joins are part of the check: a transaction that is not of type I, has no PatClaim
    // row or is not linked to a transaction of type V gives no row. The query stays on this row,
    // since the correction flag, the visit date and others are read from it further down.
    QSqlQuery Claim = LocalSqlRun(
        Db,
        QStringLiteral(
            "SELECT c.PatientID, c.LinkedTransactionID, c.DetailID, c.TransactionAmount, "
            "p.InsuranceOrderID, p.CorrectedClaim, v.DetailID AS VisitID, v.DoctorID AS "
            "VisitDoctorID, v.TransactionDate AS VisitDate FROM Trans c JOIN PatClaim p ON "
            "p.PatientClaimID = c.DetailID JOIN Trans v ON v.TransactionID = "
            "c.LinkedTransactionID AND v.TransactionType = 'V' WHERE c.TransactionID = ? AND "
            "c.TransactionType = 'I'"),
        {ID});
    if (!Claim.next())
        Refuse(ID, QStringLiteral("it is no insurance claim of a visit"));
    const int PatientID = Value(Claim, "PatientID").toInt();
    const Currency Amount = Currency::FromRaw(Value(Claim, "TransactionAmount").toLongLong());
    const int VisitID = Value(Claim, "VisitID").toInt();
    const int Order = Value(Claim, "InsuranceOrderID").toInt();
    QSqlQuery Visit =
        LocalSqlRun(Db, QStringLiteral("SELECT * FROM Visits WHERE VisitID = ?"), {VisitID});
    if (!Visit.next())
        Refuse(ID, QStringLiteral("its visit is missing"));
    const int TreatingID = Value(Claim, "VisitDoctorID").toInt();
    const int BillingID = Value(Visit, "BILLINGDOCTORID").toInt();
    // The billing doctor set on the visit goes before the one who treated; a null or zero
    // BILLINGDOCTORID falls back to the treating doctor. The request must carry the doctor this
    // rule selects, or the comparison below refuses it.
    const int DoctorID = BillingID > 0 ? BillingID : TreatingID;
    if (PatientID != Legacy.PatientID() ||
        Value(Claim, "LinkedTransactionID").toInt() != Legacy.LinkedTransactionID() ||
        Value(Claim, "DetailID").toInt() != Legacy.DetailID() ||
        Order != Legacy.InsuranceOrderID() || Amount != Legacy.TransactionAmount() ||
        DoctorID != Legacy.DoctorID())
        Refuse(ID, QStringLiteral("the request does not match the stored claim"));

    // T is a reference into Result, so each Put below fills the claim that is returned.
    TUB04Claim Result;
    TUB04Texts &T = Result.Texts;
    // The practice bills (FL 1) under the billing doctor's tax number (FL 5).
    QSqlQuery Office = LocalSqlRun(
        Db, QStringLiteral("SELECT OfficeName, Street, City, State, Zipcode, PhoneNumber FROM "
                           "Office WHERE OfficeID = 1"));
    // An absent office row only leaves box 1 blank; it does not refuse the claim, unlike an absent
    // doctor, visit or patient.
    if (Office.next()) {
        Put(T, QStringLiteral("1"), 0, Text(Office, "OfficeName"));
        Put(T, QStringLiteral("1"), 1, Text(Office, "Street"));
        Put(T, QStringLiteral("1"), 2,
            CityStateZip(Text(Office, "City"), Text(Office, "State"), Text(Office, "Zipcode")));
        Put(T, QStringLiteral("1"), 3, Text(Office, "PhoneNumber"));
    }
    // Returns the query already standing on the doctor's row, so callers read columns without
    // calling next() again. A doctor who does not exist refuses the claim.
    const auto Doctor = [&](int DoctorKey) {
        QSqlQuery Row = LocalSqlRun(Db,
                                    QStringLiteral("SELECT FirstName, LastName, TAXNUMBER, "
                                                   "NPINUMBER FROM Doctors WHERE DoctorID = ?"),
                                    {DoctorKey});
        if (!Row.next())
            Refuse(ID, QStringLiteral("the doctor %1 does not exist").arg(DoctorKey));
        return Row;
    };
    QSqlQuery Billing = Doctor(DoctorID);
    Put(T, QStringLiteral("5"), 0, Text(Billing, "TAXNUMBER"));
    Put(T, QStringLiteral("56"), 0, Text(Billing, "NPINUMBER"));
    // Box 76 names the treating doctor even when another doctor bills, so boxes 56 and 76n can
    // show different NPIs.
    QSqlQuery Attending = Doctor(TreatingID);
    Put(T, QStringLiteral("76n"), 0, Text(Attending, "NPINUMBER"));
    Put(T, QStringLiteral("76l"), 0, Text(Attending, "LastName"));
    Put(T, QStringLiteral("76f"), 0, Text(Attending, "FirstName"));

    // The address is a LEFT JOIN: a patient without a mailing address still gives a row, with
    // boxes 9a to 9d blank, and the claim prints.
    QSqlQuery Patient = LocalSqlRun(
        Db,
        QStringLiteral("SELECT p.ChartNumber, p.FirstName, p.MiddleName, p.LastName, p.Sex, "
                       "p.BirthDate, a.Street, a.City, a.State, a.Zipcode FROM Patients p LEFT "
                       "JOIN PatAddr a ON a.PatientAddressID = p.MailingAddressID WHERE "
                       "p.PatientID = ?"),
        {PatientID});
    if (!Patient.next())
        Refuse(ID, QStringLiteral("its patient is missing"));
    Put(T, QStringLiteral("3a"), 0, QString::number(PatientID));
    Put(T, QStringLiteral("3b"), 0, Text(Patient, "ChartNumber"));
    const QString Middle = Text(Patient, "MiddleName").left(1);
    Put(T, QStringLiteral("8"), 0,
        (Text(Patient, "LastName") + QStringLiteral(", ") + Text(Patient, "FirstName") +
         (Middle.isEmpty() ? QString() : QLatin1Char(' ') + Middle)));
    Put(T, QStringLiteral("9a"), 0, Text(Patient, "Street"));
    Put(T, QStringLiteral("9b"), 0, Text(Patient, "City"));
    Put(T, QStringLiteral("9c"), 0, Text(Patient, "State"));
    Put(T, QStringLiteral("9d"), 0, Text(Patient, "Zipcode"));
    Put(T, QStringLiteral("10"), 0, Mmddyyyy(Value(Patient, "BirthDate")));
    Put(T, QStringLiteral("11"), 0, Text(Patient, "Sex"));

    Put(T, QStringLiteral("4"), 0, Text(Visit, "TYPEOFBILL"));
    // The state goes into box 29 only when the visit's condition is marked A; for other marks a
    // stored state is ignored.
    if (Text(Visit, "ConditionRelatedTo") == u"A")
        Put(T, QStringLiteral("29"), 0, Text(Visit, "ConditionRelatedToState"));
    Put(T, QStringLiteral("63"), 0, Text(Visit, "PriorAuthorizationNumber"));
    // The original claim number is printed only for a claim flagged as corrected, even if the
    // visit holds one.
    if (Value(Claim, "CorrectedClaim").toString() == u"T")
        Put(T, QStringLiteral("64"), 0, Text(Visit, "OrigClaimNum"));
    // One remark line per row, at most four, each cut to the box width of 24. An empty remark
    // splits into a single empty string, which prints nothing.
    const QStringList Remarks = Text(Visit, "OtherRemarks").split(QLatin1Char('\n'));
    for (int i = 0; i < std::min<int>(4, Remarks.size()); ++i)
        Put(T, QStringLiteral("80"), i, Remarks[i].trimmed().left(24));

    // Part A codes: condition codes 18-28, occurrences 31-34 (one date) and spans 35-36,
    // value codes 39-41 down each column.
    QSqlQuery Conditions = LocalSqlRun(
        Db,
        QStringLiteral("SELECT CONDCODE FROM VISITCONDCODES WHERE VISITID = ? ORDER BY ORDERID"),
        {VisitID});
    // The limit is tested before next(), so at most eleven codes are read. The box key is
    // computed: the first code goes to box 18, the eleventh to box 28.
    for (int i = 0; i < 11 && Conditions.next(); ++i)
        Put(T, QString::number(18 + i), 0, Conditions.value(0).toString());
    QSqlQuery Occurrences =
        LocalSqlRun(Db,
                    QStringLiteral("SELECT CONDCODE, OCCURRENCESTARTDATE, OCCURRENCEENDDATE FROM "
                                   "VISITCONDITIONS WHERE VISITID = ? ORDER BY ORDERID"),
                    {VisitID});
    // Separate counters, because dated spans and single dates come mixed in one ordered list but
    // fill different boxes. Each counter fills both rows of a box before moving on: the third span
    // (Span = 2) lands in box 36, row 0, and the sixth single date (Single = 5) in box 33, row 1.
    int Single = 0;
    int Span = 0;
    while (Occurrences.next()) {
        const QString Code = Occurrences.value(0).toString();
        // An entry counts as a span when its end date is usable; a null or zero end date makes it
        // a single date. There is room for four spans and eight single dates, and an entry beyond
        // its own limit is passed over without stopping the loop, so the other kind can still fill
        // up.
        if (DayDate(Occurrences.value(2)) && Span < 4) {
            const QString Box = QString::number(35 + Span / 2);
            Put(T, Box + u'c', Span % 2, Code);
            Put(T, Box + u'f', Span % 2, Mmddyy(Occurrences.value(1)));
            Put(T, Box + u't', Span % 2, Mmddyy(Occurrences.value(2)));
            ++Span;
        } else if (!DayDate(Occurrences.value(2)) && Single < 8) {
            const QString Box = QString::number(31 + Single / 2);
            Put(T, Box + u'c', Single % 2, Code);
            Put(T, Box + u'd', Single % 2, Mmddyy(Occurrences.value(1)));
            ++Single;
        }
    }
    QSqlQuery Values = LocalSqlRun(
        Db,
        QStringLiteral(
            "SELECT VALCODE, VALCODEAMOUNT FROM VISITVALCODES WHERE VISITID = ? ORDER BY ORDERID"),
        {VisitID});
    // Four rows per box, then the next box: the sixth code (i = 5) goes to box 39 + 1 = 40, row 1.
    // The row count of boxes 39 to 41 in the table must stay 4 for this to hold.
    for (int i = 0; i < 12 && Values.next(); ++i) {
        const QString Box = QString::number(39 + i / 4);
        Put(T, Box + u'c', i % 4, Values.value(0).toString());
        Put(T, Box + u'a', i % 4, Money(Currency::FromRaw(Values.value(1).toLongLong())));
    }

    // Diagnoses: the principal one and up to eleven more; the qualifier 0 for ICD-10, 9 ICD-9.
    QString CodeType;
    Put(T, QStringLiteral("67"), 0, DiagnosisCode(Db, Value(Visit, "DiagnosisCodeID1"), &CodeType));
    // The qualifier describes the principal diagnosis alone and is left blank without one. Any
    // code type other than 9 prints as 0.
    if (!T.value(QStringLiteral("67")).value(0).isEmpty())
        Put(T, QStringLiteral("66"), 0,
            CodeType == u"9" ? QStringLiteral("9") : QStringLiteral("0"));
    const char *Others = "ABCDEFGHIJK";
    // Column and box move together: DiagnosisCodeID2 fills 67A and DiagnosisCodeID12 fills 67K. An
    // empty column leaves its own box blank; later diagnoses do not move up.
    for (int i = 0; i < 11; ++i) {
        const QByteArray Column = "DiagnosisCodeID" + QByteArray::number(i + 2);
        Put(T, QStringLiteral("67") + QLatin1Char(Others[i]), 0,
            DiagnosisCode(Db, Visit.value(QString::fromLatin1(Column))));
    }

    // Payers A-C: the links of the patient's coverage at the visit date, in billing order.
    QSqlQuery Links = LocalSqlRun(
        Db,
        QStringLiteral(
            "SELECT l.OrderID, l.RelationshipToInsured, i.ClaimIDNumber, i.GroupNumber, "
            "i.AcceptAssignment, c.INSURANCENAME, c.PAYORID, h.FirstName, h.MiddleName, "
            "h.LastName, a.STREET, a.CITY, a.STATE, a.ZIPCODE FROM PatInsHi y JOIN PatInsLi l ON "
            "l.PatientInsuranceHistoryID = y.PatientInsuranceHistoryID JOIN PatIns i ON "
            "i.PatientInsuranceID = l.PatientInsuranceID JOIN InsComp c ON c.INSURANCEID = "
            "i.InsuranceID JOIN Patients h ON h.PatientID = i.PatientID LEFT JOIN InsAddr a ON "
            "a.INSURANCEADDRESSID = c.CLAIMADDRESSID WHERE y.PatientID = ? AND y.StartDate <= ? "
            "AND (y.EndDate IS NULL OR y.EndDate >= ?) ORDER BY l.OrderID"),
        {PatientID, std::floor(Value(Claim, "VisitDate").toDouble()),
         std::floor(Value(Claim, "VisitDate").toDouble())});
    // The row of the next payer in boxes 50 to 62. The coverage query above compares whole days: a
    // visit at 45292.6 floored to 45292 still falls within a coverage whose last day is 45292,
    // which the raw value would miss. A null end date means the coverage is still open.
    int Payer = 0;
    while (Links.next() && Payer < 3) {
        Put(T, QStringLiteral("50"), Payer, Text(Links, "INSURANCENAME"));
        Put(T, QStringLiteral("51"), Payer, Text(Links, "PAYORID"));
        Put(T, QStringLiteral("52"), Payer, QStringLiteral("Y"));
        // Only a stored F prints N; an empty value counts as accepted.
        Put(T, QStringLiteral("53"), Payer,
            Text(Links, "AcceptAssignment") == u"F" ? QStringLiteral("N") : QStringLiteral("Y"));
        const QString HolderMiddle = Text(Links, "MiddleName").left(1);
        Put(T, QStringLiteral("58"), Payer,
            Text(Links, "LastName") + QStringLiteral(", ") + Text(Links, "FirstName") +
                (HolderMiddle.isEmpty() ? QString() : QLatin1Char(' ') + HolderMiddle));
        Put(T, QStringLiteral("59"), Payer,
            PatientRelationship(Text(Links, "RelationshipToInsured")));
        // The member ID the payer issued, never a social security number.
        Put(T, QStringLiteral("60"), Payer, Text(Links, "ClaimIDNumber"));
        Put(T, QStringLiteral("62"), Payer, Text(Links, "GroupNumber"));
        // Box 38 is addressed to the payer this claim was made for, not always the first one. The
        // match is on the billing order stored with the claim, so a secondary claim shows the
        // second payer's address while boxes 50 to 62 still list the payers in order.
        if (Value(Links, "OrderID").toInt() == Order) {
            Put(T, QStringLiteral("38"), 0, Text(Links, "INSURANCENAME"));
            Put(T, QStringLiteral("38"), 1, Text(Links, "STREET"));
            Put(T, QStringLiteral("38"), 2,
                CityStateZip(Text(Links, "CITY"), Text(Links, "STATE"), Text(Links, "ZIPCODE")));
        }
        ++Payer;
    }

    // The claim's own lines, each on the visit line it bills.
    QSqlQuery Lines = LocalSqlRun(
        Db,
        QStringLiteral(
            "SELECT c.SubTransactionAmount, t.StartDate, t.Quantity, t.ProcedureCodeModifier1, "
            "t.ProcedureCodeModifier2, t.ProcedureCodeModifier3, t.ProcedureCodeModifier4, "
            "p.ProcedureCode, p.ProcedureCodeName, p.REVENUECODE FROM SubTrans c LEFT JOIN "
            "SubTrans v ON v.SubTransactionID = c.LinkedSubTransactionID LEFT JOIN Treatmnt t ON "
            "t.TreatmentID = v.DetailID LEFT JOIN ProcCode p ON p.ProcedureCodeID = "
            "t.ProcedureCodeID WHERE c.TransactionID = ? ORDER BY c.SubTransactionID"),
        {ID});
    while (Lines.next()) {
        // The joins to the visit line, treatment and procedure are LEFT JOINs, so a broken link
        // arrives here as a null code and is refused. Inner joins would drop the line silently
        // instead.
        if (Value(Lines, "ProcedureCode").isNull())
            Refuse(ID, QStringLiteral("a line's procedure is missing"));
        TUB04Line Line;
        Line.Revenue = Text(Lines, "REVENUECODE");
        Line.Description = Text(Lines, "ProcedureCodeName");
        // Code and modifiers run together without separators, 99213 with modifier 25 giving
        // 9921325. A five-character code with four two-character modifiers makes 13 characters,
        // within the box's 14.
        QString Hcpcs = Text(Lines, "ProcedureCode");
        for (const char *Modifier : {"ProcedureCodeModifier1", "ProcedureCodeModifier2",
                                     "ProcedureCodeModifier3", "ProcedureCodeModifier4"})
            Hcpcs += Text(Lines, Modifier);
        Line.Hcpcs = Hcpcs;
        Line.StartDay = Value(Lines, "StartDate");
        Line.ServiceDate = Mmddyy(Line.StartDay);
        Line.Units = Units(Value(Lines, "Quantity").toDouble());
        // Claim lines carry the billed amount as a credit.
        Line.Charge = -Currency::FromRaw(Value(Lines, "SubTransactionAmount").toLongLong());
        // The charge is positive here: a stored -1250000 is 125.00 on the form and in the total.
        Result.Total += Line.Charge;
        Result.Lines.append(Line);
    }
    // Checked before the total, because a claim of amount zero without lines would pass the sum
    // check.
    if (Result.Lines.isEmpty())
        Refuse(ID, QStringLiteral("it has no lines"));
    // The claim's own amount is a credit as well, so it is negated: lines of 100.00 and 25.00 need
    // a stored amount of -125.00.
    if (Result.Total != -Amount)
        Refuse(ID, QStringLiteral("its lines do not add up to its amount"));
    // FL 6: the period the lines cover.
    QVariant First, Last;
    for (const TUB04Line &Line : std::as_const(Result.Lines)) {
        // A line without a date would read as day 0 and become the start of the period. When no
        // line has a date, First and Last stay null and both halves of box 6 are blank.
        if (!DayDate(Line.StartDay))
            continue;
        if (First.isNull() || Line.StartDay.toDouble() < First.toDouble())
            First = Line.StartDay;
        if (Last.isNull() || Line.StartDay.toDouble() > Last.toDouble())
            Last = Line.StartDay;
    }
    Put(T, QStringLiteral("6f"), 0, Mmddyy(First));
    Put(T, QStringLiteral("6t"), 0, Mmddyy(Last));
    return Result;
}

// Every box filled with its placeholder: X for letters, 9 for amounts.
TUB04Claim SampleClaim() {
    TUB04Claim Result;
    for (const TUB04Box &Box : UB04Boxes) {
        const QString Key = QLatin1String(Box.Key);
        // These boxes are painted from Lines, not from Texts; filling them here as well would
        // print two texts on top of each other.
        if (Key == u"42" || Key == u"43" || Key == u"44" || Key == u"45" || Key == u"46" ||
            Key == u"47" || Key == u"48")
            continue;
        for (int Row = 0; Row < Box.Rows; ++Row)
            Put(Result.Texts, Key, Row,
                QString(Box.Width, Box.Right ? QLatin1Char('9') : QLatin1Char('X')));
    }
    // Exactly one page's worth, so the sample is a single sheet with all its service lines in use.
    for (int i = 0; i < UB04LinesPerPage; ++i) {
        TUB04Line Line;
        Line.Revenue = QStringLiteral("XXXX");
        Line.Description = QString(24, QLatin1Char('X'));
        Line.Hcpcs = QString(14, QLatin1Char('X'));
        Line.ServiceDate = QStringLiteral("MMDDYY");
        Line.Units = QStringLiteral("9999999");
        // Not printed: AddClaim puts a fixed 999999.99 in place of charges and total when Sample
        // is set.
        Line.Charge = Currency(0);
        Result.Lines.append(Line);
    }
    return Result;
}

class TUB04Painter {
public:
    // The offsets move all that is drawn, frames and texts alike, to line the print up with the
    // paper. With PrintTextOnly the frames and captions are left out and the texts keep their
    // places.
    TUB04Painter(const TUB04Options &Options)
        : FX(RptFromInches(Options.XOffset()))
        , FY(RptFromInches(Options.YOffset()))
        , FRules(!Options.PrintTextOnly()) {
        // The layout counts in characters of equal width, so the data font has to be a fixed-pitch
        // one, at a size that fits the 100 units Cell allows per character.
        FData.Name = QStringLiteral("Courier New");
        FData.Size = 1200;
        FCaption.Name = QStringLiteral("Arial");
        FCaption.Size = 450;
    }

    void AddClaim(const TUB04Claim &Claim, bool Sample, TRptDocument &Document) {
        // Rounds up: at 22 lines a page, 45 lines give (45 + 21) / 22 = 3 pages. The lower bound
        // of 1 still makes a sheet for a claim without lines.
        const int Pages =
            std::max<int>(1, (Claim.Lines.size() + UB04LinesPerPage - 1) / UB04LinesPerPage);
        const QString Created = QDate::currentDate().toString(QStringLiteral("MMddyy"));
        for (int Page = 0; Page < Pages; ++Page) {
            TRptPage Sheet;
            if (FRules)
                Rule(Sheet);
            // Runs for every page, so the header, payer and diagnosis boxes are the same on all
            // sheets of a claim. Boxes 42 to 47 have no entry in Texts and are skipped here; the
            // loop below fills them.
            for (const TUB04Box &Box : UB04Boxes) {
                const QStringList Rows = Claim.Texts.value(QLatin1String(Box.Key));
                for (int Row = 0; Row < std::min<int>(Box.Rows, Rows.size()); ++Row)
                    Cell(Sheet, Box, Row, Rows[Row]);
            }
            for (int i = 0; i < UB04LinesPerPage; ++i) {
                const int Index = Page * UB04LinesPerPage + i;
                if (Index >= Claim.Lines.size())
                    break;
                const TUB04Line &Line = Claim.Lines[Index];
                Cell(Sheet, Box("42"), i, Line.Revenue);
                Cell(Sheet, Box("43"), i, Line.Description);
                Cell(Sheet, Box("44"), i, Line.Hcpcs);
                Cell(Sheet, Box("45"), i, Line.ServiceDate);
                Cell(Sheet, Box("46"), i, Line.Units);
                Cell(Sheet, Box("47"), i,
                     Sample ? QStringLiteral("999999.99") : Money(Line.Charge));
            }
            // Line 23: the page of the claim, the creation date, the total on the last page.
            Cell(Sheet, Box("43"), UB04LinesPerPage,
                 QStringLiteral("PAGE %1 OF %2").arg(Page + 1).arg(Pages));
            Cell(Sheet, Box("45"), UB04LinesPerPage, Sample ? QStringLiteral("MMDDYY") : Created);
            // The total covers the whole claim, not the page, so earlier pages leave its cell
            // empty.
            if (Page == Pages - 1)
                Cell(Sheet, Box("47"), UB04LinesPerPage,
                     Sample ? QStringLiteral("999999.99") : Money(Claim.Total));
            Document.Pages.append(Sheet);
        }
    }

private:
    // The key must be in the table; Q_UNREACHABLE makes an unknown one undefined behaviour, not an
    // error. Inside AddClaim's loop, Cell and Rule, a variable called Box hides this function.
    static const TUB04Box &Box(const char *Key) {
        for (const TUB04Box &B : UB04Boxes)
            if (qstrcmp(B.Key, Key) == 0)
                return B;
        Q_UNREACHABLE();
    }

    // Row is counted from 0 and is not checked against the box's row count; callers keep it in
    // range.
    void Cell(TRptPage &Sheet, const TUB04Box &Box, int Row, const QString &Value) {
        if (Value.isEmpty())
            return;
        TRptItem Item;
        Item.Kind = TRptItemKind::Text;
        Item.Left = UB04ColumnX(Box.Column) + FX;
        Item.Top = UB04LineY(Box.Line + Row) + FY;
        Item.Width = Box.Width * 100;
        // The height of one row. Using UB04LineY for heights, here and in Rule, requires it to
        // grow in proportion to the line number, starting from 0.
        Item.Height = UB04LineY(1);
        Item.Font = FData;
        Item.HAlign = Box.Right ? TRptHAlign::Right : TRptHAlign::Left;
        // A box holds what its characters hold; the rest would print over the next box.
        Item.Text = Value.left(Box.Width);
        Sheet.Items.append(Item);
    }

    // Our own ruling: a frame round each box, its locator caption in the gap above it.
    void Rule(TRptPage &Sheet) {
        for (const TUB04Box &Box : UB04Boxes) {
            TRptItem Frame;
            Frame.Kind = TRptItemKind::Shape;
            // The frame starts 20 units left of the text and is 40 wider than it, leaving 20 free
            // on either side.
            Frame.Left = UB04ColumnX(Box.Column) - 20 + FX;
            Frame.Top = UB04LineY(Box.Line) + FY;
            Frame.Width = Box.Width * 100 + 40;
            Frame.Height = UB04LineY(Box.Rows);
            Frame.PenWidth = 5;
            Frame.Color = 0xFF8C1A1A;
            Sheet.Items.append(Frame);
            TRptItem Caption;
            Caption.Kind = TRptItemKind::Text;
            Caption.Left = Frame.Left + 10;
            // The caption sits directly on top of the frame, its 70 units of height ending at the
            // frame's upper edge. It follows the frame, so the offsets are already included.
            Caption.Top = Frame.Top - 70;
            Caption.Width = Frame.Width;
            Caption.Height = 70;
            Caption.Font = FCaption;
            Caption.Color = 0xFF8C1A1A;
            Caption.Text = QLatin1String(Box.Caption);
            Sheet.Items.append(Caption);
        }
    }

    TRptUnit FX;
    TRptUnit FY;
    bool FRules;
    TRptFont FData;
    TRptFont FCaption;
};

} // namespace

// Gives one or more pages per claim, in the order of the request. A request without claims returns
// a document with a title and no pages.
TRptDocument UB04FormPages(const QSqlDatabase &Database, const TUB04Options &Options) {
    TRptDocument Document;
    Document.Title = QStringLiteral("UB04");
    TUB04Painter Painter(Options);
    // The sample ignores any claims in the options and returns before the database is used.
    if (Options.SampleOnly()) {
        Painter.AddClaim(SampleClaim(), true, Document);
        return Document;
    }
    // Every claim is read and checked before any page is made: one refused claim prints none.
    QList<TUB04Claim> Claims;
    // A null list counts as no claims and a null entry is skipped; a claim that fails its checks
    // throws out of this loop.
    if (const TLegacyClaims *Legacy = Options.LegacyClaims())
        for (int i = 0; i < Legacy->Count(); ++i)
            if (const TLegacyClaim *Claim = (*Legacy)[i])
                Claims.append(ReadClaim(Database, *Claim));
    for (const TUB04Claim &Claim : std::as_const(Claims))
        Painter.AddClaim(Claim, false, Document);
    return Document;
}

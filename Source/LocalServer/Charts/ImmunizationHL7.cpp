/*
 * Reads vaccination rows from the database and writes them as HL7 VXU messages.
 * LoadImmunizationHL7Patients runs two queries over one shared scope and folds the joined rows
 * into patients that hold their doses. ImmunizationHL7Batch or ImmunizationHL7Message passes such
 * patients to a TVXUWriter, which appends segments to a TZOLTHL7Writer whose text is returned. The
 * tables at the top turn stored letters and digits into registry codes, and a code they lack gives
 * an empty field instead of an error. Segment fields go by position, so the empty entries in the
 * field lists hold places and must keep their number.
 */
#include "ImmunizationHL7.h"

#include "EDI/ZOLT.HL7.Writer.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// A stored code and the registry's code with its text.
struct TCodeMap {
    // Compared exactly, case included: "n" does not find "N".
    const char *Stored;
    const char *Code;
    const char *Text;
};

// Returns the first match in table order, or null. The array comes by reference so that N is
// deduced, and the result points into the static table, so nobody frees it. An empty Stored finds
// nothing, because no table here has an empty key.
template <std::size_t N> const TCodeMap *Find(const TCodeMap (&Map)[N], const QString &Stored) {
    for (const TCodeMap &Entry : Map)
        if (Stored == QLatin1String(Entry.Stored))
            return &Entry;
    return nullptr;
}

// Coded value Code^Text^System of the map's entry for Stored; empty for an unknown code.
template <std::size_t N>
THL7Field Coded(const TCodeMap (&Map)[N], const QString &Stored, const char *System) {
    const TCodeMap *Entry = Find(Map, Stored);
    // A default field has no repetitions; Message and Dose test for that to leave out a segment or
    // an observation.
    if (!Entry)
        return {};
    return THL7Field{QLatin1String(Entry->Code), QString::fromUtf8(Entry->Text),
                     QLatin1String(System)};
}

// NIP001: a new record, or where a historical one came from.
const TCodeMap InformationSources[] = {
    {"N", "00", "New immunization record"},
    {"U", "01", "Historical information - source unspecified"},
    {"O", "02", "Historical information - from other provider"},
    {"W", "03", "Historical information - from parent's written record"},
    {"M", "04", "Historical information - from parent's recall"},
    {"G", "05", "Historical information - from other registry"},
    {"B", "06", "Historical information - from birth certificate"},
    {"S", "07", "Historical information - from school record"},
    {"A", "08", "Historical information - from public agency"},
};

// NIP002.
const TCodeMap RefusalReasons[] = {
    {"L", "00", "Parental decision"},
    {"R", "01", "Religious exemption"},
    {"O", "02", "Other"},
    {"P", "03", "Patient decision"},
};

// HL70064.
const TCodeMap VFCEligibilities[] = {
    {"0", "V00", "VFC eligibility not determined/unknown"},
    {"1", "V01", "Not VFC eligible"},
    {"2", "V02", "VFC eligible-Medicaid/Medicaid Managed Care"},
    {"3", "V03", "VFC eligible-Uninsured"},
    {"4", "V04", "VFC eligible-American Indian/Alaskan Native"},
    {"5", "V05", "VFC eligible-Federally Qualified Health Center Patient (under-insured)"},
    {"6", "V06", "VFC eligible-State specific eligibility"},
};

// HL70215; "U" (unknown) sends nothing.
const TCodeMap Publicities[] = {
    {"A", "01", "No reminder/recall"},         {"B", "02", "Reminder/recall - any method"},
    {"C", "03", "Reminder/recall - no calls"}, {"D", "04", "Reminder only - any method"},
    {"E", "05", "Reminder only - no calls"},   {"F", "06", "Recall only - any method"},
    {"G", "07", "Recall only - no calls"},     {"H", "08", "Reminder/recall - to provider"},
    {"I", "09", "Reminder to provider"},       {"J", "10", "Only reminder to provider, no recall"},
    {"K", "11", "Recall to provider"},         {"L", "12", "Only recall to provider, no reminder"},
};

// HL70162 and HL70163.
const TCodeMap Routes[] = {
    {"S", "SC", "Subcutaneous"},
    {"I", "IM", "Intramuscular"},
    {"N", "IH", "Inhalation"},
    {"O", "PO", "Oral"},
};
// The stored letters do not hint at the side: A is the left arm and M the right, T the left thigh
// and H the right. Swapping two of them would report the wrong limb without any error.
const TCodeMap Sites[] = {
    {"M", "RA", "Right Arm"},
    {"A", "LA", "Left Arm"},
    {"H", "RT", "Right Thigh"},
    {"T", "LT", "Left Thigh"},
};

// The day of a day number as yyyyMMdd. Zero and below mean no date and give an empty text, so
// callers can pass an unset birth date or lot expiration straight in.
QString Day(double Value) {
    return Value > 0 ? DateTimeToQDateTime(TDateTime(Value)).toString(QStringLiteral("yyyyMMdd"))
                     : QString();
}

// To the nearest minute: a day number's fraction rarely holds a whole one exactly.
QString Stamp(double Value) {
    // The format cuts the seconds off, so half a minute is added first: 09:29:59.999 becomes
    // 09:30:29.999 and is written as 0930, where plain cutting would give 0929. Zero is not caught
    // here; Dose calls this for a time above 0 only.
    return DateTimeToQDateTime(TDateTime(Value))
        .addSecs(30)
        .toString(QStringLiteral("yyyyMMddHHmm"));
}

// Family^Given^Middle^Suffix^^^L.
THL7Field Name(const QString &Last, const QString &First, const QString &Middle,
               const QString &Suffix = QString()) {
    // The two empty components keep L, the type of a legal name, in seventh place.
    return THL7Field{Last, First, Middle, Suffix, QString(), QString(), QStringLiteral("L")};
}

// ID^Family^Given of a user or a provider; empty without one.
THL7Field Person(int ID, const QString &Last, const QString &First) {
    // Users and doctors come from left joins, so a missing one arrives with ID 0 and the whole
    // field stays empty.
    if (ID <= 0)
        return {};
    return THL7Field{QString::number(ID), Last, First};
}

// Ten significant digits hide binary rounding: 0.30000000000000004 is written as 0.3, and 0.5 gets
// no trailing zeros.
QString AmountText(double Amount) {
    return QString::number(Amount, 'g', 10);
}

// Writes one VXU message per call of Message and numbers them as it goes. It keeps references to
// the writer and the envelope, not copies, so both must outlive it.
class TVXUWriter {
public:
    TVXUWriter(TZOLTHL7Writer &Writer, const TImmunizationHL7Envelope &Envelope)
        : W(Writer)
        , E(Envelope)
        , FNow(Envelope.Now.toString(QStringLiteral("yyyyMMddHHmmss"))) {}

    // The file header and the batch header take the same five values, in the order in which MSH-3
    // to MSH-7 carry them below.
    QList<THL7Field> Header() const {
        return {E.SendingApplication, E.SendingFacility, E.ReceivingApplication,
                E.ReceivingFacility, FNow};
    }

    void Message(const TImmunizationHL7Patient &P) {
        // Counted before MSH is built, because the number goes into the control ID: the second
        // message gets the formatted time followed by ".2". The time is the same for all messages
        // of one writer, so the number alone tells them apart.
        ++FMessages;
        // The list starts at MSH-3; the separators of MSH-1 and MSH-2 are not part of it. The
        // message type therefore lands in MSH-9, the control ID in MSH-10, the character set in
        // MSH-18 and the profile Z22 in MSH-21.
        W.Add(u"MSH",
              {E.SendingApplication, E.SendingFacility, E.ReceivingApplication, E.ReceivingFacility,
               FNow, QString(),
               THL7Field{QStringLiteral("VXU"), QStringLiteral("V04"), QStringLiteral("VXU_V04")},
               FNow + QLatin1Char('.') + QString::number(FMessages), QStringLiteral("P"),
               QStringLiteral("2.5.1"), QString(), QString(), QStringLiteral("ER"),
               QStringLiteral("AL"), QString(), QStringLiteral("UNICODE UTF-8"), QString(),
               QString(), THL7Field{QStringLiteral("Z22"), QStringLiteral("CDCPHINVS")}});
        // PID-13 wants area code and local number apart, which takes exactly ten digits:
        // 0123456789 is split into 012 and 3456789. A number of another length is left out, since
        // there is no telling where to split it.
        const QString Phone = P.Phone.size() == 10 ? P.Phone : QString();
        // A sex other than M or F goes out as U. The address in PID-11 is dropped when street and
        // city are both empty, even if a state or zip is stored; one of the two is enough to send
        // it.
        W.Add(u"PID",
              {QStringLiteral("1"), QString(),
               THL7Field{QString::number(P.PatientID), QString(), QString(),
                         QStringLiteral("KELVA"), QStringLiteral("MR")},
               QString(), Name(P.Last, P.First, P.Middle, P.Generation), QString(),
               Day(P.BirthDate),
               P.Sex == QLatin1String("M") || P.Sex == QLatin1String("F") ? P.Sex
                                                                          : QStringLiteral("U"),
               QString(), QString(),
               P.Street.isEmpty() && P.City.isEmpty()
                   ? THL7Field()
                   : THL7Field{P.Street, P.Street2, P.City, P.State, P.Zip, QStringLiteral("USA"),
                               QStringLiteral("L")},
               QString(),
               Phone.isEmpty() ? THL7Field()
                               : THL7Field{QString(), QStringLiteral("PRN"), QStringLiteral("PH"),
                                           QString(), QString(), Phone.left(3), Phone.mid(3)}});
        const THL7Field Publicity = Coded(Publicities, P.Publicity, "HL70215");
        // P becomes Y and N stays N; another value leaves the indicator empty, so it does not
        // count as an answer.
        const QString Protection = P.Protection == QLatin1String("P")   ? QStringLiteral("Y")
                                   : P.Protection == QLatin1String("N") ? QStringLiteral("N")
                                                                        : QString();
        if (!Publicity.Repetitions.isEmpty() || !Protection.isEmpty()) {
            // Ten empty fields push publicity to PD1-11 and protection to PD1-12. One more or one
            // fewer would shift both into fields of another meaning.
            QList<THL7Field> PD1(10);
            PD1 << Publicity << Protection;
            W.Add(u"PD1", PD1);
        }
        // One part of the name is enough. The loader fills these names only for a responsible
        // party who is another patient, so a patient responsible for himself gets no NK1.
        if (!P.GuardianLast.isEmpty() || !P.GuardianFirst.isEmpty())
            W.Add(u"NK1",
                  {QStringLiteral("1"), Name(P.GuardianLast, P.GuardianFirst, P.GuardianMiddle),
                   THL7Field{QStringLiteral("GRD"), QStringLiteral("Guardian"),
                             QStringLiteral("HL70063")}});
        for (const TImmunizationHL7Dose &D : P.Doses)
            Dose(P, D);
    }

    int Messages() const { return FMessages; }

private:
    // Writes the segments of one dose in the order ORC, RXA, RXR, OBX. ORC and RXA come for every
    // dose, because refusals and historical records are reported through them too; RXR and OBX
    // follow for a given dose alone.
    void Dose(const TImmunizationHL7Patient &P, const TImmunizationHL7Dose &D) {
        // True when neither flag is set. It decides whether the order's provider, amount,
        // administering person, place and lot are sent. With both flags set the refusal wins
        // below: no source, and RE as completion status.
        const bool Given = !D.Historical && !D.Refused;
        W.Add(u"ORC",
              {QStringLiteral("RE"), QString(), THL7Field{D.VaccinationID, QStringLiteral("KELVA")},
               QString(), QString(), QString(), QString(), QString(), QString(),
               Person(D.AdministeredByID, D.AdministeredByLast, D.AdministeredByFirst), QString(),
               Given ? Person(D.OrderedByID, D.OrderedByLast, D.OrderedByFirst) : THL7Field()});
        // A historical record says where it came from, a new one that it is new; a refusal
        // says neither.
        THL7Field Source;
        if (!D.Refused) {
            // N would contradict a historical record, so N and blank both fall back to U, which
            // maps to 01; a stored W is kept and maps to 03. A dose that is not historical is sent
            // as 00 whatever is stored.
            QString Stored = D.InformationSource;
            if (D.Historical && (Stored.isEmpty() || Stored == QLatin1String("N")))
                Stored = QStringLiteral("U");
            else if (!D.Historical)
                Stored = QStringLiteral("N");
            Source = Coded(InformationSources, Stored, "NIP001");
        }
        // AdministrationTime holds the day as well as the time, so it replaces the date and is not
        // added to it. Without it When has the eight digits of the day instead of twelve, which
        // avoids claiming midnight.
        const double Started =
            D.AdministrationTime > 0 ? D.AdministrationTime : D.AdministrationDate;
        const QString When = D.AdministrationTime > 0 ? Stamp(Started) : Day(Started);
        // Start and end (RXA-3 and RXA-4) are the same moment. 999 stands in RXA-5 for a missing
        // vaccine code and in RXA-6 for an amount that is unknown or belongs to a dose not given
        // here, and the units are then left out. The refusal reason lands in RXA-18 and the
        // completion status in RXA-20, where a historical dose counts as CP.
        W.Add(u"RXA",
              {QStringLiteral("0"),
               QStringLiteral("1"),
               When,
               When,
               THL7Field{D.CVXCode > 0 ? QString::number(D.CVXCode) : QStringLiteral("999"),
                         D.VaccineName, QStringLiteral("CVX")},
               D.Amount && Given ? AmountText(*D.Amount) : QStringLiteral("999"),
               D.Amount && Given ? THL7Field{QStringLiteral("mL"), QStringLiteral("milliliters"),
                                             QStringLiteral("UCUM")}
                                 : THL7Field(),
               QString(),
               Source,
               Given ? Person(D.AdministeredByID, D.AdministeredByLast, D.AdministeredByFirst)
                     : THL7Field(),
               Given && !D.LocationName.isEmpty()
                   ? THL7Field{QString(), QString(), QString(), D.LocationName}
                   : THL7Field(),
               QString(),
               QString(),
               QString(),
               Given ? D.LotNumber : QString(),
               Given ? Day(D.LotExpiration) : QString(),
               Given && !D.MVXCode.isEmpty()
                   ? THL7Field{D.MVXCode, D.ManufacturerName, QStringLiteral("MVX")}
                   : THL7Field(),
               D.Refused ? Coded(RefusalReasons, D.RefusalReason, "NIP002") : THL7Field(),
               QString(),
               D.Refused ? QStringLiteral("RE") : QStringLiteral("CP"),
               QStringLiteral("A")});
        if (!Given)
            return;
        const THL7Field Route = Coded(Routes, D.Route, "HL70162");
        const THL7Field Site = Coded(Sites, D.Site, "HL70163");
        // Route or site alone is enough for the segment; the other field stays empty.
        if (!Route.Repetitions.isEmpty() || !Site.Repetitions.isEmpty())
            W.Add(u"RXR", {Route, Site});
        // OBX-1 counts on through eligibility and statements, and starts at 1 again with the next
        // dose because Set is local to this call.
        int Set = 0;
        // Each call takes the next set number, so the order of the calls is the order in the
        // message. The fixed fields end with the status F in OBX-11, and After goes on from
        // OBX-12.
        const auto Observation = [&](const char *Type, THL7Field Identifier, const QString &SubID,
                                     THL7Field Value, const QList<THL7Field> &After = {}) {
            QList<THL7Field> Fields{QString::number(++Set),
                                    QString::fromLatin1(Type),
                                    std::move(Identifier),
                                    SubID,
                                    std::move(Value),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QStringLiteral("F")};
            Fields << After;
            W.Add(u"OBX", Fields);
        };
        // The dose's own eligibility goes before the patient's setting. A stored "0" is not empty,
        // so it is sent as V00 and does not fall back to the patient.
        const QString Eligibility =
            D.VFCEligibility.isEmpty() ? P.VFCEligibility : D.VFCEligibility;
        // An unknown code sends no observation. The two empty entries at the start of After put
        // the day into OBX-14, and two more put the capture method into OBX-17.
        if (const THL7Field Code = Coded(VFCEligibilities, Eligibility, "HL70064");
            !Code.Repetitions.isEmpty())
            Observation("CE",
                        THL7Field{QStringLiteral("64994-7"),
                                  QStringLiteral("Vaccine funding program eligibility category"),
                                  QStringLiteral("LN")},
                        QStringLiteral("1"), Code,
                        {QString(), QString(), Day(D.AdministrationDate), QString(), QString(),
                         THL7Field{QStringLiteral("VXC40"),
                                   QStringLiteral("Eligibility captured at the immunization level"),
                                   QStringLiteral("CDCPHINVS")}});
        // The sub-ID ties the three observations of one statement together. 1 belongs to
        // eligibility even when that is not sent, so statements start at 2. With eligibility and
        // two statements, OBX-1 runs from 1 to 7 and OBX-4 reads 1, 2, 2, 2, 3, 3, 3.
        int Group = 1;
        for (const TImmunizationHL7Statement &S : D.Statements) {
            const QString SubID = QString::number(++Group);
            Observation("CE",
                        THL7Field{QStringLiteral("30956-7"), QStringLiteral("vaccine type"),
                                  QStringLiteral("LN")},
                        SubID, THL7Field{S.CVXCode, S.Name, QStringLiteral("CVX")});
            Observation("TS",
                        THL7Field{QStringLiteral("29768-9"),
                                  QStringLiteral("Date vaccine information statement published"),
                                  QStringLiteral("LN")},
                        SubID, Day(S.Published));
            // Without a recorded day the statement counts as handed out on the day of the dose.
            Observation("TS",
                        THL7Field{QStringLiteral("29769-7"),
                                  QStringLiteral("Date vaccine information statement presented"),
                                  QStringLiteral("LN")},
                        SubID, Day(D.VISDate > 0 ? D.VISDate : D.AdministrationDate));
        }
    }

    TZOLTHL7Writer &W;
    const TImmunizationHL7Envelope &E;
    // Formatted once at construction, so the headers and the messages of one run carry the same
    // time even if writing takes a while.
    const QString FNow;
    int FMessages = 0;
};

// A null column gives an empty string, which the writing code treats as no value.
QString Text(const QSqlQuery &Q, int Column) {
    return Q.value(Column).toString();
}

// Null becomes 0, the value that Day and Dose read as no date.
double DayValue(const QSqlQuery &Q, int Column) {
    return Q.value(Column).isNull() ? 0 : Q.value(Column).toDouble();
}

} // namespace

QByteArray ImmunizationHL7Batch(const QList<TImmunizationHL7Patient> &Patients,
                                const TImmunizationHL7Envelope &Envelope) {
    if (Patients.isEmpty())
        return {};
    TZOLTHL7Writer W;
    TVXUWriter VXU(W, Envelope);
    // File, batch and messages nest, so the calls must keep this order. A patient without doses
    // would still get a message with MSH and PID here; the loader creates a patient only together
    // with a dose.
    W.BeginFile(VXU.Header());
    W.BeginBatch(VXU.Header());
    for (const TImmunizationHL7Patient &P : Patients)
        VXU.Message(P);
    W.EndBatch();
    W.EndFile();
    return W.Text();
}

QByteArray ImmunizationHL7Message(const TImmunizationHL7Patient &Patient,
                                  const TImmunizationHL7Envelope &Envelope) {
    // Unlike the batch, a single message is not written without a dose to report.
    if (Patient.Doses.isEmpty())
        return {};
    TZOLTHL7Writer W;
    TVXUWriter VXU(W, Envelope);
    VXU.Message(Patient);
    return W.Text();
}

QList<TImmunizationHL7Patient> LoadImmunizationHL7Patients(const QSqlDatabase &Database,
                                                           int PatientID, bool AllDates,
                                                           double Start, double End) {
    // The doses in scope (V); the statements and the patients are read for them.
    static const QString Doses = QStringLiteral(
        "WITH V AS (SELECT * FROM CHVACCINATIONS WHERE COALESCE(VACCINATIONSTATUS, 'A') <> 'O' AND "
        "PATIENTID IS NOT NULL AND (? = 1 OR (ADMINISTRATIONDATE >= ? AND ADMINISTRATIONDATE < "
        "?)) AND (? <= 0 OR PATIENTID = ?)) ");
    // These fill the five placeholders of V in order. Bounds are widened to whole days: Start
    // 45000.7 and End 45002.3 select from 45000 up to but not including 45003, so a dose at any
    // hour of the last day is found. PatientID is bound twice, once for the test for all patients
    // and once for the comparison.
    const QVariantList Values{AllDates ? 1 : 0, std::floor(Start), std::floor(End) + 1, PatientID,
                              PatientID};
    // Both queries begin with V and have no placeholders of their own, so one list of values
    // serves both; a further ? in either would be left without a value. A failed prepare or exec
    // is thrown with the database's own text.
    const auto Run = [&](const QString &Sql) {
        QSqlQuery Q(Database);
        // Has to be set before exec; the rows are read once, from first to last.
        Q.setForwardOnly(true);
        if (!Q.prepare(Sql))
            throw Exception(Q.lastError().text());
        for (const QVariant &V : Values)
            Q.addBindValue(V);
        if (!Q.exec())
            throw Exception(Q.lastError().text());
        return Q;
    };

    // Read first and keyed by vaccination ID. Joining the statements into the main query would
    // repeat a dose for each of its statements.
    QHash<QString, QList<TImmunizationHL7Statement>> Statements;
    {
        QSqlQuery Q = Run(Doses + QStringLiteral("SELECT s.VACCINATIONID, s.VACCINETYPECVXCODE, "
                                                 "s.VACCINETYPENAME, s.PUBLISHDATE FROM "
                                                 "CHVACCINATIONVIS s WHERE s.VACCINATIONID IN "
                                                 "(SELECT VACCINATIONID FROM V) ORDER BY "
                                                 "s.PUBLISHDATE, s.VACCINETYPENAME"));
        while (Q.next())
            Statements[Text(Q, 0)].append({Text(Q, 1), Text(Q, 2), DayValue(Q, 3)});
    }

    QList<TImmunizationHL7Patient> Patients;
    // The inner join drops a dose whose patient has no row; the left joins keep one that lacks a
    // lot, a provider or an address. The columns are read by number below, so one inserted in the
    // middle shifts all that follow.
    QSqlQuery Q = Run(
        Doses +
        QStringLiteral(
            "SELECT v.PATIENTID, p.FirstName, p.MiddleName, p.LastName, p.PatientGeneration, "
            "p.BirthDate, p.Sex, a.Street, a.Street2, a.City, a.State, a.Zipcode, f.PhoneNumber, "
            "i.VFCELIGIBILITY, i.PUBLICITY, i.PROTECTION, r.FirstName, r.MiddleName, r.LastName, "
            "v.VACCINATIONID, v.ADMINISTRATIONDATE, v.ADMINISTRATIONTIME, c.CVXCODE, "
            "c.VACCINENAME, "
            "v.VACCINEAMOUNT, v.PASTVACCINATION, v.INFORMATIONSOURCE, v.REFUSED, v.REFUSALREASON, "
            "v.VFCELIGIBILITY, v.VACCINATIONROUTE, v.VACCINATIONSITE, l.LOTNUMBER, "
            "l.EXPIRATIONDATE, "
            "m.MVXCODE, m.VACCINEMANUNAME, u.UserID, u.LastName, u.FirstName, d.DoctorID, "
            "d.LastName, d.FirstName, o.LOCATIONNAME, v.VISDATE "
            "FROM V v JOIN Patients p ON p.PatientID = v.PATIENTID "
            "LEFT JOIN CHVACCINES c ON c.VACCINEID = v.VACCINEID "
            "LEFT JOIN CHVACCINELOTS l ON l.VACCINELOTID = v.VACCINELOTID "
            "LEFT JOIN CHVACCINEMANU m ON m.VACCINEMANUID = l.VACCINEMANUID "
            "LEFT JOIN PatAddr a ON a.PatientAddressID = p.MailingAddressID "
            "LEFT JOIN PatFone f ON f.PatientPhoneNumberID = p.MainPhoneID "
            "LEFT JOIN CHPATIENTIMMUNIZATION i ON i.PATIENTID = p.PatientID "
            "LEFT JOIN Patients r ON r.PatientID = p.ResponsiblePatientID AND r.PatientID <> "
            "p.PatientID "
            "LEFT JOIN Users u ON u.UserID = v.ADMINISTEREDBYUSERID "
            "LEFT JOIN Doctors d ON d.DoctorID = v.DOCTORID "
            "LEFT JOIN LOCATIONS o ON o.LOCATIONID = v.LOCATIONID "
            "ORDER BY v.PATIENTID, v.ADMINISTRATIONDATE, v.ADMINISTRATIONTIME, v.VACCINATIONID"));
    while (Q.next()) {
        const int ID = Q.value(0).toInt();
        // Comparing with the last patient is enough because the rows are sorted by patient ID
        // first. Without that order a patient could be started twice and get two messages.
        if (Patients.isEmpty() || Patients.last().PatientID != ID) {
            // Used within this block only, since adding another patient may move the elements of
            // the list.
            TImmunizationHL7Patient &P = Patients.emplace_back();
            P.PatientID = ID;
            P.First = Text(Q, 1);
            P.Middle = Text(Q, 2);
            P.Last = Text(Q, 3);
            P.Generation = Text(Q, 4);
            P.BirthDate = DayValue(Q, 5);
            P.Sex = Text(Q, 6);
            P.Street = Text(Q, 7);
            P.Street2 = Text(Q, 8);
            P.City = Text(Q, 9);
            P.State = Text(Q, 10);
            P.Zip = Text(Q, 11);
            P.Phone = Text(Q, 12);
            P.VFCEligibility = Text(Q, 13);
            P.Publicity = Text(Q, 14);
            P.Protection = Text(Q, 15);
            P.GuardianFirst = Text(Q, 16);
            P.GuardianMiddle = Text(Q, 17);
            P.GuardianLast = Text(Q, 18);
        }
        TImmunizationHL7Dose &D = Patients.last().Doses.emplace_back();
        D.VaccinationID = Text(Q, 19);
        D.AdministrationDate = DayValue(Q, 20);
        D.AdministrationTime = DayValue(Q, 21);
        // A dose without a vaccine or a code gets 0, which is sent as 999.
        D.CVXCode = Q.value(22).toInt();
        D.VaccineName = Text(Q, 23);
        // Null leaves the amount unset instead of 0, so that Dose can tell an unknown amount from
        // a stored number.
        if (!Q.value(24).isNull())
            D.Amount = Q.value(24).toDouble();
        // Flags are stored as "T"; null or another text counts as false.
        D.Historical = Text(Q, 25) == QLatin1String("T");
        D.InformationSource = Text(Q, 26);
        D.Refused = Text(Q, 27) == QLatin1String("T");
        D.RefusalReason = Text(Q, 28);
        D.VFCEligibility = Text(Q, 29);
        D.Route = Text(Q, 30);
        D.Site = Text(Q, 31);
        D.LotNumber = Text(Q, 32);
        D.LotExpiration = DayValue(Q, 33);
        D.MVXCode = Text(Q, 34);
        D.ManufacturerName = Text(Q, 35);
        D.AdministeredByID = Q.value(36).toInt();
        D.AdministeredByLast = Text(Q, 37);
        D.AdministeredByFirst = Text(Q, 38);
        D.OrderedByID = Q.value(39).toInt();
        D.OrderedByLast = Text(Q, 40);
        D.OrderedByFirst = Text(Q, 41);
        D.LocationName = Text(Q, 42);
        D.VISDate = DayValue(Q, 43);
        // A dose without statements gets an empty list, and the lookup adds no entry to the hash.
        D.Statements = Statements.value(D.VaccinationID);
    }
    return Patients;
}

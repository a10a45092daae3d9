/*
 * Answers the clients' requests for exchanging patient records and for syndromic surveillance
 * messages, and lends the summary and DIRECT helpers to other code. Records take one path: LoadHIE
 * reads the chart, BuildCCDA turns it into a document, and the result goes out as text, as HTML,
 * as a stream in the exchange form or as entries of a zip file. Surveillance messages are put
 * together here, field by field, from the encounter row, the patient's demographics and the
 * encounter's problems. RegisterHealthExchangeServices ties both services to the server and has to
 * hand over the transfer queue before the bulk export can work. Failures are raised as
 * EROException.
 */
#include "HealthExchangeServices.h"
#include "HealthExchangeCCDA.h"
#include "ChartsPlainService.h"

#include "GroupPermissions.h"
#include "LocalFileTransfers.h"
#include "LocalMail.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LogServices.h"

#include "KVSvrCharts_Intf.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "EDI/ZOLT.HL7.Writer.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <zip.h>

namespace {

// The audit type of a DIRECT send; its sub-type is the operation.
const QString DIRECTSendLogType = QStringLiteral("DIRECTSEND");
// Type of the audit entry that the bulk export writes.
const QString DataPortabilityLogType = QStringLiteral("DATAPORTABILITY");
// Given to RequireAdministrativeRight for both of its key arguments, so the right of the bulk
// export hangs on this exact text.
const QString DataPortabilityKey = QStringLiteral("Data Portability");

// Serializes the exchange form into the stream type that the service methods return. The document
// is only borrowed, so callers may pass a temporary, as GetPatientHIE does.
std::unique_ptr<TROBinaryMemoryStream>
StreamOf(uHealthInfoExchangePersistentObjects::THealthInfoExchange &document) {
    TMemoryStream stream;
    document.WriteToStream(stream);
    return std::make_unique<TROBinaryMemoryStream>(stream.Bytes());
}

// The chart record in the client's exchange form, as a received document of it would read.
std::unique_ptr<uHealthInfoExchangePersistentObjects::THealthInfoExchange>
ExchangeFormOf(const QSqlDatabase &db, int patientID) {
    // The chart makes a round trip: loaded, built as a C-CDA document, then read back. The result
    // therefore holds what the document carries and the reader understands, so a change to either
    // BuildCCDA or ReadCCDA changes what GetPatientHIE returns.
    const std::unique_ptr<THIE> hie = HealthExchangeCCDA::LoadHIE(db, patientID);
    auto document = HealthExchangeCCDA::ReadCCDA(HealthExchangeCCDA::BuildCCDA(*hie));
    // Our own patient: the ID is known.
    document->Patient()->SetPatientID(patientID);
    // Emptied whatever the reader put there, so that the patient ID set above is the key to go by.
    document->Patient()->SetChartNumber(QString());
    return document;
}

// Serves the record exchange, the bulk export and the DIRECT settings. It keeps no state between
// calls except the transfer queue; each method reads through Db() afresh.
class THealthInfoExchangeService final
    : public TChartsPlainService<THealthInfoExchangeSvc_DefaultImpl> {
public:
    using TChartsPlainService::TChartsPlainService;

    // With no encounter given, LoadHIE takes the whole chart and not the readings and procedures
    // of a single visit.
    std::unique_ptr<THIE> GetHIE(qint32 PatientID) override {
        return HealthExchangeCCDA::LoadHIE(Db(), PatientID);
    }

    // The temporary exchange form lives until the full expression ends, which is long enough for
    // StreamOf to write it out.
    std::unique_ptr<TROBinaryMemoryStream> GetPatientHIE(qint32 PatientID) override {
        return StreamOf(*ExchangeFormOf(Db(), PatientID));
    }

    // Sections and information source are left at their defaults, so every section is switched on.
    QString ExportCCDAFile(qint32 PatientID) override {
        return QString::fromUtf8(
            HealthExchangeCCDA::BuildCCDA(*HealthExchangeCCDA::LoadHIE(Db(), PatientID)));
    }

    // None for a text that is no clinical document.
    std::unique_ptr<TROBinaryMemoryStream> ParseIncomingFile(const QString &Data) override {
        // ReadCCDA tells a foreign text by returning none, which must be tested before StreamOf
        // dereferences it.
        auto document = HealthExchangeCCDA::ReadCCDA(Data.toUtf8());
        return document ? StreamOf(*document) : nullptr;
    }

    // A text that is no clinical document gives an empty string here, where ParseIncomingFile
    // gives none.
    QString ParseIncomingFileHumanReadable(const QString &Data) override {
        return HealthExchangeCCDA::HumanReadable(Data.toUtf8());
    }

    // One document per active patient, named by the patient's ID, in one zip file queued for
    // the caller.
    QString GenerateCCDAForAllPatients() override {
        // The right is asked for before the transfer queue is looked at or a patient is read.
        GroupPermissions::RequireAdministrativeRight(Server(), Session(), DataPortabilityKey,
                                                     DataPortabilityKey,
                                                     QStringLiteral("Exporting every patient's "
                                                                    "record"));
        if (!FTransfers)
            throw EROException(QStringLiteral("File transfers are not available"));
        // The IDs are collected and the query finished before the zip is written, because WriteZip
        // runs further queries on the same database for each patient.
        QList<int> patients;
        QSqlQuery rows = LocalSqlRun(Db(), QStringLiteral("SELECT PatientID FROM Patients WHERE "
                                                          "PatientInactive = 'F' ORDER BY "
                                                          "PatientID"));
        while (rows.next())
            patients.append(rows.value(0).toInt());
        rows.finish();
        // The lambda holds the patient list by reference, so it has to run before this method
        // returns. WriteZip raises on failure, which tells the queue that the file at the path is
        // not usable.
        const QString fileID =
            FTransfers->QueueWritten([&](const QString &path) { WriteZip(path, patients); });
        // Written after the queueing because the entry is filed under the file ID, which is not
        // known earlier. The 0 stands in the place of a patient ID, as the export concerns no
        // single patient.
        AddSessionLogEntry(
            Server(), Session(), DataPortabilityLogType,
            QStringLiteral("GenerateCCDAForAllPatients"), fileID, 0,
            QStringLiteral("Exported the records of %1 patients").arg(patients.size()));
        return fileID;
    }

    // Ends in an exception in every case, since RefuseDIRECTSend does not return. The patient ID
    // goes in twice: as text for the key of the log entry and as a number for its patient.
    void SendCCDAViaDIRECT(qint32 PatientID, const QString &SendToDIRECTAddress) override {
        RefuseDIRECTSend(Server(), Session(), QStringLiteral("SendCCDAViaDIRECT"),
                         QString::number(PatientID), PatientID, SendToDIRECTAddress);
    }

    // This system reads no DIRECT mailbox: nothing has been received.
    std::unique_ptr<TDIRECTMessageList> GetDIRECTMessageList() override {
        return std::make_unique<TDIRECTMessageList>();
    }
    // The message list is always empty, so no ID can name a message and each one is answered as
    // not found.
    QString GetDIRECTMessageAttachment(qint32 MessageID) override {
        throw EROException(QStringLiteral("DIRECT message %1 not found").arg(MessageID));
    }

    // The password stays on the server: the client gets an empty one.
    void GetDIRECTAddressSettings(QString &DIRECTAddress, QString &Password) override {
        // The right is needed for reading as well as for changing the address.
        RequireDIRECTSettingsRight(QStringLiteral("Reading the DIRECT address settings"));
        QSqlQuery row = LocalSqlRun(
            Db(),
            QStringLiteral("SELECT DIRECTADDRESS FROM ChDIRECTSettings WHERE SETTINGSID = 1"));
        // The settings live in the single row with ID 1. Before the first save there is no such
        // row, and the address reads as empty.
        DIRECTAddress = row.next() ? row.value(0).toString() : QString();
        // Cleared explicitly because the parameter is a reference and could still hold what the
        // caller passed in.
        Password.clear();
    }

    // An empty password is the one the panel was given back: the stored one stays.
    void SetDIRECTAddressSettings(const QString &DIRECTAddress, const QString &Password) override {
        RequireDIRECTSettingsRight(QStringLiteral("Changing the DIRECT address settings"));
        const QSqlDatabase db = Db();
        // The statement of this branch leaves DIRECTPASSWORD out altogether, so an existing row
        // keeps its sealed value. Naming the column here would overwrite the password each time
        // the panel is saved with only the address changed.
        if (Password.isEmpty()) {
            LocalSqlRun(db,
                        QStringLiteral("INSERT INTO ChDIRECTSettings (SETTINGSID, DIRECTADDRESS) "
                                       "VALUES (1, ?) ON CONFLICT (SETTINGSID) DO UPDATE SET "
                                       "DIRECTADDRESS = excluded.DIRECTADDRESS"),
                        {DIRECTAddress});
            return;
        }
        // The password is sealed with the server's key before it reaches the statement, so the
        // table receives the sealed form and not the text typed.
        const QString sealed = LocalMail::SealPassword(LocalMail::PasswordKey(Server()), Password);
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO ChDIRECTSettings (SETTINGSID, DIRECTADDRESS, "
                                   "DIRECTPASSWORD) VALUES (1, ?, ?) ON CONFLICT (SETTINGSID) DO "
                                   "UPDATE SET DIRECTADDRESS = excluded.DIRECTADDRESS, "
                                   "DIRECTPASSWORD = excluded.DIRECTPASSWORD"),
                    {DIRECTAddress, sealed});
    }

    // Public because RegisterHealthExchangeServices sets it after the service has been made. It
    // may be null; the bulk export, its only user, checks for that.
    std::shared_ptr<TLocalFileTransfers> FTransfers;

private:
    // The practice's mailbox is an administration panel's: its right is an administrative one.
    void RequireDIRECTSettingsRight(const QString &what) const {
        const QString key = QStringLiteral("Administration - DIRECT Address");
        GroupPermissions::RequireAdministrativeRight(Server(), Session(), key, key, what);
    }

    // Fills the zip file at the path with one entry per patient. Any failure, including one raised
    // while a chart is loaded, discards the archive and is passed on, so the changes are either
    // written as a whole by zip_close or not at all.
    void WriteZip(const QString &path, const QList<int> &patients) const {
        int error = 0;
        // ZIP_TRUNCATE makes libzip ignore what a file already at this path contains, so entries
        // of an earlier archive cannot get mixed in.
        zip_t *archive =
            zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive)
            throw EROException(QStringLiteral("The export file could not be made"));
        try {
            for (int patientID : patients) {
                const QByteArray xml =
                    HealthExchangeCCDA::BuildCCDA(*HealthExchangeCCDA::LoadHIE(Db(), patientID));
                // libzip frees the copy when the archive is written.
                void *copy = malloc(size_t(xml.size()));
                // libzip reads a source only when the archive is closed, by which time xml is long
                // gone, hence a copy per patient. All the copies stay in memory until then, so the
                // need grows with the number of patients.
                memcpy(copy, xml.constData(), size_t(xml.size()));
                // The last argument, 1, hands the copy over to the source, which frees it from
                // here on.
                zip_source_t *source =
                    zip_source_buffer(archive, copy, zip_uint64_t(xml.size()), 1);
                if (!source) {
                    // No source was made, so nobody has taken over the copy and it must be freed
                    // here.
                    free(copy);
                    throw EROException(QStringLiteral("The export file could not be made"));
                }
                // Patient 17 becomes "Patient17.xml". IDs differ from patient to patient, so the
                // names within the archive do too.
                const QByteArray name = QStringLiteral("Patient%1.xml").arg(patientID).toUtf8();
                if (zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
                    // A failed add leaves the source with the caller. Freeing the source frees the
                    // copy as well, so calling free on the copy here would release it twice.
                    zip_source_free(source);
                    throw EROException(QStringLiteral("The export file could not be made"));
                }
            }
        } catch (...) {
            // Closes the archive without writing it and releases the sources already added; then
            // the original exception goes on unchanged.
            zip_discard(archive);
            throw;
        }
        // The file is really written here, so a full disk or an unreadable source shows up at this
        // point. A failed zip_close leaves the archive open, and it still has to be discarded.
        if (zip_close(archive) != 0) {
            zip_discard(archive);
            throw EROException(QStringLiteral("The export file could not be made"));
        }
    }
};

// -- syndromic surveillance

struct TEncounterFacts {
    // Columns of one encounter row as the messages need them. Date holds the day and Time the time
    // of day, both as day numbers; 0 means that none is recorded.
    QString EncounterID;
    int PatientID = 0;
    double Date = 0, Time = 0;
    QString ChiefComplaint, FacilityName, DoctorName;
    int DoctorID = 0;
};

// Raises for an unknown encounter, so callers always get a filled structure. Nulls are turned into
// 0 or empty text in the query, and the facility falls back to the location name when it is null
// or empty.
TEncounterFacts EncounterFacts(const QSqlDatabase &db, const QString &encounterID) {
    QSqlQuery row = LocalSqlRun(
        db,
        QStringLiteral("SELECT PatientID, coalesce(ENCOUNTERDATE, 0), coalesce(ENCOUNTERTIME, 0), "
                       "coalesce(CHIEFCOMPLAINT, ''), coalesce(nullif(FACILITYNAME, ''), "
                       "LOCATIONNAME, ''), coalesce(DOCTORNAME, ''), coalesce(DOCTORID, 0) FROM "
                       "ChEncntr WHERE EncounterID = ?"),
        {encounterID});
    if (!row.next())
        throw EROException(QStringLiteral("Encounter %1 not found").arg(encounterID));
    TEncounterFacts facts;
    facts.EncounterID = encounterID;
    facts.PatientID = row.value(0).toInt();
    facts.Date = row.value(1).toDouble();
    facts.Time = row.value(2).toDouble();
    facts.ChiefComplaint = row.value(3).toString();
    facts.FacilityName = row.value(4).toString();
    facts.DoctorName = row.value(5).toString();
    facts.DoctorID = row.value(6).toInt();
    return facts;
}

QString HL7Stamp(double day, double time) {
    if (day < 1)
        return QString();
    const double fraction = time - std::floor(time);
    return DateTimeToQDateTime(TDateTime(std::floor(day) + fraction))
        .toString(QStringLiteral("yyyyMMddHHmm"));
}

// ADT^A04 (registration of the visit) or ADT^A03 (its end), as the public-health syndromic
// surveillance guide lays them out for ambulatory care: MSH, EVN, PID without the name, PV1,
// PV2 with the chief complaint, OBX of the patient's age, DG1 per problem assessed.
QString SyndromicMessage(const QSqlDatabase &db, const QString &encounterID, bool admit) {
    const TEncounterFacts e = EncounterFacts(db, encounterID);
    // Used here for the sex, birth date and address only; the problems come from a query further
    // down.
    const std::unique_ptr<THIE> hie = HealthExchangeCCDA::LoadHIE(db, e.PatientID, encounterID);
    // Taken once, so that the message time, the event's recording time and the control ID agree.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString visit = HL7Stamp(e.Date, e.Time);
    const QString event = admit ? QStringLiteral("A04") : QStringLiteral("A03");
    TZOLTHL7Writer w;
    // The list starts at MSH-3, as MSH-1 and MSH-2 are the separators themselves. The control ID
    // in MSH-10 is the 14-digit time followed by up to 6 characters of the encounter ID, 20 at the
    // most. The empty strings hold MSH-13 to MSH-20 open so that the profile lands in MSH-21.
    w.Add(u"MSH",
          {QStringLiteral("KELVA"), e.FacilityName, QString(), QString(), now, QString(),
           THL7Field{QStringLiteral("ADT"), event, QStringLiteral("ADT_A01")},
           now + encounterID.left(6), QStringLiteral("P"), QStringLiteral("2.5.1"), QString(),
           QString(), QString(), QString(), QString(), QString(), QString(), QString(),
           THL7Field{QStringLiteral("PH_SS-NoAck"), QStringLiteral("SS Sender"),
                     QStringLiteral("2.16.840.1.114222.4.10.3"), QStringLiteral("ISO")}});
    w.Add(u"EVN", {QString(), now, QString(), QString(), QString(), visit});
    // Any value other than male or female is sent as "U", unknown.
    const QString sex = hie->Sex() == TSex::sexMale     ? QStringLiteral("M")
                        : hie->Sex() == TSex::sexFemale ? QStringLiteral("F")
                                                        : QStringLiteral("U");
    const TZOLTDateNullable &birth = *hie->BirthDate();
    const QString birthText =
        birth.IsNull() ? QString()
                       : DateTimeToQDate(birth.Value()).toString(QStringLiteral("yyyyMMdd"));
    // PID-5 repeats: the first name is left empty and the second carries only the name type "S",
    // which marks a name withheld. Of the address only state, postal code and country are sent.
    w.Add(u"PID",
          {QStringLiteral("1"), QString(),
           THL7Field{QString::number(e.PatientID), QString(), QString(), QStringLiteral("KELVA"),
                     QStringLiteral("MR")},
           QString(),
           THL7Field::Repeated({THL7Field(), THL7Field{QString(), QString(), QString(), QString(),
                                                       QString(), QString(), QStringLiteral("S")}}),
           QString(), birthText, sex, QString(), QString(),
           THL7Field{QString(), QString(), QString(), hie->Address()->State(),
                     hie->Address()->Zipcode(), QStringLiteral("USA")}});
    // Element n of the list is field PV1-(n+1). It is padded to 44 elements first, so that the
    // assignments by index below stay within the list.
    QList<THL7Field> pv1{QStringLiteral("1"), QStringLiteral("O")};
    while (pv1.size() < 44)
        pv1.append(QString());
    // Index 6 is PV1-7, the attending doctor.
    pv1[6] = THL7Field{QString::number(e.DoctorID), e.DoctorName};
    // Index 18 is PV1-19, the visit number.
    pv1[18] = THL7Field{e.EncounterID, QString(), QString(), QStringLiteral("KELVA"),
                        QStringLiteral("VN")};
    // Index 43 is PV1-44, the admit time.
    pv1[43] = visit;
    // A discharge also fills PV1-36 and appends PV1-45, the discharge time. The append relies on
    // the list having exactly 44 elements. Only one time is read from the encounter, so both
    // fields carry it.
    if (!admit) {
        pv1[35] = QStringLiteral("01");
        pv1.append(visit);
    }
    w.Add(u"PV1", pv1);
    if (!e.ChiefComplaint.isEmpty())
        w.Add(u"PV2", {QString(), QString(), THL7Field{QString(), e.ChiefComplaint}});
    // The age needs both days; without a birth date or a visit date the segment is left out rather
    // than sent empty.
    if (!birth.IsNull() && e.Date >= 1) {
        const QDate born = DateTimeToQDate(birth.Value());
        const QDate seen = DateTimeToQDate(TDateTime(e.Date));
        // The age is that on the day of the visit, not today. Born on 15 June and seen on 14 June
        // 24 years later, the difference of 24 loses one and 23 is sent.
        int years = seen.year() - born.year();
        if (seen.month() < born.month() ||
            (seen.month() == born.month() && seen.day() < born.day()))
            --years;
        w.Add(u"OBX",
              {QStringLiteral("1"), QStringLiteral("NM"),
               THL7Field{QStringLiteral("21612-7"),
                         QStringLiteral("Age Time Patient "
                                        "Reported"),
                         QStringLiteral("LN")},
               QString(), QString::number(years),
               THL7Field{QStringLiteral("a"), QStringLiteral("Year"), QStringLiteral("UCUM")},
               QString(), QString(), QString(), QString(), QStringLiteral("F")});
    }
    // The inner join leaves out problems whose diagnosis is not in DiagCode, since they would have
    // no code to send.
    QSqlQuery problems = LocalSqlRun(
        db,
        QStringLiteral("SELECT D.DiagnosisCode, D.DiagnosisCodeName, D.CodeType FROM ChProb P "
                       "JOIN DiagCode D ON D.DiagnosisCodeID = P.DIAGNOSISCODEID WHERE "
                       "P.ENCOUNTERID = ? ORDER BY P.ORDERID, P.PROBLEMID"),
        {encounterID});
    // Raised before use, so the DG1 segments are numbered from 1 without gaps.
    int set = 0;
    while (problems.next()) {
        const QString type = problems.value(2).toString();
        // Code type "9" names the ICD-9-CM coding system; any other type, an empty one included,
        // is sent as ICD-10-CM.
        w.Add(u"DG1", {QString::number(++set), QString(),
                       THL7Field{problems.value(0).toString(), problems.value(1).toString(),
                                 type == QLatin1String("9") ? QStringLiteral("I9CDX")
                                                            : QStringLiteral("I10C")},
                       QString(), QString(), QStringLiteral("F")});
    }
    return QString::fromUtf8(w.Text());
}

// Both methods build the same message and differ only in the flag, which picks the event and the
// discharge fields.
class TSyndromicSurveillanceService final
    : public TChartsPlainService<TSyndromicSurveillanceSvc_DefaultImpl> {
public:
    using TChartsPlainService::TChartsPlainService;

    QString GenerateAdmitHL7ByEncounterID(const QString &EncounterID) override {
        return SyndromicMessage(Db(), EncounterID, true);
    }
    QString GenerateDischargeHL7ByEncounterID(const QString &EncounterID) override {
        return SyndromicMessage(Db(), EncounterID, false);
    }
};

} // namespace

void RefuseDIRECTSend(TLocalServer &server, TROServerSession &session, const QString &operation,
                      const QString &key, qint32 patientID, const QString &address) {
    // The entry has to come first: both ways out of this function are exceptions, and nothing
    // after them would run.
    AddSessionLogEntry(server, session, DIRECTSendLogType, operation, key, patientID,
                       QStringLiteral("To ") + address);
    if (!IsDIRECTAddress(address))
        throw EROException(QStringLiteral("\"%1\" is not a DIRECT address").arg(address));
    throw EROException(QStringLiteral("Sending DIRECT messages is not supported on this system"));
}

bool IsDIRECTAddress(const QString &address) {
    // The domain needs at least two non-empty parts joined by single dots, so a domain without a
    // dot, with two dots in a row or ending in a dot does not match. Dots in the local part are
    // free. The pattern is static and compiled once.
    static const QRegularExpression Pattern(
        QStringLiteral("^[^@\\s\\x00-\\x1f]+@[^@\\s\\x00-\\x1f.]+(\\.[^@\\s\\x00-\\x1f.]+)+$"));
    return Pattern.match(address).hasMatch();
}

QString ClinicalSummaryOfEncounter(TLocalServer &server, const QString &encounterID, int patientID,
                                   const TClinicalSummaryOptions *options, bool humanReadable) {
    const QSqlDatabase db = server.Database().Database();
    // Checked before any chart data is loaded. An encounter that does not exist is already refused
    // inside EncounterFacts with its own message.
    if (EncounterFacts(db, encounterID).PatientID != patientID)
        throw EROException(QStringLiteral("Encounter %1 is not one of patient %2")
                               .arg(encounterID)
                               .arg(patientID));
    HealthExchangeCCDA::TSections sections;
    // Without options the defaults of TSections hold and every section is carried.
    if (options) {
        sections.Medications = options->Medications();
        sections.Problems = options->Problems();
        sections.Allergies = options->Allergies();
        sections.Vitals = options->Vitals();
        sections.LabResults = options->LabResults();
        sections.Procedures = options->Procedures();
    }
    // The encounter ID narrows the readings and procedures to this visit. The HTML is made from
    // this same document, so both forms show the same sections.
    const QByteArray xml = HealthExchangeCCDA::BuildCCDA(
        *HealthExchangeCCDA::LoadHIE(db, patientID, encounterID), sections);
    return humanReadable ? HealthExchangeCCDA::HumanReadable(xml) : QString::fromUtf8(xml);
}

QString SummaryOfCareOfReferral(TLocalServer &server, const QString &referralID) {
    const QSqlDatabase db = server.Database().Database();
    // A referral is tied to its patient only through its encounter, hence the join. A referral
    // whose encounter is gone is reported as not found.
    QSqlQuery row =
        LocalSqlRun(db,
                    QStringLiteral("SELECT ChEncntr.PatientID FROM ChOrdRef INNER JOIN "
                                   "ChEncntr ON ChEncntr.EncounterID = "
                                   "ChOrdRef.ENCOUNTERID WHERE ChOrdRef.REFERRALID = ?"),
                    {referralID});
    if (!row.next())
        throw EROException(QStringLiteral("Referral %1 not found").arg(referralID));
    const int patientID = row.value(0).toInt();
    // Releases the statement before LoadHIE runs its own queries on the same database.
    row.finish();
    // No encounter is passed on: the summary covers the patient's whole chart, not just the visit
    // that the referral came from.
    return QString::fromUtf8(
        HealthExchangeCCDA::BuildCCDA(*HealthExchangeCCDA::LoadHIE(db, patientID)));
}

void RegisterHealthExchangeServices(TLocalServer &server,
                                    std::shared_ptr<TLocalFileTransfers> transfers) {
    // The function given here makes a service for a session. It holds the queue by value, which
    // keeps it alive as long as the registration, but the server only by reference, so the server
    // must outlive it.
    server.RegisterService(
        QStringLiteral("HealthInfoExchangeSvc"), [&server, transfers](TROServerSession &session) {
            auto *service = NewInterfaced<THealthInfoExchangeService>(server, session);
            // Set before the service is handed out, so no call can find the queue missing when one
            // was given.
            service->FTransfers = transfers;
            return TInterfacePtr<IInterface>(service);
        });
    server.RegisterService(QStringLiteral("SyndromicSurveillanceSvc"),
                           [&server](TROServerSession &session) {
                               return TInterfacePtr<IInterface>(
                                   NewInterfaced<TSyndromicSurveillanceService>(server, session));
                           });
}

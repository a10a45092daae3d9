/*
 * Records medication history and prescription benefits requests, sends newly added ones out
 * through the practice's EDI profiles and stores the 271 that answers a benefits request. A save
 * goes through the base service first; then SendAdded stamps the added rows and calls the sender
 * it was given, with one transaction per row. SendBenefitsRequest builds a 270 under a new trace
 * number and keeps that number on the request, which is how ImportBenefitsFile later finds the
 * request a 271 answers. A request is pending while its response ID is null, and the managers'
 * status filters read that same column.
 */
#include "MedicationHistoryServices.h"

#include "EPrescribingMessages.h"

#include "EDIFileServices.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "EDI/uANSIX12v5010File.h"
#include "EDI/uANSIX12v5010Reader.h"
#include "EDI/uANSIX12v5010Segments.h"
#include "EDI/uANSIX12v5010_270.h"

#include "DA/DADataStreamer.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QBuffer>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <cmath>

namespace MedicationHistorySvcDetail {

using T = TDADataType;

// Each of these two keys serves as both the data ID and the permission key of its record kind.
const QString HistoryKey = QStringLiteral("MEDHXREQUEST");
const QString BenefitsKey = QStringLiteral("PRESCRIPTIONBENEFITREQ");
// The editor names are used twice: as table names in the schemas and as the names AddedKeys looks
// for in a delta. If the two uses drifted apart, added rows would no longer be picked out for
// sending.
const QString HistoryEditor = QStringLiteral("MedicationHistoryRequestEditor");
const QString BenefitsEditor = QStringLiteral("PrescriptionBenefitsRequestEditor");
// The type ID selects the profile a 270 goes out on and, in the registration below, the importer
// for files that come back, so both directions stay paired.
const QString BenefitsTypeID = QStringLiteral("768760323D3A48118966D9E9EA875500");
const QString HistoryTypeID = QStringLiteral("BDC082BFCFD941658AF6C05F46255766");
const QString Benefits270FormatID = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B04");

// The manager's joined names, read only.
QString NameColumns() {
    // The text relies on the aliases p for Patients and d for Doctors, so a select that takes it
    // in must join both under those names. The column names after AS have to match the fields
    // AddNameFields declares.
    return QStringLiteral(
        "p.FirstName AS PATIENTFIRSTNAME, p.MiddleName AS PATIENTMIDDLENAME, p.LastName AS "
        "PATIENTLASTNAME, p.GoByName AS PATIENTGOBYNAME, d.FirstName AS DOCTORFIRSTNAME, "
        "d.MiddleName AS DOCTORMIDDLENAME, d.LastName AS DOCTORLASTNAME, d.NameAlias AS "
        "DOCTORNAMEALIAS");
}

// Declares the fields for the columns NameColumns selects; a name added to one of the two belongs
// in the other as well.
void AddNameFields(TDAServerTable &table) {
    for (const char *name :
         {"PATIENTFIRSTNAME", "PATIENTMIDDLENAME", "PATIENTLASTNAME", "PATIENTGOBYNAME",
          "DOCTORFIRSTNAME", "DOCTORMIDDLENAME", "DOCTORLASTNAME", "DOCTORNAMEALIAS"})
        table.Fields.push_back(ReadOnlyField(name, T::datString, 60));
}

// The patient must exist; the server's complaint shows at the patient's control.
void CheckPatient(TDARuleRow &row) {
    // A delete is let through unchecked, so a request whose patient no longer exists can still be
    // removed.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // The blank test comes first and short-circuits, so the query runs only with a patient number
    // to look for. A blank number and a number without a patient give the same message.
    if (row.IsBlank(QStringLiteral("PATIENTID")) ||
        !LocalSqlRun(row.Database(), QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"),
                     {row.Value(QStringLiteral("PATIENTID")).AsInteger()})
             .next())
        row.AddIssue(QStringLiteral("PATIENTID"), QStringLiteral("A patient must be chosen."));
}

// The kind is built by the lambda on the first call and kept for the life of the process, so the
// reference handed out stays valid. The schema is shared, not rebuilt per request.
const TLocalRecordKind &HistoryKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("MedicationHistorySvc");
        TDAServerTable editor;
        editor.Name = HistoryEditor;
        editor.Source = QStringLiteral("CHMEDHXREQUEST");
        editor.KeyFields = {QStringLiteral("MEDICATIONHISTORYREQUESTID")};
        editor.Fields = {
            ServerField("MEDICATIONHISTORYREQUESTID", T::datString, 32, true),
            Captioned(ServerField("PATIENTID", T::datInteger), "Patient"),
            Captioned(ServerField("DOCTORID", T::datInteger, 0, true), "Doctor"),
            ServerField("ALLDATES", T::datString, 1, true),
            Captioned(ServerField("STARTDATE", T::datDateTime), "Start Date"),
            Captioned(ServerField("ENDDATE", T::datDateTime), "End Date"),
            Captioned(ServerField("CONSENTTYPE", T::datString, 1, true), "Consent Type"),
            ReadOnlyField("MEDICATIONHISTORYRESPONSEID", T::datString, 32)};
        // The second rule asks for dates only when ALLDATES is exactly "F". Both dates are tested
        // independently, so a custom range with neither gets two issues, one at each control. With
        // any other value of ALLDATES blank dates are accepted.
        editor.Rules = {CheckPatient, [](TDARuleRow &row) {
                            if (row.ChangeType() == TDAChangeType::ctDelete ||
                                row.Value(QStringLiteral("ALLDATES")).AsString() !=
                                    QLatin1String("F"))
                                return;
                            if (row.IsBlank(QStringLiteral("STARTDATE")))
                                row.AddIssue(QStringLiteral("STARTDATE"),
                                             QStringLiteral("A custom date range needs a start "
                                                            "date."));
                            if (row.IsBlank(QStringLiteral("ENDDATE")))
                                row.AddIssue(QStringLiteral("ENDDATE"),
                                             QStringLiteral("A custom date range needs an end "
                                                            "date."));
                        }};
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("MedicationHistoryManager");
        // ShowAll = 1 switches off the other conditions. Otherwise patient -1 stands for any
        // patient, and status 0 takes every request, 1 those without a response and 2 those with
        // one. So PatientID 12 with Status 1 lists the pending requests of patient 12. The left
        // joins keep a request in the list even when its doctor or patient finds no row; its names
        // are then null.
        manager.Source =
            QStringLiteral(
                "SELECT r.MEDICATIONHISTORYREQUESTID AS MEDICATIONHISTORYREQUESTID, r.PATIENTID AS "
                "PATIENTID, r.ALLDATES AS ALLDATES, r.STARTDATE AS STARTDATE, r.ENDDATE AS "
                "ENDDATE, r.MEDICATIONHISTORYRESPONSEID AS MEDICATIONHISTORYRESPONSEID, %1 FROM "
                "CHMEDHXREQUEST r LEFT JOIN Patients p ON p.PatientID = r.PATIENTID LEFT JOIN "
                "Doctors d ON d.DoctorID = r.DOCTORID WHERE :ShowAll = 1 OR ((:PatientID = -1 OR "
                "r.PATIENTID = :PatientID) AND (:Status = 0 OR (:Status = 1 AND "
                "r.MEDICATIONHISTORYRESPONSEID IS NULL) OR (:Status = 2 AND "
                "r.MEDICATIONHISTORYRESPONSEID IS NOT NULL))) ORDER BY r.REQUESTDATE DESC, "
                "r.MEDICATIONHISTORYREQUESTID")
                .arg(NameColumns());
        manager.Aliases = {QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("d")};
        manager.KeyFields = {QStringLiteral("MEDICATIONHISTORYREQUESTID")};
        manager.Fields = {ReadOnlyField("MEDICATIONHISTORYREQUESTID", T::datString, 32),
                          ReadOnlyField("PATIENTID", T::datInteger),
                          ReadOnlyField("ALLDATES", T::datString, 1),
                          ReadOnlyField("STARTDATE", T::datDateTime),
                          ReadOnlyField("ENDDATE", T::datDateTime),
                          ReadOnlyField("MEDICATIONHISTORYRESPONSEID", T::datString, 32)};
        AddNameFields(manager);
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = HistoryKey;
        kind.PermissionKey = HistoryKey;
        kind.GuardedMainTable = HistoryEditor;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

const TLocalRecordKind &BenefitsKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("PrescriptionBenefitsSvc");
        TDAServerTable editor;
        editor.Name = BenefitsEditor;
        editor.Source = QStringLiteral("CHRXBENEFITREQUEST");
        editor.KeyFields = {QStringLiteral("PRESCRIPTIONBENEFITREQUESTID")};
        // The response ID is declared read only because it is what marks a request as answered;
        // ImportBenefitsFile sets it with its own SQL.
        editor.Fields = {ServerField("PRESCRIPTIONBENEFITREQUESTID", T::datString, 32, true),
                         Captioned(ServerField("PATIENTID", T::datInteger), "Patient"),
                         Captioned(ServerField("DOCTORID", T::datInteger, 0, true), "Provider"),
                         ServerField("REQUESTDATE", T::datDateTime, 0, true),
                         ReadOnlyField("PRESCRIPTIONBENEFITRESPONSEID", T::datString, 32)};
        // REQUESTDATE needs no rule here: a new request saved without a date gets one from
        // SendAdded.
        editor.Rules = {CheckPatient};
        schema->Tables.push_back(editor);

        TDAServerTable manager;
        manager.Name = QStringLiteral("PrescriptionBenefitsManager");
        // The day range is half open: from StartDay up to but not including EndDayAfter, both made
        // by DayOf. A row with a null REQUESTDATE fails the comparison and shows only under
        // ShowAll, which is one reason SendAdded fills in a missing date. Status works as in the
        // history manager: 1 is pending, 2 is answered.
        manager.Source =
            QStringLiteral(
                "SELECT r.PRESCRIPTIONBENEFITREQUESTID AS PRESCRIPTIONBENEFITREQUESTID, "
                "r.PATIENTID AS PATIENTID, r.REQUESTDATE AS REQUESTDATE, "
                "r.PRESCRIPTIONBENEFITRESPONSEID AS PRESCRIPTIONBENEFITRESPONSEID, %1 FROM "
                "CHRXBENEFITREQUEST r LEFT JOIN Patients p ON p.PatientID = r.PATIENTID LEFT JOIN "
                "Doctors d ON d.DoctorID = r.DOCTORID WHERE :ShowAll = 1 OR ((:PatientID = -1 OR "
                "r.PATIENTID = :PatientID) AND r.REQUESTDATE >= :StartDay AND r.REQUESTDATE < "
                ":EndDayAfter AND (:Status = 0 OR (:Status = 1 AND "
                "r.PRESCRIPTIONBENEFITRESPONSEID IS NULL) OR (:Status = 2 AND "
                "r.PRESCRIPTIONBENEFITRESPONSEID IS NOT NULL))) ORDER BY r.REQUESTDATE DESC, "
                "r.PRESCRIPTIONBENEFITREQUESTID")
                .arg(NameColumns());
        manager.Aliases = {QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("d")};
        manager.KeyFields = {QStringLiteral("PRESCRIPTIONBENEFITREQUESTID")};
        manager.Fields = {ReadOnlyField("PRESCRIPTIONBENEFITREQUESTID", T::datString, 32),
                          ReadOnlyField("PATIENTID", T::datInteger),
                          ReadOnlyField("REQUESTDATE", T::datDateTime),
                          ReadOnlyField("PRESCRIPTIONBENEFITRESPONSEID", T::datString, 32)};
        AddNameFields(manager);
        schema->Tables.push_back(manager);

        // The stored 271, as text, for the EDI viewer.
        TDAServerTable response;
        response.Name = QStringLiteral("PrescriptionBenefitsResponse");
        // RESPONSEDATA is inserted as a byte array, so the cast turns it into text that fits the
        // memo field. The select takes one response by its key and has no list form.
        response.Source = QStringLiteral(
            "SELECT x.PRESCRIPTIONBENEFITRESPONSEID AS PRESCRIPTIONBENEFITRESPONSEID, "
            "CAST(x.RESPONSEDATA AS TEXT) AS RESPONSEDATA FROM CHRXBENEFITRESPONSE x WHERE "
            "x.PRESCRIPTIONBENEFITRESPONSEID = :PRESCRIPTIONBENEFITRESPONSEID");
        response.Aliases = {QStringLiteral("x")};
        response.KeyFields = {QStringLiteral("PRESCRIPTIONBENEFITRESPONSEID")};
        response.Fields = {ReadOnlyField("PRESCRIPTIONBENEFITRESPONSEID", T::datString, 32),
                           ReadOnlyField("RESPONSEDATA", T::datMemo)};
        schema->Tables.push_back(response);

        TLocalRecordKind kind;
        kind.DataID = BenefitsKey;
        kind.PermissionKey = BenefitsKey;
        kind.GuardedMainTable = BenefitsEditor;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// The keys of the rows a delta adds to the table.
QStringList AddedKeys(TROBinaryMemoryStream *aDelta, const QString &table, const QString &key) {
    // A null stream is read as an empty byte array. The keys come from the delta's new values, so
    // the client has to supply them; they are not looked up in the database.
    QStringList added;
    for (const auto &delta :
         TDAStreamReader(aDelta ? aDelta->Bytes() : QByteArray()).ReadDeltas()) {
        // FieldIndex gives the position of the key in this delta's rows, and a negative index
        // means the delta lacks the field. Such deltas, and those of other tables, are skipped.
        const int index = delta->FieldIndex(key);
        if (index < 0 || delta->LogicalName().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        // Updates and deletes are passed over, so editing a request that has already been sent
        // does not send it again.
        for (int i = 0; i < delta->Count(); ++i)
            if (delta->Changes(i).ChangeType() == TDAChangeType::ctInsert)
                added << delta->Changes(i).NewValues()[size_t(index)].AsString();
    }
    return added;
}

// Turns an optional search date into a bound for the half-open range. A missing date gives an open
// end: a day number far in the past for the start (add 0), or one far in the future for the end
// (add 1).
Variant DayOf(const TZOLTDateNullable *date, double add) {
    if (!date || date->IsNull())
        return Variant(TDateTime(add > 0 ? 2958466.0 : -657434.0));
    // The floor drops the time of day. A date of 45000.75 gives 45000 as the start, and 45001 as
    // the end bound, so a request made at 45000.99 is still within its end day.
    return Variant(TDateTime(std::floor(date->Value().Value()) + add));
}

// Any ordinal other than 1 or 2 becomes 0, which the managers' SQL reads as no status filter, so
// an unexpected value widens the list instead of emptying it.
int StatusOf(int ordinal) {
    return ordinal == 1 || ordinal == 2 ? ordinal : 0;
}

// The X12 270 of a benefits request: the payer's receiver ID and the practice's submitter ID
// from the profile's options, the provider and the subscriber, one inquiry for pharmacy
// benefits (service type 88), traced by the request's number.
QByteArray Benefits270(const QSqlDatabase &db, const QString &profileID, qint32 patientID,
                       qint32 doctorID, const QString &trace) {
    // These IDs stand when the profile has no row or no value for them; a blank value in the
    // options does not override them.
    QString submitter = QStringLiteral("KELVA"), receiver = QStringLiteral("RXBENEFIT");
    bool test = false;
    {
        QSqlQuery options = LocalSqlRun(db,
                                        QStringLiteral("SELECT COALESCE(FORMATOPTIONS, '') FROM "
                                                       "EDIPROFILESPRESCRIPTIONBENEFITS WHERE "
                                                       "EDIPROFILEID = ?"),
                                        {profileID});
        if (options.next())
            for (const QString &line : options.value(0).toString().split(QLatin1Char('\n'))) {
                // Each option is a line of the form NAME=value. The name is compared in upper
                // case, and the value is everything after the first equals sign, so "receiverid =
                // A=B" gives the receiver "A=B". A later line wins over an earlier one. TESTMODE
                // is on only for an exact "T".
                const QString name = line.section(u'=', 0, 0).trimmed().toUpper();
                const QString value = line.section(u'=', 1).trimmed();
                if (name == QLatin1String("SUBMITTERID") && !value.isEmpty())
                    submitter = value;
                else if (name == QLatin1String("RECEIVERID") && !value.isEmpty())
                    receiver = value;
                else if (name == QLatin1String("TESTMODE"))
                    test = value == QLatin1String("T");
            }
    }
    QSqlQuery patient = LocalSqlRun(db,
                                    QStringLiteral("SELECT LastName, FirstName, MiddleName, "
                                                   "BirthDate, COALESCE(Sex, '') FROM Patients "
                                                   "WHERE PatientID = ?"),
                                    {patientID});
    patient.next();
    QSqlQuery doctor = LocalSqlRun(db,
                                   QStringLiteral("SELECT LastName, FirstName, "
                                                  "COALESCE(NPINUMBER, '') FROM Doctors WHERE "
                                                  "DoctorID = ?"),
                                   {doctorID});
    doctor.next();
    // One clock reading serves the whole file, so the dates and times in its segments agree even
    // when it is built around midnight.
    const TDateTime now = Now();
    // The interchange control number is numeric and nine digits long, so the last nine digits of
    // the trace are taken; nine digits also fit an int. The trace "100000001" gives 100000001.
    const int control = trace.right(9).toInt();
    TANSIX12v5010_270 file;
    // X12 reads a segment by its position, so the calls below must keep their order: envelope,
    // transaction header, then the payer, provider and subscriber levels, with a level's segments
    // directly after its HL.
    TANSIX12v5010GeneratorHelper gen(&file);
    auto *isa = gen.AddRecord<TX12v5010ISA>();
    isa->AuthorizationInformationQualifier()->SetAsString(QStringLiteral("00"));
    isa->SecurityInformationQualifier()->SetAsString(QStringLiteral("00"));
    isa->RepetitionSeparator()->SetAsString(QStringLiteral("^"));
    isa->InterchangeIDQualifier1()->SetAsString(QStringLiteral("ZZ"));
    // The ISA segment has fixed widths, so both IDs are cut or padded with blanks to 15
    // characters; "KELVA" gets ten blanks. The GS segment below has no fixed width and takes the
    // IDs as they are.
    isa->InterchangeSenderID()->SetAsString(submitter.left(15).leftJustified(15));
    isa->InterchangeIDQualifier2()->SetAsString(QStringLiteral("ZZ"));
    isa->InterchangeReceiverID()->SetAsString(receiver.left(15).leftJustified(15));
    isa->InterchangeDate()->SetAsDateTime(now);
    isa->InterchangeTime()->SetAsDateTime(now);
    isa->InterchangeControlNumber()->SetAsInteger(control);
    isa->AcknowledgmentRequested()->SetAsString(QStringLiteral("0"));
    isa->TestIndicator()->SetAsString(test ? QStringLiteral("T") : QStringLiteral("P"));
    auto *gs = gen.AddRecord<TX12v5010GS>();
    gs->FunctionalIdentifierCode()->SetAsString(QStringLiteral("HS"));
    gs->ApplicationSendersCode()->SetAsString(submitter);
    gs->ApplicationReceiversCode()->SetAsString(receiver);
    gs->Date()->SetAsDateTime(now);
    gs->Time()->SetAsDateTime(now);
    gs->GroupControlNumber()->SetAsInteger(control);
    gs->ResponsibleAgencyCode()->SetAsString(QStringLiteral("X"));
    gen.GenST(QStringLiteral("270"), 1);
    auto *bht = gen.AddRecord<TX12v5010BHT>();
    bht->HierarchialStructureCode()->SetAsString(QStringLiteral("0022"));
    bht->TransactionSetPurposeCode()->SetAsString(QStringLiteral("13"));
    bht->ReferenceNumber()->SetAsString(trace);
    bht->Date()->SetAsDateTime(now);
    bht->Time()->SetAsDateTime(now);
    // The three levels form a chain: HL 1 is the payer and has no parent, HL 2 names 1 as its
    // parent, HL 3 names 2. The last argument tells whether a level has children, so it is 1 for
    // the first two and 0 for the subscriber.
    gen.GenHL(1, 20, 1);
    auto *payer = gen.AddRecord<TX12v5010NM1>();
    payer->EntityIdentifierCode()->SetAsString(QStringLiteral("PR"));
    payer->EntityTypeQualifier()->SetAsString(QStringLiteral("2"));
    payer->NameLastOrOrganizationName()->SetAsString(QStringLiteral("PBM"));
    payer->IdentificationCodeQualifier()->SetAsString(QStringLiteral("PI"));
    payer->IdentificationCode()->SetAsString(receiver);
    gen.GenHL(2, 1, 21, 1);
    auto *provider = gen.AddRecord<TX12v5010NM1>();
    provider->EntityIdentifierCode()->SetAsString(QStringLiteral("1P"));
    provider->EntityTypeQualifier()->SetAsString(QStringLiteral("1"));
    provider->NameLastOrOrganizationName()->SetAsString(doctor.value(0).toString());
    provider->NameFirst()->SetAsString(doctor.value(1).toString());
    // The qualifier and the number go together: a doctor without an NPI is sent by name alone, as
    // a qualifier without its code would be incomplete.
    if (!doctor.value(2).toString().isEmpty()) {
        provider->IdentificationCodeQualifier()->SetAsString(QStringLiteral("XX"));
        provider->IdentificationCode()->SetAsString(doctor.value(2).toString());
    }
    gen.GenHL(3, 2, 22, 0);
    auto *traceSegment = gen.AddRecord<TX12v5010TRN>();
    traceSegment->TraceTypeCode()->SetAsString(QStringLiteral("1"));
    // The same trace goes into BHT and TRN. The copy in TRN is the one ImportBenefitsFile looks
    // for in the 271.
    traceSegment->ReferenceID()->SetAsString(trace);
    traceSegment->OriginatingCompanyID()->SetAsString(QStringLiteral("9") + submitter.left(9));
    auto *subscriber = gen.AddRecord<TX12v5010NM1>();
    subscriber->EntityIdentifierCode()->SetAsString(QStringLiteral("IL"));
    subscriber->EntityTypeQualifier()->SetAsString(QStringLiteral("1"));
    subscriber->NameLastOrOrganizationName()->SetAsString(patient.value(0).toString());
    subscriber->NameFirst()->SetAsString(patient.value(1).toString());
    subscriber->NameMiddle()->SetAsString(patient.value(2).toString());
    // The segment is written only for a patient with a birth date, which is stored as a TDateTime
    // day number. The sex travels in this segment too.
    if (!patient.value(3).isNull()) {
        auto *dmg = gen.AddRecord<TX12v5010DMG>();
        dmg->DateTimePeriodFormatQualifier()->SetAsString(QStringLiteral("D8"));
        dmg->DateTimePeriod()->SetAsDateTime(TDateTime(patient.value(3).toDouble()));
        // The first letter decides, so "male" and "M" both give "M". Anything other than M or F
        // leaves the element out.
        const QString sex = patient.value(4).toString().left(1).toUpper();
        if (sex == QLatin1String("M") || sex == QLatin1String("F"))
            dmg->GenderCode()->SetAsString(sex);
    }
    auto *dtp = gen.AddRecord<TX12v5010DTP>();
    dtp->DateTimeQualifier()->SetAsString(QStringLiteral("291"));
    dtp->DateTimePeriodFormatQualifier()->SetAsString(QStringLiteral("D8"));
    dtp->DateTimePeriod()->SetAsDateTime(now);
    auto *eq = gen.AddRecord<TX12v5010EQ>();
    eq->ServiceTypeCode()->SetAsString(QStringLiteral("88"));
    // Closes the transaction set opened by GenST with the same number, 1.
    gen.GenSE(1);
    auto *ge = gen.AddRecord<TX12v5010GE>();
    ge->NumberOfTransactionSetsIncluded()->SetAsInteger(1);
    // The control numbers in the GE and IEA trailers must equal those in GS and ISA, or a receiver
    // would reject the envelope; hence the one variable for all four.
    ge->GroupControlNumber()->SetAsInteger(control);
    auto *iea = gen.AddRecord<TX12v5010IEA>();
    iea->NumberOfIncludedFunctionalGroups()->SetAsInteger(1);
    iea->InterchangeControlNumber()->SetAsInteger(control);
    return file.AsString().toLatin1();
}

// Builds, stores and records the 270 of one request. It returns false, having written nothing,
// when no benefits profile is active or the request is gone; SendAdded then still commits its
// stamp and the request stays pending. It expects to run inside the caller's transaction.
bool SendBenefitsRequest(const QSqlDatabase &db, const QString &requestID) {
    const QString profileID = EPrescribingMessages::ActiveProfileOfType(db, BenefitsTypeID);
    if (profileID.isEmpty())
        return false;
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT PATIENTID, COALESCE(DOCTORID, 0) FROM "
                                             "CHRXBENEFITREQUEST WHERE "
                                             "PRESCRIPTIONBENEFITREQUESTID = ?"),
                              {requestID});
    if (!q.next())
        return false;
    const qint32 patientID = q.value(0).toInt();
    const qint32 doctorID = q.value(1).toInt();
    q.finish();
    // A trace number of digits, unique over the practice's requests.
    QSqlQuery next = LocalSqlRun(db, QStringLiteral("SELECT COALESCE(MAX(CAST(TRACENUMBER AS "
                                                    "INTEGER)), 100000000) + 1 FROM "
                                                    "CHRXBENEFITREQUEST"));
    // The highest number so far plus one; the first request of a practice gets 100000001 and the
    // next 100000002. The column is cast to a number because as text "99" would sort above "100".
    // SendAdded commits one request before it turns to the next, so two requests from one save get
    // different numbers.
    const QString trace = next.next() ? next.value(0).toString() : QStringLiteral("100000001");
    next.finish();
    const QString fileID = StoreOutgoingEDIFileOfFormat(
        db, profileID, Benefits270FormatID, QStringLiteral("270-%1.x12").arg(trace),
        Benefits270(db, profileID, patientID, doctorID, trace));
    // Saving the trace makes the request findable for the import and raises the maximum the next
    // request counts from.
    LocalSqlRun(db,
                QStringLiteral("UPDATE CHRXBENEFITREQUEST SET TRACENUMBER = ?, EDIFILEID = ? "
                               "WHERE PRESCRIPTIONBENEFITREQUESTID = ?"),
                {trace, fileID, requestID});
    return true;
}

// A 271 answers the request whose trace number its TRN carries.
QString ImportBenefitsFile(const QSqlDatabase &db, const QString &, const QString &fileID,
                           const QByteArray &bytes) {
    // QBuffer works on a QByteArray it can point to, not on a const one, hence the copy. The
    // original bytes are what gets stored below.
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    TANSIX12v5010Reader reader(device);
    TANSIX12v5010Segment segment;
    // A 271 may carry further TRN segments besides the one that returns our trace, so the numbers
    // are gathered first and tried in file order.
    QStringList traces;
    while (reader.Next(segment))
        if (segment.ID() == QByteArrayView("TRN"))
            traces << QString::fromLatin1(segment.Element(2).toByteArray()).trimmed();
    for (const QString &trace : traces) {
        // Requests that already have a response do not match, so importing the same 271 twice
        // never replaces the stored answer; the second time ends in the message below.
        QSqlQuery request = LocalSqlRun(db,
                                        QStringLiteral("SELECT PRESCRIPTIONBENEFITREQUESTID FROM "
                                                       "CHRXBENEFITREQUEST WHERE TRACENUMBER = ? "
                                                       "AND PRESCRIPTIONBENEFITRESPONSEID IS NULL"),
                                        {trace});
        if (!request.next())
            continue;
        const QString requestID = request.value(0).toString();
        request.finish();
        // Id128 writes the UUID as 32 hex digits without braces or dashes, which is the length of
        // the key field.
        const QString responseID = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        LocalSqlRun(
            db,
            QStringLiteral("INSERT INTO CHRXBENEFITRESPONSE (PRESCRIPTIONBENEFITRESPONSEID, "
                           "PRESCRIPTIONBENEFITREQUESTID, RESPONSEDATE, EDIFILEID, "
                           "RESPONSEDATA) VALUES (?, ?, ?, ?, ?)"),
            {responseID, requestID, Now().Value(), fileID, bytes});
        // The response row is inserted first, then the request points to it. This update is what
        // takes the request off the pending list.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHRXBENEFITREQUEST SET PRESCRIPTIONBENEFITRESPONSEID = "
                                   "? WHERE PRESCRIPTIONBENEFITREQUESTID = ?"),
                    {responseID, requestID});
        // An empty string reports success. The first trace that finds a pending request ends the
        // import.
        return QString();
    }
    // Reached when no trace matched. The message names the first one, and value(0) gives an empty
    // string instead of failing when the file had no TRN at all.
    return QStringLiteral("No pending prescription benefits request has the trace number %1.")
        .arg(traces.value(0));
}

// Each request a save added is the session user's (dated now unless it has a date) and goes
// out in a transaction of its own; the table, key and sent columns are this unit's own.
void SendAdded(const QSqlDatabase &db, const QStringList &added, const char *table, const char *key,
               const char *sentColumn, int userID,
               bool (*send)(const QSqlDatabase &, const QString &)) {
    for (const QString &id : added) {
        // One transaction per request ties the stamp, the outgoing file and the trace together. If
        // sending throws, Commit is not reached for this request and the ones after it are not
        // tried, while those before it are already committed.
        TLocalTransaction transaction(db);
        LocalSqlRun(db,
                    QStringLiteral("UPDATE %1 SET USERID = ?, REQUESTDATE = COALESCE(REQUESTDATE, "
                                   "?) WHERE %2 = ? AND %3 IS NULL")
                        .arg(QLatin1String(table), QLatin1String(key), QLatin1String(sentColumn)),
                    {userID, Now().Value(), id});
        send(db, id);
        transaction.Commit();
    }
}

class TMedicationHistoryService final
    : public TRecordKindService<TMedicationHistorySvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A new request is the session user's and goes out at once.
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        // The keys are collected from the delta before it is handed to the base service, and used
        // only once the save has returned. A save that throws therefore sends nothing.
        const QStringList added =
            AddedKeys(aDelta, HistoryEditor, QStringLiteral("MEDICATIONHISTORYREQUESTID"));
        auto answer = TRecordKindService::UpdateData(aDelta);
        SendAdded(Server().Database().Database(), added, "CHMEDHXREQUEST",
                  "MEDICATIONHISTORYREQUESTID", "MESSAGEID", SessionUserID(),
                  &EPrescribingMessages::SendHistoryRequest);
        return answer;
    }

    std::unique_ptr<TROBinaryMemoryStream>
    MedicationHistoryManager(TMedicationHistoryManagerSearch *Search) override {
        CheckPermission(1);
        // Without a search object the manager lists everything. The other parameters are still
        // bound, but ShowAll = 1 makes the SQL ignore them.
        TMedicationHistoryManagerSearch all;
        all.SetShowAll(true);
        const TMedicationHistoryManagerSearch &s = Search ? *Search : all;
        return ReadTable(QStringLiteral("MedicationHistoryManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("Status"), Variant(StatusOf(int(s.RequestStatus())))}});
    }
};

class TPrescriptionBenefitsService final
    : public TRecordKindService<TPrescriptionBenefitsSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *aDelta) override {
        const QStringList added =
            AddedKeys(aDelta, BenefitsEditor, QStringLiteral("PRESCRIPTIONBENEFITREQUESTID"));
        // Same order as for the history requests: save, then send. TRACENUMBER is the column that
        // tells a sent benefits request from an unsent one.
        auto answer = TRecordKindService::UpdateData(aDelta);
        SendAdded(Server().Database().Database(), added, "CHRXBENEFITREQUEST",
                  "PRESCRIPTIONBENEFITREQUESTID", "TRACENUMBER", SessionUserID(),
                  &SendBenefitsRequest);
        return answer;
    }

    std::unique_ptr<TROBinaryMemoryStream>
    PrescriptionBenefitsManager(TPrescriptionBenefitsManagerSearch *Search) override {
        CheckPermission(1);
        TPrescriptionBenefitsManagerSearch all;
        all.SetShowAll(true);
        const TPrescriptionBenefitsManagerSearch &s = Search ? *Search : all;
        return ReadTable(QStringLiteral("PrescriptionBenefitsManager"),
                         {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
                          {QStringLiteral("PatientID"), Variant(s.PatientID())},
                          {QStringLiteral("StartDay"), DayOf(s.StartDate(), 0)},
                          // The whole end day is in.
                          {QStringLiteral("EndDayAfter"), DayOf(s.EndDate(), 1)},
                          {QStringLiteral("Status"), Variant(StatusOf(int(s.RequestStatus())))}});
    }
};

} // namespace MedicationHistorySvcDetail

void RegisterMedicationHistoryServices(TLocalServer &server) {
    namespace D = MedicationHistorySvcDetail;
    RegisterRecordKind(server, D::HistoryKind(),
                       RecordKindServiceFactory<D::TMedicationHistoryService>());
    RegisterRecordKind(server, D::BenefitsKind(),
                       RecordKindServiceFactory<D::TPrescriptionBenefitsService>());
    // Requests and responses are tied together by trace numbers and IDs that this code maintains,
    // so writing these four tables is reserved for the service.
    for (const char *table :
         {"CHMEDHXREQUEST", "CHMEDHXRESPONSE", "CHRXBENEFITREQUEST", "CHRXBENEFITRESPONSE"})
        TSqlExecutor::WrittenByServiceOnly(QLatin1String(table));
    // An importer is looked up by the type of the profile a file came in on, so a 271 has to
    // arrive on a profile of the benefits type to reach ImportBenefitsFile.
    SetEDIFileImporter(D::HistoryTypeID, &EPrescribingMessages::ImportHistoryFile);
    SetEDIFileImporter(D::BenefitsTypeID, &D::ImportBenefitsFile);
}

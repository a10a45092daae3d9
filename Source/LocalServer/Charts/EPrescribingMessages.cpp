/*
 * Builds outgoing NCPDP SCRIPT messages from database rows and turns incoming ones into rows and
 * notices for users. The senders read a row, build the XML with TWriter, store it as an outgoing
 * EDI file and write the file's ID back to the row, with a message ID where the row does not hold
 * it yet. That ID ties the two directions together: an answer names it in RelatesToMessageID, and
 * the importers look the sent row up by it. Importers return an empty string when the file was
 * taken and otherwise a sentence saying why not.
 */
#include "EPrescribingMessages.h"

#include "EDIFileServices.h"
#include "LocalSql.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <memory>

namespace EPrescribingMessages {
namespace {

// Profiles of this type send new prescriptions and renewal responses. Medication history requests
// go out through a profile of MedicationHistoryTypeID instead.
const QString EPrescribingTypeID = QStringLiteral("84E60EB25D7C4B6186179A95469D743F");
// The namespace of NCPDP SCRIPT, which the EDI viewer looks for.
const char ScriptNamespace[] = "http://www.ncpdp.org/schema/SCRIPT";
// The outgoing formats schema 110 offers the e-prescribing profiles.
const QString NewRxFormatID = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01");
const QString RenewalResponseFormatID = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B02");
const QString HistoryRequestFormatID = QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B03");
const QString MedicationHistoryTypeID = QStringLiteral("BDC082BFCFD941658AF6C05F46255766");

// These go into PLUGINID of CHERXNOTICES through Notice. AnsweredKinds pairs an error and a verify
// ID with each kind of sent message.
const char NewRxErrorPlugIn[] = "NEWRXERRORRECEIVED";
const char NewRxVerifyPlugIn[] = "NEWRXVERIFYRECEIVED";
const char RefillErrorPlugIn[] = "REFILLRESPONSEERRORRECEIVED";
const char RefillVerifyPlugIn[] = "REFILLRESPONSEVERIFYRECEIVED";

// Gives 32 hex digits in upper case, without braces or hyphens. Besides message IDs, it also makes
// the row keys of stored renewal requests and history responses.
QString NewMessageID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// Lets the unique_ptr free the tree on every early return. Nodes found in the tree belong to it,
// so no xmlNode pointer may be used after its TXmlDoc is gone.
struct TXmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using TXmlDoc = std::unique_ptr<xmlDoc, TXmlDocFree>;

// Never expands entities nor reaches the network; a message is data, not a program.
TXmlDoc ParseXml(const QByteArray &bytes, QString &fault) {
    // The last error of libxml2 outlives the call that raised it. Without this reset, a failure
    // that sets no error of its own could be reported with the text of an earlier one.
    xmlResetLastError();
    // The two flags NOERROR and NOWARNING keep libxml2 from printing to the error stream. Recovery
    // is not asked for, so a malformed message gives a null document and not half a tree.
    TXmlDoc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // fault is written only here. After a successful parse it keeps what the caller put in, which
    // XmlFault relies on when it starts with an empty string.
    if (!doc) {
        // The messages of libxml2 end with a line break, hence the trimmed() below.
        const xmlError *error = xmlGetLastError();
        fault = error && error->message
                    ? QStringLiteral("The XML message cannot be read (line %1): %2")
                          .arg(error->line)
                          .arg(QString::fromUtf8(error->message).trimmed())
                    : QStringLiteral("The XML message cannot be read");
    }
    // A null document is the sign of failure. Callers test it before they ask for the root
    // element.
    return doc;
}

// -- reading: children by local name, whatever namespace prefix the sender chose

xmlNode *Child(xmlNode *node, const char *name) {
    // A null node has no children and gives null, so lookups can be chained without tests in
    // between. Text nodes, such as the line breaks of an indented message, are skipped, and the
    // first child with the name wins.
    for (xmlNode *c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST name))
            return c;
    return nullptr;
}

// Walks down one name per level. If a level is missing, node becomes null and stays null through
// the remaining names, so the caller gets null and not the deepest element found.
xmlNode *Path(xmlNode *node, std::initializer_list<const char *> names) {
    for (const char *name : names)
        node = Child(node, name);
    return node;
}

// A missing element and an empty one both come out as empty text, so callers need only isEmpty().
// The content includes the text of all nested elements.
QString Text(xmlNode *node) {
    if (!node)
        return QString();
    // libxml2 allocates this copy and the caller owns it. It has to be freed with xmlFree, after
    // the QString has taken its own copy.
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content)).trimmed();
    xmlFree(content);
    return text;
}

// For example, {"Pharmacy", "Identification", "NCPDPID"} reads the text three levels below node,
// or gives empty text if one of the three is missing.
QString Text(xmlNode *node, std::initializer_list<const char *> names) {
    return Text(Path(node, names));
}

// "2026-12-29" or "2026-12-29T10:15:00Z" (a time in UTC, told in local time) as a day number.
QVariant DayOf(const QString &text, bool keepTime) {
    // Null stands for "no date" throughout: a column bound to it is stored as NULL, and an
    // equality test in SQL against it matches no row.
    if (text.isEmpty())
        return QVariant();
    // A date without a time parses here as well, as midnight local time.
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) {
        // If the time part cannot be read, the first ten characters may still hold a good day,
        // which is then taken at midnight.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid())
            return QVariant();
        when = QDateTime(date, QTime(0, 0));
    }
    // The conversion has to come before the rounding below, or the day would be the UTC one. At
    // five hours behind UTC, "2026-12-29T02:00:00Z" is 21:00 on December 28, and so gives the day
    // number of the 28th. A time without a zone is taken as local and left alone.
    if (when.timeSpec() != Qt::LocalTime)
        when = when.toLocalTime();
    // The whole part counts days and the fraction is the time of day: 06:00 adds 0.25, which floor
    // drops unless keepTime is set.
    const double value = QDateTimeToDateTime(when).Value();
    return keepTime ? value : std::floor(value);
}

// -- writing

struct TWriter {
    // Doc owns every node once Root is attached to it. Ns hangs on Root and is shared by the
    // elements added later, so the namespace is declared once, on the root element.
    TXmlDoc Doc{xmlNewDoc(BAD_CAST "1.0")};
    xmlNs *Ns = nullptr;
    xmlNode *Root = nullptr;

    TWriter() {
        // The element is made without a namespace because a namespace needs a node to be declared
        // on. It is declared on Root first and only then set as Root's own.
        Root = xmlNewNode(nullptr, BAD_CAST "Message");
        Ns = xmlNewNs(Root, BAD_CAST ScriptNamespace, nullptr);
        xmlSetNs(Root, Ns);
        xmlNewProp(Root, BAD_CAST "version", BAD_CAST "010");
        xmlNewProp(Root, BAD_CAST "release", BAD_CAST "006");
        xmlDocSetRootElement(Doc.get(), Root);
    }
    // This form writes the element even if nothing is put in it later, while the form with a value
    // leaves blank ones out. The returned node belongs to Doc and must not be freed.
    xmlNode *Add(xmlNode *parent, const char *name) {
        return xmlNewChild(parent, Ns, BAD_CAST name, nullptr);
    }
    // Text is escaped by libxml2; a blank value writes no element.
    void Add(xmlNode *parent, const char *name, const QString &value) {
        // Only the test trims. A value that is not blank is written with its outer spaces.
        if (!value.trimmed().isEmpty())
            xmlNewTextChild(parent, Ns, BAD_CAST name, BAD_CAST value.toUtf8().constData());
    }
    // Gives indented UTF-8 with an XML declaration. The QByteArray copies the buffer, so libxml2's
    // own buffer can be freed before returning.
    QByteArray Bytes() const {
        xmlChar *buffer = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(Doc.get(), &buffer, &size, "UTF-8", 1);
        QByteArray bytes(reinterpret_cast<const char *>(buffer), size);
        xmlFree(buffer);
        return bytes;
    }
};

// Drops the time of day. Null gives empty text, which TWriter::Add then leaves out, so an unknown
// date produces no element.
QString IsoDate(const QVariant &day) {
    if (day.isNull())
        return QString();
    return DateTimeToQDateTime(TDateTime(day.toDouble())).date().toString(Qt::ISODate);
}

// UTC in ISO form ends in "Z", which is what makes DayOf convert such a time back to local time on
// reading.
QString SentTime() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// One shape for both ends of a message: Pharmacy fills NCPDPID, Name and Phone, Prescriber fills
// NPI, the three name parts and Phone. The fields that do not apply stay empty.
struct TParty {
    QString NCPDPID, Name, NPI, LastName, FirstName, MiddleName, Phone;
};

// An unknown ID is no error here. It gives a party with all fields empty.
TParty Pharmacy(const QSqlDatabase &db, const QString &pharmacyID) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT COALESCE(NCPDPID, ''), PHARMACYNAME, "
                                             "COALESCE(PHONENUMBER, '') FROM Pharmacy WHERE "
                                             "PHARMACYID = ?"),
                              {pharmacyID});
    TParty p;
    if (q.next()) {
        p.NCPDPID = q.value(0).toString();
        p.Name = q.value(1).toString();
        p.Phone = q.value(2).toString();
    }
    return p;
}

// The phone number is that of the office with ID 1, not one of the doctor's own. A doctor ID
// without a row, such as the 0 that callers put in place of NULL, leaves all fields empty.
TParty Prescriber(const QSqlDatabase &db, qint32 doctorID) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT COALESCE(NPINUMBER, ''), LastName, FirstName, "
                                             "MiddleName, COALESCE((SELECT PhoneNumber FROM Office "
                                             "WHERE OfficeID = 1), '') FROM Doctors WHERE "
                                             "DoctorID = ?"),
                              {doctorID});
    TParty p;
    if (q.next()) {
        p.NPI = q.value(0).toString();
        p.LastName = q.value(1).toString();
        p.FirstName = q.value(2).toString();
        p.MiddleName = q.value(3).toString();
        p.Phone = q.value(4).toString();
    }
    return p;
}

// Blank relatesTo, rxReference and orderNumber leave no element behind. For a new prescription
// orderNumber is the medication ID. When a pharmacy sends it back in a renewal request,
// ImportRenewalRequest finds the patient and prescriber by it.
void AddHeader(TWriter &w, const TParty &pharmacy, const QString &senderID,
               const QString &messageID, const QString &relatesTo, const QString &rxReference,
               const QString &orderNumber) {
    xmlNode *header = w.Add(w.Root, "Header");
    // To and From are made directly and not through w.Add, because they must exist even when the
    // ID is blank: the Qualifier attribute needs a node to sit on.
    xmlNode *to = xmlNewTextChild(header, w.Ns, BAD_CAST "To",
                                  BAD_CAST pharmacy.NCPDPID.toUtf8().constData());
    xmlNewProp(to, BAD_CAST "Qualifier", BAD_CAST "P");
    xmlNode *from =
        xmlNewTextChild(header, w.Ns, BAD_CAST "From", BAD_CAST senderID.toUtf8().constData());
    xmlNewProp(from, BAD_CAST "Qualifier", BAD_CAST "C");
    w.Add(header, "MessageID", messageID);
    w.Add(header, "RelatesToMessageID", relatesTo);
    w.Add(header, "SentTime", SentTime());
    w.Add(header, "RxReferenceNumber", rxReference);
    w.Add(header, "PrescriberOrderNumber", orderNumber);
}

// The patient's ID is written before the row is checked, so a patient who is not found still
// leaves a Patient element with the ID and nothing else.
void AddPatient(TWriter &w, xmlNode *parent, const QSqlDatabase &db, qint32 patientID) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT LastName, FirstName, MiddleName, "
                                             "COALESCE(Sex, ''), BirthDate FROM Patients WHERE "
                                             "PatientID = ?"),
                              {patientID});
    xmlNode *patient = w.Add(parent, "Patient");
    w.Add(w.Add(patient, "Identification"), "PatientID", QString::number(patientID));
    if (!q.next())
        return;
    xmlNode *name = w.Add(patient, "Name");
    w.Add(name, "LastName", q.value(0).toString());
    w.Add(name, "FirstName", q.value(1).toString());
    w.Add(name, "MiddleName", q.value(2).toString());
    // SCRIPT takes a one-letter gender: "Female" becomes "F". A blank sex writes no element.
    w.Add(patient, "Gender", q.value(3).toString().left(1).toUpper());
    if (!q.value(4).isNull())
        w.Add(w.Add(patient, "DateOfBirth"), "Date", IsoDate(q.value(4)));
}

void AddPharmacy(TWriter &w, xmlNode *parent, const TParty &pharmacy) {
    xmlNode *node = w.Add(parent, "Pharmacy");
    w.Add(w.Add(node, "Identification"), "NCPDPID", pharmacy.NCPDPID);
    w.Add(node, "StoreName", pharmacy.Name);
}

// The enclosing elements Identification, Name and CommunicationNumbers are written even if the
// doctor was not found. Only the blank values inside them are left out.
void AddPrescriber(TWriter &w, xmlNode *parent, const TParty &doctor) {
    xmlNode *node = w.Add(parent, "Prescriber");
    w.Add(w.Add(node, "Identification"), "NPI", doctor.NPI);
    xmlNode *name = w.Add(node, "Name");
    w.Add(name, "LastName", doctor.LastName);
    w.Add(name, "FirstName", doctor.FirstName);
    w.Add(name, "MiddleName", doctor.MiddleName);
    w.Add(w.Add(node, "CommunicationNumbers"), "PrimaryTelephone", doctor.Phone);
}

// Refills as the code list of refill quantities names them: "A" with a count, "N" as needed.
void AddRefills(TWriter &w, xmlNode *medication, int refills) {
    // 3 refills give "A" with the value 3, and 0 gives "A" with the value 0. A negative count
    // gives "N" and no value.
    xmlNode *node = w.Add(medication, "Refills");
    w.Add(node, "Qualifier", refills < 0 ? QStringLiteral("N") : QStringLiteral("A"));
    if (refills >= 0)
        w.Add(node, "Value", QString::number(refills));
}

// Reads one setting from a column that holds "NAME=value" lines. The column name is pasted into
// the SQL because a name cannot be bound as a parameter, so callers must pass fixed names and
// never text from a message or a user.
QString ProfileOption(const QSqlDatabase &db, const QString &profileID, const QString &column,
                      const QString &name) {
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral("SELECT COALESCE(%1, '') FROM EDIPROFILESEPRESCRIBE WHERE EDIPROFILEID = ?")
            .arg(column),
        {profileID});
    if (!q.next())
        return QString();
    // Trimming also removes the carriage return of Windows line ends. The first line with the name
    // wins.
    for (const QString &line : q.value(0).toString().split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // The "=" is part of the comparison, so a longer name that merely begins the same way does
        // not match. For "senderid=ABC" and the name SENDERID, the cut is at 8 + 1 and leaves
        // "ABC".
        if (trimmed.startsWith(name + QLatin1Char('='), Qt::CaseInsensitive))
            return trimmed.mid(name.size() + 1);
    }
    return QString();
}

void Notice(const QSqlDatabase &db, const QVariant &userID, const char *plugIn,
            const QString &message, const QString &data) {
    if (userID.isNull() || userID.toInt() <= 0)
        return; // nobody sent it from here: nobody to tell
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO CHERXNOTICES (USERID, PLUGINID, MESSAGE, DATA) VALUES "
                               "(?, ?, ?, ?)"),
                {userID.toInt(), QLatin1String(plugIn), message, data});
}

// Gives "Last, First", or just the last name when the first is blank. A null or unknown patient
// gives empty text, as happens when the medication behind an answer no longer exists.
QString PatientName(const QSqlDatabase &db, const QVariant &patientID) {
    QSqlQuery q = LocalSqlRun(
        db, QStringLiteral("SELECT LastName, FirstName FROM Patients WHERE PatientID = ?"),
        {patientID});
    if (!q.next())
        return QString();
    const QString first = q.value(1).toString().trimmed();
    return q.value(0).toString().trimmed() +
           (first.isEmpty() ? QString() : QStringLiteral(", ") + first);
}

// -- incoming

struct TDrug {
    // The QVariant fields are null when the message has no readable value, so "not given" is
    // stored as NULL and is not mixed up with zero.
    QString Description, Directions, PotencyUnit, RefillsQualifier, Note, NDC, Substitutions;
    QVariant Quantity, Refills, Written;
};

// node may be null, as when a request lacks one of its two medication blocks. The texts are then
// empty, the numbers and the date null, and Substitutions is "T", since anything but the code "1"
// counts as allowed.
TDrug ReadDrug(xmlNode *node) {
    TDrug d;
    d.Description = Text(node, {"DrugDescription"});
    d.NDC = Text(node, {"DrugCoded", "ProductCode"});
    d.Directions = Text(node, {"Directions"});
    const QString quantity = Text(node, {"Quantity", "Value"});
    bool ok = false;
    const double value = quantity.toDouble(&ok);
    d.Quantity = ok ? QVariant(value) : QVariant();
    d.PotencyUnit = Text(node, {"Quantity", "PotencyUnitCode"});
    d.RefillsQualifier = Text(node, {"Refills", "Qualifier"});
    // toInt sets ok afresh, so the outcome for the quantity does not carry over. With the
    // qualifier "N" and no value, Refills is null and not 0, which would mean no refills at all.
    const int refills = Text(node, {"Refills", "Value"}).toInt(&ok);
    d.Refills = ok ? QVariant(refills) : QVariant();
    d.Written = DayOf(Text(node, {"WrittenDate", "Date"}), false);
    // SCRIPT's substitution code: 0 substitution allowed, 1 dispense as written.
    d.Substitutions = Text(node, {"Substitutions"}) == QLatin1String("1") ? QStringLiteral("F")
                                                                          : QStringLiteral("T");
    d.Note = Text(node, {"Note"});
    return d;
}

// A code missing from the table is returned as it came, so the stored request still shows what the
// pharmacy sent.
QString PotencyUnitName(const QSqlDatabase &db, const QString &code) {
    if (code.isEmpty())
        return QString();
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral("SELECT POTENCYUNITNAME FROM CHPOTENCYUNITCODES WHERE POTENCYUNITCODE = ?"),
        {code});
    return q.next() ? q.value(0).toString() : code;
}

// All checks come before the single INSERT, so a refused request leaves no row. The returned
// sentence names the first check that failed.
QString ImportRenewalRequest(const QSqlDatabase &db, const QString &profileID,
                             const QString &fileID, xmlNode *root, xmlNode *request) {
    xmlNode *header = Child(root, "Header");
    // The ID is required because the duplicate check below needs it and the response must later
    // name it as the message it relates to.
    const QString messageID = Text(header, {"MessageID"});
    if (messageID.isEmpty())
        return QStringLiteral("The renewal request has no message ID.");
    // The check is per profile: the same ID arriving through another profile is stored as a
    // request of its own.
    if (LocalSqlRun(db,
                    QStringLiteral("SELECT 1 FROM CHREFILLREQUEST WHERE EDIPROFILEID = ? AND "
                                   "MESSAGEID = ?"),
                    {profileID, messageID})
            .next())
        return QStringLiteral("The renewal request %1 is stored already.").arg(messageID);
    // The test against '' in the query keeps a request without an NCPDP ID from being matched to a
    // pharmacy stored with a blank one.
    const QString ncpdp = Text(request, {"Pharmacy", "Identification", "NCPDPID"});
    QSqlQuery pharmacy = LocalSqlRun(
        db, QStringLiteral("SELECT PHARMACYID FROM Pharmacy WHERE NCPDPID = ? AND NCPDPID <> ''"),
        {ncpdp});
    if (!pharmacy.next())
        return QStringLiteral("The pharmacy with the NCPDP ID \"%1\" is not known.").arg(ncpdp);
    const QString pharmacyID = pharmacy.value(0).toString();
    pharmacy.finish();

    // The order number of the NewRx it renews names the prescription, and so the patient and
    // prescriber; without one, the patient by name and birth date and the prescriber by NPI.
    const QString orderNumber = Text(header, {"PrescriberOrderNumber"});
    // The location is known only through the prescription itself. If the order number is missing
    // or finds nothing, it stays 0.
    QVariant patientID, doctorID, locationID = 0;
    if (!orderNumber.isEmpty()) {
        QSqlQuery med = LocalSqlRun(db,
                                    QStringLiteral("SELECT PATIENTID, DOCTORID, "
                                                   "COALESCE(LOCATIONID, 0) FROM ChMed WHERE "
                                                   "MEDICATIONID = ?"),
                                    {orderNumber});
        if (med.next()) {
            patientID = med.value(0);
            doctorID = med.value(1);
            locationID = med.value(2);
        }
    }
    xmlNode *patient = Child(request, "Patient");
    // The name search runs only if the order number gave no patient. An order that was found is
    // trusted over the name in the message.
    if (patientID.isNull()) {
        // Without a readable birth date this is null and the comparison below matches nobody, so a
        // name alone never picks a patient.
        const QVariant birth = DayOf(Text(patient, {"DateOfBirth", "Date"}), false);
        // Two rows are enough to tell a unique match from an ambiguous one, hence LIMIT 2.
        QSqlQuery found = LocalSqlRun(
            db,
            QStringLiteral("SELECT PatientID FROM Patients WHERE upper(LastName) = upper(?) AND "
                           "upper(FirstName) = upper(?) AND BirthDate = ? LIMIT 2"),
            {Text(patient, {"Name", "LastName"}), Text(patient, {"Name", "FirstName"}), birth});
        if (found.next())
            patientID = found.value(0);
        // A second row means that name and birth date do not decide, and the request is refused so
        // that it is not filed under the wrong patient.
        if (found.next())
            return QStringLiteral("More than one patient matches the renewal request %1.")
                .arg(messageID);
    }
    if (patientID.isNull())
        return QStringLiteral("No patient matches the renewal request %1.").arg(messageID);
    // Checked apart from the patient, because a prescription can name its patient and still hold
    // no doctor, as null or as a number that is not positive. Then the NPI in the message decides.
    if (doctorID.isNull() || doctorID.toInt() <= 0) {
        const QString npi = Text(request, {"Prescriber", "Identification", "NPI"});
        QSqlQuery found = LocalSqlRun(
            db,
            QStringLiteral("SELECT DoctorID FROM Doctors WHERE NPINUMBER = ? AND NPINUMBER <> ''"),
            {npi});
        if (found.next())
            doctorID = found.value(0);
    }
    if (doctorID.isNull() || doctorID.toInt() <= 0)
        return QStringLiteral("No prescriber of the practice matches the renewal request %1.")
            .arg(messageID);

    // Both blocks are stored side by side: what the pharmacy dispensed and what was prescribed.
    // SendRenewalResponse prefers the prescribed values and falls back on the dispensed ones.
    const TDrug disp = ReadDrug(Child(request, "MedicationDispensed"));
    const TDrug pres = ReadDrug(Child(request, "MedicationPrescribed"));
    // Here the time of day is kept. If the message has no readable sending time, the time of
    // import stands in.
    QVariant sent = DayOf(Text(header, {"SentTime"}), true);
    if (sent.isNull())
        sent = Now().Value();
    // The values are bound by position, so a new column has to be added at the same place in the
    // column list and the value list, with one more placeholder. The row gets a key of its own,
    // apart from the sender's message ID. The NDC is stored for the dispensed drug only.
    LocalSqlRun(
        db,
        QStringLiteral(
            "INSERT INTO CHREFILLREQUEST (REFILLREQUESTID, MESSAGEID, EDIFILEID, EDIPROFILEID, "
            "SENTDATETIME, PATIENTID, DOCTORID, LOCATIONID, PHARMACYID, RXREFERENCENUMBER, "
            "PRESCRIBERORDERNUMBER, DISPDESCRIPTION, DISPDIRECTIONS, DISPQTY, "
            "DISPPOTENCYUNITNAME, DISPREFILLSQTYQUAL, DISPREFILLS, DISPWRITTENDATE, "
            "DISPSUBSALLOWED, DISPNOTE, DISPNDC, PRESDESCRIPTION, PRESDIRECTIONS, PRESQTY, "
            "PRESPOTENCYUNITNAME, PRESREFILLSQTYQUAL, PRESREFILLS, PRESWRITTENDATE, "
            "PRESSUBSALLOWED, PRESNOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {NewMessageID(),
         messageID,
         fileID,
         profileID,
         sent,
         patientID,
         doctorID,
         locationID,
         pharmacyID,
         Text(header, {"RxReferenceNumber"}),
         orderNumber,
         disp.Description,
         disp.Directions,
         disp.Quantity,
         PotencyUnitName(db, disp.PotencyUnit),
         disp.RefillsQualifier,
         disp.Refills,
         disp.Written,
         disp.Substitutions,
         disp.Note,
         disp.NDC,
         pres.Description,
         pres.Directions,
         pres.Quantity,
         PotencyUnitName(db, pres.PotencyUnit),
         pres.RefillsQualifier,
         pres.Refills,
         pres.Written,
         pres.Substitutions,
         pres.Note});
    return QString();
}

// A Status or Verify tells that a message arrived; an Error that it did not.
// What an answer is about: the sent message's own row, as its query finds it (key, sender,
// patient, drug), and what to tell the sender.
struct TAnsweredKind {
    // Takes one placeholder, the ID of the answered message. ImportAnswer reads the result by
    // position, so the four columns must keep this order: key, sender, patient, drug.
    const char *Sql;
    const char *What;
    const char *ErrorPlugIn;
    const char *VerifyPlugIn;
    const char *KeyName;
};

// New kinds belong after the first entry, because ImportAnswer recognises a prescription by the
// address of entry 0. The LEFT JOINs let an answer find its outbox row even if the medication or
// drug is gone; the drug name is then empty. A renewal response is found by REFILLRESPONSEID,
// which SendRenewalResponse also used as its message ID.
const TAnsweredKind AnsweredKinds[] = {
    {"SELECT o.MEDICATIONID, o.USERID, m.PATIENTID, COALESCE(NULLIF(d.TRADENAME, ''), "
     "m.MEDICATIONNAME, '') FROM CHPRESCRIPTIONOUTBOX o LEFT JOIN ChMed m ON m.MEDICATIONID = "
     "o.MEDICATIONID LEFT JOIN CHDRUGS d ON d.DRUGID = m.DRUGID WHERE o.MESSAGEID = ?",
     "prescription", NewRxErrorPlugIn, NewRxVerifyPlugIn, "MEDICATIONID"},
    {"SELECT REFILLRESPONSEID, RESPONDEDBYUSERID, PATIENTID, COALESCE(DISPDESCRIPTION, '') FROM "
     "CHREFILLREQUEST WHERE REFILLRESPONSEID = ?",
     "refill response", RefillErrorPlugIn, RefillVerifyPlugIn, "REFILLRESPONSEID"},
};

// Tries the kinds in turn, tells the sender about the first one that knows the ID and stops there.
// An ID that no kind knows is returned as a refusal.
QString ImportAnswer(const QSqlDatabase &db, xmlNode *root, bool error) {
    xmlNode *header = Child(root, "Header");
    const QString relatesTo = Text(header, {"RelatesToMessageID"});
    if (relatesTo.isEmpty())
        return QStringLiteral("The answer names no message it answers.");
    // In a Status or Verify there is no Error element, so Path gives null and the reason is empty.
    // The reason is cut to 200 characters to keep the notice short.
    const QString reason = Text(Path(root, {"Body", "Error"}), {"Description"}).left(200).trimmed();
    for (const TAnsweredKind &kind : AnsweredKinds) {
        QSqlQuery sent = LocalSqlRun(db, QLatin1String(kind.Sql), {relatesTo});
        if (!sent.next())
            continue;
        const QString what = QLatin1String(kind.What);
        const QString patient = PatientName(db, sent.value(2));
        // All texts go into one arg() call, which fills the places in a single pass. With chained
        // calls, a drug name that itself holds a percent sign and a digit could be taken for a
        // place to fill.
        const QString message =
            error ? QStringLiteral("The %1 of %2 for %3 came back with an error%4")
                        .arg(what, sent.value(3).toString(), patient,
                             reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
                  : QStringLiteral("The pharmacy received the %1 of %2 for %3")
                        .arg(what, sent.value(3).toString(), patient);
        // The first arg() fills %1 as the lowest number, and the second fills %2 and %3. The
        // result is two lines, such as "PATIENTID=12" and "MEDICATIONID=" with the key.
        Notice(db, sent.value(1), error ? kind.ErrorPlugIn : kind.VerifyPlugIn, message,
               QStringLiteral("PATIENTID=%1\n%2=%3")
                   .arg(sent.value(2).toInt())
                   .arg(QLatin1String(kind.KeyName), sent.value(0).toString()));
        // Ends the read first, because for a prescription the UPDATE below changes the very table
        // this query was reading.
        sent.finish();
        // A prescription that did not arrive waits to be routed again.
        if (error && &kind == &AnsweredKinds[0])
            LocalSqlRun(db,
                        QStringLiteral("UPDATE CHPRESCRIPTIONOUTBOX SET STATUS = 'E' WHERE "
                                       "MESSAGEID = ?"),
                        {relatesTo});
        return QString();
    }
    return QStringLiteral("No message of this practice has the ID %1.").arg(relatesTo);
}

} // namespace

QString ProfileTypeID() {
    return EPrescribingTypeID;
}

// Only the message is kept; the tree is freed at once. An empty result means well-formed XML, not
// that it is a SCRIPT message, which ImportFile checks.
QString XmlFault(const QByteArray &bytes) {
    QString fault;
    ParseXml(bytes, fault);
    return fault;
}

// Sorting by name and then by ID makes the choice repeatable when several active profiles share
// the type. Empty text means there is none.
QString ActiveProfileOfType(const QSqlDatabase &db, const QString &typeID) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT EDIProfileID FROM EDIPROFILES WHERE "
                                             "EDIPROFILETYPEID = ? AND EDIProfileInactive <> 'T' "
                                             "ORDER BY EDIProfileName, EDIProfileID LIMIT 1"),
                              {typeID});
    return q.next() ? q.value(0).toString() : QString();
}

// Returns false, with nothing written, if no history profile is active or the request does not
// exist.
bool SendHistoryRequest(const QSqlDatabase &db, const QString &requestID) {
    const QString profileID = ActiveProfileOfType(db, MedicationHistoryTypeID);
    if (profileID.isEmpty())
        return false;
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT PATIENTID, COALESCE(DOCTORID, 0), ALLDATES, "
                                             "STARTDATE, ENDDATE, COALESCE(CONSENTTYPE, '') FROM "
                                             "CHMEDHXREQUEST WHERE MEDICATIONHISTORYREQUESTID = ?"),
                              {requestID});
    if (!q.next())
        return false;
    const qint32 patientID = q.value(0).toInt();
    const qint32 doctorID = q.value(1).toInt();
    // Only a stored "F" limits the request to a range; null or any other value asks for all dates.
    const bool allDates = q.value(2).toString() != QLatin1String("F");
    const QVariant start = q.value(3), end = q.value(4);
    const QString consent = q.value(5).toString();
    // The values were copied above because a finished query can no longer be read.
    q.finish();
    QString sender;
    {
        // ProfileOption is tied to the table of the e-prescribing profiles. History profiles keep
        // their options in this other table, so the lines are read here.
        QSqlQuery options = LocalSqlRun(
            db,
            QStringLiteral("SELECT COALESCE(FORMATOPTIONS, '') FROM EDIPROFILESMEDHIST WHERE "
                           "EDIPROFILEID = ?"),
            {profileID});
        if (options.next())
            for (const QString &line : options.value(0).toString().split(QLatin1Char('\n')))
                if (line.trimmed().startsWith(QLatin1String("SENDERID="), Qt::CaseInsensitive))
                    sender = line.trimmed().mid(9);
    }
    const QString messageID = NewMessageID();
    TWriter w;
    // AddHeader addresses a pharmacy by its NCPDP ID. This request goes to the fixed recipient
    // "PBM", so the header is built here.
    xmlNode *header = w.Add(w.Root, "Header");
    xmlNode *to = xmlNewTextChild(header, w.Ns, BAD_CAST "To", BAD_CAST "PBM");
    xmlNewProp(to, BAD_CAST "Qualifier", BAD_CAST "P");
    xmlNode *from =
        xmlNewTextChild(header, w.Ns, BAD_CAST "From", BAD_CAST sender.toUtf8().constData());
    xmlNewProp(from, BAD_CAST "Qualifier", BAD_CAST "C");
    w.Add(header, "MessageID", messageID);
    w.Add(header, "SentTime", SentTime());
    xmlNode *body = w.Add(w.Add(w.Root, "Body"), "RxHistoryRequest");
    AddPrescriber(w, body, Prescriber(db, doctorID));
    AddPatient(w, body, db, patientID);
    xmlNode *medication = w.Add(body, "MedicationPrescribed");
    // For all dates, MedicationPrescribed is left without a range. For a range, a missing start or
    // end date just leaves its element out.
    if (!allDates) {
        xmlNode *range = w.Add(medication, "RequestedDates");
        w.Add(range, "StartDate", IsoDate(start));
        w.Add(range, "EndDate", IsoDate(end));
    }
    w.Add(body, "Consent", consent);
    const QString fileID = StoreOutgoingEDIFileOfFormat(
        db, profileID, HistoryRequestFormatID,
        QStringLiteral("RxHistoryRequest-%1.xml").arg(messageID), w.Bytes());
    // ImportHistoryFile finds the request by this MESSAGEID. Without it the response would be
    // refused as belonging to no pending request.
    LocalSqlRun(db,
                QStringLiteral("UPDATE CHMEDHXREQUEST SET MESSAGEID = ?, EDIFILEID = ? WHERE "
                               "MEDICATIONHISTORYREQUESTID = ?"),
                {messageID, fileID, requestID});
    return true;
}

// The profile is not used: the request is found by the message ID alone.
QString ImportHistoryFile(const QSqlDatabase &db, const QString &, const QString &fileID,
                          const QByteArray &bytes) {
    QString fault;
    const TXmlDoc doc = ParseXml(bytes, fault);
    if (!doc)
        return fault;
    xmlNode *root = xmlDocGetRootElement(doc.get());
    if (!root || !Path(root, {"Body", "RxHistoryResponse"}))
        return QStringLiteral("The file is not a medication history response.");
    const QString relatesTo = Text(root, {"Header", "RelatesToMessageID"});
    // Only a request without a response counts as pending, so a second response to the same
    // message is refused and cannot replace the first.
    QSqlQuery request = LocalSqlRun(db,
                                    QStringLiteral("SELECT MEDICATIONHISTORYREQUESTID FROM "
                                                   "CHMEDHXREQUEST WHERE MESSAGEID = ? AND "
                                                   "MEDICATIONHISTORYRESPONSEID IS NULL"),
                                    {relatesTo});
    if (!request.next())
        return QStringLiteral("No pending medication history request has the message ID %1.")
            .arg(relatesTo);
    const QString requestID = request.value(0).toString();
    request.finish();
    const QString responseID = NewMessageID();
    // The whole message is stored as it arrived. The response row is written before the request is
    // pointed at it, so the request never names a row that does not exist yet.
    LocalSqlRun(db,
                QStringLiteral("INSERT INTO CHMEDHXRESPONSE (MEDICATIONHISTORYRESPONSEID, "
                               "MEDICATIONHISTORYREQUESTID, RESPONSEDATE, EDIFILEID, "
                               "RESPONSEDATA) VALUES (?, ?, ?, ?, ?)"),
                {responseID, requestID, Now().Value(), fileID, bytes});
    LocalSqlRun(db,
                QStringLiteral("UPDATE CHMEDHXREQUEST SET MEDICATIONHISTORYRESPONSEID = ? WHERE "
                               "MEDICATIONHISTORYREQUESTID = ?"),
                {responseID, requestID});
    return QString();
}

// The comparison in ORDER BY is 1 for the preferred profile and 0 for the others, so sorting it
// downwards puts the preferred one first. With active profiles A and B and B preferred, B is
// chosen; if B is inactive, the filter drops it and A is used.
QString SendingProfile(const QSqlDatabase &db, const QString &preferred) {
    QSqlQuery q = LocalSqlRun(db,
                              QStringLiteral("SELECT EDIProfileID FROM EDIPROFILES WHERE "
                                             "EDIPROFILETYPEID = ? AND EDIProfileInactive <> 'T' "
                                             "ORDER BY EDIProfileID = ? DESC, EDIProfileName, "
                                             "EDIProfileID LIMIT 1"),
                              {EPrescribingTypeID, preferred});
    return q.next() ? q.value(0).toString() : QString();
}

// Returns false, with nothing written, if no profile is active, the outbox row does not exist, its
// route is not "E" or its medication is gone.
bool SendNewRx(const QSqlDatabase &db, const QString &outboxID) {
    const QString profileID = SendingProfile(db, QString());
    if (profileID.isEmpty())
        return false;
    // COALESCE takes the first value that is not NULL: the medication's own instructions come
    // before the drug's stored ones, and the created date before the start date. For the drug
    // name, NULLIF also turns a blank trade name into NULL, so that the medication's own name is
    // used. The NDC parts are joined without hyphens.
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral(
            "SELECT o.PHARMACYID, m.MEDICATIONID, m.PATIENTID, COALESCE(m.DOCTORID, 0), "
            "COALESCE(NULLIF(d.TRADENAME, ''), m.MEDICATIONNAME, ''), m.QUANTITY, "
            "COALESCE(m.POTENCYUNITCODE, ''), COALESCE(m.INSTRUCTIONS, i.DRUGINSTRUCTIONS, ''), "
            "COALESCE(m.REFILLS, 0), COALESCE(m.CREATEDDATE, m.STARTDATE), m.ALLOWSUBSTITUTES, "
            "COALESCE(m.NOTESTOPHARMACY, ''), COALESCE(m.REFILLRESPONSEID, ''), "
            "COALESCE(m.RXREFERENCENUMBER, ''), COALESCE((SELECT n.NDC5 || n.NDC4 || n.NDC2 FROM "
            "CHDRUGNDC n WHERE n.DRUGFORMID = m.DRUGFORMID LIMIT 1), '') FROM "
            "CHPRESCRIPTIONOUTBOX o JOIN ChMed m ON m.MEDICATIONID = o.MEDICATIONID LEFT JOIN "
            "CHDRUGS d ON d.DRUGID = m.DRUGID LEFT JOIN ChDrInst i ON i.DRUGINSTRUCTIONSID = "
            "m.DRUGINSTRUCTIONSID WHERE o.OUTBOXID = ? AND o.ROUTE = 'E'"),
        {outboxID});
    if (!q.next())
        return false;
    const QString pharmacyID = q.value(0).toString();
    const QString medicationID = q.value(1).toString();
    const qint32 patientID = q.value(2).toInt();
    const qint32 doctorID = q.value(3).toInt();
    const QString drug = q.value(4).toString();
    const QVariant quantity = q.value(5);
    const QString potency = q.value(6).toString();
    const QString directions = q.value(7).toString();
    const int refills = q.value(8).toInt();
    const QVariant written = q.value(9);
    // Only a stored "T" allows substitution. Null and anything else are sent as dispense as
    // written.
    const bool substitutions = q.value(10).toString() == QLatin1String("T");
    const QString note = q.value(11).toString();
    const QString refillResponseID = q.value(12).toString();
    const QString rxReference = q.value(13).toString();
    const QString ndc = q.value(14).toString();
    q.finish();

    // The request this prescription follows its denial of.
    QString relatesTo;
    // Only a prescription written after a renewal was denied carries a response ID. Its message
    // relates to the pharmacy's original request, and not to the denial sent in between.
    if (!refillResponseID.isEmpty()) {
        QSqlQuery request = LocalSqlRun(db,
                                        QStringLiteral("SELECT MESSAGEID FROM CHREFILLREQUEST "
                                                       "WHERE REFILLRESPONSEID = ?"),
                                        {refillResponseID});
        if (request.next())
            relatesTo = request.value(0).toString();
        request.finish();
        // The request moves to "C" only from "N"; one in any other status is left as it is.
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHREFILLREQUEST SET STATUS = 'C' WHERE "
                                   "REFILLRESPONSEID = ? AND STATUS = 'N'"),
                    {refillResponseID});
    }
    const TParty pharmacy = Pharmacy(db, pharmacyID);
    const QString messageID = NewMessageID();
    TWriter w;
    AddHeader(w, pharmacy,
              ProfileOption(db, profileID, QStringLiteral("NEWRXFORMATOPTIONS"),
                            QStringLiteral("SENDERID")),
              messageID, relatesTo, rxReference, medicationID);
    xmlNode *newRx = w.Add(w.Add(w.Root, "Body"), "NewRx");
    AddPharmacy(w, newRx, pharmacy);
    AddPrescriber(w, newRx, Prescriber(db, doctorID));
    AddPatient(w, newRx, db, patientID);
    xmlNode *medication = w.Add(newRx, "MedicationPrescribed");
    w.Add(medication, "DrugDescription", drug);
    // The container is written first and then fetched again with Child, as the code is one level
    // further down. Without an NDC, DrugCoded stays empty.
    w.Add(medication, "DrugCoded");
    w.Add(Child(medication, "DrugCoded"), "ProductCode", ndc);
    xmlNode *qty = w.Add(medication, "Quantity");
    // Up to 12 significant digits without trailing zeros: 30.0 gives "30" and 0.5 gives "0.5". A
    // null quantity gives no Value, where a plain conversion would have sent 0.
    w.Add(qty, "Value",
          quantity.isNull() ? QString() : QString::number(quantity.toDouble(), 'g', 12));
    w.Add(qty, "PotencyUnitCode", potency);
    w.Add(medication, "Directions", directions);
    AddRefills(w, medication, refills);
    // The reverse of ReadDrug: "0" allows substitution and "1" asks to dispense as written.
    w.Add(medication, "Substitutions", substitutions ? QStringLiteral("0") : QStringLiteral("1"));
    // Without this test an unknown date would leave an empty WrittenDate element, because only the
    // inner Date is skipped when blank.
    if (!written.isNull())
        w.Add(w.Add(medication, "WrittenDate"), "Date", IsoDate(written));
    w.Add(medication, "Note", note);
    const QString fileID = StoreOutgoingEDIFileOfFormat(
        db, profileID, NewRxFormatID, QStringLiteral("NewRx-%1.xml").arg(messageID), w.Bytes());
    // Runs after the file is stored because it needs the file's ID. ImportAnswer later finds the
    // row by this MESSAGEID and sets the status to "E" if the pharmacy reports an error.
    LocalSqlRun(db,
                QStringLiteral("UPDATE CHPRESCRIPTIONOUTBOX SET STATUS = 'S', MESSAGEID = ?, "
                               "EDIFILEID = ? WHERE OUTBOXID = ?"),
                {messageID, fileID, outboxID});
    return true;
}

// Unlike SendNewRx, which returns false, this raises EROException when the request is missing or
// no profile can send. It returns the ID of the stored file. The query stays open to the end, as
// its values are read while the message is built.
QString SendRenewalResponse(const QSqlDatabase &db, const QString &refillRequestID) {
    QSqlQuery q = LocalSqlRun(
        db,
        QStringLiteral("SELECT EDIPROFILEID, MESSAGEID, PHARMACYID, PATIENTID, DOCTORID, "
                       "COALESCE(RXREFERENCENUMBER, ''), COALESCE(PRESCRIBERORDERNUMBER, ''), "
                       "REFILLRESPONSEID, RESPONSEACTION, COALESCE(DENIALREASONCODE, ''), "
                       "COALESCE(REFILLNOTES, ''), NEWREFILLQUANTITY, "
                       "COALESCE(PRESDESCRIPTION, DISPDESCRIPTION, ''), "
                       "COALESCE(PRESDIRECTIONS, DISPDIRECTIONS, ''), COALESCE(PRESQTY, DISPQTY), "
                       "COALESCE(DISPNDC, '') FROM CHREFILLREQUEST WHERE REFILLREQUESTID = ?"),
        {refillRequestID});
    if (!q.next())
        throw EROException(
            QStringLiteral("The refill request %1 does not exist.").arg(refillRequestID));
    // Prefers the profile the request came in through and falls back on another active one if that
    // is no longer in use.
    const QString profileID = SendingProfile(db, q.value(0).toString());
    if (profileID.isEmpty())
        throw EROException(QStringLiteral("No active ePrescribing profile can send the refill "
                                          "response."));
    const TParty pharmacy = Pharmacy(db, q.value(2).toString());
    // The row must already hold the response ID. It becomes the message ID, so that ImportAnswer
    // can find this row when the pharmacy answers.
    const QString responseID = q.value(7).toString();
    const int action = q.value(8).toInt();
    const QString reason = q.value(9).toString();
    const QString notes = q.value(10).toString();
    const int refills = q.value(11).toInt();

    TWriter w;
    // The sender ID comes from the options for renewal responses, or from those for new
    // prescriptions if it is blank there.
    AddHeader(w, pharmacy,
              ProfileOption(db, profileID, QStringLiteral("REFILLRESFORMATOPTIONS"),
                            QStringLiteral("SENDERID"))
                      .isEmpty()
                  ? ProfileOption(db, profileID, QStringLiteral("NEWRXFORMATOPTIONS"),
                                  QStringLiteral("SENDERID"))
                  : ProfileOption(db, profileID, QStringLiteral("REFILLRESFORMATOPTIONS"),
                                  QStringLiteral("SENDERID")),
              responseID, q.value(1).toString(), q.value(5).toString(), q.value(6).toString());
    xmlNode *body = w.Add(w.Add(w.Root, "Body"), "RxRenewalResponse");
    xmlNode *response = w.Add(body, "Response");
    // TRefillResponseAction: 0 approve, 1 deny, 2 deny with a new prescription to follow.
    if (action == 0) {
        // The Approved element is itself the answer and is written even without a note.
        xmlNode *approved = w.Add(response, "Approved");
        w.Add(approved, "Note", notes);
    } else {
        // The notes go out as DenialReason here, but as Note on an approval. An action other than
        // 0 and 2 is sent as a plain denial.
        xmlNode *denied = w.Add(response, action == 2 ? "DeniedNewPrescriptionToFollow" : "Denied");
        w.Add(denied, "ReasonCode", reason);
        w.Add(denied, "DenialReason", notes);
    }
    AddPharmacy(w, body, pharmacy);
    AddPrescriber(w, body, Prescriber(db, q.value(4).toInt()));
    AddPatient(w, body, db, q.value(3).toInt());
    xmlNode *medication = w.Add(body, "MedicationResponse");
    w.Add(medication, "DrugDescription", q.value(12).toString());
    w.Add(medication, "DrugCoded");
    w.Add(Child(medication, "DrugCoded"), "ProductCode", q.value(15).toString());
    w.Add(medication, "Directions", q.value(13).toString());
    // A denial grants no refills, so it names none.
    if (action == 0)
        AddRefills(w, medication, refills);
    const QString fileID = StoreOutgoingEDIFileOfFormat(
        db, profileID, RenewalResponseFormatID,
        QStringLiteral("RxRenewalResponse-%1.xml").arg(responseID), w.Bytes());
    LocalSqlRun(db,
                QStringLiteral(
                    "UPDATE CHREFILLREQUEST SET RESPONSEEDIFILEID = ? WHERE REFILLREQUESTID = ?"),
                {fileID, refillRequestID});
    return fileID;
}

// Chooses the importer by the first element inside Body. Empty text means the message was taken;
// otherwise the text is the reason it was not.
QString ImportFile(const QSqlDatabase &db, const QString &profileID, const QString &fileID,
                   const QByteArray &bytes) {
    QString fault;
    const TXmlDoc doc = ParseXml(bytes, fault);
    if (!doc)
        return fault;
    xmlNode *root = xmlDocGetRootElement(doc.get());
    // Compares the local name only, so any namespace prefix is accepted.
    if (!root || !xmlStrEqual(root->name, BAD_CAST "Message"))
        return QStringLiteral("The file is not an NCPDP SCRIPT message.");
    xmlNode *body = Child(root, "Body");
    // Every branch after the node type test returns, so just the first element counts; the loop
    // only steps over line breaks and comments before it.
    for (xmlNode *c = body ? body->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // Both element names carry the same request and are read alike.
        if (xmlStrEqual(c->name, BAD_CAST "RxRenewalRequest") ||
            xmlStrEqual(c->name, BAD_CAST "RefillRequest"))
            return ImportRenewalRequest(db, profileID, fileID, root, c);
        if (xmlStrEqual(c->name, BAD_CAST "Status") || xmlStrEqual(c->name, BAD_CAST "Verify"))
            return ImportAnswer(db, root, false);
        if (xmlStrEqual(c->name, BAD_CAST "Error"))
            return ImportAnswer(db, root, true);
        return QStringLiteral("The message %1 is not one this server takes.")
            .arg(QString::fromUtf8(reinterpret_cast<const char *>(c->name)));
    }
    // Also reached when Body is there but holds no element.
    return QStringLiteral("The message has no body.");
}

} // namespace EPrescribingMessages

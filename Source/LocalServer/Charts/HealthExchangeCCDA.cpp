/*
 * Turns a patient's chart into a C-CDA document, and a received document into exchange objects or
 * HTML. Outgoing, LoadHIE fills a THIE from the local database and BuildCCDA walks it by section,
 * adding each item through TBuilder as a narrative table row and as a coded entry. Incoming,
 * ReadCCDA and HumanReadable start with ParseSafely and IsClinicalDocument; the first then queries
 * the tree through TXPath, the second runs the built-in stylesheet. Nodes travel as plain pointers
 * owned by the TBuilder or TDocPtr, which must outlive them. Both directions share the section and
 * code system tables, so a change in writing affects reading.
 */
#include "HealthExchangeCCDA.h"

#include "LocalSql.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cmath>

namespace HealthExchangeCCDA {
namespace {

using namespace uHealthInfoExchangePersistentObjects;
namespace HP = uProblemPersistentObjects;
namespace HA = uAllergyPersistentObjects;
namespace HM = uMedicationPersistentObjects;
namespace HD = uDiagnosticTestResultPersistentObjects;

// Written as the default namespace by TBuilder::Root and bound to the prefix "c" by TXPath. XPath
// 1.0 has no default namespace, so a path step without "c:" would match nothing in a clinical
// document.
constexpr const char *HL7Namespace = "urn:hl7-org:v3";
constexpr const char *XsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Code systems by object identifier, with the names the exchange classes carry.
struct TCodeSystem {
    const char *OID;
    const char *Name;
};
// Searched from the top by CodeSystemName. The names end up in the codeSystemName attribute on
// writing and in the coding system of a read code, so changing one alters both the documents and
// what an import stores.
constexpr TCodeSystem CodeSystems[] = {
    {"2.16.840.1.113883.6.96", "SNOMED-CT"}, {"2.16.840.1.113883.6.90", "ICD10-CM"},
    {"2.16.840.1.113883.6.103", "ICD9-CM"},  {"2.16.840.1.113883.6.88", "RxNorm"},
    {"2.16.840.1.113883.6.1", "LOINC"},      {"2.16.840.1.113883.6.12", "CPT-4"},
};
// These identifiers repeat entries of the table above and must be spelled the same; otherwise
// CodeSystemName finds no name and hands back the identifier itself.
constexpr const char *SnomedOID = "2.16.840.1.113883.6.96";
constexpr const char *RxNormOID = "2.16.840.1.113883.6.88";
constexpr const char *LoincOID = "2.16.840.1.113883.6.1";
constexpr const char *CptOID = "2.16.840.1.113883.6.12";

// Serves both directions: the name for an outgoing code and the coding system of an incoming one.
// An identifier that is not in the table comes back unchanged, so a code from an unlisted system
// keeps its origin, and an empty identifier stays empty.
QString CodeSystemName(const QString &oid) {
    for (const TCodeSystem &system : CodeSystems)
        if (oid == QLatin1String(system.OID))
            return QLatin1String(system.Name);
    return oid;
}

// The section templates of C-CDA R2.1 with entries required, and their LOINC codes.
struct TSectionKind {
    // Must end in a dot and one digit, as in "2.6.1": SectionPath cuts the last two characters to
    // build the prefix it searches for.
    const char *TemplateID;
    // The section's LOINC code. It is written into the section's code element, and SectionPath
    // accepts it as a second way to recognise a section whose template is not the expected one.
    const char *Code;
    const char *Title;
};
constexpr TSectionKind AllergySection{"2.16.840.1.113883.10.20.22.2.6.1", "48765-2",
                                      "Allergies and Adverse Reactions"};
constexpr TSectionKind MedicationSection{"2.16.840.1.113883.10.20.22.2.1.1", "10160-0",
                                         "Medications"};
constexpr TSectionKind ProblemSection{"2.16.840.1.113883.10.20.22.2.5.1", "11450-4", "Problems"};
constexpr TSectionKind ResultSection{"2.16.840.1.113883.10.20.22.2.3.1", "30954-2", "Results"};
constexpr TSectionKind VitalSection{"2.16.840.1.113883.10.20.22.2.4.1", "8716-3", "Vital Signs"};
constexpr TSectionKind ProcedureSection{"2.16.840.1.113883.10.20.22.2.7.1", "47519-4",
                                        "Procedures"};

// The standard vitals' LOINC codes by the reading definition's map value.
QString VitalLoinc(const QString &mapValue) {
    // The keys are upper case, which is why the argument is trimmed and upper-cased first: "
    // weight " gives "29463-7". An unknown or empty map value gives an empty string, and BuildCCDA
    // then uses the map value itself as the code.
    static const QHash<QString, QString> Codes{{"HEIGHT", "8302-2"},  {"WEIGHT", "29463-7"},
                                               {"BDYMAS", "39156-5"}, {"HDCIRC", "9843-4"},
                                               {"BPDIAS", "8462-4"},  {"BPSYST", "8480-6"}};
    return Codes.value(mapValue.trimmed().toUpper());
}

// Problem status values (SNOMED CT) of the problem status observation.
constexpr const char *ActiveStatus = "55561003";
constexpr const char *InactiveStatus = "73425007";
constexpr const char *ResolvedStatus = "413322009";

// -- building

const xmlChar *X(const char *text) {
    // Only casts, since libxml2 works on unsigned characters; nothing is copied. The text must
    // stay alive until the call using it returns, which holds for a temporary byte array built
    // inside the same expression.
    return reinterpret_cast<const xmlChar *>(text);
}

// Wraps one libxml2 output tree. Root has to be called first, because it creates the two
// namespaces that the element and type methods use. The nodes handed out belong to the document,
// so callers never free them and must not use them once the builder is gone.
class TBuilder {
public:
    TBuilder()
        : FDoc(xmlNewDoc(X("1.0"))) {}
    // Frees the document with every node attached to it. Copying is deleted below because two
    // builders holding the same pointer would free it twice.
    ~TBuilder() { xmlFreeDoc(FDoc); }
    TBuilder(const TBuilder &) = delete;
    TBuilder &operator=(const TBuilder &) = delete;

    // Makes the document element and declares both namespaces on it: HL7 without a prefix, the
    // schema instance one as "xsi". The root is created before its namespace exists, so xmlSetNs
    // has to place it there afterwards; children get theirs from Add.
    xmlNodePtr Root(const char *name) {
        xmlNodePtr node = xmlNewDocNode(FDoc, nullptr, X(name), nullptr);
        xmlDocSetRootElement(FDoc, node);
        FNs = xmlNewNs(node, X(HL7Namespace), nullptr);
        FXsi = xmlNewNs(node, X(XsiNamespace), X("xsi"));
        xmlSetNs(node, FNs);
        return node;
    }
    xmlNodePtr Add(xmlNodePtr parent, const char *name) {
        return xmlNewChild(parent, FNs, X(name), nullptr);
    }
    // Text is escaped by libxml2 (xmlNewTextChild).
    xmlNodePtr AddText(xmlNodePtr parent, const char *name, const QString &text) {
        return xmlNewTextChild(parent, FNs, X(name), X(text.toUtf8().constData()));
    }
    static void Attr(xmlNodePtr node, const char *name, const QString &value) {
        xmlNewProp(node, X(name), X(value.toUtf8().constData()));
    }
    // Writes xsi:type, which names the concrete data type where the CDA schema declares only a
    // general one, such as the value of an observation. Without it a validating reader cannot tell
    // a code from a quantity or a text.
    void XsiType(xmlNodePtr node, const char *type) {
        xmlNewNsProp(node, FXsi, X("type"), X(type));
    }
    // The extension is the template's version date. Templates without one are written with the
    // root alone, as the status observation in AddProblems does.
    xmlNodePtr Template(xmlNodePtr parent, const char *root, const char *extension = nullptr) {
        xmlNodePtr node = Add(parent, "templateId");
        Attr(node, "root", QLatin1String(root));
        if (extension)
            Attr(node, "extension", QLatin1String(extension));
        return node;
    }
    // A coded element; an empty code is a null flavor, so that the document stays valid.
    xmlNodePtr Code(xmlNodePtr parent, const char *name, const QString &code, const char *system,
                    const QString &display = QString()) {
        // The display name is written even when the code is missing. An allergy to "Penicillin"
        // without a code gives nullFlavor "UNK" and displayName "Penicillin": on reading, ReadCode
        // adds nothing for it, yet ReadAllergies still finds the name.
        xmlNodePtr node = Add(parent, name);
        if (code.isEmpty()) {
            Attr(node, "nullFlavor", QStringLiteral("UNK"));
        } else {
            Attr(node, "code", code);
            Attr(node, "codeSystem", QLatin1String(system));
            Attr(node, "codeSystemName", CodeSystemName(QLatin1String(system)));
        }
        if (!display.isEmpty())
            Attr(node, "displayName", display);
        return node;
    }
    // Expects a value already in HL7 form, such as "20240315", and does not check it. The empty
    // string that HL7Date gives for a missing date becomes a null flavor, so callers can pass its
    // result straight on.
    xmlNodePtr Time(xmlNodePtr parent, const char *name, const QString &value) {
        xmlNodePtr node = Add(parent, name);
        if (value.isEmpty())
            Attr(node, "nullFlavor", QStringLiteral("UNK"));
        else
            Attr(node, "value", value);
        return node;
    }
    // A fresh random identifier at each call, so building the same chart twice gives documents
    // whose entry ids differ. They cannot be used to match entries between two documents.
    void Id(xmlNodePtr parent) {
        Attr(Add(parent, "id"), "root", QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
    // libxml2 allocates the buffer, so it is copied into the byte array and then released with
    // xmlFree. The last argument asks for indented output, and the encoding named here also goes
    // into the XML declaration.
    QByteArray Text() const {
        xmlChar *buffer = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(FDoc, &buffer, &size, "UTF-8", 1);
        QByteArray result(reinterpret_cast<const char *>(buffer), size);
        xmlFree(buffer);
        return result;
    }

private:
    xmlDocPtr FDoc;
    xmlNsPtr FNs = nullptr;
    xmlNsPtr FXsi = nullptr;
};

// Gives "yyyyMMdd", or an empty string for a missing pointer, a null date or a value below 1. The
// last test catches a date that was stored as 0 in place of null, so it does not print as a real
// day.
QString HL7Date(const TZOLTDateNullable *date) {
    if (!date || date->IsNull() || date->Value().Value() < 1)
        return QString();
    return DateTimeToQDate(date->Value()).toString(QStringLiteral("yyyyMMdd"));
}

// The same rule for a bare day number, as TReadingItem carries it: 0, which DayOf returns for no
// date, gives an empty string. A fraction for the time of day does not show in the result.
QString HL7Date(double day) {
    return day >= 1 ? DateTimeToQDate(TDateTime(day)).toString(QStringLiteral("yyyyMMdd"))
                    : QString();
}

// Section is where the caller hangs its entries; Table is the tbody that takes one Row per item.
// Both are borrowed from the builder.
struct TSectionNodes {
    xmlNodePtr Section;
    xmlNodePtr Table;
};

// A section with its narrative table; entries are added to the section.
TSectionNodes AddSection(TBuilder &b, xmlNodePtr body, const TSectionKind &kind,
                         std::initializer_list<const char *> columns) {
    // Children are added in the order the CDA schema prescribes for a section: template, code,
    // title, text, then the entries that callers append later. Nothing may add an entry before the
    // text element exists.
    xmlNodePtr section = b.Add(b.Add(body, "component"), "section");
    b.Template(section, kind.TemplateID, "2015-08-01");
    b.Code(section, "code", QLatin1String(kind.Code), LoincOID);
    b.AddText(section, "title", QLatin1String(kind.Title));
    xmlNodePtr table = b.Add(b.Add(section, "text"), "table");
    xmlNodePtr head = b.Add(b.Add(table, "thead"), "tr");
    for (const char *column : columns)
        b.AddText(head, "th", QLatin1String(column));
    return {section, b.Add(table, "tbody")};
}

// The cells are not checked against the headings given to AddSection, so both lists must have the
// same length and order. An empty cell still gets its td, which keeps the later columns in place.
void Row(TBuilder &b, xmlNodePtr body, std::initializer_list<QString> cells) {
    xmlNodePtr tr = b.Add(body, "tr");
    for (const QString &cell : cells)
        b.AddText(tr, "td", cell);
}

// Turns "20240315" into "03/15/2024" for the narrative. Only the first eight characters count, so
// a time behind the date is ignored, and an empty or invalid date gives an empty cell.
QString DisplayDate(const QString &hl7) {
    const QDate date = QDate::fromString(hl7.left(8), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Each problem becomes a concern act that wraps one problem observation, which in turn holds a
// status observation. ReadProblems follows the same nesting, so the levels and the status code
// 33999-4 must stay in step with its paths.
void AddProblems(TBuilder &b, xmlNodePtr body, const THIE &hie) {
    auto [section, table] = AddSection(b, body, ProblemSection, {"Problem", "Code", "Onset"});
    const TProblemList &list = *hie.ProblemList();
    for (int i = 0; i < list.Count(); ++i) {
        const TProblem &problem = *list[i];
        const QString onset = HL7Date(problem.OnsetDate());
        Row(b, table, {problem.DiagnosisCodeName(), problem.DiagnosisCode(), DisplayDate(onset)});
        xmlNodePtr act = b.Add(b.Add(section, "entry"), "act");
        TBuilder::Attr(act, "classCode", "ACT");
        TBuilder::Attr(act, "moodCode", "EVN");
        b.Template(act, "2.16.840.1.113883.10.20.22.4.3", "2015-08-01");
        b.Id(act);
        b.Code(act, "code", "CONC", "2.16.840.1.113883.5.6");
        TBuilder::Attr(b.Add(act, "statusCode"), "code", "active");
        // The onset is written on the act and again on the observation. ReadProblems looks at the
        // observation first and falls back to the act.
        b.Time(b.Add(act, "effectiveTime"), "low", onset);
        xmlNodePtr rel = b.Add(act, "entryRelationship");
        TBuilder::Attr(rel, "typeCode", "SUBJ");
        xmlNodePtr obs = b.Add(rel, "observation");
        TBuilder::Attr(obs, "classCode", "OBS");
        TBuilder::Attr(obs, "moodCode", "EVN");
        b.Template(obs, "2.16.840.1.113883.10.20.22.4.4", "2015-08-01");
        b.Id(obs);
        b.Code(obs, "code", "55607006", SnomedOID, QStringLiteral("Problem"));
        TBuilder::Attr(b.Add(obs, "statusCode"), "code", "completed");
        b.Time(b.Add(obs, "effectiveTime"), "low", onset);
        // The code type decides which system is named: ICD-10 and SNOMED are recognised by name,
        // and everything else is written as ICD-9. A further coding system therefore needs its own
        // branch here.
        const QString system = HP::CodingSystemOfCodeType(problem.DiagnosisCodeType());
        const char *oid = system == QLatin1String(HP::ICD10CodingSystem) ? "2.16.840.1.113883.6.90"
                          : system == QLatin1String(HP::SNOMEDCodingSystem)
                              ? SnomedOID
                              : "2.16.840.1.113883.6.103";
        xmlNodePtr value =
            b.Code(obs, "value", problem.DiagnosisCode(), oid, problem.DiagnosisCodeName());
        b.XsiType(value, "CD");
        xmlNodePtr statusRel = b.Add(obs, "entryRelationship");
        TBuilder::Attr(statusRel, "typeCode", "REFR");
        xmlNodePtr status = b.Add(statusRel, "observation");
        TBuilder::Attr(status, "classCode", "OBS");
        TBuilder::Attr(status, "moodCode", "EVN");
        b.Template(status, "2.16.840.1.113883.10.20.22.4.6");
        b.Code(status, "code", "33999-4", LoincOID, QStringLiteral("Status"));
        TBuilder::Attr(b.Add(status, "statusCode"), "code", "completed");
        // The status is fixed, as is the act's "active" above. That agrees with LoadHIE, which
        // fetches only problems whose PROBLEMINACTIVE is 'F'; a THIE filled with inactive problems
        // would have them sent as active too.
        xmlNodePtr statusValue = b.Code(status, "value", QLatin1String(ActiveStatus), SnomedOID,
                                        QStringLiteral("Active"));
        b.XsiType(statusValue, "CD");
    }
}

// Has the same shape as a problem: a concern act around one observation. The substance sits in a
// participant and the reaction in a nested observation, which are the places ReadAllergies looks
// in.
void AddAllergies(TBuilder &b, xmlNodePtr body, const THIE &hie) {
    auto [section, table] =
        AddSection(b, body, AllergySection, {"Substance", "Code", "Reaction", "Onset"});
    const TAllergyList &list = *hie.AllergyList();
    for (int i = 0; i < list.Count(); ++i) {
        const TAllergy &allergy = *list[i];
        const QString onset = HL7Date(allergy.AllergyDate());
        Row(b, table,
            {allergy.AllergyName(), allergy.RXCUI(), allergy.AllergyReaction(),
             DisplayDate(onset)});
        xmlNodePtr act = b.Add(b.Add(section, "entry"), "act");
        TBuilder::Attr(act, "classCode", "ACT");
        TBuilder::Attr(act, "moodCode", "EVN");
        b.Template(act, "2.16.840.1.113883.10.20.22.4.30", "2015-08-01");
        b.Id(act);
        b.Code(act, "code", "CONC", "2.16.840.1.113883.5.6");
        TBuilder::Attr(b.Add(act, "statusCode"), "code", "active");
        b.Time(b.Add(act, "effectiveTime"), "low", onset);
        xmlNodePtr rel = b.Add(act, "entryRelationship");
        TBuilder::Attr(rel, "typeCode", "SUBJ");
        xmlNodePtr obs = b.Add(rel, "observation");
        TBuilder::Attr(obs, "classCode", "OBS");
        TBuilder::Attr(obs, "moodCode", "EVN");
        b.Template(obs, "2.16.840.1.113883.10.20.22.4.7", "2014-06-09");
        b.Id(obs);
        b.Code(obs, "code", "ASSERTION", "2.16.840.1.113883.5.4");
        TBuilder::Attr(b.Add(obs, "statusCode"), "code", "completed");
        b.Time(b.Add(obs, "effectiveTime"), "low", onset);
        // This value says what kind of allergy it is, not to what; the substance follows in the
        // participant. ReadAllergies keeps the two apart as TypeCodes and Codes.
        xmlNodePtr value = b.Code(obs, "value", QLatin1String(HA::DrugAllergyCode), SnomedOID,
                                  QStringLiteral("Allergy to drug"));
        b.XsiType(value, "CD");
        xmlNodePtr participant = b.Add(obs, "participant");
        TBuilder::Attr(participant, "typeCode", "CSM");
        xmlNodePtr role = b.Add(participant, "participantRole");
        TBuilder::Attr(role, "classCode", "MANU");
        xmlNodePtr entity = b.Add(role, "playingEntity");
        TBuilder::Attr(entity, "classCode", "MMAT");
        // The name goes in twice, as the code's display name and as the entity's own name, so it
        // survives for a reader that ignores an element whose code is a null flavor.
        b.Code(entity, "code", allergy.RXCUI(), RxNormOID, allergy.AllergyName());
        b.AddText(entity, "name", allergy.AllergyName());
        // Without a reaction no nested observation is written. With one, typeCode MFST means "is a
        // manifestation of", and inversionInd turns the direction round, because the reaction is
        // the manifestation and the allergy is the source element.
        if (!allergy.AllergyReaction().isEmpty()) {
            xmlNodePtr reactionRel = b.Add(obs, "entryRelationship");
            TBuilder::Attr(reactionRel, "typeCode", "MFST");
            TBuilder::Attr(reactionRel, "inversionInd", "true");
            xmlNodePtr reaction = b.Add(reactionRel, "observation");
            TBuilder::Attr(reaction, "classCode", "OBS");
            TBuilder::Attr(reaction, "moodCode", "EVN");
            b.Template(reaction, "2.16.840.1.113883.10.20.22.4.9", "2014-06-09");
            b.Id(reaction);
            b.Code(reaction, "code", "ASSERTION", "2.16.840.1.113883.5.4");
            TBuilder::Attr(b.Add(reaction, "statusCode"), "code", "completed");
            // The chart holds the reaction as free text only, so the code is passed empty and
            // becomes "UNK", with the words in originalText. ReadAllergies finds no displayName
            // here and takes that text.
            xmlNodePtr reactionValue = b.Code(reaction, "value", QString(), SnomedOID);
            b.XsiType(reactionValue, "CD");
            b.AddText(reactionValue, "originalText", allergy.AllergyReaction());
        }
    }
}

// One substanceAdministration per medication, with the drug several levels down in the consumable.
// The instructions go into the text element, where ReadMedications picks them up as the
// direction's description.
void AddMedications(TBuilder &b, xmlNodePtr body, const THIE &hie) {
    auto [section, table] =
        AddSection(b, body, MedicationSection, {"Medication", "Code", "Instructions", "Start"});
    const TMedicationList &list = *hie.MedicationList();
    for (int i = 0; i < list.Count(); ++i) {
        const TMedication &medication = *list[i];
        const QString start = HL7Date(medication.StartDate());
        Row(b, table,
            {medication.DrugName(), medication.RXCUI(), medication.Instructions(),
             DisplayDate(start)});
        xmlNodePtr admin = b.Add(b.Add(section, "entry"), "substanceAdministration");
        TBuilder::Attr(admin, "classCode", "SBADM");
        TBuilder::Attr(admin, "moodCode", "INT");
        b.Template(admin, "2.16.840.1.113883.10.20.22.4.16", "2014-06-09");
        b.Id(admin);
        b.AddText(admin, "text", medication.Instructions());
        TBuilder::Attr(b.Add(admin, "statusCode"), "code", "active");
        xmlNodePtr time = b.Add(admin, "effectiveTime");
        // The schema's general type for this element has no low child, so the interval type must
        // be named before a start date can be put inside.
        b.XsiType(time, "IVL_TS");
        b.Time(time, "low", start);
        xmlNodePtr product = b.Add(b.Add(admin, "consumable"), "manufacturedProduct");
        TBuilder::Attr(product, "classCode", "MANU");
        b.Template(product, "2.16.840.1.113883.10.20.22.4.23", "2014-06-09");
        xmlNodePtr material = b.Add(product, "manufacturedMaterial");
        b.Code(material, "code", medication.RXCUI(), RxNormOID, medication.DrugName());
    }
}

// Vitals and lab results: one organizer per day of readings.
template <class TItem>
void AddReadings(TBuilder &b, xmlNodePtr body, const TSectionKind &kind, const char *organizerID,
                 const char *observationID, const QList<const TItem *> &items) {
    // The items must arrive sorted by date, because only neighbours are compared; LoadHIE orders
    // its readings that way. TItem needs the members of TReadingItem, which is declared further
    // down; being a template, the function compiles without knowing that type yet.
    auto [section, table] = AddSection(b, body, kind, {"Test", "Code", "Result", "Date"});
    QString day;
    xmlNodePtr organizer = nullptr;
    for (const TItem *item : items) {
        const QString date = HL7Date(item->Date);
        Row(b, table, {item->Name, item->Loinc, item->ValueText(), DisplayDate(date)});
        // Dates 20240314, 20240314, 20240315 give two organizers, the first with two observations;
        // in the order 14, 15, 14 they would give three. The null test is needed for a first item
        // without a date: its empty string equals the initial value of day, and no organizer would
        // be made.
        if (!organizer || date != day) {
            day = date;
            organizer = b.Add(b.Add(section, "entry"), "organizer");
            TBuilder::Attr(organizer, "classCode", "CLUSTER");
            TBuilder::Attr(organizer, "moodCode", "EVN");
            b.Template(organizer, organizerID, "2015-08-01");
            b.Id(organizer);
            // There is no code for the group, only its name, so the code becomes a null flavor
            // with a display name. ReadResults takes that display name as the result's
            // description.
            b.Code(organizer, "code", QString(), LoincOID, item->OrganizerName);
            TBuilder::Attr(b.Add(organizer, "statusCode"), "code", "completed");
            b.Time(organizer, "effectiveTime", date);
        }
        xmlNodePtr obs = b.Add(b.Add(organizer, "component"), "observation");
        TBuilder::Attr(obs, "classCode", "OBS");
        TBuilder::Attr(obs, "moodCode", "EVN");
        b.Template(obs, observationID, "2015-08-01");
        b.Id(obs);
        b.Code(obs, "code", item->Loinc, LoincOID, item->Name);
        TBuilder::Attr(b.Add(obs, "statusCode"), "code", "completed");
        b.Time(obs, "effectiveTime", date);
        xmlNodePtr value = b.Add(obs, "value");
        // A number such as "98.6" is written as a physical quantity with its value in an
        // attribute; anything else, such as "Negative" or "120/80", becomes a string in the
        // element's content. ReadResults tries the attribute first and the content second for that
        // reason.
        if (item->Numeric) {
            b.XsiType(value, "PQ");
            TBuilder::Attr(value, "value", item->Value);
            // The unit "1" stands for a quantity without a unit. ReadResults drops it again, so a
            // plain "5" does not come back as "5 1".
            TBuilder::Attr(value, "unit",
                           item->Units.isEmpty() ? QStringLiteral("1") : item->Units);
        } else {
            b.XsiType(value, "ST");
            xmlNodeSetContent(value, X(item->Value.toUtf8().constData()));
        }
        // Only an abnormal reading gets an interpretation; its absence does not say that the
        // reading is normal. The display name is fixed text, while ReadResults takes the code "A"
        // as the test's flag.
        if (item->Abnormal)
            b.Code(obs, "interpretationCode", QStringLiteral("A"), "2.16.840.1.113883.5.83",
                   QStringLiteral("Abnormal"));
    }
}

// Common form for lab results and vitals, so that AddReadings can write both. BuildCCDA fills it
// by position, and the first five fields are all strings: reordering them would still compile and
// put values in the wrong place.
struct TReadingItem {
    QString Name, Loinc, Value, Units, OrganizerName;
    // A day number as DayOf gives it; 0 means no date, which HL7Date turns into an empty string.
    double Date = 0;
    bool Numeric = false, Abnormal = false;
    QString ValueText() const { return Units.isEmpty() ? Value : Value + QLatin1Char(' ') + Units; }
};

// Uses QString's conversion, which follows the C locale whatever the machine's settings: "5.4" is
// a number, "5,4" and an empty text are not. Surrounding blanks do not matter to the test.
bool IsNumber(const QString &text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// Keeps the time of day as the fraction, unlike HL7Date, and folds a missing pointer and a null
// date into 0.
double DayOf(const TZOLTDateNullable *date) {
    return date && !date->IsNull() ? date->Value().Value() : 0;
}

// Each code is labelled CPT-4, whatever its form. The date is the one LoadHIE took from the
// order's encounter, and the procedure is always written as completed.
void AddProcedures(TBuilder &b, xmlNodePtr body, const THIE &hie) {
    auto [section, table] = AddSection(b, body, ProcedureSection, {"Procedure", "Code", "Date"});
    const TProcedureList &list = *hie.ProcedureList();
    for (int i = 0; i < list.Count(); ++i) {
        const TProcedure &procedure = *list[i];
        const QString date = HL7Date(procedure.ProcedureDate());
        Row(b, table, {procedure.ProcedureName(), procedure.ProcedureCode(), DisplayDate(date)});
        xmlNodePtr node = b.Add(b.Add(section, "entry"), "procedure");
        TBuilder::Attr(node, "classCode", "PROC");
        TBuilder::Attr(node, "moodCode", "EVN");
        b.Template(node, "2.16.840.1.113883.10.20.22.4.14", "2014-06-09");
        b.Id(node);
        b.Code(node, "code", procedure.ProcedureCode(), CptOID, procedure.ProcedureName());
        TBuilder::Attr(b.Add(node, "statusCode"), "code", "completed");
        b.Time(node, "effectiveTime", date);
    }
}

// The order of the elements is fixed by the CDA schema: type and templates, id, code, title, times
// and codes, then patient, author and custodian. BuildCCDA adds the body after this returns, since
// it has to come last.
void AddHeader(TBuilder &b, xmlNodePtr doc, const THIE &hie, const QString &source) {
    TBuilder::Attr(b.Add(doc, "realmCode"), "code", "US");
    xmlNodePtr type = b.Add(doc, "typeId");
    TBuilder::Attr(type, "root", "2.16.840.1.113883.1.3");
    TBuilder::Attr(type, "extension", "POCD_HD000040");
    b.Template(doc, "2.16.840.1.113883.10.20.22.1.1", "2015-08-01");
    b.Template(doc, "2.16.840.1.113883.10.20.22.1.2", "2015-08-01");
    b.Id(doc);
    b.Code(doc, "code", QStringLiteral("34133-9"), LoincOID,
           QStringLiteral("Summarization of Episode Note"));
    b.AddText(doc, "title", QStringLiteral("Continuity of Care Document"));
    // The clock is read in UTC, so the offset appended to the text is always +0000. A local time
    // here would need its own offset.
    b.Time(doc, "effectiveTime",
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")) +
               QStringLiteral("+0000"));
    xmlNodePtr confidentiality = b.Add(doc, "confidentialityCode");
    TBuilder::Attr(confidentiality, "code", "N");
    TBuilder::Attr(confidentiality, "codeSystem", "2.16.840.1.113883.5.25");
    TBuilder::Attr(b.Add(doc, "languageCode"), "code", "en-US");

    xmlNodePtr role = b.Add(b.Add(doc, "recordTarget"), "patientRole");
    xmlNodePtr id = b.Add(role, "id");
    TBuilder::Attr(id, "root", "2.16.840.1.113883.19.5");
    // Our patient ID travels as the extension. A receiver using ReadPatient stores it as the chart
    // number and not as an ID.
    TBuilder::Attr(id, "extension", QString::number(hie.PatientID()));
    const TAddress &address = *hie.Address();
    xmlNodePtr addr = b.Add(role, "addr");
    TBuilder::Attr(addr, "use", "HP");
    b.AddText(addr, "streetAddressLine", address.Street());
    if (!address.Street2().isEmpty())
        b.AddText(addr, "streetAddressLine", address.Street2());
    b.AddText(addr, "city", address.City());
    b.AddText(addr, "state", address.State());
    b.AddText(addr, "postalCode", address.Zipcode());
    xmlNodePtr telecom = b.Add(role, "telecom");
    // The number is sent as a "tel:" URI, whose prefix ReadPatient strips again. An empty one
    // gives a null flavor, as a bare "tel:" would look like a number that was given.
    if (hie.PhoneNumber().isEmpty())
        TBuilder::Attr(telecom, "nullFlavor", "UNK");
    else
        TBuilder::Attr(telecom, "value", QStringLiteral("tel:") + hie.PhoneNumber());
    xmlNodePtr patient = b.Add(role, "patient");
    xmlNodePtr name = b.Add(patient, "name");
    TBuilder::Attr(name, "use", "L");
    // The first name must be the first "given" and the middle name the second, because ReadPatient
    // tells them apart by position alone.
    b.AddText(name, "given", hie.FirstName());
    if (!hie.MiddleName().isEmpty())
        b.AddText(name, "given", hie.MiddleName());
    b.AddText(name, "family", hie.LastName());
    // Anything that is neither male nor female is sent as "UN", which ReadPatient turns into
    // sexUnknown.
    const char *sex = hie.Sex() == TSex::sexMale ? "M" : hie.Sex() == TSex::sexFemale ? "F" : "UN";
    xmlNodePtr gender = b.Add(patient, "administrativeGenderCode");
    TBuilder::Attr(gender, "code", QLatin1String(sex));
    TBuilder::Attr(gender, "codeSystem", "2.16.840.1.113883.5.1");
    b.Time(patient, "birthTime", HL7Date(hie.BirthDate()));

    xmlNodePtr author = b.Add(doc, "author");
    b.Time(author, "time", QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    xmlNodePtr assigned = b.Add(author, "assignedAuthor");
    TBuilder::Attr(b.Add(assigned, "id"), "nullFlavor", "NI");
    xmlNodePtr person = b.Add(assigned, "assignedPerson");
    xmlNodePtr authorName = b.Add(person, "name");
    b.AddText(authorName, "given", hie.GeneratedByFirstName());
    b.AddText(authorName, "family", hie.GeneratedByLastName());

    // The organization's name is what ReadCCDA takes as the information source, so the caller's
    // source text shows up there on the receiving side.
    xmlNodePtr custodian = b.Add(b.Add(b.Add(doc, "custodian"), "assignedCustodian"),
                                 "representedCustodianOrganization");
    TBuilder::Attr(b.Add(custodian, "id"), "nullFlavor", "NI");
    b.AddText(custodian, "name", source);
}

// -- reading

// Refuses every external resource: a received document never reaches a file or the network.
xmlParserInputPtr NoExternalEntities(const char *, const char *, xmlParserCtxtPtr) {
    return nullptr;
}

// Lets a unique_ptr release a document with xmlFreeDoc, so that every early return in the reading
// code frees it.
struct TDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using TDocPtr = std::unique_ptr<xmlDoc, TDocFree>;

TDocPtr ParseSafely(const QByteArray &xml) {
    // The entity loader is one setting for the whole process, not for one parser, so the current
    // one is remembered and put back after the parse for whatever else uses libxml2.
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(NoExternalEntities);
    // No XML_PARSE_NOENT (entities stay references), no DTDLOAD or DTDATTR, no network.
    TDocPtr doc(xmlReadMemory(xml.constData(), int(xml.size()), "incoming.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                  XML_PARSE_NOCDATA));
    xmlSetExternalEntityLoader(previous);
    return doc;
}

// Runs XPath queries against one document. The context is shared by all calls and each call sets
// its own start node, so no query depends on the one before it. The document must outlive this
// object and every node taken from it.
class TXPath {
public:
    explicit TXPath(xmlDocPtr doc)
        : FContext(xmlXPathNewContext(doc)) {
        xmlXPathRegisterNs(FContext, X("c"), X(HL7Namespace));
        xmlXPathRegisterNs(FContext, X("xsi"), X(XsiNamespace));
    }
    ~TXPath() { xmlXPathFreeContext(FContext); }
    TXPath(const TXPath &) = delete;
    TXPath &operator=(const TXPath &) = delete;

    // Returns the matches in a list of borrowed pointers: freeing the result object releases the
    // set but not the nodes, which stay with the document. An expression that fails to evaluate
    // gives an empty list, the same as no match.
    QList<xmlNodePtr> Nodes(const char *path, xmlNodePtr context) const {
        QList<xmlNodePtr> result;
        FContext->node = context;
        xmlXPathObjectPtr object = xmlXPathEvalExpression(X(path), FContext);
        // libxml2 may leave the node set null when nothing matched, so both pointers are tested.
        // xmlXPathFreeObject accepts null, so it can run either way.
        if (object && object->nodesetval)
            for (int i = 0; i < object->nodesetval->nodeNr; ++i)
                result.append(object->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(object);
        return result;
    }
    xmlNodePtr Node(const char *path, xmlNodePtr context) const {
        const QList<xmlNodePtr> nodes = Nodes(path, context);
        return nodes.isEmpty() ? nullptr : nodes.first();
    }
    // The string value of the expression.
    QString Text(const char *path, xmlNodePtr context) const {
        // XPath's string() takes the first matching node in document order and gives an empty
        // string when there is none. Callers can therefore chain fallbacks on isEmpty(), but
        // cannot tell a missing attribute from an empty one.
        FContext->node = context;
        xmlXPathObjectPtr object =
            xmlXPathEvalExpression(X((QByteArray("string(") + path + ")").constData()), FContext);
        QString result;
        if (object && object->stringval)
            result = QString::fromUtf8(reinterpret_cast<const char *>(object->stringval));
        xmlXPathFreeObject(object);
        return result.trimmed();
    }

private:
    xmlXPathContextPtr FContext;
};

// Takes the date part only: "20240315103000-0500" is stored as 2024-03-15, without time or zone. A
// shorter value such as "2024" or "202403" is not a full date, and then the target is left as it
// was.
void ReadExactDate(TZOLTDateTimeExtended &target, const QString &hl7) {
    const QDate date = QDate::fromString(hl7.left(8), QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return;
    target.SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
    target.Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
    target.Single()->SetExactDateTime(QDateToDateTime(date));
}

// Accepts a null node, so callers can pass the result of a search directly. Nothing is added
// without a code attribute, which keeps null flavors out of the list, and each item in it has a
// value.
void ReadCode(const TXPath &x, xmlNodePtr code, uCommonPersistentObjects::THIECodes &codes) {
    if (!code)
        return;
    const QString value = x.Text("@code", code);
    if (value.isEmpty())
        return;
    auto *item = codes.Add();
    item->SetValue(value);
    item->SetCodingSystem(CodeSystemName(x.Text("@codeSystem", code)));
    item->SetVersion(x.Text("@codeSystemVersion", code));
}

// Finds sections at any depth, by template or by LOINC code. For allergies the template
// "...22.2.6.1" is cut to "...22.2.6", so a section that carries only the shorter identifier is
// found as well. A section meeting both conditions is still returned once.
QString SectionPath(const TSectionKind &kind) {
    return QStringLiteral("//c:section[c:templateId[starts-with(@root, '%1')] or c:code/@code = "
                          "'%2']")
        .arg(QLatin1String(kind.TemplateID).left(QLatin1String(kind.TemplateID).size() - 2),
             QLatin1String(kind.Code));
}

QList<xmlNodePtr> Sections(const TXPath &x, xmlDocPtr doc, const TSectionKind &kind) {
    return x.Nodes(SectionPath(kind).toUtf8().constData(), xmlDocGetRootElement(doc));
}

// The status observation wins over the act: code 413322009 inside an act marked "active" gives
// resolved. Only when the code is none of the three known ones does the act decide, and there
// "completed" counts as resolved. With neither, the status is unknown.
HP::TProblemStatus ProblemStatus(const QString &code, const QString &actStatus) {
    if (code == QLatin1String(ActiveStatus))
        return HP::TProblemStatus::psActive;
    if (code == QLatin1String(InactiveStatus))
        return HP::TProblemStatus::psInactive;
    if (code == QLatin1String(ResolvedStatus))
        return HP::TProblemStatus::psResolved;
    if (actStatus == QLatin1String("active"))
        return HP::TProblemStatus::psActive;
    if (actStatus == QLatin1String("completed"))
        return HP::TProblemStatus::psResolved;
    return HP::TProblemStatus::psUnknown;
}

void ReadProblems(const TXPath &x, xmlDocPtr doc, THealthInfoExchange &out) {
    for (xmlNodePtr section : Sections(x, doc, ProblemSection))
        for (xmlNodePtr act : x.Nodes("c:entry/c:act", section)) {
            // Only the first observation of an act is read. An act without one is skipped before
            // Add is called, so no empty problem enters the list.
            xmlNodePtr obs = x.Node("c:entryRelationship/c:observation", act);
            if (!obs)
                continue;
            HP::THIEProblem *problem = out.ProblemList()->Add();
            xmlNodePtr value = x.Node("c:value", obs);
            problem->SetDescription(value ? x.Text("@displayName", value) : QString());
            if (problem->Description().isEmpty())
                problem->SetDescription(x.Text("c:value/c:originalText", obs));
            ReadCode(x, value, *problem->Codes());
            // The nested observation is picked by its code 33999-4, because other observations may
            // hang on the same problem. If it is missing the first argument is empty and
            // ProblemStatus goes by the act.
            problem->SetStatus(ProblemStatus(
                x.Text("c:entryRelationship/c:observation[c:code/@code='33999-4']/c:value/@code",
                       obs),
                x.Text("c:statusCode/@code", act)));
            problem->SetType_(HP::TProblemType::ptProblem);
            // The observation's own start comes first, and the act's is used only if that is
            // empty. If both are, ReadExactDate leaves the date unset.
            QString date = x.Text("c:effectiveTime/c:low/@value", obs);
            if (date.isEmpty())
                date = x.Text("c:effectiveTime/c:low/@value", act);
            ReadExactDate(*problem->DateUpdated(), date);
        }
}

// Follows the same steps as ReadProblems. An observation that names no substance still produces an
// allergy, with an empty allergen, so the entry is not lost from view.
void ReadAllergies(const TXPath &x, xmlDocPtr doc, THealthInfoExchange &out) {
    for (xmlNodePtr section : Sections(x, doc, AllergySection))
        for (xmlNodePtr act : x.Nodes("c:entry/c:act", section)) {
            xmlNodePtr obs = x.Node("c:entryRelationship/c:observation", act);
            if (!obs)
                continue;
            HA::THIEAllergy *allergy = out.AllergyList()->Add();
            xmlNodePtr entity = x.Node("c:participant/c:participantRole/c:playingEntity", obs);
            // Both the entity and its code can be absent, hence the guards: the name is taken from
            // the code's display name, else from the entity's name, else left empty.
            xmlNodePtr code = entity ? x.Node("c:code", entity) : nullptr;
            QString allergen = code ? x.Text("@displayName", code) : QString();
            if (allergen.isEmpty() && entity)
                allergen = x.Text("c:name", entity);
            allergy->SetAllergen(allergen);
            allergy->SetDescription(allergen);
            ReadCode(x, code, *allergy->Codes());
            ReadCode(x, x.Node("c:value", obs), *allergy->TypeCodes());
            QString reaction = x.Text(
                "c:entryRelationship[@typeCode='MFST']/c:observation/c:value/@displayName", obs);
            // Free text is the fallback, and it is the form AddAllergies writes. A coded reaction
            // is taken by its display name.
            if (reaction.isEmpty())
                reaction = x.Text(
                    "c:entryRelationship[@typeCode='MFST']/c:observation/c:value/c:originalText",
                    obs);
            allergy->SetReaction(reaction);
            allergy->SetAllergyType(HA::TAllergyType::atProduct);
            const QString status = x.Text("c:statusCode/@code", act);
            allergy->SetStatus(status == QLatin1String("active") ? HA::TAllergyStatus::asCurrent
                               : status == QLatin1String("completed")
                                   ? HA::TAllergyStatus::asHistorical
                                   : HA::TAllergyStatus::asUnknown);
            QString date = x.Text("c:effectiveTime/c:low/@value", obs);
            if (date.isEmpty())
                date = x.Text("c:effectiveTime/c:low/@value", act);
            ReadExactDate(*allergy->StartDate(), date);
        }
}

// The medication's status as its statement gives it; a stopped one reads "Removed".
QString MedicationStatus(const QString &code) {
    // Maps the act status to the words stored with a medication. A code outside these five,
    // including an empty one, passes through unchanged, so "suspended" stays "suspended".
    if (code == QLatin1String("active"))
        return QStringLiteral("Active");
    if (code == QLatin1String("completed"))
        return QStringLiteral("Completed");
    if (code == QLatin1String("aborted") || code == QLatin1String("cancelled") ||
        code == QLatin1String("nullified"))
        return QStringLiteral("Removed");
    return code;
}

// Every administration in a medication section becomes a medication, even when it names no drug.
// The name comes from the code's display name, else from the material's name, and ReadCode copes
// with a missing code.
void ReadMedications(const TXPath &x, xmlDocPtr doc, THealthInfoExchange &out) {
    for (xmlNodePtr section : Sections(x, doc, MedicationSection))
        for (xmlNodePtr admin : x.Nodes("c:entry/c:substanceAdministration", section)) {
            HM::THIEMedication *medication = out.MedicationList()->Add();
            xmlNodePtr code =
                x.Node("c:consumable/c:manufacturedProduct/c:manufacturedMaterial/c:code", admin);
            QString name = code ? x.Text("@displayName", code) : QString();
            if (name.isEmpty())
                name = x.Text("c:consumable/c:manufacturedProduct/c:manufacturedMaterial/c:name",
                              admin);
            medication->Drug()->SetProductName(name);
            ReadCode(x, code, *medication->Drug()->Codes());
            medication->Direction()->SetDescription(x.Text("c:text", admin));
            medication->SetStatus(MedicationStatus(x.Text("c:statusCode/@code", admin)));
            // A medication may carry several effectiveTime elements, for instance one for the
            // period and one for the frequency. The path asks for a low value, so the first one
            // that has a start is used, wherever it stands.
            ReadExactDate(*medication->StartDate(), x.Text("c:effectiveTime/c:low/@value", admin));
        }
}

// One organizer becomes one result, and its observations become that result's tests. An organizer
// without observations still gives a result with an empty test list.
void ReadResults(const TXPath &x, xmlDocPtr doc, THealthInfoExchange &out) {
    for (xmlNodePtr section : Sections(x, doc, ResultSection))
        for (xmlNodePtr organizer : x.Nodes("c:entry/c:organizer", section)) {
            HD::TDiagnosticTestResult *result = out.DiagnosticTestResultList()->Add();
            QString description = x.Text("c:code/@displayName", organizer);
            if (description.isEmpty())
                description = QStringLiteral("Results");
            result->SetDescription(description);
            const QString date = x.Text("c:effectiveTime/@value", organizer);
            // The organizer's single time serves for both dates; the times of the separate
            // observations are not looked at.
            ReadExactDate(*result->CollectionDate(), date);
            ReadExactDate(*result->DateUpdated(), date);
            for (xmlNodePtr obs : x.Nodes("c:component/c:observation", organizer)) {
                HD::TDiagnosticTestResultTest *test = result->Tests()->Add();
                test->SetDescription(x.Text("c:code/@displayName", obs));
                // A quantity has its number in the attribute, a string value in the element's
                // content. For the quantity 5 with unit mg/dL the result is "5 mg/dL"; for the
                // string "Negative" it is just that word.
                QString value = x.Text("c:value/@value", obs);
                if (value.isEmpty())
                    value = x.Text("c:value", obs);
                const QString unit = x.Text("c:value/@unit", obs);
                test->SetResult(unit.isEmpty() || unit == QLatin1String("1")
                                    ? value
                                    : value + QLatin1Char(' ') + unit);
                test->SetFlag(x.Text("c:interpretationCode/@code", obs));
                ReadCode(x, x.Node("c:code", obs), *test->Codes());
            }
        }
}

// A document without a patient role leaves the patient object as it was created. Otherwise each
// field is the first match of its path, and missing ones become empty strings.
void ReadPatient(const TXPath &x, xmlDocPtr doc, THealthInfoExchange &out) {
    xmlNodePtr role =
        x.Node("/c:ClinicalDocument/c:recordTarget/c:patientRole", xmlDocGetRootElement(doc));
    if (!role)
        return;
    uPatientPersistentObjects::TPatient &patient = *out.Patient();
    // The sender's identifier is no patient ID of ours: it is kept as the chart number.
    patient.SetChartNumber(x.Text("c:id/@extension", role));
    patient.SetFirstName(x.Text("c:patient/c:name/c:given[1]", role));
    patient.SetMiddleName(x.Text("c:patient/c:name/c:given[2]", role));
    patient.SetLastName(x.Text("c:patient/c:name/c:family", role));
    const QString sex = x.Text("c:patient/c:administrativeGenderCode/@code", role);
    // Any code other than "M" and "F", including "UN" and a missing one, becomes sexUnknown.
    patient.SetSex(sex == QLatin1String("M")   ? TSex::sexMale
                   : sex == QLatin1String("F") ? TSex::sexFemale
                                               : TSex::sexUnknown);
    // The birth time may carry hours and minutes, so only the first eight characters are parsed.
    // Unlike the other dates read here, an unusable one is explicitly set to null.
    const QDate birth = QDate::fromString(x.Text("c:patient/c:birthTime/@value", role).left(8),
                                          QStringLiteral("yyyyMMdd"));
    if (birth.isValid())
        patient.BirthDate()->SetValue(QDateToDateTime(birth));
    else
        patient.BirthDate()->SetIsNull(true);
    patient.MainAddress()->SetValue(x.Text("c:addr/c:streetAddressLine[1]", role),
                                    x.Text("c:addr/c:streetAddressLine[2]", role),
                                    x.Text("c:addr/c:city", role), x.Text("c:addr/c:state", role),
                                    x.Text("c:addr/c:postalCode", role));
    QString phone = x.Text("c:telecom/@value", role);
    if (phone.startsWith(QLatin1String("tel:")))
        phone = phone.mid(4);
    patient.MainPhone()->SetPhoneNumber(phone);
}

// The stylesheet that renders a received document: each section's title and narrative.
constexpr const char *HumanReadableStylesheet = R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:c="urn:hl7-org:v3" exclude-result-prefixes="c">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:template match="/c:ClinicalDocument">
    <html><head><title><xsl:value-of select="c:title"/></title>
    <style>body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse}
    td,th{border:1px solid #999;padding:2px 6px} h2{font-size:12pt;margin-top:12pt}</style>
    </head><body>
    <h1><xsl:value-of select="c:title"/></h1>
    <xsl:for-each select="c:recordTarget/c:patientRole">
      <p><b>Patient: </b><xsl:value-of select="c:patient/c:name/c:given[1]"/><xsl:text> </xsl:text>
      <xsl:value-of select="c:patient/c:name/c:family"/>
      <xsl:variable name="born" select="c:patient/c:birthTime/@value"/>
      <b> Birth date: </b><xsl:value-of select="concat(substring($born, 5, 2), '/',
        substring($born, 7, 2), '/', substring($born, 1, 4))"/>
      <b> Sex: </b><xsl:choose>
        <xsl:when test="c:patient/c:administrativeGenderCode/@code = 'M'">Male</xsl:when>
        <xsl:when test="c:patient/c:administrativeGenderCode/@code = 'F'">Female</xsl:when>
        <xsl:otherwise>Unknown</xsl:otherwise></xsl:choose></p>
    </xsl:for-each>
    <xsl:for-each select="c:component/c:structuredBody/c:component/c:section">
      <h2><xsl:value-of select="c:title"/></h2>
      <xsl:apply-templates select="c:text"/>
    </xsl:for-each>
    </body></html>
  </xsl:template>
  <xsl:template match="c:text"><xsl:apply-templates/></xsl:template>
  <xsl:template match="c:table"><table><xsl:apply-templates/></table></xsl:template>
  <xsl:template match="c:thead"><thead><xsl:apply-templates/></thead></xsl:template>
  <xsl:template match="c:tbody"><tbody><xsl:apply-templates/></tbody></xsl:template>
  <xsl:template match="c:tr"><tr><xsl:apply-templates/></tr></xsl:template>
  <xsl:template match="c:th"><th><xsl:value-of select="."/></th></xsl:template>
  <xsl:template match="c:td"><td><xsl:value-of select="."/></td></xsl:template>
  <xsl:template match="c:paragraph"><p><xsl:value-of select="."/></p></xsl:template>
  <xsl:template match="c:list"><ul><xsl:for-each select="c:item"><li><xsl:value-of select="."/></li></xsl:for-each></ul></xsl:template>
</xsl:stylesheet>
)xsl";

// The gate for both public readers. It accepts a null document, which is what a failed parse
// gives, and requires the HL7 namespace as well as the root's name, since all the paths and the
// stylesheet depend on that namespace.
bool IsClinicalDocument(xmlDocPtr doc) {
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
    return root && root->ns && xmlStrEqual(root->ns->href, X(HL7Namespace)) &&
           xmlStrEqual(root->name, X("ClinicalDocument"));
}

// A NULL column converts to 0, which is below the 1 that HL7Date asks for, so such a date is
// written as missing.
void SetNullableDate(TZOLTDateNullable *date, const QVariant &value) {
    date->SetIsNull(value.isNull());
    date->SetValue(TDateTime(value.toDouble()));
}

} // namespace

// Collects the data for one summary. It throws when the patient does not exist, so the result is
// never null; missing addresses, phones or lists simply stay empty. Columns are read by position,
// so a change to a SELECT list needs the value(n) calls below it changed too. The encounter limits
// readings and procedures only; problems, allergies and medications are those of the whole
// patient.
std::unique_ptr<THIE> LoadHIE(const QSqlDatabase &db, int patientID, const QString &encounterID) {
    auto hie = std::make_unique<THIE>();
    QSqlQuery patient = LocalSqlRun(db,
                                    QStringLiteral("SELECT FirstName, MiddleName, LastName, Sex, "
                                                   "BirthDate FROM Patients WHERE PatientID = ?"),
                                    {patientID});
    if (!patient.next())
        throw EROException(QStringLiteral("Patient %1 not found").arg(patientID));
    hie->SetPatientID(patientID);
    hie->SetFirstName(patient.value(0).toString());
    hie->SetMiddleName(patient.value(1).toString());
    hie->SetLastName(patient.value(2).toString());
    const QString sex = patient.value(3).toString().trimmed().toUpper();
    hie->SetSex(sex == QLatin1String("M")   ? TSex::sexMale
                : sex == QLatin1String("F") ? TSex::sexFemale
                                            : TSex::sexUnknown);
    SetNullableDate(hie->BirthDate(), patient.value(4));
    // A patient can have several addresses and phones; the one with the lowest ID is used, which
    // makes the choice the same on every run.
    QSqlQuery address = LocalSqlRun(db,
                                    QStringLiteral("SELECT Street, Street2, City, State, Zipcode "
                                                   "FROM PatAddr WHERE PatientID = ? ORDER BY "
                                                   "PatientAddressID LIMIT 1"),
                                    {patientID});
    if (address.next()) {
        hie->Address()->SetStreet(address.value(0).toString());
        hie->Address()->SetStreet2(address.value(1).toString());
        hie->Address()->SetCity(address.value(2).toString());
        hie->Address()->SetState(address.value(3).toString());
        hie->Address()->SetZipcode(address.value(4).toString());
    }
    QSqlQuery phone = LocalSqlRun(db,
                                  QStringLiteral("SELECT PhoneNumber FROM PatFone WHERE PatientID "
                                                 "= ? ORDER BY PatientPhoneNumberID LIMIT 1"),
                                  {patientID});
    if (phone.next())
        hie->SetPhoneNumber(phone.value(0).toString());

    // Only problems not marked inactive, each with its diagnosis code. The join is an inner one,
    // so a problem whose code is not in DiagCode does not appear.
    QSqlQuery problems = LocalSqlRun(
        db,
        QStringLiteral("SELECT P.PROBLEMID, D.DiagnosisCodeID, D.DiagnosisCode, "
                       "D.DiagnosisCodeName, D.CodeType, P.ONSETDATE FROM ChProb P JOIN DiagCode "
                       "D ON D.DiagnosisCodeID = P.DIAGNOSISCODEID WHERE P.PATIENTID = ? AND "
                       "P.PROBLEMINACTIVE = 'F' ORDER BY P.ORDERID, P.PROBLEMID"),
        {patientID});
    while (problems.next()) {
        TProblem *problem = hie->ProblemList()->Add();
        problem->SetProblemID(problems.value(0).toString());
        problem->SetDiagnosisCodeID(problems.value(1).toInt());
        problem->SetDiagnosisCode(problems.value(2).toString());
        problem->SetDiagnosisCodeName(problems.value(3).toString());
        problem->SetDiagnosisCodeType(problems.value(4).toString());
        SetNullableDate(problem->OnsetDate(), problems.value(5));
    }
    // The left join keeps allergies that are not tied to a known drug; they get an empty RXCUI.
    // nullif turns an empty stored name into NULL, so that coalesce moves on to the drug's trade
    // name.
    QSqlQuery allergies = LocalSqlRun(
        db,
        QStringLiteral("SELECT A.ALLERGYID, coalesce(nullif(A.ALLERGYNAME, ''), D.TRADENAME, ''), "
                       "coalesce(A.ALLERGYREACTION, ''), A.ALLERGYDATE, coalesce(D.RXCUI, ''), "
                       "coalesce(A.DRUGID, '') FROM CHALRG A LEFT JOIN CHDRUGS D ON D.DRUGID = "
                       "A.DRUGID WHERE A.PATIENTID = ? AND A.ALLERGYINACTIVE = 'F' ORDER BY "
                       "A.ALLERGYDATE, A.ALLERGYID"),
        {patientID});
    while (allergies.next()) {
        TAllergy *allergy = hie->AllergyList()->Add();
        allergy->SetAllergyID(allergies.value(0).toString());
        allergy->SetAllergyName(allergies.value(1).toString());
        allergy->SetAllergyReaction(allergies.value(2).toString());
        SetNullableDate(allergy->AllergyDate(), allergies.value(3));
        allergy->SetRXCUI(allergies.value(4).toString());
        allergy->SetDrugID(allergies.value(5).toString());
    }
    // The medication's own RXCUI comes before the drug's, but for the name it is the other way
    // round: the drug's trade name first, then the name stored with the medication.
    QSqlQuery medications = LocalSqlRun(
        db,
        QStringLiteral("SELECT M.MEDICATIONID, coalesce(M.DRUGID, ''), coalesce(nullif(M.RXCUI, "
                       "''), D.RXCUI, ''), coalesce(D.TRADENAME, M.MEDICATIONNAME, ''), "
                       "coalesce(M.INSTRUCTIONS, ''), M.STARTDATE FROM ChMed M LEFT JOIN CHDRUGS D "
                       "ON D.DRUGID = M.DRUGID WHERE M.PATIENTID = ? AND M.MEDICATIONINACTIVE = "
                       "'F' ORDER BY M.STARTDATE, M.MEDICATIONID"),
        {patientID});
    while (medications.next()) {
        TMedication *medication = hie->MedicationList()->Add();
        medication->SetMedicationID(medications.value(0).toString());
        medication->SetDrugID(medications.value(1).toString());
        medication->SetRXCUI(medications.value(2).toString());
        medication->SetDrugName(medications.value(3).toString());
        medication->SetInstructions(medications.value(4).toString());
        SetNullableDate(medication->StartDate(), medications.value(5));
    }
    // An encounter's summary carries the readings of its day (bound twice: empty means all; an
    // empty text, not NULL, so that the comparison holds).
    const QString encounter = encounterID.isEmpty() ? QStringLiteral("") : encounterID;
    // Vitals and labs differ only in the group type. The order by date matters, because
    // AddReadings starts a new organizer whenever the date changes. If the encounter does not
    // exist the subquery is NULL and no reading qualifies, rather than all of them.
    const auto readings = [&](const char *type) {
        return LocalSqlRun(
            db,
            QStringLiteral("SELECT V.READVALUEID, V.READDEFINITIONID, F.READNAME, "
                           "coalesce(V.READVALUE, ''), coalesce(U.UNITNAMESHORT, ''), "
                           "coalesce(F.MAPVALUE, ''), G.READGROUPDATE, coalesce(F.LOINC, '') FROM "
                           "CHREADVL V JOIN CHREADGP G ON G.READGROUPID = V.READGROUPID JOIN "
                           "CHREADDF F ON F.READDEFINITIONID = V.READDEFINITIONID LEFT JOIN Units "
                           "U ON U.UNITID = F.UNITID WHERE G.PATIENTID = ? AND G.READGROUPTYPE = "
                           "? AND (? = '' OR G.READGROUPDATE = (SELECT ENCOUNTERDATE FROM ChEncntr "
                           "WHERE EncounterID = ?)) ORDER BY G.READGROUPDATE, G.READGROUPID, "
                           "V.ORDERID"),
            {patientID, QLatin1String(type), encounter, encounter});
    };
    QSqlQuery vitals = readings("V");
    while (vitals.next()) {
        TVital *vital = hie->VitalList()->Add();
        vital->SetReadValueID(vitals.value(0).toString());
        vital->SetReadDefinitionID(vitals.value(1).toString());
        vital->SetReadDefinitionName(vitals.value(2).toString());
        vital->SetValue(vitals.value(3).toString());
        vital->SetUnits(vitals.value(4).toString());
        // A reading without a standard vital's code carries its own LOINC code here.
        const QString map = vitals.value(5).toString();
        // BuildCCDA passes this through VitalLoinc. With map value "WEIGHT" the code becomes
        // 29463-7; with an empty one and the reading's own code 8867-4, VitalLoinc finds nothing
        // and 8867-4 is used as it stands.
        vital->SetReadDefinitionMapValue(map.isEmpty() ? vitals.value(7).toString() : map);
        // The group's date is taken as present. If the column were NULL it would arrive as 0,
        // which HL7Date still writes as a missing date.
        vital->ReadDate()->SetIsNull(false);
        vital->ReadDate()->SetValue(TDateTime(vitals.value(6).toDouble()));
    }
    QSqlQuery labs = readings("L");
    while (labs.next()) {
        TLabResult *lab = hie->LabResultList()->Add();
        lab->SetLabResultID(labs.value(0).toString());
        lab->SetLabResultName(labs.value(2).toString());
        lab->SetValue(labs.value(3).toString());
        lab->SetUnits(labs.value(4).toString());
        lab->SetLOINC(labs.value(7).toString());
        lab->LabResultDate()->SetIsNull(false);
        lab->LabResultDate()->SetValue(TDateTime(labs.value(6).toDouble()));
    }
    // The date is the encounter's, as the order's own is not selected. Both joins are inner, so an
    // order without a matching encounter or procedure code is left out.
    QSqlQuery procedures = LocalSqlRun(
        db,
        QStringLiteral("SELECT C.ProcedureCode, C.ProcedureCodeName, E.ENCOUNTERDATE FROM ChOrder "
                       "O JOIN ChEncntr E ON E.EncounterID = O.ENCOUNTERID JOIN ProcCode C ON "
                       "C.ProcedureCodeID = O.PROCEDURECODEID WHERE O.PATIENTID = ? AND (? = '' OR "
                       "O.ENCOUNTERID = ?) ORDER BY E.ENCOUNTERDATE, O.ORDERID, O.ENCORDERID"),
        {patientID, encounter, encounter});
    while (procedures.next()) {
        TProcedure *procedure = hie->ProcedureList()->Add();
        procedure->SetProcedureCode(procedures.value(0).toString());
        procedure->SetProcedureName(procedures.value(1).toString());
        SetNullableDate(procedure->ProcedureDate(), procedures.value(2));
    }
    return hie;
}

// Writes the header, then the chosen sections in a fixed order. A section that is switched on but
// has no items still gets its title and an empty table, since the section is made before the loop
// over the items.
QByteArray BuildCCDA(const THIE &hie, const TSections &sections, const QString &source) {
    TBuilder b;
    xmlNodePtr doc = b.Root("ClinicalDocument");
    AddHeader(b, doc, hie, source);
    xmlNodePtr body = b.Add(b.Add(doc, "component"), "structuredBody");
    if (sections.Allergies)
        AddAllergies(b, body, hie);
    if (sections.Medications)
        AddMedications(b, body, hie);
    if (sections.Problems)
        AddProblems(b, body, hie);
    if (sections.Procedures)
        AddProcedures(b, body, hie);
    if (sections.LabResults) {
        QList<TReadingItem> items;
        const TLabResultList &list = *hie.LabResultList();
        for (int i = 0; i < list.Count(); ++i) {
            const TLabResult &lab = *list[i];
            // Positional, in the field order of TReadingItem. The numeric flag is worked out here
            // once and decides in AddReadings between a quantity and a string.
            items.append({lab.LabResultName(), lab.LOINC(), lab.Value(), lab.Units(),
                          QStringLiteral("Laboratory results"), DayOf(lab.LabResultDate()),
                          IsNumber(lab.Value()), lab.Abnormal()});
        }
        // The addresses are taken only after the list is complete: a later append could move the
        // items and leave the pointers dangling.
        QList<const TReadingItem *> pointers;
        for (const TReadingItem &item : items)
            pointers.append(&item);
        AddReadings(b, body, ResultSection, "2.16.840.1.113883.10.20.22.4.1",
                    "2.16.840.1.113883.10.20.22.4.2", pointers);
    }
    if (sections.Vitals) {
        QList<TReadingItem> items;
        const TVitalList &list = *hie.VitalList();
        for (int i = 0; i < list.Count(); ++i) {
            const TVital &vital = *list[i];
            const QString standard = VitalLoinc(vital.ReadDefinitionMapValue());
            // Vitals carry no abnormal flag here, hence the fixed false, and AddReadings writes no
            // interpretation for them.
            items.append({vital.ReadDefinitionName(),
                          standard.isEmpty() ? vital.ReadDefinitionMapValue() : standard,
                          vital.Value(), vital.Units(), QStringLiteral("Vital signs"),
                          DayOf(vital.ReadDate()), IsNumber(vital.Value()), false});
        }
        QList<const TReadingItem *> pointers;
        for (const TReadingItem &item : items)
            pointers.append(&item);
        AddReadings(b, body, VitalSection, "2.16.840.1.113883.10.20.22.4.26",
                    "2.16.840.1.113883.10.20.22.4.27", pointers);
    }
    return b.Text();
}

// Returns null when the bytes are not well-formed XML or not a clinical document; callers must
// test for it. Every other gap leaves fields empty instead of failing. Procedure and vital sign
// sections are passed over, though HumanReadable still shows their narrative.
std::unique_ptr<THealthInfoExchange> ReadCCDA(const QByteArray &xml) {
    TDocPtr doc = ParseSafely(xml);
    if (!IsClinicalDocument(doc.get()))
        return nullptr;
    auto out = std::make_unique<THealthInfoExchange>();
    // Declared after doc, so it is destroyed before it; the context must not outlive the tree it
    // points into.
    TXPath x(doc.get());
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    QString source = x.Text("c:custodian/c:assignedCustodian/c:representedCustodianOrganization/"
                            "c:name",
                            root);
    // The custodian's name says who keeps the document, and its title stands in when there is
    // none.
    out->SetInformationSource(source.isEmpty() ? x.Text("c:title", root) : source);
    xmlNodePtr person = x.Node("c:author/c:assignedAuthor/c:assignedPerson/c:name", root);
    // Only an author with a person's name is used. If the author is a device or has no name, the
    // author fields stay as they were created.
    if (person) {
        out->Author()->SetFirstName(x.Text("c:given[1]", person));
        out->Author()->SetMiddleName(x.Text("c:given[2]", person));
        out->Author()->SetLastName(x.Text("c:family", person));
        out->Author()->SetSuffix(x.Text("c:suffix", person));
    }
    ReadPatient(x, doc.get(), *out);
    ReadMedications(x, doc.get(), *out);
    ReadAllergies(x, doc.get(), *out);
    ReadResults(x, doc.get(), *out);
    ReadProblems(x, doc.get(), *out);
    return out;
}

// Returns HTML, or an empty string when the input is no clinical document or the transformation
// fails. It shows the narrative tables, not the coded entries, so it can differ from what ReadCCDA
// extracts.
QString HumanReadable(const QByteArray &xml) {
    TDocPtr doc = ParseSafely(xml);
    if (!IsClinicalDocument(doc.get()))
        return QString();
    // The stylesheet is ours; still, a transformation reads and writes no file or network.
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    for (xsltSecurityOption option :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
    TDocPtr sheetDoc(xmlReadMemory(HumanReadableStylesheet, int(qstrlen(HumanReadableStylesheet)),
                                   "summary.xsl", nullptr, XML_PARSE_NONET));
    // The stylesheet takes over its document and xsltFreeStylesheet frees it along with itself, so
    // the smart pointer has to let go of it here.
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(sheetDoc.release());
    QString result;
    if (sheet) {
        // The context is made by hand, not left to libxslt, because the security preferences have
        // to be attached to it before the transformation starts.
        xsltTransformContextPtr context = xsltNewTransformContext(sheet, doc.get());
        xsltSetCtxtSecurityPrefs(prefs, context);
        xmlDocPtr html =
            xsltApplyStylesheetUser(sheet, doc.get(), nullptr, nullptr, nullptr, context);
        if (html) {
            xmlChar *buffer = nullptr;
            int size = 0;
            // Saving through the stylesheet applies its output settings, HTML in UTF-8, which is
            // why the buffer is decoded as UTF-8. The buffer was allocated by the library and is
            // freed after the copy.
            xsltSaveResultToString(&buffer, &size, html, sheet);
            result = QString::fromUtf8(reinterpret_cast<const char *>(buffer), size);
            xmlFree(buffer);
            xmlFreeDoc(html);
        }
        xsltFreeTransformContext(context);
        xsltFreeStylesheet(sheet);
    }
    // Freed last, since the context only refers to the preferences, and outside the branch, so
    // that they are released when no stylesheet was made as well.
    xsltFreeSecurityPrefs(prefs);
    return result;
}

} // namespace HealthExchangeCCDA

/*
 * Fills the HL7 option and code lists from constant tables and hands them out through four
 * process-wide objects. A table of ID and caption pairs goes to THL7ConstList, which passes it on
 * with the translation context; the format and acknowledgement structs own such a list next to
 * their IDs. Each accessor at the end builds its object on the first call and returns the same one
 * afterwards, so descriptions are translated once, in the language in effect at that moment.
 */
#include "ZOLT.HL7.Include.Shared.h"

#include <QCoreApplication>

namespace {

// Caption looks texts up under this name and the lists receive it too, so renaming it cuts them
// off from existing translations.
constexpr char HL7ConstsContext[] = "ZOLT.HL7.Include.Shared";

// Gives back Text itself when no installed translator knows it, so a missing translation never
// leaves a description empty.
QString Caption(const char *Text) {
    return QCoreApplication::translate(HL7ConstsContext, Text);
}

// The order counts: THL7ConstsSharedACKGenerateOptions takes entry 0 as AckCode and entry 1 as
// NackCode by position, so a new entry belongs at the end.
constexpr TEDIConstEntry ACKGenerateOptions[] = {{"ACKCODE", "Ack Code"},
                                                 {"NACKCODE", "Nack Code"}};
constexpr TEDIConstEntry ADTOptions[] = {
    {"SINGLEMESSAGEPERFILE", "Only one message per file"},
    {"INCLUDEEVN", "Include EVN segment"},
    {"INCLUDEPV1", "Include PV1 segment"},
    {"PV1PATIENTLOCATION", "Patient Location (PV1-3)"},
};
constexpr TEDIConstEntry ORUOptions[] = {
    {"GROUPBYPATIENT", "Group results by patient"},
    {"REPORTSTATUSINOBJECTTITLE", "Show report status in object title"},
    {"USEALTOBSERVATIONSTATUS", "Use Alternate Observation Status If Available"},
    {"SKIPDNROBX", "Skip OBX records with a value of 'DNR'"},
    {"CUSTOMOBJECTTITLE", "Custom object title"},
};
constexpr TEDIConstEntry ORMOptions[] = {
    {"ACCTNUMPID18", "Account number in PID 18.1"},
    {"ACCTNUMPV1", "Account Number in PV 1.3"},
};
constexpr TEDIConstEntry SharedOptions[] = {
    {"SENDAPP", "Sending Application (MSH-3)"},
    {"SENDFAC", "Sending Facility (MSH-4)"},
    {"RECVAPP", "Receiving Application (MSH-5)"},
    {"RECVFAC", "Receiving Facility (MSH-6)"},
    {"TESTMODE", "Test Mode"},
};
constexpr TEDIConstEntry EventTypes[] = {
    {"A01", "Admit Patient"},           {"A02", "Transfer Patient"},
    {"A03", "Patient Discharge"},       {"A04", "Register Patient"},
    {"A05", "Pre-Admit Patient"},       {"A06", "Outpatient to Inpatient"},
    {"A07", "Inpatient to Outpatient"}, {"A08", "Patient Information Update"},
    {"A11", "Cancel Registration"},     {"A38", "Cancel Pre-Admit"},
    {"A40", "Patient Merge"},
};
constexpr TEDIConstEntry PatientClasses[] = {
    {"E", "Emergency"},         {"I", "Inpatient"},  {"O", "Outpatient"},   {"P", "Pre-Admit"},
    {"R", "Recurring Patient"}, {"B", "Obstetrics"}, {"D", "Day Hospital"}, {"W", "Week Hospital"},
    {"S", "Psychiatric"},       {"K", "Newborn"},
};
constexpr TEDIConstEntry Priorities[] = {
    {"S", "Stat"},        {"A", "ASAP"},     {"R", "Routine"},
    {"P", "Preop"},       {"C", "Callback"}, {"T", "Timing Critical"},
    {"PRN", "As Needed"},
};

} // namespace

THL7ConstList::THL7ConstList(std::span<const TEDIConstEntry> Entries)
    : TEDIConstListStr(HL7ConstsContext, Entries) {}

THL7ConstList::~THL7ConstList() = default;

THL7ConstsSharedACKGenerateOptions::THL7ConstsSharedACKGenerateOptions()
    : THL7ConstList(ACKGenerateOptions) {}

// The incoming side has no options, yet Options gets a list built from an empty span, so callers
// find an empty list and not a null pointer.
THL7ConstsSharedACKParse::THL7ConstsSharedACKParse()
    : PlugInID(QStringLiteral("6E9C272D317F4E888B92326E622ADD8E"))
    , EDIFileTypeID(QStringLiteral("HL7ACK"))
    , Description(Caption("HL7 ACK (Incoming)"))
    , Options(std::make_unique<THL7ConstList>(std::span<const TEDIConstEntry>())) {}

THL7ConstsSharedACKParse::~THL7ConstsSharedACKParse() = default;

// The file type HL7ACK is the incoming side's too, so tell the two plug-ins apart by PlugInID and
// not by file type.
THL7ConstsSharedACKGenerate::THL7ConstsSharedACKGenerate()
    : PlugInID(QStringLiteral("D65B17CA46DF442592BEC8085CC705FB"))
    , EDIFileTypeID(QStringLiteral("HL7ACK"))
    , Description(Caption("HL7 ACK (Outgoing)"))
    , Options(std::make_unique<THL7ConstsSharedACKGenerateOptions>()) {}

THL7ConstsSharedACKGenerate::~THL7ConstsSharedACKGenerate() = default;

// AFormatID is stored unchanged while ADescription is only the source text of a translation, so
// compare FormatID and not Description. The ADT, ORU and ORM constructors differ just in the three
// arguments they pass.
THL7ConstsSharedFormat::THL7ConstsSharedFormat(const char *AFormatID, const char *ADescription,
                                               std::span<const TEDIConstEntry> OptionEntries)
    : FormatID(QString::fromLatin1(AFormatID))
    , Description(Caption(ADescription))
    , Options(std::make_unique<THL7ConstList>(OptionEntries)) {}

THL7ConstsSharedFormat::~THL7ConstsSharedFormat() = default;

THL7ConstsSharedADT::THL7ConstsSharedADT()
    : THL7ConstsSharedFormat("HL7ADT", "HL7 ADT (Demographics)", ADTOptions) {}

THL7ConstsSharedORU::THL7ConstsSharedORU()
    : THL7ConstsSharedFormat("HL7ORU", "HL7 ORU (Results)", ORUOptions) {}

THL7ConstsSharedORM::THL7ConstsSharedORM()
    : THL7ConstsSharedFormat("HL7ORM", "HL7 ORM (Orders)", ORMOptions) {}

THL7ConstsSharedShared::THL7ConstsSharedShared()
    : Options(std::make_unique<THL7ConstList>(SharedOptions)) {}

THL7ConstsSharedShared::~THL7ConstsSharedShared() = default;

THL7EVNEventTypes::THL7EVNEventTypes()
    : THL7ConstList(EventTypes) {}

THL7PV1PatientClasses::THL7PV1PatientClasses()
    : THL7ConstList(PatientClasses) {}

THL7OBRPriorities::THL7OBRPriorities()
    : THL7ConstList(Priorities) {}

// C++ builds a local static once even when several threads race for the first call; this holds for
// the three accessors below as well.
THL7ConstsShared &HL7ConstsShared() {
    static THL7ConstsShared Instance;
    return Instance;
}

THL7EVNConsts &HL7EVNConsts() {
    static THL7EVNConsts Instance;
    return Instance;
}

THL7PV1Consts &HL7PV1Consts() {
    static THL7PV1Consts Instance;
    return Instance;
}

THL7OBRConsts &HL7OBRConsts() {
    static THL7OBRConsts Instance;
    return Instance;
}

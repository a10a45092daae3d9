#include "EDI/uNCPDP.h"

#include "EDI/uZOLTFlatFileLines.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <algorithm>
#include <iterator>

namespace {

// Cuts Line into segments after every terminator the release character does not precede; a UNA
// at the start of the first line is its own nine-character segment. Text after the last
// terminator goes to Segment with Terminated false, unless it is blank.
template <class F>
void ForEachNCPDPSegment(QByteArrayView Line, bool FirstLine, char Terminator, char Release,
                         F Segment) {
    qsizetype Start = 0;
    if (FirstLine && Line.startsWith("UNA") && Line.size() >= 9) {
        Segment(Line.first(9), true);
        Start = 9;
    }
    const char *P = Line.data();
    const qsizetype Size = Line.size();
    for (qsizetype i = Start; i < Size; ++i) {
        if (P[i] == Release && Release != 0)
            ++i;
        else if (P[i] == Terminator) {
            Segment(Line.sliced(Start, i + 1 - Start), true);
            Start = i + 1;
        }
    }
    if (!Line.sliced(Start).trimmed().isEmpty())
        Segment(Line.sliced(Start), false);
}

using TNCPDPSegmentClass = TClaimRecordClass (*)();
struct TNCPDPTag {
    const char *Tag;
    TNCPDPSegmentClass Class;
};
const TNCPDPTag NCPDPTags[] = {
    {"UNA", ClaimRecordClass<TNCPDPScriptUNA>}, {"UIB", ClaimRecordClass<TNCPDPScriptUIB>},
    {"UIH", ClaimRecordClass<TNCPDPScriptUIH>}, {"REQ", ClaimRecordClass<TNCPDPScriptREQ>},
    {"RES", ClaimRecordClass<TNCPDPScriptRES>}, {"STS", ClaimRecordClass<TNCPDPScriptSTS>},
    {"PVD", ClaimRecordClass<TNCPDPScriptPVD>}, {"PTT", ClaimRecordClass<TNCPDPScriptPTT>},
    {"DRU", ClaimRecordClass<TNCPDPScriptDRU>}, {"UIT", ClaimRecordClass<TNCPDPScriptUIT>},
    {"UIZ", ClaimRecordClass<TNCPDPScriptUIZ>},
};

TClaimRecordClass NCPDPSegmentClass(QByteArrayView Segment) {
    for (const TNCPDPTag &T : NCPDPTags)
        if (Segment.startsWith(T.Tag))
            return T.Class();
    return nullptr;
}

// Read through the record's class, so the check makes no record object.
QString NCPDPRawText(const TZOLTFlatFile &File, int Index, int Element, int Component = 0) {
    const TClaimField *Field = File.RecordDefinition(Index).FieldDefinition(Element - 1);
    if (Component > 0 && Field->SubFieldCount() >= Component)
        Field = Field->SubClaimField(Component - 1);
    return Windows1252ToString(Field->ValueIn(File.RecordText(Index))).trimmed();
}

// The references and counts of the envelope: each UIT closes the UIH before it with the same
// reference and the number of segments from the UIH to the UIT; the UIZ counts the messages and
// names the UIB's transaction reference, when it names one.
class TNCPDPEnvelopeCheck {
public:
    explicit TNCPDPEnvelopeCheck(TZOLTFlatFile &File)
        : FFile(File) {}

    // Index: the record the segment became, -1 for none.
    void Segment(int Number, int Index) {
        if (FInMessage)
            ++FSegments;
        if (Index < 0)
            return;
        auto Text = [&](int Element, int Component = 0) {
            return NCPDPRawText(FFile, Index, Element, Component);
        };
        const QString &Tag = FFile.RecordName(Index);
        if (Tag == QLatin1String("UIB"))
            FTransactionReference = Text(4, 1);
        else if (Tag == QLatin1String("UIH")) {
            if (FInMessage)
                FFile.AddError(FMessageStart, QStringLiteral("UIH without its UIT"));
            FInMessage = true;
            FMessageStart = Number;
            FSegments = 1;
            FReference = Text(3);
            ++FMessages;
        } else if (Tag == QLatin1String("UIT")) {
            if (!FInMessage) {
                FFile.AddError(Number, QStringLiteral("UIT without its UIH"));
                return;
            }
            FInMessage = false;
            if (Text(2) != FReference)
                FFile.AddError(Number,
                               QStringLiteral("UIT message reference differs from its UIH"));
            if (Text(3) != QString::number(FSegments))
                FFile.AddError(Number,
                               QStringLiteral("UIT segment count is not %1").arg(FSegments));
        } else if (Tag == QLatin1String("UIZ")) {
            FSawTrailer = true;
            const QString Reference = Text(2, 1);
            if (!Reference.isEmpty() && Reference != FTransactionReference)
                FFile.AddError(Number, QStringLiteral("UIZ reference differs from the UIB"));
            if (Text(3) != QString::number(FMessages))
                FFile.AddError(Number,
                               QStringLiteral("UIZ message count is not %1").arg(FMessages));
        }
    }

    void Finish() {
        if (FInMessage)
            FFile.AddError(FMessageStart, QStringLiteral("UIH without its UIT"));
    }

private:
    TZOLTFlatFile &FFile;
    bool FInMessage = false;
    bool FSawTrailer = false;
    int FMessageStart = 0;
    int FSegments = 0;
    int FMessages = 0;
    QString FReference;
    QString FTransactionReference;
};

} // namespace

// -- TNCPDPScript

TNCPDPScript::TNCPDPScript() {
    ResetSeparators();
    AddCarriageReturn = false;
}

TNCPDPScript::~TNCPDPScript() = default;

void TNCPDPScript::ResetSeparators() {
    ComponentDataElementSeparator = ':';
    DataElementSeparator = '+';
    DecimalNotation = '.';
    ReleaseIndicator = '?';
    RepetitionSeparator = '*';
    SegmentTerminator = '\'';
    Delimiter = DataElementSeparator;
    Terminator = SegmentTerminator;
    ReleaseCharacter = ReleaseIndicator;
}

bool TNCPDPScript::ReadServiceString(QByteArrayView First) {
    if (!First.startsWith("UNA") || First.size() < 9)
        return false;
    // The separators that cut the text must differ, or segments could not be told apart.
    const char Cutting[] = {First.at(3), First.at(4), First.at(6), First.at(8)};
    for (size_t i = 0; i < std::size(Cutting); ++i)
        for (size_t j = i + 1; j < std::size(Cutting); ++j)
            if (Cutting[i] == Cutting[j])
                return false;
    ComponentDataElementSeparator = First.at(3);
    DataElementSeparator = First.at(4);
    DecimalNotation = First.at(5);
    ReleaseIndicator = First.at(6);
    RepetitionSeparator = First.at(7);
    SegmentTerminator = First.at(8);
    Delimiter = DataElementSeparator;
    Terminator = SegmentTerminator;
    ReleaseCharacter = ReleaseIndicator;
    return true;
}

void TNCPDPScript::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    Clear();
    ResetSeparators();
    TZOLTFlatFileLines Own;
    const TZOLTFlatFileLines &Lines = TZOLTFlatFileLines::Of(Data, Own);
    const QByteArray &Bytes = Lines.Bytes();
    SetParsedBytes(Bytes);
    TZOLTFlatFileLines::TCursor Cursor;
    QByteArrayView Line;
    if (Lines.Next(Cursor, Line) && Line.startsWith("UNA") && !ReadServiceString(Line))
        AddError(1, QStringLiteral("UNA separators are missing or not distinct"));
    TNCPDPEnvelopeCheck Envelope(*this);
    // Each class's layout, found when its first segment comes, with the separators of the UNA.
    std::vector<std::pair<TClaimRecordClass, int>> Layouts;
    auto LayoutOf = [&](TClaimRecordClass Class) {
        for (const auto &[Known, Layout] : Layouts)
            if (Known == Class)
                return Layout;
        const int Layout = ParsedRecordLayout(Class, Class->Create, Class->CreateBare);
        Layouts.emplace_back(Class, Layout);
        return Layout;
    };
    int Number = 0;
    Cursor = TZOLTFlatFileLines::TCursor();
    while (Lines.Next(Cursor, Line)) {
        ForEachNCPDPSegment(Line, Cursor.Index == 1, Terminator, ReleaseCharacter,
                            [&](QByteArrayView Text, bool Terminated) {
                                ++Number;
                                if (!Terminated)
                                    AddError(Number, QStringLiteral("Segment has no terminator"));
                                int Added = -1;
                                if (TClaimRecordClass Class = NCPDPSegmentClass(Text)) {
                                    AddParsedRecord(LayoutOf(Class), Class->Create, Text, Number);
                                    Added = RecordCount() - 1;
                                }
                                Envelope.Segment(Number, Added);
                            });
    }
    Envelope.Finish();
}

void TNCPDPScript::PrettyFormat(TStrings &Data) {
    if (Data.Count() != 1)
        return;
    TNCPDPScript Separators;
    const QByteArray Line = StringToWindows1252(Data.Get(0));
    Separators.ReadServiceString(Line);
    QStringList Segments;
    ForEachNCPDPSegment(
        Line, true, Separators.Terminator, Separators.ReleaseCharacter,
        [&](QByteArrayView Text, bool) { Segments << Windows1252ToString(Text.toByteArray()); });
    // The line break after the last terminator leaves an empty line.
    if (Line.endsWith(Separators.Terminator))
        Segments << QString();
    Data.Clear();
    for (const QString &S : Segments)
        Data.Add(S);
}

// -- composites

TNCPDPScriptComposite::TNCPDPScriptComposite(TClaimRecord *AOwner)
    : TClaimField(AOwner) {
    if (const auto *File = dynamic_cast<const TNCPDPScript *>(AOwner ? AOwner->Owner() : nullptr))
        SubClaimFieldDelimiter = File->ComponentDataElementSeparator;
    else
        SubClaimFieldDelimiter = ':';
}

void TNCPDPScriptComposite::DefineComponents(const TNCPDPComponentDef *Defs, int Count) {
    const auto *File = dynamic_cast<const TNCPDPScript *>(Owner() ? Owner()->Owner() : nullptr);
    for (int i = 0; i < Count; ++i) {
        TClaimField *Field = AddNewSubField(i + 1, QString::fromLatin1(Defs[i].Name),
                                            Defs[i].MinLength, Defs[i].MaxLength);
        if (File && Defs[i].Format == 1)
            Field->ClaimFieldFormat = File->DateFormat;
        else if (File && Defs[i].Format == 2)
            Field->ClaimFieldFormat = File->TimeFormat;
    }
}

#define KV_NCPDP_COMPONENTS(Class, ...)                                                            \
    void Class::DefineSubFields() {                                                                \
        static const TNCPDPComponentDef Defs[] = {__VA_ARGS__};                                    \
        DefineComponents(Defs, int(std::size(Defs)));                                              \
    }

KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TSegmentTag, {"SegmentCode", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptUIB::TSyntaxIdentifier, {"SyntaxIdentifier", 1, 4, 0},
                    {"SyntaxVersionNumber", 1, 1, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptUIB::TTransactionReference,
                    {"TransactionControlReference", 1, 35, 0},
                    {"IntiatorReferenceIdentifier", 1, 35, 0}, {"ControllingAgency", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptUIB::TInterchangeIdentifier, {"SenderIDLevel1", 1, 35, 0},
                    {"SenderIDLevel1Qual", 1, 4, 0}, {"SenderIDLevel2", 1, 35, 0},
                    {"SenderIDLevel3", 1, 35, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TEventTime, {"Date", 1, 8, 1}, {"EventTime", 1, 15, 2},
                    {"TimeOffset", 1, 4, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TInteractiveMessageIdentifier, {"MessageType", 1, 6, 0},
                    {"MessageVersionNumber", 1, 3, 0}, {"MessageReleaseNumber", 1, 3, 0},
                    {"MessageFunction", 1, 6, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TDialogueReference, {"InitatorControlReference", 1, 35, 0},
                    {"InitiatorReferenceIdentifier", 1, 35, 0}, {"ControllingAgencyCoded", 1, 3, 0},
                    {"ResponderControlReference", 1, 35, 0})
// Read as one value: it has no components.
void TNCPDPScriptRecord::TInterChangeControlCount::DefineSubFields() {}
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TReferenceNumber, {"ReferenceNumber", 1, 35, 0},
                    {"ReferenceQualifier", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TProviderSpecialty, {"AgencyQualifierCoded", 1, 3, 0},
                    {"ProviderSpecialtyCoded", 1, 30, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TName, {"PartyName", 1, 35, 0}, {"FirstName", 1, 35, 0},
                    {"MiddleName", 1, 35, 0}, {"NameSuffix", 1, 10, 0}, {"NamePrefix", 1, 10, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TAddress, {"StreetAndNumberPOBox", 1, 35, 0},
                    {"CityName", 1, 35, 0}, {"CountrySubEntityIdentification", 1, 2, 0},
                    {"PostCodeIdentification", 1, 9, 0}, {"PlaceLocationQualifier", 1, 3, 0},
                    {"PlaceLocation", 1, 35, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TCommunicationNumber, {"CommunicationNumber", 1, 80, 0},
                    {"CodeListQualifier", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TDrug, {"ItemDescriptionIdentification", 1, 1, 0},
                    {"ItemDescription", 1, 35, 0}, {"ItemNumber", 1, 35, 0},
                    {"CodeListResponsibilityAgency", 1, 3, 0}, {"CodeListQualifier", 1, 3, 0},
                    {"MeasurementValue", 1, 70, 0}, {"CodeListQualifierOne", 1, 3, 0},
                    {"ReferenceNumber", 1, 35, 0}, {"ReferenceQualifier", 1, 3, 0},
                    {"ItemDescriptionOne", 1, 35, 0}, {"ItemDescriptionTwo", 1, 35, 0},
                    {"ItemDescriptionThree", 1, 35, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TQuantity, {"QuantityQualifier", 1, 3, 0},
                    {"Quantity", 1, 15, 0}, {"CodeListQualifier", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TDirections, {"DosageIdentification", 1, 8, 0},
                    {"Dosage", 1, 70, 0}, {"DosageOne", 1, 70, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TDate, {"DateTimePeriodQualifier", 1, 3, 0},
                    {"DateTimePeriod", 1, 12, 0}, {"DateTimePeriodFormatQualifier", 1, 3, 0})
KV_NCPDP_COMPONENTS(TNCPDPScriptRecord::TDiagnosis, {"ClinicalInformationQualifier", 1, 3, 0},
                    {"ClinicalInformationPrimary", 1, 17, 0}, {"CodeListQualifier", 1, 3, 0},
                    {"ClinicalInformationSecondary", 1, 17, 0}, {"CodeListQualifierOne", 1, 3, 0})
#undef KV_NCPDP_COMPONENTS

// -- segments

TNCPDPScriptRecord::TNCPDPScriptRecord(TZOLTFlatFile *AOwner)
    : TClaimRecord(AOwner) {
    ClaimRecordType = TClaimRecordType::crtVariable;
}

TNCPDPScriptRecord::~TNCPDPScriptRecord() = default;

void TNCPDPScriptRecord::DefineSegment(const char *Tag, const TNCPDPElementDef *Elements,
                                       int Count) {
    ClaimRecordName = QString::fromLatin1(Tag);
    TClaimField *SegmentTag =
        AddNewField(0, QStringLiteral("SegmentTag"), 0, 0, ClaimFieldClass<TSegmentTag>());
    for (int i = 0; i < Count; ++i)
        AddNewField(i + 1, QString::fromLatin1(Elements[i].Name), Elements[i].MinLength,
                    Elements[i].MaxLength,
                    Elements[i].CompositeClass ? Elements[i].CompositeClass() : nullptr);
    InitRecord();
    // A file whose own separators are letters of the tag is read, not written: its parsed text
    // replaces this one.
    const QByteArray Text(Tag);
    const QByteArray Reserved =
        Owner() ? Owner()->ReservedChars() + SegmentTag->SubClaimFieldDelimiter : QByteArray();
    if (std::none_of(Text.begin(), Text.end(), [&](char C) { return Reserved.contains(C); }))
        SegmentTag->SubClaimField(0)->SetRawValue(Text);
}

void TNCPDPScriptRecord::AfterConstruction() {
    if (FTag)
        DefineSegment(FTag, FElements, FElementCount);
}

TNCPDPScriptUNA::TNCPDPScriptUNA(TZOLTFlatFile *AOwner)
    : TNCPDPScriptRecord(AOwner) {
    ClaimRecordName = QStringLiteral("UNA");
    ClaimRecordType = TClaimRecordType::crtFixed;
}

void TNCPDPScriptUNA::AfterConstruction() {
    TClaimField *SegmentTag =
        AddNewField(0, QStringLiteral("SegmentTag"), 1, 3, ClaimFieldClass<TSegmentTag>());
    TClaimField *Delimiters = AddNewField(1, QStringLiteral("Delimiters"), 4, 9);
    InitRecord();
    SegmentTag->SubClaimField(0)->SetRawValue("UNA");
    if (const auto *File = dynamic_cast<const TNCPDPScript *>(Owner())) {
        const char Separators[] = {File->ComponentDataElementSeparator,
                                   File->DataElementSeparator,
                                   File->DecimalNotation,
                                   File->ReleaseIndicator,
                                   File->RepetitionSeparator,
                                   File->SegmentTerminator};
        Delimiters->SetRawValue(QByteArray(Separators, 6));
    }
}

namespace {
template <class T> TClaimFieldClass (*NCPDPComposite())() {
    return &ClaimFieldClass<T>;
}
using NCPDPRecord = TNCPDPScriptRecord;
} // namespace

#define KV_NCPDP_ELEMENTS(Tag, ...)                                                                \
    TNCPDPScript##Tag::TNCPDPScript##Tag(TZOLTFlatFile *AOwner)                                    \
        : TNCPDPScriptRecord(AOwner) {                                                             \
        static const TNCPDPElementDef Elements[] = {__VA_ARGS__};                                  \
        SetSegment(#Tag, Elements, int(std::size(Elements)));                                      \
    }

KV_NCPDP_ELEMENTS(
    UIB, {"SyntaxIdentifier", 0, 0, NCPDPComposite<TNCPDPScriptUIB::TSyntaxIdentifier>()},
    {"DialogReference", 0, 0, nullptr},
    {"TransactionReference", 0, 0, NCPDPComposite<TNCPDPScriptUIB::TTransactionReference>()},
    {"ScenarioIdentifier", 0, 0, nullptr}, {"DialogueIdentifier", 0, 0, nullptr},
    {"InterchangeSender", 0, 0, NCPDPComposite<TNCPDPScriptUIB::TInterchangeIdentifier>()},
    {"InterchangeRecipient", 0, 0, NCPDPComposite<TNCPDPScriptUIB::TInterchangeIdentifier>()},
    {"DateTimeOfInitiation", 0, 0, NCPDPComposite<NCPDPRecord::TEventTime>()},
    {"DuplicateIndicator", 0, 0, nullptr}, {"TestIndicator", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(UIH,
                  {"InteractiveMessageIdentifier", 0, 0,
                   NCPDPComposite<NCPDPRecord::TInteractiveMessageIdentifier>()},
                  {"MessageReferenceNumber", 1, 50, nullptr}, {"DialogueReference", 0, 0, nullptr},
                  {"StatusOfTransferInteractive", 0, 0, nullptr},
                  {"DateTimeOfInitiation", 0, 0, NCPDPComposite<NCPDPRecord::TEventTime>()},
                  {"TestIndicator", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(REQ, {"MessageFunctionCoded", 0, 0, nullptr},
                  {"CodeListQualifier", 0, 0, nullptr}, {"ReferenceNumber", 0, 0, nullptr},
                  {"SenderIdentificationLevelOne", 0, 0, nullptr},
                  {"SenderIdentificationLevelTwo", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(RES, {"MessageFunctionCoded", 0, 0, nullptr},
                  {"CodeListQualifier", 0, 0, nullptr}, {"ReferenceNumber", 0, 0, nullptr},
                  {"FreeText", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(STS, {"StatusTypeCoded", 0, 0, nullptr}, {"CodeListQualifier", 0, 0, nullptr},
                  {"FreeText", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(PVD, {"ProviderCoded", 1, 3, nullptr},
                  {"ReferenceNumber", 0, 0, NCPDPComposite<NCPDPRecord::TReferenceNumber>()},
                  {"HealthCareServiceLocation", 0, 0, nullptr},
                  {"ProviderSpecialty", 0, 0, NCPDPComposite<NCPDPRecord::TProviderSpecialty>()},
                  {"Name", 0, 0, NCPDPComposite<NCPDPRecord::TName>()},
                  {"PostCodeIdentification", 0, 0, nullptr}, {"PartyName", 0, 45, nullptr},
                  {"Address", 0, 0, NCPDPComposite<NCPDPRecord::TAddress>()},
                  {"CommunicationNumber", 0, 0,
                   NCPDPComposite<NCPDPRecord::TCommunicationNumber>()})
KV_NCPDP_ELEMENTS(
    PTT, {"IndividualRelationshipCoded", 0, 0, nullptr}, {"CenturyDate", 1, 13, nullptr},
    {"Name", 0, 0, NCPDPComposite<NCPDPRecord::TName>()}, {"GenderCoded", 1, 1, nullptr},
    {"ReferenceNumber", 0, 0, NCPDPComposite<NCPDPRecord::TReferenceNumber>()},
    {"Address", 0, 0, NCPDPComposite<NCPDPRecord::TAddress>()},
    {"CommunicationNumber", 0, 0, NCPDPComposite<NCPDPRecord::TCommunicationNumber>()})
KV_NCPDP_ELEMENTS(DRU, {"Drug", 0, 0, NCPDPComposite<NCPDPRecord::TDrug>()},
                  {"Quantity", 0, 0, NCPDPComposite<NCPDPRecord::TQuantity>()},
                  {"Directions", 0, 0, NCPDPComposite<NCPDPRecord::TDirections>()},
                  {"Date", 0, 0, NCPDPComposite<NCPDPRecord::TDate>()},
                  {"ProductServiceSubstitutionCoded", 1, 1, nullptr},
                  {"Quantity", 0, 0, NCPDPComposite<NCPDPRecord::TQuantity>()},
                  {"Diagnosis", 0, 0, NCPDPComposite<NCPDPRecord::TDiagnosis>()},
                  {"ReferenceNumber", 0, 0, NCPDPComposite<NCPDPRecord::TReferenceNumber>()},
                  {"FreeText", 0, 0, nullptr}, {"DrugUseEvaluation", 0, 0, nullptr},
                  {"DrugCoverageStatusCode", 0, 0, nullptr})
KV_NCPDP_ELEMENTS(UIT, {"MessageReferenceNumber", 1, 50, nullptr},
                  {"NumberOfSegmentsInMessage", 1, 10, nullptr})
KV_NCPDP_ELEMENTS(UIZ,
                  {"DialogueReference", 0, 0, NCPDPComposite<NCPDPRecord::TDialogueReference>()},
                  {"InterChangeControlCount", 0, 0,
                   NCPDPComposite<NCPDPRecord::TInterChangeControlCount>()},
                  {"DuplicateIndicator", 0, 0, nullptr})
#undef KV_NCPDP_ELEMENTS

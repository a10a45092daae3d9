#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "uZOLTLib.h"

#include "Log/CodeSite.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseRecordIDsInvalidCast() {
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

QString RecordIDText(TZOLTFlatFileRecordWithIDClass RecClass) {
    return QString::fromLatin1(RecClass->ClassRecordID());
}

} // namespace

// -- TZOLTFlatFileRecordWithID

TZOLTFlatFileRecordWithID::TZOLTFlatFileRecordWithID(TZOLTFlatFile *Owner)
    : TClaimRecord(Owner)
    , FTypedOwner(dynamic_cast<TZOLTFlatFileWithRecordIDs *>(Owner)) {
    if (!FTypedOwner)
        RaiseRecordIDsInvalidCast();
}

TZOLTFlatFileRecordWithID::~TZOLTFlatFileRecordWithID() = default;

void TZOLTFlatFileRecordWithID::AfterConstruction() {
    const QByteArray ID = ClassRecordID();
    ClaimRecordName = QString::fromLatin1(ID);
    ClaimRecordType = TClaimRecordType::crtVariable;
    FRecordID = AddNewField(1, QStringLiteral("Record ID"), int(ID.size()), int(ID.size()));
    DefineFields();
    InitRecord();
    SetDefaultValues();
}

void TZOLTFlatFileRecordWithID::SetDefaultValues() {
    FRecordID->SetRawValue(ClassRecordID());
}

// -- TZOLTFlatFileWithRecordIDs

TZOLTFlatFileWithRecordIDs::TZOLTFlatFileWithRecordIDs() {
    Delimiter = '|';
    Terminator = 0;
    AddCarriageReturn = true;
}

TZOLTFlatFileWithRecordIDs::~TZOLTFlatFileWithRecordIDs() = default;

const TZOLTFlatFileRecordWithIDClassList &TZOLTFlatFileWithRecordIDs::RecordClassList() const {
    if (!FClassesAdded) {
        FClassesAdded = true;
        const_cast<TZOLTFlatFileWithRecordIDs *>(this)->AddClassesToList(FRecordClassList);
    }
    return FRecordClassList;
}

TZOLTFlatFileRecordWithIDClass
TZOLTFlatFileWithRecordIDs::FindRecordClass(const QByteArray &ID) const {
    for (TZOLTFlatFileRecordWithIDClass RecClass : RecordClassList())
        if (RecClass->ClassRecordID() == ID)
            return RecClass;
    return nullptr;
}

void TZOLTFlatFileWithRecordIDs::ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    ParseRecords(Data, Callback, false);
}

void TZOLTFlatFileWithRecordIDs::ParseOwnedLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    ParseRecords(Data, Callback, true);
}

void TZOLTFlatFileWithRecordIDs::ParseRecords(TStrings &Data, IZOLTFlatFileCallback *Callback,
                                              bool FreeLines) {
    Clear();
    BeforeParse(Data, Callback);
    // The IDs by text, and their distinct lengths longest first, so IDs that are prefixes of
    // others ("N1", "NM1") coexist on lines without a delimiter.
    std::vector<std::pair<QByteArray, TZOLTFlatFileRecordWithIDClass>> IDs;
    std::vector<qsizetype> Lengths;
    for (TZOLTFlatFileRecordWithIDClass RecClass : RecordClassList()) {
        const QByteArray ID = RecClass->ClassRecordID();
        if (std::none_of(IDs.begin(), IDs.end(), [&ID](const auto &E) { return E.first == ID; }))
            IDs.emplace_back(ID, RecClass);
        if (std::find(Lengths.begin(), Lengths.end(), ID.size()) == Lengths.end())
            Lengths.push_back(ID.size());
    }
    std::sort(Lengths.begin(), Lengths.end(), std::greater<>());
    auto Find = [&IDs](QByteArrayView Prefix) -> TZOLTFlatFileRecordWithIDClass {
        for (const auto &E : IDs)
            if (E.first == Prefix)
                return E.second;
        return nullptr;
    };
    if (IDs.empty())
        return;
    const bool ByDelimiter = IDsEndAtDelimiter();
    const int Count = Data.Count();
    for (int i = 0; i < Count; ++i) {
        const QByteArray Line = StringToWindows1252(Data.Get(i));
        if (FreeLines)
            Data.Put(i, QString());
        TZOLTFlatFileRecordWithIDClass Found = nullptr;
        QByteArrayView Tried;
        const qsizetype DelimiterAt = ByDelimiter ? Line.indexOf(Delimiter) : -1;
        if (DelimiterAt >= 0) {
            Tried = QByteArrayView(Line).first(DelimiterAt);
            Found = Find(Tried);
        } else {
            for (qsizetype Length : Lengths) {
                Tried = QByteArrayView(Line).first(std::min(Length, Line.size()));
                if ((Found = Find(Tried)))
                    break;
            }
        }
        if (!Found) {
            const QString Prefix = Windows1252ToString(Tried.toByteArray());
            if (Callback && !ZOLTLib::IsBlank(Prefix))
                Callback->AddWarning(QStringLiteral("Unhandled record type: ") + Prefix);
            continue;
        }
        auto Record = Found->Create(this);
        Record->OrigLineNumber = i + 1;
        Record->SetClaimRecordData(Line);
        AddRecord(std::move(Record));
    }
}

// -- TZOLTFlatFileWithRecordIDsParseHelper

TZOLTFlatFileWithRecordIDsParseHelper::TZOLTFlatFileWithRecordIDsParseHelper(
    TZOLTFlatFileWithRecordIDs *aFile)
    : FFile(aFile) {}

TZOLTFlatFileWithRecordIDsParseHelper::~TZOLTFlatFileWithRecordIDsParseHelper() = default;

void TZOLTFlatFileWithRecordIDsParseHelper::Initialize() {
    auto Trace = CodeSite().TraceMethod(QStringLiteral("Initialize"));
    FCurrRecIdx = -1;
    NextRec();
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextRec() {
    if (FCurrRecIdx < -1)
        throw Exception(QStringLiteral("ParseHelper has not been initialized.  Initialize method "
                                       "must be called after data is loaded in target file."));
    if (FCurrRecIdx + 1 < FFile->RecordCount()) {
        auto *Record =
            dynamic_cast<TZOLTFlatFileRecordWithID *>(FFile->ClaimRecord(FCurrRecIdx + 1));
        if (!Record)
            RaiseRecordIDsInvalidCast();
        ++FCurrRecIdx;
        FCurrRec = Record;
        // The record's text holds names and member numbers: the log gets its ID and place only.
        if (CodeSite().IsActive())
            CodeSite().Send(QStringLiteral("NextRec"),
                            QStringLiteral("%1, record %2")
                                .arg(Windows1252ToString(Record->ClassRecordID()))
                                .arg(FCurrRecIdx + 1));
        return;
    }
    FCurrRec = nullptr;
}

bool TZOLTFlatFileWithRecordIDsParseHelper::IsCurrRecordType(
    TZOLTFlatFileRecordWithIDClass RecClass) const {
    return FCurrRec && FCurrRec->ClassRecordID() == RecClass->ClassRecordID();
}

bool TZOLTFlatFileWithRecordIDsParseHelper::IsCurrRecordType(
    std::initializer_list<TZOLTFlatFileRecordWithIDClass> RecClasses) const {
    return std::any_of(RecClasses.begin(), RecClasses.end(),
                       [this](auto RecClass) { return IsCurrRecordType(RecClass); });
}

void TZOLTFlatFileWithRecordIDsParseHelper::CheckRecordType(
    TZOLTFlatFileRecordWithIDClass Expected) const {
    if (!FCurrRec)
        throw Exception(QStringLiteral("ClaimRecord is nil: unexpected end of file.  Expecting "
                                       "record: %1")
                            .arg(RecordIDText(Expected)));
    if (!IsCurrRecordType(Expected))
        throw Exception(QStringLiteral("Expected: %1.  Actual: %2.  Line No: %3.")
                            .arg(RecordIDText(Expected), FCurrRec->ClaimRecordName,
                                 QString::number(FCurrRec->OrigLineNumber)));
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextRecCheckType(
    TZOLTFlatFileRecordWithIDClass Expected) {
    NextRec();
    CheckRecordType(Expected);
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextUntil(TZOLTFlatFileRecordWithIDClass RecClass,
                                                      bool RaiseIfNotFound) {
    if (!Eof())
        do
            NextRec();
        while (!Eof() && !IsCurrRecordType(RecClass));
    if (Eof() && RaiseIfNotFound)
        throw Exception(QStringLiteral("Could not find record type: ") + RecordIDText(RecClass));
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextUntil(
    std::initializer_list<TZOLTFlatFileRecordWithIDClass> RecClasses, bool RaiseIfNotFound) {
    if (!Eof())
        do
            NextRec();
        while (!Eof() && !IsCurrRecordType(RecClasses));
    if (Eof() && RaiseIfNotFound)
        throw Exception(QStringLiteral("Could not find record types"));
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextWhile(TZOLTFlatFileRecordWithIDClass RecClass) {
    while (IsCurrRecordType(RecClass))
        NextRec();
}

void TZOLTFlatFileWithRecordIDsParseHelper::SkipSingleRecordIfType(
    TZOLTFlatFileRecordWithIDClass RecClass) {
    if (IsCurrRecordType(RecClass))
        NextRec();
}

void TZOLTFlatFileWithRecordIDsParseHelper::SkipMultipleRecordsIfType(
    TZOLTFlatFileRecordWithIDClass RecClass) {
    if (Eof())
        return;
    NextRec();
    NextWhile(RecClass);
}

// -- TZOLTFlatFileWithRecordIDsGeneratorHelper

TZOLTFlatFileWithRecordIDsGeneratorHelper::TZOLTFlatFileWithRecordIDsGeneratorHelper(
    TZOLTFlatFileWithRecordIDs *aFlatFile)
    : FFlatFile(aFlatFile) {
    if (!FFlatFile)
        throw EAssertionFailed(QStringLiteral("Assertion failure: FlatFile is nil"));
}

TZOLTFlatFileWithRecordIDsGeneratorHelper::~TZOLTFlatFileWithRecordIDsGeneratorHelper() = default;

TZOLTFlatFileRecordWithID *
TZOLTFlatFileWithRecordIDsGeneratorHelper::AddRecord(TZOLTFlatFileRecordWithIDClass RecClass) {
    return static_cast<TZOLTFlatFileRecordWithID *>(
        FFlatFile->AddRecord(RecClass->Create(FFlatFile)));
}

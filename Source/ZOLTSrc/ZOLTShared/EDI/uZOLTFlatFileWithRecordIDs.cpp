/*
 * Turns lines into records by the ID each line starts with, and lets code walk or add such
 * records. ParseLines takes the classes from RecordClassList, matches each line's ID against
 * theirs and adds a record of the class found. The parse helper is a cursor over a loaded file:
 * Initialize must run after the data is loaded, then the Next and Skip methods move the current
 * record, which the type checks look at. The generator helper adds new records to a file instead.
 */
#include "EDI/uZOLTFlatFileWithRecordIDs.h"

#include "EDI/uZOLTFlatFileLines.h"
#include "uZOLTLib.h"

#include "Log/CodeSite.h"
#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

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
    : TClaimRecord(Owner) {
    // TypedOwner's static cast rests on this check; a null owner fails it too.
    if (!dynamic_cast<TZOLTFlatFileWithRecordIDs *>(Owner))
        RaiseRecordIDsInvalidCast();
}

TZOLTFlatFileRecordWithID::~TZOLTFlatFileRecordWithID() = default;

TZOLTFlatFileWithRecordIDs *TZOLTFlatFileRecordWithID::TypedOwner() const {
    return static_cast<TZOLTFlatFileWithRecordIDs *>(Owner());
}

void TZOLTFlatFileRecordWithID::AfterConstruction() {
    const QByteArray ID = ClassRecordID();
    ClaimRecordName = QString::fromLatin1(ID);
    ClaimRecordType = TClaimRecordType::crtVariable;
    // The ID field is added before DefineFields runs and is as wide as the ID: "NM1" gives 3. The
    // default values come last, once the fields exist.
    AddNewField(1, QStringLiteral("Record ID"), int(ID.size()), int(ID.size()));
    DefineFields();
    InitRecord();
    SetDefaultValues();
}

void TZOLTFlatFileRecordWithID::SetDefaultValues() {
    RecordID()->SetRawValue(ClassRecordID());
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
        // Set before the call, so if AddClassesToList asks for the list it gets what is there so
        // far instead of being called again without end.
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

namespace {

// An ID of up to seven bytes as one number, its length in the top byte: looked up without
// making text.
quint64 RecordIDKey(QByteArrayView ID) {
    quint64 Key = quint64(ID.size()) << 56;
    // On a little-endian machine "N1" gives 0x020000000000314E: the characters fill the low bytes
    // and the length 2 stays on top. An eighth byte would overwrite the length, so the callers
    // test for fewer than 8.
    std::memcpy(&Key, ID.data(), size_t(ID.size()));
    return Key;
}

} // namespace

void TZOLTFlatFileWithRecordIDs::ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    Clear();
    // A caller's own list is read as the bytes of its lines; the list stays as it was.
    TZOLTFlatFileLines Own;
    TZOLTFlatFileLines &Lines = TZOLTFlatFileLines::Of(Data, Own);
    BeforeParse(Lines, Callback);
    // The IDs and their distinct lengths longest first, so IDs that are prefixes of others
    // ("N1", "NM1") coexist on lines without a delimiter.
    std::vector<std::pair<QByteArray, TZOLTFlatFileRecordWithIDClass>> IDs;
    std::vector<qsizetype> Lengths;
    for (TZOLTFlatFileRecordWithIDClass RecClass : RecordClassList()) {
        const QByteArray ID = RecClass->ClassRecordID();
        // When two classes share an ID the first in the list wins, as in FindRecordClass.
        if (std::none_of(IDs.begin(), IDs.end(), [&ID](const auto &E) { return E.first == ID; }))
            IDs.emplace_back(ID, RecClass);
        if (std::find(Lengths.begin(), Lengths.end(), ID.size()) == Lengths.end())
            Lengths.push_back(ID.size());
    }
    if (IDs.empty())
        return;
    // With the IDs "CL" and "CLM", the line "CLM01" is tried at 3 bytes before 2; the other way
    // round "CL" would claim it.
    std::sort(Lengths.begin(), Lengths.end(), std::greater<>());
    std::unordered_map<quint64, int> ShortIDs;
    for (int i = 0; i < int(IDs.size()); ++i)
        if (IDs[size_t(i)].first.size() < 8)
            ShortIDs.emplace(RecordIDKey(IDs[size_t(i)].first), i);
    auto Find = [&](QByteArrayView Prefix) -> int {
        if (Prefix.size() < 8) {
            const auto It = ShortIDs.find(RecordIDKey(Prefix));
            return It == ShortIDs.end() ? -1 : It->second;
        }
        for (int i = 0; i < int(IDs.size()); ++i)
            if (IDs[size_t(i)].first == Prefix)
                return i;
        return -1;
    };
    // Each class's layout, found when its first record comes.
    std::vector<int> Layouts(IDs.size(), -2);

    // Each Line below is a view into the bytes of Lines, so that list must not be changed while
    // the loop runs.
    SetParsedBytes(Lines.Bytes());
    // The count is at hand for pieces; for plain bytes it would cost a walk through them.
    if (Lines.HasPieces())
        ReserveRecords(Lines.Count());
    const bool ByDelimiter = IDsEndAtDelimiter();
    TZOLTFlatFileLines::TCursor Cursor;
    QByteArrayView Line;
    while (Lines.Next(Cursor, Line)) {
        int Found = -1;
        QByteArrayView Tried;
        // Where a delimiter is found, all before it is the ID and no shorter one is tried: "NM10|"
        // does not pass for "NM1". A line without one falls back to the lengths.
        const qsizetype DelimiterAt = ByDelimiter ? Line.indexOf(Delimiter) : -1;
        if (DelimiterAt >= 0) {
            Tried = Line.first(DelimiterAt);
            Found = Find(Tried);
        } else {
            for (qsizetype Length : Lengths) {
                // A line shorter than the ID is tried whole. After no match Tried holds the
                // shortest try, which the warning names: at lengths 3 and 2, "ZZ9" warns of "ZZ".
                Tried = Line.first(std::min(Length, Line.size()));
                if ((Found = Find(Tried)) >= 0)
                    break;
            }
        }
        if (Found < 0) {
            const QString Prefix = Windows1252ToString(Tried.toByteArray());
            if (Callback && !ZOLTLib::IsBlank(Prefix))
                Callback->AddWarning(QStringLiteral("Unhandled record type: ") + Prefix);
            continue;
        }
        TZOLTFlatFileRecordWithIDClass RecClass = IDs[size_t(Found)].second;
        int &Layout = Layouts[size_t(Found)];
        // -2 means not asked yet; the reference keeps the answer for the class's later records.
        if (Layout == -2)
            Layout = ParsedRecordLayout(RecClass, RecClass->CreateRecord, RecClass->CreateBare);
        // Next has already moved the index on, so it is the 1-based line number, and skipped lines
        // count too.
        AddParsedRecord(Layout, RecClass->CreateRecord, Line, Cursor.Index);
    }
}

// -- TZOLTFlatFileWithRecordIDsParseHelper

TZOLTFlatFileWithRecordIDsParseHelper::TZOLTFlatFileWithRecordIDsParseHelper(
    TZOLTFlatFileWithRecordIDs *aFile)
    : FFile(aFile) {}

TZOLTFlatFileWithRecordIDsParseHelper::~TZOLTFlatFileWithRecordIDsParseHelper() = default;

void TZOLTFlatFileWithRecordIDsParseHelper::Initialize() {
    auto Trace = CodeSite().TraceMethod(QStringLiteral("Initialize"));
    // Stands before the first record: NextRec then goes to index 0, or leaves no current record
    // when the file is empty.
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
        // Moved only after the cast succeeded, so a throw leaves the helper where it was.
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
    // The index stays on the last record, so further calls at the end change nothing.
    FCurrRec = nullptr;
}

bool TZOLTFlatFileWithRecordIDsParseHelper::IsCurrRecordType(
    TZOLTFlatFileRecordWithIDClass RecClass) const {
    // Compares IDs, not classes, so two classes with one ID count as the same; false without a
    // current record.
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
    // Moves before it checks, so after a mismatch the unexpected record is the current one.
    NextRec();
    CheckRecordType(Expected);
}

void TZOLTFlatFileWithRecordIDsParseHelper::NextUntil(TZOLTFlatFileRecordWithIDClass RecClass,
                                                      bool RaiseIfNotFound) {
    // Moves at least once, so a current record of the type does not count: from one at index 3 it
    // goes on to the next, say at 7. If none follows and nothing is raised, the helper is left at
    // the end for the caller to test.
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
    // Stops at the end of the file too, since no type matches there.
    while (IsCurrRecordType(RecClass))
        NextRec();
}

void TZOLTFlatFileWithRecordIDsParseHelper::SkipSingleRecordIfType(
    TZOLTFlatFileRecordWithIDClass RecClass) {
    // A record of another type stays current, so a caller can pass over an optional record without
    // a test of its own.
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
    // Create gets this file as owner, which the record's constructor demands; the cast needs
    // AddRecord to answer a record of this family, as the one handed in is.
    return static_cast<TZOLTFlatFileRecordWithID *>(
        FFlatFile->AddRecord(RecClass->Create(FFlatFile)));
}

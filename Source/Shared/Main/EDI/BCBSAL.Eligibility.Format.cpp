/*
 * Lays out the fixed-width request and response records and cuts incoming text into them. A file
 * class turns its lines into Windows-1252 bytes, picks a record class, and AddRecordOf creates the
 * record, gives it the text and hands it to the file. The two responses have a repeating tail, so
 * they rebuild their fields from a count in the text before that text is stored. Column numbers
 * are 1-based and inclusive throughout.
 */
#include "EDI/BCBSAL.Eligibility.Format.h"

#include "RTL/CodePage.h"
#include "RTL/Strings.h"

#include <algorithm>

namespace {

// One column past "Text Line Count", which ends the fixed part of an AB5A at 129.
constexpr int AB5ATextLineStart = 130;
constexpr int AB5ATextLineWidth = 72;
// One column past "Category Group Count", which ends the fixed part of an AB5B at 35.
constexpr int AB5BCategoryStart = 36;
constexpr int AB5BCategoryWidth = 63;
// Three digits: nothing larger can be counted.
constexpr int EligibilityMaxCount = 999;

// The count in columns From-To of Data; 1 when they hold no number.
int EligibilityCount(const QByteArray &Data, int From, int To) {
    // Columns are 1-based and inclusive while mid() is 0-based: 127 to 129 becomes mid(126, 3). A
    // text too short to reach them gives an empty slice, which fails to parse and so counts as 1.
    bool Ok = false;
    const int Count = Data.mid(From - 1, To - From + 1).trimmed().toInt(&Ok);
    if (!Ok || Count < 0)
        return 1;
    // A count of zero passes through here; the two callers treat it differently.
    return std::min(Count, EligibilityMaxCount);
}

} // namespace

TBCBSALEligibilityRecord::TBCBSALEligibilityRecord(TZOLTFlatFile *AOwner)
    : TClaimRecord(AOwner) {
    ClaimRecordType = TClaimRecordType::crtFixed;
}

TBCBSALEligibilityRecord::~TBCBSALEligibilityRecord() = default;

// The message ID and the layout come from overrides in the derived class, which a call from the
// base constructor could not reach, so this work waits until the object is complete.
void TBCBSALEligibilityRecord::AfterConstruction() {
    ClaimRecordName = QString::fromLatin1(DoClassMessageID());
    DefineFields();
    InitRecord();
}

TClaimField *TBCBSALEligibilityRecord::Field(int ID, const char *Name, int StartPos, int EndPos) {
    return AddNewField(ID, QString::fromLatin1(Name), StartPos, EndPos);
}

// The fields both requests begin with; the password is secret.
template <class T> void TBCBSALEligibilityRecord::DefineRequestHead(T &R) {
    // The head takes IDs 1 to 10 and columns 1 to 60, so a record that adds fields goes on with ID
    // 11 at column 61.
    R.Length = R.Field(1, "Length", 1, 6);
    R.MessageID = R.Field(2, "Message ID", 7, 10);
    R.Release = R.Field(3, "Release", 11, 13);
    R.SubmitterID = R.Field(4, "Submitter ID", 14, 21);
    R.Filler1 = R.Field(5, "Filler 1", 22, 30);
    R.Password = R.Field(6, "Password", 31, 38);
    R.Password->Secret = true;
    R.Filler2 = R.Field(7, "Filler 2", 39, 41);
    R.ProviderIDQualifier = R.Field(8, "Provider ID Qualifier", 42, 43);
    R.ProviderID = R.Field(9, "Provider ID", 44, 58);
    R.TypeOfBusiness = R.Field(10, "Type of Business", 59, 60);
}

// The fields both responses begin with.
template <class T> void TBCBSALEligibilityRecord::DefineResponseHead(T &R) {
    // The head takes IDs 1 to 6 and columns 1 to 32; the records go on with ID 7 at column 33.
    R.Length = R.Field(1, "Length", 1, 6);
    R.MessageID = R.Field(2, "Message ID", 7, 10);
    R.Release = R.Field(3, "Release", 11, 13);
    R.ProviderIDQualifier = R.Field(4, "Provider ID Qualifier", 14, 15);
    R.ProviderID = R.Field(5, "Provider ID", 16, 30);
    R.TypeOfBusiness = R.Field(6, "Type of Business", 31, 32);
}

void TAB50Record::DefineFields() {
    DefineRequestHead(*this);
    GroupNumber = Field(11, "Group Number", 61, 67);
    Division = Field(12, "Division", 68, 70);
    Filler3 = Field(13, "Filler 3", 71, 72);
    DateOfService = Field(14, "Date of Service", 73, 80);
    CategoryGroup = Field(15, "Category Group", 81, 83);
    ContractPrefix = Field(16, "Contract Prefix", 84, 86);
}

void TAB51Record::DefineFields() {
    DefineRequestHead(*this);
}

void TAB5ARecord::DefineFields() {
    DefineResponseHead(*this);
    GroupNumber = Field(7, "Group Number", 33, 39);
    Division = Field(8, "Division", 40, 42);
    Filler = Field(9, "Filler", 43, 44);
    EffectiveDate = Field(10, "Effective Date", 45, 52);
    CategoryGroup = Field(11, "Category Group", 53, 55);
    ContractPrefix = Field(12, "Contract Prefix", 56, 58);
    GroupName = Field(13, "Group Name", 59, 118);
    SequenceNumber = Field(14, "Sequence Number", 119, 122);
    GroupPlanCategoryCode = Field(15, "Group Plan Category Code", 123, 126);
    TextLineCount = Field(16, "Text Line Count", 127, 129);
    // Its width depends on the text, so the field stays null until a text is given to the record.
    TextLine = nullptr;
}

void TAB5ARecord::DoBeforeSetClaimRecordData(QByteArray &Data) {
    // The text line field is laid out again for the new text's count.
    Clear();
    // Assigns the named field pointers again; pointers a caller took before this belong to the old
    // layout.
    DefineFields();
    // A response without text lines still has the field, read as empty: a field cannot be
    // narrower than one column.
    const int Count = std::max(EligibilityCount(Data, 127, 129), 1);
    // A count of 3 gives columns 130 to 345 (129 + 72 * 3), one field holding all the lines; a
    // count of 0 is raised to 1 and gives 130 to 201.
    TextLine =
        Field(17, "TextLine", AB5ATextLineStart, AB5ATextLineStart - 1 + AB5ATextLineWidth * Count);
}

void TAB5BRecord::DefineFields() {
    DefineResponseHead(*this);
    CategoryGroupCount = Field(7, "Category Group Count", 33, 35);
    CategoryList.clear();
}

void TAB5BRecord::DoBeforeSetClaimRecordData(QByteArray &Data) {
    // Each text lays its categories out afresh, so storing a second text does not add to the
    // first one's.
    Clear();
    DefineFields();
    // Unlike the text lines of an AB5A, a count of 0 is kept and gives no categories, while an
    // unreadable count still gives one.
    const int Count = EligibilityCount(Data, 33, 35);
    for (int i = 1; i <= Count; ++i) {
        // For i = 2 the start is 99: the group takes columns 99 to 101 as ID 10 and the
        // description 102 to 161 as ID 11. The first pair has IDs 8 and 9, right after the fixed
        // part's 7.
        const int Start = AB5BCategoryStart + (i - 1) * AB5BCategoryWidth;
        TAB5BCategory Category;
        Category.CategoryGroup =
            AddNewField(6 + 2 * i, QStringLiteral("Category Group %1").arg(i), Start, Start + 2);
        Category.OptionCodeDescription =
            AddNewField(7 + 2 * i, QStringLiteral("Option Code Description %1").arg(i), Start + 3,
                        Start + AB5BCategoryWidth - 1);
        CategoryList.push_back(Category);
    }
}

// -- the files

TALBCBSEligibility::TALBCBSEligibility() = default;
TALBCBSEligibility::~TALBCBSEligibility() = default;

TBCBSALEligibilityRecordClass TALBCBSEligibility::FindRecordClass(const QByteArray &ID) {
    // The list is filled on first use because AddClassesToList is pure virtual and cannot be
    // called from this class's constructor; the flag keeps a second lookup from adding the classes
    // again.
    if (!FListed) {
        AddClassesToList(FRecordClassList);
        FListed = true;
    }
    for (TBCBSALEligibilityRecordClass Class : FRecordClassList) {
        try {
            if (Class->ClassMessageID() == ID)
                return Class;
        } catch (const Exception &E) {
            // Rethrown as a plain Exception, so the original class survives only as a name in the
            // message.
            throw Exception(QStringLiteral("Exception looking for record: ") +
                            QString::fromLatin1(ID) + QStringLiteral("\nRecord class object: ") +
                            QString::fromLatin1(Class->ClassName) + QStringLiteral("\n\n") +
                            E.ClassName() + QStringLiteral("\n\n") + E.Message());
        }
    }
    return nullptr;
}

void TALBCBSEligibility::AddRecordOf(TBCBSALEligibilityRecordClass Class, const QByteArray &Text,
                                     int Number) {
    // The file is passed as owner, the text is stored while the record is still held here, and the
    // move then gives the record to the file, so Record must not be used afterwards.
    auto Record = Class->RecordClass->Create(this);
    Record->OrigLineNumber = Number;
    Record->SetClaimRecordData(Text);
    AddRecord(std::move(Record));
}

void TALBCBSEligibility::ParseRequest(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    // Runs before the empty check, so parsing no lines still drops the records of an earlier
    // parse.
    Clear();
    if (Data.Count() == 0)
        return;
    const QByteArray Line = StringToWindows1252(Data.Get(0));
    // Offset 6, length 4 is the "Message ID" field, columns 7 to 10.
    const QByteArray ID = Line.mid(6, 4);
    if (TBCBSALEligibilityRecordClass Class = FindRecordClass(ID))
        AddRecordOf(Class, Line, 1);
    else if (Callback)
        Callback->AddWarning(QStringLiteral("Unhandled record type: ") + QString::fromLatin1(ID));
}

void TBCBSALEligibilityAB50Request::AddClassesToList(TBCBSALEligibilityRecordClassList &List) {
    List.push_back(BCBSALEligibilityRecordClass<TAB50Record>());
}

void TBCBSALEligibilityAB50Request::ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    ParseRequest(Data, Callback);
}

void TBCBSALEligibilityAB51Request::AddClassesToList(TBCBSALEligibilityRecordClassList &List) {
    List.push_back(BCBSALEligibilityRecordClass<TAB51Record>());
}

void TBCBSALEligibilityAB51Request::ParseLines(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    ParseRequest(Data, Callback);
}

void TBCBSALEligibilityAB5AResponse::AddClassesToList(TBCBSALEligibilityRecordClassList &List) {
    List.push_back(BCBSALEligibilityRecordClass<TAB5ARecord>());
}

void TBCBSALEligibilityAB5AResponse::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    Clear();
    QByteArray Text;
    for (int i = 0; i < Data.Count(); ++i) {
        // The separator goes between lines, not after the last one. It takes up a byte, so a
        // record spanning two lines must count it in its length.
        if (i > 0)
            Text += '~';
        Text += StringToWindows1252(Data.Get(i));
    }
    // The class is fixed here and the message ID in the text is not looked at.
    const TBCBSALEligibilityRecordClass Class = BCBSALEligibilityRecordClass<TAB5ARecord>();
    qsizetype At = 0;
    // Number counts records, not input lines, since the line boundaries are gone after the join.
    for (int Number = 1; At < Text.size(); ++Number) {
        bool Ok = false;
        // The length covers the whole record, its own six columns included: with 201 in the first
        // record, the second one's length is read at offset 201.
        const int Length = Text.mid(At, 6).trimmed().toInt(&Ok);
        // A length of 0 would never advance At. Text without a usable length ends the parse
        // without a warning, and the records already cut are kept.
        if (!Ok || Length <= 0)
            break;
        // A length beyond the end of the text is cut short by mid(); At then passes the end and
        // the loop stops.
        AddRecordOf(Class, Text.mid(At, Length), Number);
        At += Length;
    }
}

void TBCBSALEligibilityAB5BResponse::AddClassesToList(TBCBSALEligibilityRecordClassList &List) {
    List.push_back(BCBSALEligibilityRecordClass<TAB5BRecord>());
}

void TBCBSALEligibilityAB5BResponse::ParseLines(TStrings &Data, IZOLTFlatFileCallback *) {
    Clear();
    // Lines after the first are ignored, and no lines leave the file without records.
    if (Data.Count() > 0)
        AddRecordOf(BCBSALEligibilityRecordClass<TAB5BRecord>(), StringToWindows1252(Data.Get(0)),
                    1);
}

/*
 * Holds flat file records as text, reads and rewrites their fields by position, and joins the
 * records back into bytes. The parsing methods go through RunParse, which calls the subclass's
 * ParseLines and turns the collected errors into one exception at the end. A parsed record of a
 * class that shares its layout is first kept as an offset and size into FParsedBytes, and
 * ClaimRecord builds the object when it is asked for. Its fields are copied from a shared
 * prototype in the same late way. Field writes leave the shared bytes alone: they build a new text
 * and give it to the record. SetParsedBytes must therefore come before AddParsedRecord with a
 * shared layout, as the offsets count from that buffer.
 */
#include "EDI/uZOLTFlatFile.h"

#include "EDI/uZOLTFlatFileLines.h"
#include "EDI/uZOLTFlatFileSplitter.h"
#include "uZOLTLib.h"

#include "RTL/CodePage.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

KV_DEFINE_EXCEPTION(EZOLTFlatFileFormatError)

namespace {

// Delphi's Trim: every character up to the blank goes at both ends.
QByteArray FlatFileTrim(const QByteArray &S) {
    qsizetype First = 0;
    qsizetype Last = S.size();
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as blanks. A
    // text of blanks only ends with First equal to Last and gives an empty result.
    while (First < Last && uchar(S.at(First)) <= ' ')
        ++First;
    while (Last > First && uchar(S.at(Last - 1)) <= ' ')
        --Last;
    return S.mid(First, Last - First);
}

// The next Delimiter in Body from At that Release does not precede (a released character is
// data), or -1.
qsizetype FlatFileNextDelimiter(QByteArrayView Body, char Delimiter, qsizetype At, char Release) {
    // A zero Release means that the format has no release character, so a plain search is enough.
    if (!Release)
        return Body.indexOf(Delimiter, At);
    for (qsizetype i = At; i < Body.size(); ++i) {
        // Steps over the released character together with its release: in "A?+B+C" with '?' and
        // '+', the '+' at index 2 is passed and index 4 is returned.
        if (Body.at(i) == Release)
            ++i;
        else if (Body.at(i) == Delimiter)
            return i;
    }
    return -1;
}

// The stretch of element N (1-based) of a delimited text: [Start, End) 0-based; false when the
// text has fewer elements.
bool FlatFileElement(QByteArrayView Body, int N, char Delimiter, qsizetype &Start, qsizetype &End,
                     char Release = 0) {
    qsizetype At = 0;
    // In "A*B**D" element 3 is the empty stretch [4, 4), and element 5 is missing, so it gives
    // false. An empty text still has one element, the empty one.
    for (int i = 1; i < N; ++i) {
        const qsizetype Next = FlatFileNextDelimiter(Body, Delimiter, At, Release);
        if (Next < 0)
            return false;
        At = Next + 1;
    }
    Start = At;
    End = FlatFileNextDelimiter(Body, Delimiter, At, Release);
    // The last element has no delimiter after it and runs to the end of the text.
    if (End < 0)
        End = Body.size();
    return true;
}

// A value as read: each released character without its release character.
QByteArray FlatFileUnrelease(QByteArrayView Value, char Release) {
    if (!Release || !Value.contains(Release))
        return Value.toByteArray();
    QByteArray Result;
    Result.reserve(Value.size());
    for (qsizetype i = 0; i < Value.size(); ++i) {
        // A release character at the very end has nothing to release and is kept as data; a
        // doubled one gives a single one.
        if (Value.at(i) == Release && i + 1 < Value.size())
            ++i;
        Result.append(Value.at(i));
    }
    return Result;
}

// The part of a delimited record text that holds its elements: the text without its ending,
// which is the file's terminator when the text ends with it.
QByteArrayView FlatFileBody(QByteArrayView Text, char Terminator) {
    if (Terminator && Text.endsWith(Terminator))
        return Text.first(Text.size() - 1);
    return Text;
}

// The text with element N (or component M of it, when Sub is set) replaced by Value. An empty
// value for an element or component beyond the end leaves the text as it is (false).
bool FlatFileSplice(QByteArray &Body, int N, char Delimiter, int M, char Sub,
                    const QByteArray &Value, char Release = 0) {
    qsizetype Start = 0;
    qsizetype End = 0;
    if (!FlatFileElement(Body, N, Delimiter, Start, End, Release)) {
        if (Value.isEmpty())
            return false;
        // Missing elements are made by adding delimiters: "A*B" with N = 5 becomes "A*B***", whose
        // fifth element is empty and ready to be replaced.
        const int Have = int(Body.count(Delimiter)) + 1;
        Body.append(QByteArray(N - Have, Delimiter));
        FlatFileElement(Body, N, Delimiter, Start, End, Release);
    }
    if (M > 0) {
        QByteArray Element = Body.mid(Start, End - Start);
        qsizetype CStart = 0;
        qsizetype CEnd = 0;
        if (!FlatFileElement(Element, M, Sub, CStart, CEnd, Release)) {
            if (Value.isEmpty())
                return false;
            const int Have = int(Element.count(Sub)) + 1;
            // The separators go into Body and into the local copy alike, so that offsets found in
            // the copy still fit Body.
            Body.insert(End, QByteArray(M - Have, Sub));
            Element.append(QByteArray(M - Have, Sub));
            FlatFileElement(Element, M, Sub, CStart, CEnd, Release);
        }
        // Component offsets count from the start of the element, so End has to be worked out
        // before Start moves.
        End = Start + CEnd;
        Start += CStart;
    }
    // The value goes in without release characters; SetRawValue has already refused values that
    // would need them.
    Body.replace(Start, End - Start, Value);
    return true;
}

// One set of default format settings, built on first use and shared by later calls.
const TFormatSettings &FlatFileNumberSettings() {
    static const TFormatSettings Settings;
    return Settings;
}

// From counts from 1. Where the text is too short, StrToInt gets a shorter or empty piece.
int FlatFileDigits(const QByteArray &Text, int From, int Count) {
    return StrToInt(QString::fromLatin1(Text.mid(From - 1, Count)));
}

} // namespace

// Gives the class name without its scopes, so a nested A::B becomes "B". If demangling fails, the
// raw type name is used.
QString ZOLTFlatFileClassName(const std::type_info &Type) {
    int Status = 0;
    char *Name = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    QString Result = QString::fromLatin1(Status == 0 && Name ? Name : Type.name());
    // The demangled name is allocated with malloc, so it must be released with free; on failure
    // the pointer is null, which free accepts.
    std::free(Name);
    const qsizetype Scope = Result.lastIndexOf(QLatin1String("::"));
    return Scope < 0 ? Result : Result.mid(Scope + 2);
}

// -- helpers

QByteArray ValidCharsOnly(const QByteArray &Data, const QByteArray &ValidChars) {
    QByteArray Result;
    Result.reserve(Data.size());
    for (char C : Data)
        if (ValidChars.contains(C))
            Result.append(C);
    return Result;
}

// Positions count from 1 and EndPos is included. The text is never made longer: a short one throws
// before a character is changed.
void FillWithChar(QByteArray &S, char Ch, int StartPos, int EndPos) {
    if (S.size() < EndPos)
        throw Exception(QStringLiteral("AnsiString is not long enough to fill!"));
    for (int i = std::max(StartPos, 1); i <= EndPos; ++i)
        S[i - 1] = Ch;
}

// A negative length gives an empty string.
void InitString(QByteArray &S, char Ch, int Len) {
    S = QByteArray(std::max(Len, 0), Ch);
}

// The result counts from 1, and a character that is not found gives 0, because indexOf returns -1.
int PosInStr(const QByteArray &S, char Ch, int StartPos) {
    return int(S.indexOf(Ch, std::max(StartPos, 1) - 1)) + 1;
}

// Both ends are included, and an EndPos of 0 or past the end means the whole rest: "A*B*C" from 1
// to 3 holds one '*'.
int CountDelimiters(const QByteArray &S, char Ch, int StartPos, int EndPos) {
    if (EndPos == 0 || EndPos > S.size())
        EndPos = int(S.size());
    int Result = 0;
    for (int i = std::max(StartPos, 1); i <= EndPos; ++i)
        if (S.at(i - 1) == Ch)
            ++Result;
    return Result;
}

// Finds where element N starts, counting from 1: in "A*B*C" with StartPos 1, element 3 starts at
// 5. EndPos itself is not searched, and 0 means up to the end of the text. With too few delimiters
// the result is the position just after the searched stretch.
int FindDelimiterPos(const QByteArray &Data, int N, char Delimiter, int EndPos, int StartPos) {
    const int Stop = EndPos == 0 ? int(Data.size()) + 1 : std::min<int>(EndPos, Data.size() + 1);
    if (N <= 1)
        return StartPos;
    int Seen = 0;
    for (int i = StartPos; i < Stop; ++i)
        if (Data.at(i - 1) == Delimiter && ++Seen == N - 1)
            return i + 1;
    return StartPos + std::max(Stop - StartPos, 0);
}

// -- TClaimField

TClaimField::TClaimField(TClaimRecord *AOwner)
    : FOwner(AOwner) {}

TClaimField::~TClaimField() = default;

// A field without an owner counts as fixed, which lets code behind a "not fixed" test use FOwner
// unchecked.
bool TClaimField::IsFixed() const {
    return !FOwner || FOwner->ClaimRecordType == TClaimRecordType::crtFixed;
}

// StartPos and EndPos mean different things in the two record types. In a fixed record they are
// the first and last column, so 5 and 12 give a length of 8; in a delimited one they are the
// shortest and longest length allowed, so 5 and 12 give 12.
int TClaimField::ClaimFieldLength() const {
    return IsFixed() ? EndPos - StartPos + 1 : EndPos;
}

TClaimField *TClaimField::AddNewSubField(int ID, const QString &Name, int AStartPos, int AEndPos,
                                         TClaimFieldClass FieldClass) {
    if (AStartPos > AEndPos)
        throw Exception(ClassName() + QStringLiteral(": Field \"") + Name +
                        QStringLiteral("\" start position is greater than field end position!"));
    auto Field = FieldClass ? FieldClass->Create(FOwner) : Create(FOwner);
    Field->ClaimFieldID = ID;
    Field->ClaimFieldName = Name;
    Field->StartPos = AStartPos;
    Field->EndPos = AEndPos;
    return AddSubField(std::move(Field));
}

// Takes ownership and numbers the sub-field by the order of adding. ValueIn looks a component up
// by that number, so sub-fields must be added in the order in which the file has them. The
// returned pointer stays good when more are added, as the vector holds pointers.
TClaimField *TClaimField::AddSubField(std::unique_ptr<TClaimField> Field) {
    if (!Field)
        return nullptr;
    Field->FSubFieldOwner = this;
    Field->FOwner = FOwner;
    Field->FPosition = int(FSubClaimFields.size()) + 1;
    FSubClaimFields.push_back(std::move(Field));
    return FSubClaimFields.back().get();
}

// Case does not matter and the first match wins. A missing name throws, so the result is never
// null.
TClaimField *TClaimField::LookupSubField(const QString &Name) const {
    for (const auto &Field : FSubClaimFields)
        if (Field->ClaimFieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return Field.get();
    throw Exception(ClassName() + QStringLiteral(": ") + Name +
                    QStringLiteral(" field not found!"));
}

QByteArray TClaimField::RawValue() const {
    if (!FOwner)
        return {};
    return ValueIn(FOwner->ClaimRecordText());
}

// Reads the field from the text passed in, which need not be the owner's own; one definition can
// thus read many records.
QByteArray TClaimField::ValueIn(QByteArrayView Text) const {
    if (!FOwner)
        return {};
    if (IsFixed()) {
        // A fixed text that ends before the field's last column gives an empty value, not the part
        // that is there.
        if (Text.size() >= EndPos && StartPos >= 1)
            return Text.sliced(StartPos - 1, EndPos - StartPos + 1).toByteArray();
        return {};
    }
    const TZOLTFlatFile *File = FOwner->Owner();
    const char Delimiter = File ? File->Delimiter : 0;
    // A component is found in two steps: first its composite's element in the record, then the
    // component within that element.
    const TClaimField *Element = FSubFieldOwner ? FSubFieldOwner : this;
    // Without this cut the last element would carry the terminator in its value.
    const QByteArrayView Body = FlatFileBody(Text, File ? File->Terminator : 0);
    qsizetype Start = 0;
    qsizetype End = 0;
    const char Release = File ? File->ReleaseCharacter : 0;
    if (!FlatFileElement(Body, Element->FPosition, Delimiter, Start, End, Release))
        return {};
    // A composite read as a whole keeps its component separators.
    if (!FSubFieldOwner)
        return FlatFileUnrelease(Body.sliced(Start, End - Start), Release);
    const QByteArrayView Composite = Body.sliced(Start, End - Start);
    // The composite is split while its release characters are still in place, so a released
    // component separator counts as data. Start and End count from the start of the composite from
    // here on.
    if (!FlatFileElement(Composite, FPosition, FSubFieldOwner->SubClaimFieldDelimiter, Start, End,
                         Release))
        return {};
    return FlatFileUnrelease(Composite.sliced(Start, End - Start), Release);
}

// Refuses a value that would split the record when it is read again. CR and LF are refused in
// fixed records too, since records can be written one to a line.
void TClaimField::CheckReserved(const QByteArray &Value) const {
    QByteArray Reserved("\r\n", 2);
    if (!IsFixed()) {
        if (const TZOLTFlatFile *File = FOwner->Owner())
            Reserved += File->ReservedChars();
        // A component must not hold its composite's separator either, or it would read back as two
        // components.
        if (FSubFieldOwner && FSubFieldOwner->SubClaimFieldDelimiter)
            Reserved += FSubFieldOwner->SubClaimFieldDelimiter;
    }
    for (char C : Value)
        if (Reserved.contains(C))
            throw Exception(FOwner->ClaimRecordName + QLatin1Char(':') + ClaimFieldName +
                            QStringLiteral(": Value holds a separator or line break!"));
}

// A record outside a file has nowhere to keep the note, so the cut goes unrecorded there.
void TClaimField::NoteTruncation(int ValueLength, int StoredLength) const {
    if (!FOwner || !FOwner->Owner())
        return;
    FOwner->Owner()->FTruncations.push_back(
        TZOLTFlatFileTruncation{FOwner->ClaimRecordName, ClaimFieldName, FOwner->OrigLineNumber,
                                ValueLength, StoredLength});
}

// The order matters: upper case comes first, so ValidChars is tested against the letters that will
// be stored, and the reserved check comes last, so separators which the filter drops do no harm.
// With digits as ValidChars, "12-34*" is stored as "1234" even where '*' is the delimiter.
void TClaimField::SetRawValue(const QByteArray &AValue) {
    if (!FOwner)
        return;
    QByteArray Value = AValue;
    const TZOLTFlatFile *File = FOwner->Owner();
    // The conversion goes through QString because QByteArray's own upper-casing changes ASCII
    // letters only.
    if (File && File->AllUppercase())
        Value = StringToWindows1252(QLocale().toUpper(Windows1252ToString(Value)));
    if (!ValidChars.isEmpty())
        Value = FlatFileTrim(ValidCharsOnly(Value, ValidChars));
    CheckReserved(Value);
    if (IsFixed())
        WriteFixed(Value);
    else
        WriteDelimited(Value);
}

// Makes a field with the same definition for another record. FClass is used unchecked, so CanCopy
// has to hold first, as ParsedRecordLayout makes sure for shared layouts. A new property of the
// definition needs a line here, or fields built from a prototype will lack it.
std::unique_ptr<TClaimField> TClaimField::CopyFor(TClaimRecord *Owner) const {
    std::unique_ptr<TClaimField> Copy = FClass->CreateBare(Owner);
    Copy->StartPos = StartPos;
    Copy->EndPos = EndPos;
    Copy->ClaimFieldID = ClaimFieldID;
    Copy->ClaimFieldName = ClaimFieldName;
    Copy->ClaimFieldFormat = ClaimFieldFormat;
    Copy->SubClaimFieldDelimiter = SubClaimFieldDelimiter;
    Copy->ValidChars = ValidChars;
    Copy->Secret = Secret;
    Copy->CurrencyFormat = CurrencyFormat;
    Copy->CurrencyIgnoreFormatOnZero = CurrencyIgnoreFormatOnZero;
    Copy->FClass = FClass;
    Copy->FPosition = FPosition;
    Copy->FSubClaimFields.reserve(FSubClaimFields.size());
    // The sub-fields are added here, so the object from CreateBare must come without them or they
    // would appear twice.
    for (const auto &Sub : FSubClaimFields) {
        std::unique_ptr<TClaimField> SubCopy = Sub->CopyFor(Owner);
        SubCopy->FSubFieldOwner = Copy.get();
        Copy->FSubClaimFields.push_back(std::move(SubCopy));
    }
    return Copy;
}

// One sub-field without a class, at any depth, is enough to rule out copying the whole field.
bool TClaimField::CanCopy() const {
    if (!FClass)
        return false;
    for (const auto &Sub : FSubClaimFields)
        if (!Sub->CanCopy())
            return false;
    return true;
}

void TClaimField::WriteFixed(const QByteArray &Value) {
    QByteArray Text = FOwner->ClaimRecordText().toByteArray();
    // The whole field is blanked first so that a shorter value leaves nothing of the old one:
    // "LEE" over "SMITH" gives "LEE  ". A record text that ends before EndPos throws here, and as
    // Text is a copy the record stays unchanged.
    FillWithChar(Text, ' ', StartPos, EndPos);
    const int Width = std::max(EndPos - StartPos + 1, 0);
    const int Stored = std::min<int>(Value.size(), Width);
    // As many bytes go in as come out, so the columns behind the field do not shift.
    if (Stored > 0)
        Text.replace(StartPos - 1, Stored, Value.constData(), Stored);
    // A value that is too long is cut and noted, not refused.
    if (Value.size() > Width)
        NoteTruncation(int(Value.size()), Stored);
    FOwner->SetOwnText(std::move(Text));
}

void TClaimField::WriteDelimited(const QByteArray &AValue) {
    QByteArray Value = AValue;
    // An empty value skips the minimum length, so a field can be cleared.
    if (!Value.isEmpty()) {
        if (Value.size() < StartPos)
            throw Exception(FOwner->ClaimRecordName + QLatin1Char(':') + ClaimFieldName +
                            QStringLiteral(": Value is too small - ") +
                            QString::number(Value.size()) + QLatin1Char(' ') +
                            QString::number(EndPos));
        // The cut may leave blanks at the end, which are trimmed as well: with EndPos 5, "AB   CD"
        // is cut to "AB   " and stored as "AB", noted as 7 characters reduced to 2.
        if (Value.size() > EndPos) {
            Value = FlatFileTrim(Value.first(std::max(EndPos, 0)));
            NoteTruncation(int(AValue.size()), int(Value.size()));
        }
    }
    const TZOLTFlatFile *File = FOwner->Owner();
    const char Delimiter = File ? File->Delimiter : 0;
    const char Terminator = File ? File->Terminator : 0;
    // The terminator comes off first so that elements added at the end land before it.
    QByteArray Body = FlatFileBody(FOwner->ClaimRecordText(), Terminator).toByteArray();
    const TClaimField *Element = FSubFieldOwner ? FSubFieldOwner : this;
    if (!FlatFileSplice(Body, Element->FPosition, Delimiter, FSubFieldOwner ? FPosition : 0,
                        FSubFieldOwner ? FSubFieldOwner->SubClaimFieldDelimiter : 0, Value,
                        File ? File->ReleaseCharacter : 0))
        return;
    if (Terminator && Terminator != Delimiter) {
        // Field writes change a terminated text in place.
        Body.append(Terminator);
        FOwner->SetOwnText(std::move(Body));
        return;
    }
    // These records go through SetClaimRecordData, where DoBeforeSetClaimRecordData may change the
    // text or throw. Old is kept so that a failure in either call puts the earlier text back.
    const QByteArray Old = FOwner->ClaimRecordData();
    try {
        FOwner->SetClaimRecordData(Body);
        if (Terminator)
            FOwner->SetClaimRecordData(FOwner->ClaimRecordData() + Terminator);
    } catch (...) {
        FOwner->SetOwnText(Old);
        throw;
    }
}

QString TClaimField::AsString() const {
    return Windows1252ToString(RawValue());
}

void TClaimField::SetAsString(const QString &Value) {
    SetRawValue(StringToWindows1252(Value));
}

int TClaimField::AsInteger() const {
    return StrToInt(AsString());
}

void TClaimField::RaiseTooLarge(const char *What) const {
    throw Exception(ClassName() + QStringLiteral(": Record = ") +
                    (FOwner ? FOwner->ClaimRecordName : QString()) + QStringLiteral(": Field = ") +
                    ClaimFieldName + QLatin1String(What));
}

// Pads with zeros to the column width, or to the minimum length in a delimited record: -5 with a
// minimum of 3 becomes "-05". The 64-bit qAbs is there because the lowest int has no positive int
// counterpart.
void TClaimField::SetAsInteger(int Value) {
    const int Width = IsFixed() ? ClaimFieldLength() : StartPos;
    // Only a fixed field throws here; in a delimited record WriteDelimited handles a number that
    // is too long.
    if (IsFixed() && QString::number(Value).size() > Width)
        RaiseTooLarge(":Integer is too large for field!");
    // Zeros go after a minus sign, so a negative number reads back.
    const QString Digits = QString::number(qAbs(qint64(Value)));
    const QString Sign = Value < 0 ? QStringLiteral("-") : QString();
    SetAsString(Sign + Digits.rightJustified(Width - int(Sign.size()), QLatin1Char('0')));
}

TDateTime TClaimField::AsDateTime() const {
    const QString Format =
        ClaimFieldFormat.isEmpty() ? QStringLiteral("mmddyyyy") : ClaimFieldFormat.toLower();
    const QByteArray Text = RawValue();
    if (Format == QLatin1String("mmddyyyy"))
        return EncodeDate(FlatFileDigits(Text, 5, 4), FlatFileDigits(Text, 1, 2),
                          FlatFileDigits(Text, 3, 2));
    // The time is read when the text goes on past the date, whichever of the two formats is set:
    // "202403151430" gives 15 March 2024, 14:30. A TDateTime counts days, so the time is added as
    // a fraction of a day.
    if (Format == QLatin1String("yyyymmdd") || Format == QLatin1String("yyyymmddhhnn")) {
        double Result = EncodeDate(FlatFileDigits(Text, 1, 4), FlatFileDigits(Text, 5, 2),
                                   FlatFileDigits(Text, 7, 2));
        if (Text.size() > 8)
            Result += EncodeTime(FlatFileDigits(Text, 9, 2), FlatFileDigits(Text, 11, 2), 0, 0);
        return Result;
    }
    return StrToDate(Windows1252ToString(Text));
}

void TClaimField::SetAsDateTime(TDateTime Value) {
    const QString Text = FormatDateTime(
        ClaimFieldFormat.isEmpty() ? QStringLiteral("mmddyyyy") : ClaimFieldFormat, Value);
    // Throws instead of letting the write cut the text, since a shortened date could still read as
    // another date.
    if (Text.size() > ClaimFieldLength())
        RaiseTooLarge(":DateTime is too large for field!");
    SetRawValue(StringToWindows1252(Text));
}

// Text that cannot be converted throws inside AsDateTime, and that is taken as the answer false.
// The comparison also rules out the zero date of TDateTime, 30 December 1899, and earlier days.
bool TClaimField::IsValidDateTime() const {
    try {
        return !RawValue().isEmpty() && AsDateTime() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

Currency TClaimField::AsCurrency() const {
    // A fixed field holds whole cents without a decimal point, and Scale / 100 is the raw value of
    // one cent, so "1234" reads as 12.34.
    if (IsFixed())
        return Currency::FromRaw(std::int64_t(AsInteger()) * (Currency::Scale / 100));
    // In a delimited record, text that is not an amount reads as zero instead of throwing.
    return AsCurrencyDef(Currency());
}

Currency TClaimField::AsCurrencyDef(Currency Default) const {
    Currency Result;
    if (Currency::TryFromString(AsString().trimmed(), Result))
        return Result;
    return Default;
}

void TClaimField::SetAsCurrency(Currency Value) {
    if (IsFixed()) {
        // Implied cents, truncated toward zero.
        const std::int64_t Cents = Value.Raw() / (Currency::Scale / 100);
        // SetAsInteger takes an int, so the range has to be checked before the cast.
        if (Cents > std::numeric_limits<int>::max() || Cents < std::numeric_limits<int>::min())
            RaiseTooLarge(":Integer is too large for field!");
        SetAsInteger(int(Cents));
        return;
    }
    // With the flag set, zero is written as a plain "0" whatever CurrencyFormat says.
    if (Value == Currency() && CurrencyIgnoreFormatOnZero)
        SetAsString(QStringLiteral("0"));
    else
        SetAsString(FormatCurr(CurrencyFormat, Value, FlatFileNumberSettings()));
}

bool TClaimField::IsBlank() const {
    return ZOLTLib::IsBlank(AsString());
}

// -- TClaimRecord

TClaimRecord::TClaimRecord(TZOLTFlatFile *AOwner)
    : FOwner(AOwner) {}

TClaimRecord::~TClaimRecord() = default;

QByteArray TClaimRecord::ClaimRecordData() const {
    // A view's copy owns its bytes: it outlives the file's.
    return FTextIsView ? QByteArray(FClaimRecordData.constData(), FClaimRecordData.size())
                       : FClaimRecordData;
}

// The flag has to change together with the text: while it is set, ClaimRecordData makes a deep
// copy, which a text of the record's own does not need.
void TClaimRecord::SetOwnText(QByteArray Text) {
    FClaimRecordData = std::move(Text);
    FTextIsView = false;
}

// Sets the record up on borrowed data: the prototype and the bytes behind Text must both outlive
// it, or at least its use of them. DoBeforeSetClaimRecordData is not called here, which is why
// only classes whose TakesParsedTextAsIs is true get this far.
void TClaimRecord::AdoptClassFields(const TClaimRecord &Prototype, QByteArrayView Text) {
    FPrototype = &Prototype;
    ClaimRecordName = Prototype.ClaimRecordName;
    ClaimRecordType = Prototype.ClaimRecordType;
    ClaimRecordID = Prototype.ClaimRecordID;
    FClaimRecordLength = Prototype.FClaimRecordLength;
    FClaimRecordData = QByteArray::fromRawData(Text.data(), Text.size());
    FTextIsView = true;
}

// Setting the length also resets the record, so text set earlier is lost.
void TClaimRecord::SetClaimRecordLength(int Value) {
    FClaimRecordLength = Value;
    InitRecord();
}

// The hook works on a copy before anything is stored, so the old text stays if it throws.
void TClaimRecord::SetClaimRecordData(const QByteArray &Data) {
    QByteArray Copy = Data;
    DoBeforeSetClaimRecordData(Copy);
    SetOwnText(std::move(Copy));
}

// Makes one null entry for each field of the prototype. A null entry means that the field is still
// as the prototype defines it and has not been built for this record.
std::vector<std::unique_ptr<TClaimField>> &TClaimRecord::OwnFields() const {
    if (FPrototype && FClaimFields.empty())
        FClaimFields.resize(FPrototype->FClaimFields.size());
    return FClaimFields;
}

// Counts from the prototype when it can, so that asking for the count does not allocate the
// entries.
int TClaimRecord::FieldCount() const {
    return int(FPrototype && FClaimFields.empty() ? FPrototype->FClaimFields.size()
                                                  : FClaimFields.size());
}

// Builds the record's own copy on first use and returns the same object from then on. An index out
// of range throws from at().
TClaimField *TClaimRecord::ClaimField(int Index) const {
    std::unique_ptr<TClaimField> &Field = OwnFields().at(size_t(Index));
    if (!Field)
        Field = FPrototype->FClaimFields[size_t(Index)]->CopyFor(const_cast<TClaimRecord *>(this));
    return Field.get();
}

// Describes a field without building it; the record's own copy goes first, as it may have been
// changed. A field that comes from the prototype belongs to the prototype record, so RawValue on
// it would not read this record's text; ValueIn with the text does.
const TClaimField *TClaimRecord::FieldDefinition(int Index) const {
    if (size_t(Index) < FClaimFields.size() && FClaimFields[size_t(Index)])
        return FClaimFields[size_t(Index)].get();
    if (FPrototype)
        return FPrototype->FClaimFields.at(size_t(Index)).get();
    return FClaimFields.at(size_t(Index)).get();
}

TClaimField *TClaimRecord::AddNewField(int ID, const QString &Name, int StartPos, int EndPos,
                                       TClaimFieldClass FieldClass) {
    if (StartPos > EndPos)
        throw Exception(ClassName() + QStringLiteral(": Field \"") + Name +
                        QStringLiteral("\" start position is greater than field end position!"));
    auto Field = FieldClass ? FieldClass->Create(this) : TClaimField::Create(this);
    Field->ClaimFieldID = ID;
    Field->ClaimFieldName = Name;
    Field->StartPos = StartPos;
    Field->EndPos = EndPos;
    return AddField(std::move(Field));
}

TClaimField *TClaimRecord::AddField(std::unique_ptr<TClaimField> Field) {
    if (!Field)
        return nullptr;
    // OwnFields first makes entries for the prototype's fields, so a field added to a parsed
    // record gets the number after them.
    std::vector<std::unique_ptr<TClaimField>> &Fields = OwnFields();
    Field->FOwner = this;
    Field->FPosition = int(Fields.size()) + 1;
    // Sub-fields keep an owner pointer of their own and read through it, so it has to follow the
    // field's.
    for (auto &Sub : Field->FSubClaimFields)
        Sub->FOwner = this;
    if (Fields.empty())
        Fields.reserve(8);
    Fields.push_back(std::move(Field));
    return Fields.back().get();
}

void TClaimRecord::Clear() {
    FClaimFields.clear();
    // The prototype must go too, or the emptied list would bring its fields back at the next
    // count. The record text is left as it is.
    FPrototype = nullptr;
}

const TClaimField *TClaimRecord::FieldDefinitionNamed(const QString &Name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldDefinition(i)->ClaimFieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return FieldDefinition(i);
    return nullptr;
}

// Compares names on the definitions and builds only the field that matches.
TClaimField *TClaimRecord::LookupField(const QString &Name) const {
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldDefinition(i)->ClaimFieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return ClaimField(i);
    throw Exception(ClassName() + QStringLiteral(": ") + Name +
                    QStringLiteral(" field not found!"));
}

void TClaimRecord::InitRecord() {
    if (ClaimRecordType == TClaimRecordType::crtFixed) {
        // Without a set length the record reaches to the last column of its fields: fields at 1 to
        // 8 and 9 to 20 give 20 blanks.
        int Length = FClaimRecordLength;
        if (Length == 0)
            for (int i = 0; i < FieldCount(); ++i)
                Length = std::max(Length, FieldDefinition(i)->EndPos);
        QByteArray Blanks;
        InitString(Blanks, ' ', Length);
        SetOwnText(std::move(Blanks));
        return;
    }
    QByteArray Text;
    if (FOwner && FOwner->Terminator && FOwner->Terminator != FOwner->Delimiter)
        Text.append(FOwner->Terminator);
    // Goes through SetClaimRecordData so that DoBeforeSetClaimRecordData can work on the new text
    // as it does on any other.
    SetClaimRecordData(Text);
}

QByteArray TClaimRecord::InsertDelimiter(const QByteArray &Text, int Count, int Position,
                                         char Delimiter) {
    // Position 0 means just before the last character, which keeps an ending in place: two '*' put
    // into "A*B~" give "A*B**~". Other positions count from 1 and are held within the text.
    if (Position == 0)
        Position = int(Text.size());
    QByteArray Result = Text;
    Result.insert(std::clamp<qsizetype>(Position - 1, 0, Text.size()),
                  QByteArray(std::max(Count, 0), Delimiter));
    return Result;
}

// -- TZOLTFlatFile

// The fields a class's parsed records share: declared once, on a record of the class that
// stays outside the file.
struct TZOLTFlatFile::TRecordLayout {
    std::unique_ptr<TClaimRecord> Prototype;
    TRecordFactory CreateBare = nullptr;
};

TZOLTFlatFile::TZOLTFlatFile() = default;

TZOLTFlatFile::~TZOLTFlatFile() {
    // The slots hold plain pointers, so the built records have to be deleted by hand.
    Clear();
}

// A zero character stands for a separator that the format does not have, so it is left out.
QByteArray TZOLTFlatFile::ReservedChars() const {
    QByteArray Result;
    if (Delimiter)
        Result.append(Delimiter);
    if (Terminator)
        Result.append(Terminator);
    if (ReleaseCharacter)
        Result.append(ReleaseCharacter);
    return Result;
}

// Only collects the error, so parsing can go on and find more; the callback is set just while
// RunParse runs.
void TZOLTFlatFile::AddError(int RecordNumber, const QString &Text) {
    FErrors.push_back(TZOLTFlatFileError{RecordNumber, Text});
    if (FParseCallback)
        FParseCallback->AddError(QStringLiteral("Record %1: %2").arg(RecordNumber).arg(Text));
}

// The callback is not owned, so its pointer is reset on both ways out and a later AddError cannot
// reach it.
void TZOLTFlatFile::RunParse(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    FErrors.clear();
    FParseCallback = Callback;
    try {
        ParseLines(Data, Callback);
    } catch (...) {
        FParseCallback = nullptr;
        throw;
    }
    FParseCallback = nullptr;
    // Errors are raised only after ParseLines is done, and nothing is removed here, so its records
    // stay in the file. The message gives the first error and the total, as in "Record 3: ... (2
    // errors in the file)".
    if (FErrors.empty())
        return;
    const TZOLTFlatFileError &First = FErrors.front();
    const auto Count = FErrors.size();
    throw EZOLTFlatFileFormatError(
        QStringLiteral("Record %1: %2 (%3 %4 in the file)")
            .arg(First.RecordNumber)
            .arg(First.Text)
            .arg(Count)
            .arg(Count == 1 ? QStringLiteral("error") : QStringLiteral("errors")));
}

void TZOLTFlatFile::ReadFromFile(const QString &FileName, IZOLTFlatFileCallback *Callback) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    ReadFromStream(Stream, Callback);
}

void TZOLTFlatFile::ReadFromStream(TStream &Stream, IZOLTFlatFileCallback *Callback) {
    // Reads the stream from its start, wherever it stood.
    Stream.SetPosition(0);
    QByteArray Bytes(qsizetype(Stream.Size()), Qt::Uninitialized);
    Stream.ReadBuffer(Bytes.data(), Bytes.size());
    ReadFromBytes(Bytes, Callback);
}

void TZOLTFlatFile::ReadFromDevice(QIODevice &Device, IZOLTFlatFileCallback *Callback) {
    ReadFromBytes(Device.readAll(), Callback);
}

void TZOLTFlatFile::ReadFromBytes(const QByteArray &Data, IZOLTFlatFileCallback *Callback) {
    TZOLTFlatFileLines Lines(TZOLTFlatFileLines::CodePageBytes(Data));
    RunParse(Lines, Callback);
}

void TZOLTFlatFile::ReadLines(QIODevice &Device, TStrings &Lines) {
    TZOLTFlatFileLines Read(TZOLTFlatFileLines::CodePageBytes(Device.readAll()));
    TZOLTFlatFileLines::TCursor Cursor;
    QByteArrayView Piece;
    while (Read.Next(Cursor, Piece))
        Lines.Add(Windows1252ToString(Piece.toByteArray()));
}

void TZOLTFlatFile::ReadFromString(const QString &Data, IZOLTFlatFileCallback *Callback) {
    Parse(Data, Callback);
}

void TZOLTFlatFile::Parse(const QString &Data, IZOLTFlatFileCallback *Callback) {
    TZOLTFlatFileLines Lines(StringToWindows1252(Data));
    RunParse(Lines, Callback);
}

void TZOLTFlatFile::Parse(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    RunParse(Data, Callback);
}

void TZOLTFlatFile::ParseOwned(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    RunParse(Data, Callback);
}

QByteArray TZOLTFlatFile::Gather(bool LineEnds, bool AfterLast) {
    // Before record i the progress is Trunc(i / Count * 100); an abort still takes record i.
    QByteArray Result;
    const int Count = RecordCount();
    for (int i = 0; i < Count; ++i) {
        bool Abort = false;
        if (FOnProgress)
            FOnProgress(this, int(double(i) / Count * 100), Abort);
        // With AfterLast false, line ends stand only between records, so A and B give "A", CR LF,
        // "B"; with true, one more CR LF follows "B".
        if (LineEnds && !AfterLast && i > 0)
            Result += "\r\n";
        // RecordText returns the bytes of an unbuilt record as they were parsed, so writing a file
        // does not build its records.
        Result += RecordText(i);
        if (LineEnds && AfterLast)
            Result += "\r\n";
        if (Abort)
            break;
    }
    return Result;
}

void TZOLTFlatFile::WriteToStream(TStream &Stream) {
    const QByteArray Bytes = Gather(AddCarriageReturn, true);
    Stream.SetPosition(0);
    Stream.WriteBuffer(Bytes.constData(), Bytes.size());
    // Rewound so that the caller can read what was written straight away.
    Stream.SetPosition(0);
}

void TZOLTFlatFile::WriteToFile(const QString &FileName) {
    // More than one line: every line ends with CR LF; a single line has no line end.
    const bool Lines = AddCarriageReturn && RecordCount() > 1;
    // The bytes are gathered before the file is created, so an exception from a progress handler
    // leaves an existing file untouched.
    const QByteArray Bytes = Gather(Lines, true);
    TFileStream Stream(FileName, fmCreate);
    Stream.WriteBuffer(Bytes.constData(), Bytes.size());
}

QString TZOLTFlatFile::AsString() {
    return Windows1252ToString(AsBytes());
}

QByteArray TZOLTFlatFile::AsBytes() {
    return Gather(AddCarriageReturn, false);
}

// Copies by text: the target parses the bytes by its own rules and shares no record objects with
// this file.
void TZOLTFlatFile::CopyRawDataTo(TZOLTFlatFile &FlatFile) {
    TMemoryStream Stream;
    WriteToStream(Stream);
    FlatFile.ReadFromStream(Stream, nullptr);
}

// -- records

TClaimRecord *TZOLTFlatFile::ClaimRecord(int Index) const {
    TRecordSlot &Slot = FRecords.at(size_t(Index));
    // A negative Layout marks a slot that holds a built record; otherwise the slot has only the
    // place of its text and the index of its layout.
    if (Slot.Layout < 0)
        return Slot.Record;
    const TRecordLayout &Layout = *FLayouts[size_t(Slot.Layout)];
    std::unique_ptr<TClaimRecord> Record = Layout.CreateBare(const_cast<TZOLTFlatFile *>(this));
    Record->OrigLineNumber = Slot.Line;
    // The record gets a view into FParsedBytes and a pointer to the prototype, so neither may go
    // away before it.
    Record->AdoptClassFields(
        *Layout.Prototype,
        QByteArrayView(FParsedBytes.constData() + Slot.Text.Offset, qsizetype(Slot.Text.Size)));
    Slot.Record = Record.release();
    // From here on the slot owns the record, and Clear or DeleteRecord must delete it.
    Slot.Layout = -1;
    return Slot.Record;
}

const QString &TZOLTFlatFile::RecordName(int Index) const {
    return RecordDefinition(Index).ClaimRecordName;
}

// The view is good only until the record's text is changed or the file is cleared.
QByteArrayView TZOLTFlatFile::RecordText(int Index) const {
    const TRecordSlot &Slot = FRecords.at(size_t(Index));
    if (Slot.Layout < 0)
        return Slot.Record->ClaimRecordText();
    return QByteArrayView(FParsedBytes.constData() + Slot.Text.Offset, qsizetype(Slot.Text.Size));
}

int TZOLTFlatFile::RecordLineNumber(int Index) const {
    const TRecordSlot &Slot = FRecords.at(size_t(Index));
    return Slot.Layout < 0 ? Slot.Record->OrigLineNumber : Slot.Line;
}

// For an unbuilt record this is the prototype of its class: its name and field definitions apply,
// but its text and line number are not the record's.
const TClaimRecord &TZOLTFlatFile::RecordDefinition(int Index) const {
    const TRecordSlot &Slot = FRecords.at(size_t(Index));
    return Slot.Layout < 0 ? *Slot.Record : *FLayouts[size_t(Slot.Layout)]->Prototype;
}

void TZOLTFlatFile::CountAdded() {
    if (!FCounting)
        return;
    for (auto &Counter : FCounters)
        if (Counter.Enabled)
            ++Counter.Count;
}

TClaimRecord *TZOLTFlatFile::AddRecord(std::unique_ptr<TClaimRecord> Record) {
    CountAdded();
    TRecordSlot Slot{};
    Slot.Record = Record.release();
    Slot.Line = 0;
    Slot.Layout = -1;
    FRecords.push_back(Slot);
    return Slot.Record;
}

void TZOLTFlatFile::DeleteRecord(TClaimRecord *Record) {
    // Layout is tested first because Slot.Record means something only in a built slot.
    const auto It = std::find_if(FRecords.begin(), FRecords.end(), [Record](const TRecordSlot &S) {
        return S.Layout < 0 && S.Record == Record;
    });
    // A pointer that is not in this file is ignored and not deleted.
    if (It == FRecords.end())
        return;
    // The slot goes before the record, so that a destructor which looks at the file does not find
    // itself there.
    FRecords.erase(It);
    delete Record;
    for (auto &Counter : FCounters)
        if (Counter.Enabled)
            --Counter.Count;
}

void TZOLTFlatFile::Clear() {
    // Slot by slot: a record's destructor may still look at the file.
    std::vector<TRecordSlot> Records;
    Records.swap(FRecords);
    for (const TRecordSlot &Slot : Records)
        if (Slot.Layout < 0)
            delete Slot.Record;
    // The layouts and the parsed bytes go after the records, which may still point into both.
    FLayoutOfClass.clear();
    FLayouts.clear();
    FParsedBytes = QByteArray();
}

TClaimRecord *TZOLTFlatFile::LookupRecord(const QString &Name) const {
    // Unlike field names, record names must match in case. Only the record found is built.
    for (int i = 0; i < RecordCount(); ++i)
        if (RecordName(i) == Name)
            return ClaimRecord(i);
    throw Exception(Name + QStringLiteral(": Record not found!"));
}

void TZOLTFlatFile::StartRecordCount(int Index) {
    if (Index < 1 || Index > 10)
        throw Exception(ClassName() + QStringLiteral(":Counter index is out of bounds!"));
    // Starting a counter that is already running sets it back to zero; it counts the records added
    // from now on.
    FCounters[Index] = TClaimFileCounter{true, 0};
    FCounting = true;
}

int TZOLTFlatFile::GetRecordCount(int Index) const {
    if (Index < 1 || Index > 10)
        throw Exception(QStringLiteral("Counter index is out of bounds!"));
    // A counter that was never started throws, so a result of 0 means that it is running and has
    // counted nothing.
    if (!FCounters[Index].Enabled)
        throw Exception(ClassName() + QStringLiteral(": Not in record counting mode!"));
    return FCounters[Index].Count;
}

void TZOLTFlatFile::Init() {
    // Builds every record and replaces its text, so values read from a file are lost.
    for (int i = 0; i < RecordCount(); ++i)
        ClaimRecord(i)->InitRecord();
}

// -- parsed records

void TZOLTFlatFile::SetParsedBytes(const QByteArray &Bytes) {
    // A slot keeps the offset and size as 32-bit numbers, so a larger buffer could not be
    // addressed.
    if (Bytes.size() > TZOLTFlatFileLines::MaxSize)
        throw EZOLTFlatFileFormatError(QStringLiteral("The file is larger than 4 GB"));
    // QByteArray shares its buffer on assignment, so views into Bytes are views into FParsedBytes
    // too, as AddParsedRecord needs.
    FParsedBytes = Bytes;
}

// Returns the index of the class's shared layout, or -1 when its records have to be built one by
// one. Either answer is remembered under ClassKey, so the trial record is made only once for a
// class.
int TZOLTFlatFile::ParsedRecordLayout(const void *ClassKey, TRecordFactory Create,
                                      TRecordFactory CreateBare) {
    for (const auto &[Key, Index] : FLayoutOfClass)
        if (Key == ClassKey)
            return Index;
    int Index = -1;
    std::unique_ptr<TClaimRecord> Prototype = Create(this);
    bool Shares = CreateBare && Prototype->TakesParsedTextAsIs() &&
                  FLayouts.size() < size_t(std::numeric_limits<qint32>::max());
    // A single field that cannot be copied rules out sharing, because ClaimField relies on CopyFor
    // for each of them.
    for (int i = 0; Shares && i < Prototype->FieldCount(); ++i)
        Shares = Prototype->FieldDefinition(i)->CanCopy();
    if (Shares) {
        auto Layout = std::make_unique<TRecordLayout>();
        Layout->Prototype = std::move(Prototype);
        Layout->CreateBare = CreateBare;
        Index = int(FLayouts.size());
        FLayouts.push_back(std::move(Layout));
    }
    FLayoutOfClass.emplace_back(ClassKey, Index);
    return Index;
}

void TZOLTFlatFile::AddParsedRecord(int Layout, TRecordFactory Create, QByteArrayView Text,
                                    int LineNumber) {
    // Without a shared layout the record is built at once, and its text passes through
    // SetClaimRecordData and thus the class's own hook.
    if (Layout < 0) {
        std::unique_ptr<TClaimRecord> Record = Create(this);
        Record->OrigLineNumber = LineNumber;
        Record->SetClaimRecordData(Text.toByteArray());
        AddRecord(std::move(Record));
        return;
    }
    CountAdded();
    TRecordSlot Slot{};
    // Text must lie inside FParsedBytes, or the difference of the pointers means nothing. A text
    // of 25 bytes that starts 40 bytes in is kept as offset 40 and size 25.
    Slot.Text.Offset = quint32(Text.data() - FParsedBytes.constData());
    Slot.Text.Size = quint32(Text.size());
    Slot.Line = LineNumber;
    Slot.Layout = Layout;
    FRecords.push_back(Slot);
}

void TZOLTFlatFile::ForgetRecordLayouts() {
    // Only the lookup table is emptied: slots already added still refer to FLayouts by index. The
    // next record of a class gets a new prototype, built with the file's settings as they are
    // then.
    FLayoutOfClass.clear();
}

void TZOLTFlatFile::ReserveRecords(qsizetype Count) {
    // Count is the number of records still to come, not the total, and a negative one counts as
    // zero.
    FRecords.reserve(FRecords.size() + size_t(std::max<qsizetype>(Count, 0)));
}

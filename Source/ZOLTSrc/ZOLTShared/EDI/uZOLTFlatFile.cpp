#include "EDI/uZOLTFlatFile.h"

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
    while (First < Last && uchar(S.at(First)) <= ' ')
        ++First;
    while (Last > First && uchar(S.at(Last - 1)) <= ' ')
        --Last;
    return S.mid(First, Last - First);
}

// The stretch of element N (1-based) of a delimited text: [Start, End) 0-based; false when the
// text has fewer elements.
// The next Delimiter in Body from At that Release does not precede (a released character is
// data), or -1.
qsizetype FlatFileNextDelimiter(QByteArrayView Body, char Delimiter, qsizetype At, char Release) {
    if (!Release)
        return Body.indexOf(Delimiter, At);
    for (qsizetype i = At; i < Body.size(); ++i) {
        if (Body.at(i) == Release)
            ++i;
        else if (Body.at(i) == Delimiter)
            return i;
    }
    return -1;
}

bool FlatFileElement(QByteArrayView Body, int N, char Delimiter, qsizetype &Start, qsizetype &End,
                     char Release = 0) {
    qsizetype At = 0;
    for (int i = 1; i < N; ++i) {
        const qsizetype Next = FlatFileNextDelimiter(Body, Delimiter, At, Release);
        if (Next < 0)
            return false;
        At = Next + 1;
    }
    Start = At;
    End = FlatFileNextDelimiter(Body, Delimiter, At, Release);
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
            Body.insert(End, QByteArray(M - Have, Sub));
            Element.append(QByteArray(M - Have, Sub));
            FlatFileElement(Element, M, Sub, CStart, CEnd, Release);
        }
        End = Start + CEnd;
        Start += CStart;
    }
    Body.replace(Start, End - Start, Value);
    return true;
}

const TFormatSettings &FlatFileNumberSettings() {
    static const TFormatSettings Settings;
    return Settings;
}

int FlatFileDigits(const QByteArray &Text, int From, int Count) {
    return StrToInt(QString::fromLatin1(Text.mid(From - 1, Count)));
}

} // namespace

QString ZOLTFlatFileClassName(const std::type_info &Type) {
    int Status = 0;
    char *Name = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status);
    QString Result = QString::fromLatin1(Status == 0 && Name ? Name : Type.name());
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

void FillWithChar(QByteArray &S, char Ch, int StartPos, int EndPos) {
    if (S.size() < EndPos)
        throw Exception(QStringLiteral("AnsiString is not long enough to fill!"));
    for (int i = std::max(StartPos, 1); i <= EndPos; ++i)
        S[i - 1] = Ch;
}

void InitString(QByteArray &S, char Ch, int Len) {
    S = QByteArray(std::max(Len, 0), Ch);
}

int PosInStr(const QByteArray &S, char Ch, int StartPos) {
    return int(S.indexOf(Ch, std::max(StartPos, 1) - 1)) + 1;
}

int CountDelimiters(const QByteArray &S, char Ch, int StartPos, int EndPos) {
    if (EndPos == 0 || EndPos > S.size())
        EndPos = int(S.size());
    int Result = 0;
    for (int i = std::max(StartPos, 1); i <= EndPos; ++i)
        if (S.at(i - 1) == Ch)
            ++Result;
    return Result;
}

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

bool TClaimField::IsFixed() const {
    return !FOwner || FOwner->ClaimRecordType == TClaimRecordType::crtFixed;
}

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

TClaimField *TClaimField::AddSubField(std::unique_ptr<TClaimField> Field) {
    if (!Field)
        return nullptr;
    Field->FSubFieldOwner = this;
    Field->FOwner = FOwner;
    Field->FPosition = int(FSubClaimFields.size()) + 1;
    FSubClaimFields.push_back(std::move(Field));
    return FSubClaimFields.back().get();
}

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
    const QByteArray &Text = FOwner->ClaimRecordData();
    if (IsFixed()) {
        if (Text.size() >= EndPos && StartPos >= 1)
            return Text.mid(StartPos - 1, EndPos - StartPos + 1);
        return {};
    }
    const TZOLTFlatFile *File = FOwner->Owner();
    const char Delimiter = File ? File->Delimiter : 0;
    const TClaimField *Element = FSubFieldOwner ? FSubFieldOwner : this;
    const QByteArrayView Body = FlatFileBody(Text, File ? File->Terminator : 0);
    qsizetype Start = 0;
    qsizetype End = 0;
    const char Release = File ? File->ReleaseCharacter : 0;
    if (!FlatFileElement(Body, Element->FPosition, Delimiter, Start, End, Release))
        return {};
    if (!FSubFieldOwner)
        return FlatFileUnrelease(Body.sliced(Start, End - Start), Release);
    const QByteArrayView Composite = Body.sliced(Start, End - Start);
    if (!FlatFileElement(Composite, FPosition, FSubFieldOwner->SubClaimFieldDelimiter, Start, End,
                         Release))
        return {};
    return FlatFileUnrelease(Composite.sliced(Start, End - Start), Release);
}

void TClaimField::CheckReserved(const QByteArray &Value) const {
    QByteArray Reserved("\r\n", 2);
    if (!IsFixed()) {
        if (const TZOLTFlatFile *File = FOwner->Owner())
            Reserved += File->ReservedChars();
        if (FSubFieldOwner && FSubFieldOwner->SubClaimFieldDelimiter)
            Reserved += FSubFieldOwner->SubClaimFieldDelimiter;
    }
    for (char C : Value)
        if (Reserved.contains(C))
            throw Exception(FOwner->ClaimRecordName + QLatin1Char(':') + ClaimFieldName +
                            QStringLiteral(": Value holds a separator or line break!"));
}

void TClaimField::NoteTruncation(int ValueLength, int StoredLength) const {
    if (!FOwner || !FOwner->Owner())
        return;
    FOwner->Owner()->FTruncations.push_back(
        TZOLTFlatFileTruncation{FOwner->ClaimRecordName, ClaimFieldName, FOwner->OrigLineNumber,
                                ValueLength, StoredLength});
}

void TClaimField::SetRawValue(const QByteArray &AValue) {
    if (!FOwner)
        return;
    QByteArray Value = AValue;
    const TZOLTFlatFile *File = FOwner->Owner();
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

void TClaimField::WriteFixed(const QByteArray &Value) {
    QByteArray Text = FOwner->ClaimRecordData();
    FillWithChar(Text, ' ', StartPos, EndPos);
    const int Width = std::max(EndPos - StartPos + 1, 0);
    const int Stored = std::min<int>(Value.size(), Width);
    if (Stored > 0)
        Text.replace(StartPos - 1, Stored, Value.constData(), Stored);
    if (Value.size() > Width)
        NoteTruncation(int(Value.size()), Stored);
    FOwner->FClaimRecordData = Text;
}

void TClaimField::WriteDelimited(const QByteArray &AValue) {
    QByteArray Value = AValue;
    if (!Value.isEmpty()) {
        if (Value.size() < StartPos)
            throw Exception(FOwner->ClaimRecordName + QLatin1Char(':') + ClaimFieldName +
                            QStringLiteral(": Value is too small - ") +
                            QString::number(Value.size()) + QLatin1Char(' ') +
                            QString::number(EndPos));
        if (Value.size() > EndPos) {
            Value = FlatFileTrim(Value.first(std::max(EndPos, 0)));
            NoteTruncation(int(AValue.size()), int(Value.size()));
        }
    }
    const TZOLTFlatFile *File = FOwner->Owner();
    const char Delimiter = File ? File->Delimiter : 0;
    const char Terminator = File ? File->Terminator : 0;
    QByteArray Body = FlatFileBody(FOwner->ClaimRecordData(), Terminator).toByteArray();
    const TClaimField *Element = FSubFieldOwner ? FSubFieldOwner : this;
    if (!FlatFileSplice(Body, Element->FPosition, Delimiter, FSubFieldOwner ? FPosition : 0,
                        FSubFieldOwner ? FSubFieldOwner->SubClaimFieldDelimiter : 0, Value,
                        File ? File->ReleaseCharacter : 0))
        return;
    if (Terminator && Terminator != Delimiter) {
        // Field writes change a terminated text in place.
        Body.append(Terminator);
        FOwner->FClaimRecordData = Body;
        return;
    }
    const QByteArray Old = FOwner->ClaimRecordData();
    try {
        FOwner->SetClaimRecordData(Body);
        if (Terminator)
            FOwner->SetClaimRecordData(FOwner->ClaimRecordData() + Terminator);
    } catch (...) {
        FOwner->FClaimRecordData = Old;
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

void TClaimField::SetAsInteger(int Value) {
    const int Width = IsFixed() ? ClaimFieldLength() : StartPos;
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
    if (Text.size() > ClaimFieldLength())
        RaiseTooLarge(":DateTime is too large for field!");
    SetRawValue(StringToWindows1252(Text));
}

bool TClaimField::IsValidDateTime() const {
    try {
        return !RawValue().isEmpty() && AsDateTime() > 0;
    } catch (const std::exception &) {
        return false;
    }
}

Currency TClaimField::AsCurrency() const {
    if (IsFixed())
        return Currency::FromRaw(std::int64_t(AsInteger()) * (Currency::Scale / 100));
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
        if (Cents > std::numeric_limits<int>::max() || Cents < std::numeric_limits<int>::min())
            RaiseTooLarge(":Integer is too large for field!");
        SetAsInteger(int(Cents));
        return;
    }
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

void TClaimRecord::SetClaimRecordLength(int Value) {
    FClaimRecordLength = Value;
    InitRecord();
}

void TClaimRecord::SetClaimRecordData(const QByteArray &Data) {
    QByteArray Copy = Data;
    DoBeforeSetClaimRecordData(Copy);
    FClaimRecordData = Copy;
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
    Field->FOwner = this;
    Field->FPosition = int(FClaimFields.size()) + 1;
    for (auto &Sub : Field->FSubClaimFields)
        Sub->FOwner = this;
    if (FClaimFields.empty())
        FClaimFields.reserve(8);
    FClaimFields.push_back(std::move(Field));
    return FClaimFields.back().get();
}

void TClaimRecord::Clear() {
    FClaimFields.clear();
}

TClaimField *TClaimRecord::LookupField(const QString &Name) const {
    for (const auto &Field : FClaimFields)
        if (Field->ClaimFieldName.compare(Name, Qt::CaseInsensitive) == 0)
            return Field.get();
    throw Exception(ClassName() + QStringLiteral(": ") + Name +
                    QStringLiteral(" field not found!"));
}

void TClaimRecord::InitRecord() {
    if (ClaimRecordType == TClaimRecordType::crtFixed) {
        int Length = FClaimRecordLength;
        if (Length == 0)
            for (const auto &Field : FClaimFields)
                Length = std::max(Length, Field->EndPos);
        InitString(FClaimRecordData, ' ', Length);
        return;
    }
    QByteArray Text;
    if (FOwner && FOwner->Terminator && FOwner->Terminator != FOwner->Delimiter)
        Text.append(FOwner->Terminator);
    SetClaimRecordData(Text);
}

QByteArray TClaimRecord::InsertDelimiter(const QByteArray &Text, int Count, int Position,
                                         char Delimiter) {
    if (Position == 0)
        Position = int(Text.size());
    QByteArray Result = Text;
    Result.insert(std::clamp<qsizetype>(Position - 1, 0, Text.size()),
                  QByteArray(std::max(Count, 0), Delimiter));
    return Result;
}

// -- TZOLTFlatFile

TZOLTFlatFile::TZOLTFlatFile() = default;

TZOLTFlatFile::~TZOLTFlatFile() = default;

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

void TZOLTFlatFile::AddError(int RecordNumber, const QString &Text) {
    FErrors.push_back(TZOLTFlatFileError{RecordNumber, Text});
    if (FParseCallback)
        FParseCallback->AddError(QStringLiteral("Record %1: %2").arg(RecordNumber).arg(Text));
}

void TZOLTFlatFile::RunParse(TStrings &Data, IZOLTFlatFileCallback *Callback, bool OwnedLines) {
    FErrors.clear();
    FParseCallback = Callback;
    try {
        if (OwnedLines)
            ParseOwnedLines(Data, Callback);
        else
            ParseLines(Data, Callback);
    } catch (...) {
        FParseCallback = nullptr;
        throw;
    }
    FParseCallback = nullptr;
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
    Stream.SetPosition(0);
    TStreamIODevice Device(Stream, QIODevice::ReadOnly);
    ReadFromDevice(Device, Callback);
}

void TZOLTFlatFile::ReadFromDevice(QIODevice &Device, IZOLTFlatFileCallback *Callback) {
    TStringList Lines;
    ReadLines(Device, Lines);
    RunParse(Lines, Callback, true);
}

void TZOLTFlatFile::ReadLines(QIODevice &Device, TStrings &Lines) {
    TZOLTFlatFileSplitter Splitter(Device);
    const QByteArray Mark = Splitter.TakeByteOrderMark();
    if (Mark.size() == 2) {
        // UTF-16 is split after decoding: its line ends are two bytes wide.
        const QByteArray Bytes = Splitter.TakeRest();
        const QString Text = DecodeText(
            Bytes, Mark.at(0) == '\xFF' ? TTextEncoding::Unicode : TTextEncoding::BigEndianUnicode);
        Lines.SetText(Text);
    } else {
        const bool Utf8 = !Mark.isEmpty();
        QByteArrayView Piece;
        while (Splitter.Next(Piece))
            Lines.Add(Utf8 ? QString::fromUtf8(Piece) : Windows1252ToString(Piece.toByteArray()));
    }
}

void TZOLTFlatFile::ReadFromString(const QString &Data, IZOLTFlatFileCallback *Callback) {
    Parse(Data, Callback);
}

void TZOLTFlatFile::Parse(const QString &Data, IZOLTFlatFileCallback *Callback) {
    TStringList Lines;
    Lines.SetText(Data);
    RunParse(Lines, Callback, true);
}

void TZOLTFlatFile::Parse(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    RunParse(Data, Callback, false);
}

void TZOLTFlatFile::ParseOwned(TStrings &Data, IZOLTFlatFileCallback *Callback) {
    RunParse(Data, Callback, true);
}

QByteArray TZOLTFlatFile::Gather(bool LineEnds, bool AfterLast) {
    // Before record i the progress is Trunc(i / Count * 100); an abort still takes record i.
    QByteArray Result;
    const int Count = RecordCount();
    for (int i = 0; i < Count; ++i) {
        bool Abort = false;
        if (FOnProgress)
            FOnProgress(this, int(double(i) / Count * 100), Abort);
        if (LineEnds && !AfterLast && i > 0)
            Result += "\r\n";
        Result += FClaimRecords[i]->ClaimRecordData();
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
    Stream.SetPosition(0);
}

void TZOLTFlatFile::WriteToFile(const QString &FileName) {
    // More than one line: every line ends with CR LF; a single line has no line end.
    const bool Lines = AddCarriageReturn && RecordCount() > 1;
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

void TZOLTFlatFile::CopyRawDataTo(TZOLTFlatFile &FlatFile) {
    TMemoryStream Stream;
    WriteToStream(Stream);
    FlatFile.ReadFromStream(Stream, nullptr);
}

TClaimRecord *TZOLTFlatFile::AddRecord(std::unique_ptr<TClaimRecord> Record) {
    for (auto &Counter : FCounters)
        if (Counter.Enabled)
            ++Counter.Count;
    FClaimRecords.push_back(std::move(Record));
    return FClaimRecords.back().get();
}

void TZOLTFlatFile::DeleteRecord(TClaimRecord *Record) {
    const auto It = std::find_if(FClaimRecords.begin(), FClaimRecords.end(),
                                 [Record](const auto &R) { return R.get() == Record; });
    if (It == FClaimRecords.end())
        return;
    FClaimRecords.erase(It);
    for (auto &Counter : FCounters)
        if (Counter.Enabled)
            --Counter.Count;
}

void TZOLTFlatFile::Clear() {
    FClaimRecords.clear();
}

TClaimRecord *TZOLTFlatFile::LookupRecord(const QString &Name) const {
    for (const auto &Record : FClaimRecords)
        if (Record->ClaimRecordName == Name)
            return Record.get();
    throw Exception(Name + QStringLiteral(": Record not found!"));
}

void TZOLTFlatFile::StartRecordCount(int Index) {
    if (Index < 1 || Index > 10)
        throw Exception(ClassName() + QStringLiteral(":Counter index is out of bounds!"));
    FCounters[Index] = TClaimFileCounter{true, 0};
}

int TZOLTFlatFile::GetRecordCount(int Index) const {
    if (Index < 1 || Index > 10)
        throw Exception(QStringLiteral("Counter index is out of bounds!"));
    if (!FCounters[Index].Enabled)
        throw Exception(ClassName() + QStringLiteral(": Not in record counting mode!"));
    return FCounters[Index].Count;
}

void TZOLTFlatFile::Init() {
    for (auto &Record : FClaimRecords)
        Record->InitRecord();
}

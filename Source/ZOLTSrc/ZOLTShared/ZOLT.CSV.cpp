/*
 * Reads CSV text into records and values, and writes rows back out as quoted lines. Loading stores
 * the text whole, IndexLines records where each line lies, and First and Next move FRecNo, with
 * SplitCurrent cutting the current line into value spans. Spans are offsets into the stored
 * buffer, so GetValue decodes and copies a value only when asked. The writer checks the column
 * count, quotes and joins the values, and hands the finished line to the virtual Write, which the
 * string writer implements by appending to its text.
 */
#include "ZOLT.CSV.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QStringView>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t CsvQuote = u'"';
constexpr char16_t CsvComma = u',';
constexpr char16_t CsvCR = u'\r';
constexpr char16_t CsvLF = u'\n';

// The first `C` in [P, End), or End. Both searches are vectorised by the libraries.
const char *CsvFind(const char *P, const char *End, char16_t C) {
    const void *found = std::memchr(P, char(C), size_t(End - P));
    return found ? static_cast<const char *>(found) : End;
}

const char16_t *CsvFind(const char16_t *P, const char16_t *End, char16_t C) {
    const qsizetype i = QStringView(P, End - P).indexOf(QChar(C));
    return i < 0 ? End : P + i;
}

// Windows-1252 is Latin-1 but for 0x80 to 0x9F. Counted without an early exit, so that the
// loop vectorises.
bool CsvHasC1Bytes(const char *Data, qsizetype Size) {
    // Masking with 0xE0 keeps the top three bits, so exactly 0x80 to 0x9F compare equal to 0x80:
    // 0x93 gives 0x80 and counts, while 0xE9 gives 0xE0 and does not.
    bool found = false;
    for (qsizetype i = 0; i < Size; ++i)
        found |= (static_cast<unsigned char>(Data[i]) & 0xE0) == 0x80;
    return found;
}

// Each doubled quote back to one.
void CsvUndouble(QString &Value) {
    // Compacts in place. The write index never passes the read index, so no unread character is
    // overwritten: a""b goes from four characters to three, and truncate drops the leftover tail.
    QChar *data = Value.data();
    qsizetype out = 0;
    const qsizetype size = Value.size();
    for (qsizetype i = 0; i < size; ++i, ++out) {
        data[out] = data[i];
        if (data[i] == QLatin1Char('"') && i + 1 < size && data[i + 1] == QLatin1Char('"'))
            ++i;
    }
    Value.truncate(out);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TZOLTCSVReader

TZOLTCSVReader::TZOLTCSVReader() = default;
TZOLTCSVReader::~TZOLTCSVReader() = default;

// Lines are found with one search per break character, each search kept until the scan passes
// its hit, so a file with only CsvLF breaks is searched for CsvCR once.
template <class Char> void TZOLTCSVReader::IndexLines(const Char *Data, qsizetype Size) {
    // Offsets count from the start of the stored buffer, not from Data, which may begin after a
    // byte-order mark. With a three-byte UTF-8 mark the first line has Start 3. FWide and the
    // matching buffer must therefore be set before this call.
    const Char *base = FWide ? reinterpret_cast<const Char *>(FText.constData())
                             : reinterpret_cast<const Char *>(FBytes.constData());
    const Char *p = Data;
    const Char *end = Data + Size;
    const Char *nextCR = CsvFind(p, end, CsvCR);
    const Char *nextLF = CsvFind(p, end, CsvLF);
    while (p < end) {
        // A search without a hit gives end, so the nearer of the two is the next break, or end for
        // a last line without one. Text that ends in a break adds no empty record after it.
        const Char *brk = std::min(nextCR, nextLF);
        FLines.push_back({p - base, brk - p, false});
        if (brk == end)
            break;
        p = brk + 1;
        // CR LF counts as one break. For a, CR, LF, b the first span is {0, 1}, p moves from 2 to
        // 3, and the second span is {3, 1}.
        if (*brk == CsvCR && p < end && *p == CsvLF)
            ++p;
        // Only a hit that now lies behind p is searched again. This also refreshes the LF that was
        // just skipped as part of a CR LF pair, which would otherwise end an extra empty line.
        if (nextCR < p)
            nextCR = CsvFind(p, end, CsvCR);
        if (nextLF < p)
            nextLF = CsvFind(p, end, CsvLF);
    }
}

template <class Char> void TZOLTCSVReader::SplitRecord(const Char *Data, const TSpan &Line) {
    FValues.clear();
    const Char *p = Data + Line.Start;
    const Char *end = p + Line.Length;
    // An empty line is still a record, but one with no values, so ValueCount is 0. Returning here
    // also keeps the loop below from reading at end.
    if (p == end)
        return;
    const auto push = [&](const Char *From, const Char *To, bool Doubled) {
        FValues.push_back({From - Data, To - From, Doubled});
    };
    for (;;) {
        if (*p == CsvQuote) {
            // The span starts after the opening quote and stops before the closing one, so neither
            // reaches GetValue. A quote that is the last character of the line gives an empty
            // value.
            const Char *start = ++p;
            bool doubled = false;
            for (;;) {
                const Char *q = CsvFind(p, end, CsvQuote);
                if (q == end) {
                    // No closing quote: the value runs to the end of the line.
                    push(start, end, doubled);
                    p = end;
                    break;
                }
                // Two quotes in a row are stepped over together and only noted. The line "a""b",c
                // gives the span a""b with Doubled set, then c; GetValue does the reduction later.
                if (q + 1 < end && q[1] == CsvQuote) {
                    doubled = true;
                    p = q + 2;
                    continue;
                }
                push(start, q, doubled);
                p = q + 1;
                break;
            }
            // What follows the closing quote up to the comma is a value of its own.
            if (p < end && *p != CsvComma) {
                // The line "ab"cd,e therefore gives three values: ab, cd and e.
                const Char *comma = CsvFind(p, end, CsvComma);
                push(p, comma, false);
                p = comma;
            }
        } else {
            const Char *comma = CsvFind(p, end, CsvComma);
            push(p, comma, false);
            p = comma;
        }
        if (p == end)
            return;
        ++p; // the comma
        // A comma at the end of the line is followed by one more, empty value: a, gives two
        // values. Without this the loop would go round again and read at end.
        if (p == end) {
            push(p, p, false);
            return;
        }
    }
}

// FRecNo counts from 1 and must lie within 1..RecordCount() here; Next checks that before calling.
void TZOLTCSVReader::SplitCurrent() {
    const TSpan &line = FLines[size_t(FRecNo - 1)];
    if (FWide)
        SplitRecord(reinterpret_cast<const char16_t *>(FText.constData()), line);
    else
        SplitRecord(FBytes.constData(), line);
}

// The file is read in full before Clear, so an exception while opening or reading it leaves the
// earlier data and position as they were. The inner block closes the stream before the text is
// indexed.
void TZOLTCSVReader::LoadFromFile(const QString &Filename) {
    QByteArray bytes;
    {
        TFileStream stream(Filename, fmOpenRead | fmShareDenyWrite);
        bytes = stream.ReadBytes();
    }
    Clear();
    TTextEncoding encoding = TTextEncoding::ANSI;
    qsizetype skip = 0;
    for (TTextEncoding candidate :
         {TTextEncoding::UTF8, TTextEncoding::Unicode, TTextEncoding::BigEndianUnicode}) {
        const QByteArray bom = EncodingPreamble(candidate);
        if (bytes.startsWith(bom)) {
            encoding = candidate;
            skip = bom.size();
            break;
        }
    }
    FEncoding = encoding;
    if (encoding == TTextEncoding::Unicode || encoding == TTextEncoding::BigEndianUnicode) {
        FWide = true;
        FText = DecodeText(bytes.mid(skip), encoding);
        IndexLines(reinterpret_cast<const char16_t *>(FText.constData()), FText.size());
    } else {
        // Kept as bytes: the separators are single bytes in Windows-1252 and UTF-8 alike, and
        // a value is decoded only when it is asked for.
        FWide = false;
        // The mark stays in FBytes and is only skipped for indexing, which keeps the spans valid
        // as offsets into the whole buffer.
        FBytes = bytes;
        IndexLines(FBytes.constData() + skip, FBytes.size() - skip);
    }
    AfterLoad();
}

void TZOLTCSVReader::LoadFromString(const QString &Data) {
    Clear();
    // Must come before IndexLines, which picks its base buffer by this flag. FEncoding is not
    // consulted for wide text.
    FWide = true;
    FText = Data;
    IndexLines(reinterpret_cast<const char16_t *>(FText.constData()), FText.size());
    AfterLoad();
}

// The first record is already current when DoAfterLoad runs, so an override can read its values,
// and can call Next to step past it.
void TZOLTCSVReader::AfterLoad() {
    First();
    DoAfterLoad();
}

void TZOLTCSVReader::DoAfterLoad() {}

// Going through position 0 lets Next do the splitting. With no lines the position stays 0 and Eof
// is true at once.
void TZOLTCSVReader::First() {
    FRecNo = 0;
    FValues.clear();
    if (!FLines.empty())
        Next();
}

// With two records RecNo goes 1, 2, 3. At 3 the values are empty and Eof is true, and further
// calls change nothing.
void TZOLTCSVReader::Next() {
    if (Eof())
        return;
    ++FRecNo;
    if (FRecNo <= RecordCount())
        SplitCurrent();
    else
        FValues.clear();
}

bool TZOLTCSVReader::Eof() const {
    return FLines.empty() || FRecNo > RecordCount();
}

bool TZOLTCSVReader::Bof() const {
    return FRecNo == 1;
}

QString TZOLTCSVReader::GetValue(int ColIdx) const {
    if (ColIdx < 0 || ColIdx >= ValueCount())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(ColIdx));
    const TSpan &span = FValues[size_t(ColIdx)];
    QString value;
    if (FWide) {
        // Copies the characters, so the returned string outlives Clear or another load.
        value = QString(FText.constData() + span.Start, span.Length);
    } else {
        const char *data = FBytes.constData() + span.Start;
        if (FEncoding == TTextEncoding::UTF8)
            value = QString::fromUtf8(data, span.Length);
        else if (CsvHasC1Bytes(data, span.Length))
            value = Windows1252ToString(QByteArray::fromRawData(data, span.Length));
        else
            value = QString::fromLatin1(data, span.Length);
    }
    // Done after decoding, on the copy, so the stored text is unchanged and the same value can be
    // asked for again.
    if (span.Doubled)
        CsvUndouble(value);
    return value;
}

void TZOLTCSVReader::Clear() {
    FRecNo = 0;
    FBytes.clear();
    FText.clear();
    FWide = false;
    FEncoding = TTextEncoding::ANSI;
    FLines.clear();
    FValues.clear();
}

// ---------------------------------------------------------------------------------------------
// TZOLTCSVWriter

TZOLTCSVWriter::TZOLTCSVWriter(int ColumnCount)
    : TZOLTCSVWriter(ColumnCount, QStringList()) {}

// The header is only stored here: Write is still pure virtual while this constructor runs. An
// empty header list means no header; otherwise it needs one entry per column.
TZOLTCSVWriter::TZOLTCSVWriter(int ColumnCount, const QStringList &HeaderValues) {
    if (ColumnCount < 1)
        throw Exception(QStringLiteral("There must be at least one column."));
    if (!HeaderValues.isEmpty() && HeaderValues.size() != ColumnCount)
        throw Exception(QStringLiteral("HeaderValues count does not match column count"));
    FColumnCount = ColumnCount;
    FHeaderValues = HeaderValues;
}

TZOLTCSVWriter::~TZOLTCSVWriter() = default;

void TZOLTCSVWriter::WriteHeader() {
    if (!FHeaderValues.isEmpty())
        Write(ProcessValues(FHeaderValues));
}

// The count is checked first, so a rejected row writes nothing.
void TZOLTCSVWriter::AddRow(const QStringList &RowValues) {
    if (RowValues.size() != FColumnCount)
        throw Exception(QStringLiteral("RowValues count does not match column count"));
    Write(ProcessValues(RowValues));
}

// a"b becomes "a""b", and an empty value becomes a pair of quotes. The reserve covers the two
// outer quotes; doubled ones may make the string grow further.
QString TZOLTCSVWriter::ProcessValue(const QString &Value) {
    QString result;
    result.reserve(Value.size() + 2);
    result += QLatin1Char('"');
    for (QChar c : Value) {
        if (c == QLatin1Char('"'))
            result += QLatin1Char('"');
        result += c;
    }
    result += QLatin1Char('"');
    return result;
}

QString TZOLTCSVWriter::ProcessValues(const QStringList &Values) {
    QString result;
    for (qsizetype i = 0; i < Values.size(); ++i) {
        if (i > 0)
            result += QLatin1Char(',');
        result += ProcessValue(Values.at(i));
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// TZOLTCSVWriterString

TZOLTCSVWriterString::TZOLTCSVWriterString(int ColumnCount)
    : TZOLTCSVWriterString(ColumnCount, QStringList()) {}

TZOLTCSVWriterString::TZOLTCSVWriterString(int ColumnCount, const QStringList &HeaderValues)
    : TZOLTCSVWriter(ColumnCount, HeaderValues) {
    // In this constructor's body the virtual call reaches this class's Write, and FValue is
    // already constructed.
    WriteHeader();
}

TZOLTCSVWriterString::~TZOLTCSVWriterString() = default;

void TZOLTCSVWriterString::Write(const QString &Line) {
    // Empty text means no line has been written yet. That holds because a row has at least one
    // column and even an empty value takes two characters.
    if (!FValue.isEmpty())
        FValue += QLatin1String("\r\n");
    FValue += Line;
}

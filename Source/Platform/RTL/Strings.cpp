/*
 * Converts text between QString and the bytes of a stored encoding, and implements a string list
 * whose shared operations are built on a few virtual storage accessors. Loading runs from bytes
 * through byte-order mark detection and decoding to line splitting; saving joins the lines,
 * encodes them and writes the bytes. The base class layers name=value lines, delimited text,
 * searching and batching over those accessors, while the vector-backed list adds sorting,
 * duplicate handling, object ownership and change events. An update counter ties the two together:
 * multi-step edits are bracketed by BeginUpdate and EndUpdate, so listeners see one change.
 */
#include "RTL/Strings.h"

#include "RTL/CodePage.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <numeric>

namespace {

const QString SListIndexError = QStringLiteral("List index out of bounds (%1)");
const QString SSortedListError = QStringLiteral("Operation not allowed on sorted list");
const QString SDuplicateString = QStringLiteral("String list does not allow duplicates");

QStringConverter::Encoding QtEncoding(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::UTF8:
        return QStringConverter::Utf8;
    case TTextEncoding::Unicode:
        return QStringConverter::Utf16LE;
    case TTextEncoding::BigEndianUnicode:
        return QStringConverter::Utf16BE;
    case TTextEncoding::ANSI:
        break;
    }
    return QStringConverter::Latin1; // not reached: ANSI goes through the code page
}

// Quotes `s` with `quote`, doubling the quotes inside.
QString QuotedStr(const QString &s, QChar quote) {
    QString result;
    // Room for the two outer quotes; doubled inner quotes may still make the string grow.
    result.reserve(s.size() + 2);
    result += quote;
    for (QChar c : s) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

// Reads a quoted item starting at `pos` (on the opening quote); a doubled quote is one quote
// and an unterminated item runs to the end. Leaves `pos` after the closing quote.
QString ExtractQuotedStr(const QString &text, qsizetype &pos, QChar quote) {
    QString result;
    // Steps over the opening quote without checking it, so the caller must have seen a quote at
    // `pos`. For the text "a""b",c starting at 0 the result is a"b, and `pos` ends at 6, on the
    // comma.
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == quote) {
            if (pos < text.size() && text.at(pos) == quote) {
                result += quote;
                ++pos;
            } else {
                break;
            }
        } else {
            result += c;
        }
    }
    return result;
}

// Everything up to and including the space (0x20) counts, so tabs and line breaks separate items
// too. A no-break space (0xA0) does not.
bool IsSpaceOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

// Inverse of SplitDelimited when called with the same delimiter, quote and strictness. With comma,
// double quote and non-strict, the items a b and c"d become "a b","c""d".
QString JoinDelimited(const TStrings &list, QChar delimiter, QChar quote, bool strict) {
    const int count = list.Count();
    // A lone empty item is written quoted, or it would read back as an empty list.
    if (count == 1 && list.Get(0).isEmpty())
        return QString(2, quote);
    QString result;
    for (int i = 0; i < count; ++i) {
        const QString s = list.Get(i);
        // Quotes go only around items that would otherwise be split or misread. Spaces matter just
        // in the non-strict form, because there the reader treats them as separators.
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quote || c == delimiter || (!strict && IsSpaceOrControl(c));
        });
        if (i > 0)
            result += delimiter;
        result += needsQuotes ? QuotedStr(s, quote) : s;
    }
    return result;
}

// Without a strict delimiter, spaces and control characters separate items as well and are
// dropped around them.
QStringList SplitDelimited(const QString &text, QChar delimiter, QChar quote, bool strict) {
    // Each pass takes one item, quoted or plain, then at most one delimiter. Non-strict, the text
    // a b, "c d", gives four items: a, b, c d and an empty one for the final comma.
    QStringList result;
    const qsizetype size = text.size();
    auto skipSpaces = [&](qsizetype &pos) {
        if (!strict) {
            while (pos < size && IsSpaceOrControl(text.at(pos)))
                ++pos;
        }
    };
    qsizetype pos = 0;
    skipSpaces(pos);
    while (pos < size) {
        if (text.at(pos) == quote) {
            result.append(ExtractQuotedStr(text, pos, quote));
        } else {
            // When the item starts right on a delimiter this loop does not move, and an empty item
            // is stored. That is how a,,b yields three items; the delimiter step below then moves
            // on.
            const qsizetype start = pos;
            while (pos < size && text.at(pos) != delimiter &&
                   (strict || !IsSpaceOrControl(text.at(pos))))
                ++pos;
            result.append(text.mid(start, pos - start));
        }
        skipSpaces(pos);
        if (pos < size && text.at(pos) == delimiter) {
            // A delimiter at the very end stands for one more, empty, item.
            if (pos + 1 >= size)
                result.append(QString());
            ++pos;
            skipSpaces(pos);
        }
    }
    return result;
}

// Replaces the contents as one batch. The items were split beforehand, so a failure while
// splitting leaves the list untouched.
void AssignItems(TStrings &list, const QStringList &items) {
    list.BeginUpdate();
    try {
        list.Clear();
        for (const QString &s : items)
            list.Add(s);
    } catch (...) {
        // The batch must be closed on the error path as well; otherwise the update count would
        // stay above zero and the change events would remain silent. The other batched methods
        // here follow the same pattern.
        list.EndUpdate();
        throw;
    }
    list.EndUpdate();
}

} // namespace

QByteArray EncodeText(const QString &text, TTextEncoding encoding) {
    if (encoding == TTextEncoding::ANSI)
        return StringToWindows1252(text);
    QStringEncoder encoder(QtEncoding(encoding));
    // encode() yields a lightweight result tied to the encoder. Returning it as a QByteArray
    // performs the conversion here, while the local encoder still exists.
    return encoder.encode(text);
}

QString DecodeText(const QByteArray &bytes, TTextEncoding encoding) {
    if (encoding == TTextEncoding::ANSI)
        return Windows1252ToString(bytes);
    QStringDecoder decoder(QtEncoding(encoding));
    return decoder.decode(bytes);
}

// The lengths are given explicitly, and DecodeTextWithBOM uses the size of the result as the
// number of bytes to skip.
QByteArray EncodingPreamble(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::UTF8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TTextEncoding::Unicode:
        return QByteArray("\xFF\xFE", 2);
    case TTextEncoding::BigEndianUnicode:
        return QByteArray("\xFE\xFF", 2);
    case TTextEncoding::ANSI:
        break;
    }
    return QByteArray();
}

QString DecodeTextWithBOM(const QByteArray &bytes, TTextEncoding fallback,
                          TTextEncoding *detected) {
    TTextEncoding encoding = fallback;
    qsizetype skip = 0;
    // ANSI is left out because it has no mark, and an empty prefix would match any input. Example:
    // the bytes EF BB BF 41 match UTF8, three bytes are skipped and the text is A.
    for (TTextEncoding candidate :
         {TTextEncoding::UTF8, TTextEncoding::Unicode, TTextEncoding::BigEndianUnicode}) {
        const QByteArray bom = EncodingPreamble(candidate);
        if (bytes.startsWith(bom)) {
            encoding = candidate;
            skip = bom.size();
            break;
        }
    }
    // Reports the fallback when no mark was found, so the caller learns the encoding used in
    // either case.
    if (detected)
        *detected = encoding;
    return DecodeText(skip ? bytes.mid(skip) : bytes, encoding);
}

// ---------------------------------------------------------------------------------------------
// TStrings

TStrings::TStrings() = default;
TStrings::~TStrings() = default;

void TStrings::ListIndexError(int index) {
    throw EStringListError(SListIndexError.arg(index));
}

// Fallback for storage that cannot overwrite in place: the line is removed and inserted again with
// its object. The object is detached first, so a descendant that frees objects on Delete does not
// free the one about to be put back.
void TStrings::Put(int index, const QString &s) {
    TObject *object = GetObject(index);
    BeginUpdate();
    try {
        PutObject(index, nullptr);
        Delete(index);
        InsertObject(index, s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TObject *TStrings::GetObject(int) const {
    return nullptr;
}

// Storage without objects ignores them, matching GetObject, which reports null. A descendant that
// keeps objects has to override both.
void TStrings::PutObject(int, TObject *) {}

void TStrings::InsertObject(int index, const QString &s, TObject *object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const QString &s) {
    const int result = GetCount();
    Insert(result, s);
    return result;
}

int TStrings::AddObject(const QString &s, TObject *object) {
    // Uses the index Add reports instead of assuming the end, since an override may place the
    // string elsewhere.
    const int result = Add(s);
    PutObject(result, object);
    return result;
}

TStrings &TStrings::AddPair(const QString &name, const QString &value) {
    Add(name + FNameValueSeparator + value);
    return *this;
}

TStrings &TStrings::AddPair(const QString &name, const QString &value, TObject *object) {
    AddObject(name + FNameValueSeparator + value, object);
    return *this;
}

void TStrings::AddStrings(const TStrings &strings) {
    BeginUpdate();
    try {
        // The count is taken once before adding, so appending a list to itself ends after the
        // original lines instead of chasing its own growth.
        const int count = strings.GetCount();
        for (int i = 0; i < count; ++i)
            AddObject(strings.Get(i), strings.GetObject(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::AddStrings(const QStringList &strings) {
    BeginUpdate();
    try {
        for (const QString &s : strings)
            Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Assign(const TStrings &source) {
    // Clearing the target would also empty the source if they were the same list.
    if (&source == this)
        return;
    BeginUpdate();
    try {
        Clear();
        FDelimiter = source.FDelimiter;
        FQuoteChar = source.FQuoteChar;
        FNameValueSeparator = source.FNameValueSeparator;
        FStrictDelimiter = source.FStrictDelimiter;
        FTrailingLineBreak = source.FTrailingLineBreak;
        FLineBreak = source.FLineBreak;
        FEncoding = source.FEncoding;
        FWriteBOM = source.FWriteBOM;
        AddStrings(source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Compares with QString's exact inequality, not CompareStrings, so the result does not depend on
// the list's case setting.
bool TStrings::Equals(const TStrings &strings) const {
    const int count = GetCount();
    if (count != strings.GetCount())
        return false;
    for (int i = 0; i < count; ++i) {
        if (Get(i) != strings.Get(i))
            return false;
    }
    return true;
}

void TStrings::Exchange(int index1, int index2) {
    BeginUpdate();
    try {
        // The first line and its object are held in locals because the Put below overwrites that
        // slot before its contents reach the second one.
        const QString s = Get(index1);
        TObject *object = GetObject(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s);
        PutObject(index2, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex)
        return;
    BeginUpdate();
    try {
        const QString s = Get(curIndex);
        TObject *object = GetObject(curIndex);
        // Take the object out first, so an owning list doesn't free it on Delete.
        PutObject(curIndex, nullptr);
        Delete(curIndex);
        // `newIndex` counts positions after the removal. In a, b, c, moving 0 to 2 first leaves b,
        // c and then inserts at 2, giving b, c, a.
        InsertObject(newIndex, s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TStrings::IndexOf(const QString &s) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // Goes through the virtual CompareStrings, so a descendant's case rule applies here and in
        // IndexOfName.
        if (CompareStrings(Get(i), s) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfName(const QString &name) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const QString s = Get(i);
        // The first separator splits the line: a=b=c has the name a and the value b=c. A line
        // without a separator is never a match, not even for an empty name, whereas =x does match
        // one.
        const qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

// Compares pointers, not contents. Searching for null finds the first line that has no object.
int TStrings::IndexOfObject(const TObject *object) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (GetObject(i) == object)
            return i;
    }
    return -1;
}

QString TStrings::Names(int index) const {
    const QString s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::KeyNames(int index) const {
    const QString s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : s;
}

QString TStrings::Values(const QString &name) const {
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValues(const QString &name, const QString &value) {
    // An existing line is replaced in place and keeps its position; otherwise a new one is
    // appended. The replacement takes the spelling of `name` as passed, which may change the case
    // of the stored name.
    int i = IndexOfName(name);
    if (!value.isEmpty()) {
        if (i < 0)
            Add(name + FNameValueSeparator + value);
        else
            Put(i, name + FNameValueSeparator + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStrings::ValueFromIndex(int index) const {
    const QString s = Get(index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int index, const QString &value) {
    if (!value.isEmpty()) {
        // A negative index asks for a new line. It is added empty and then filled; as it has no
        // name yet, the value x ends up stored as =x.
        if (index < 0)
            index = Add(QString());
        Put(index, Names(index) + FNameValueSeparator + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

QString TStrings::Text() const {
    QString result;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        // With the trailing break on, a and b give a CRLF b CRLF; with it off, the last CRLF is
        // left out.
        if (FTrailingLineBreak || i < count - 1)
            result += FLineBreak;
    }
    return result;
}

void TStrings::SetText(const QString &text) {
    BeginUpdate();
    try {
        Clear();
        // An empty line break is treated like the standard ones. This also keeps the search branch
        // below from looking for an empty string, which would match without moving `pos` forward.
        const bool anyBreak = FLineBreak == QLatin1String("\r\n") ||
                              FLineBreak == QLatin1String("\n") ||
                              FLineBreak == QLatin1String("\r") || FLineBreak.isEmpty();
        qsizetype start = 0;
        qsizetype pos = 0;
        const qsizetype size = text.size();
        while (pos < size) {
            if (anyBreak) {
                const QChar c = text.at(pos);
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                    Add(text.mid(start, pos - start));
                    ++pos;
                    // CR LF is consumed as one break; taken separately, it would add an empty line
                    // after each real one.
                    if (c == QLatin1Char('\r') && pos < size && text.at(pos) == QLatin1Char('\n'))
                        ++pos;
                    start = pos;
                    continue;
                }
                ++pos;
            } else {
                const qsizetype found = text.indexOf(FLineBreak, pos);
                if (found < 0) {
                    pos = size;
                    break;
                }
                Add(text.mid(start, found - start));
                pos = found + FLineBreak.size();
                start = pos;
            }
        }
        // Adds a last line that has no break after it. Text ending in a break leaves nothing here,
        // so what Text() writes with a trailing break reads back without an extra empty line.
        if (start < size)
            Add(text.mid(start));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TStrings::CommaText() const {
    // The comma, double quote and non-strict rule are fixed here, so the list's own delimiter
    // settings have no influence on this format.
    return JoinDelimited(*this, QLatin1Char(','), QLatin1Char('"'), false);
}

void TStrings::SetCommaText(const QString &text) {
    AssignItems(*this, SplitDelimited(text, QLatin1Char(','), QLatin1Char('"'), false));
}

QString TStrings::DelimitedText() const {
    return JoinDelimited(*this, FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const QString &text) {
    AssignItems(*this, SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter));
}

void TStrings::BeginUpdate() {
    // Notifies before raising the count: TStringList's Changing stays silent unless the count is
    // still zero. EndUpdate mirrors this by lowering the count first.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // A surplus call is ignored, so the count never becomes negative.
    if (FUpdateCount <= 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const QString &s1, const QString &s2) const {
    return QString::compare(s1, s2, Qt::CaseInsensitive);
}

void TStrings::LoadFromFile(const QString &fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TStrings::LoadFromStream(TStream &stream) {
    const QByteArray bytes = stream.ReadBytes();
    TTextEncoding detected = TTextEncoding::ANSI;
    const QString text = DecodeTextWithBOM(bytes, TTextEncoding::ANSI, &detected);
    SetText(text);
    // Recorded after SetText has succeeded, so a load that throws there leaves the previous
    // encoding in place.
    FEncoding = detected;
}

void TStrings::SaveToFile(const QString &fileName) const {
    SaveToFile(fileName, FEncoding);
}

void TStrings::SaveToFile(const QString &fileName, TTextEncoding encoding) const {
    // Encode before creating the file, so a failure leaves the old file alone.
    QByteArray bytes;
    if (FWriteBOM)
        bytes = EncodingPreamble(encoding);
    bytes += EncodeText(Text(), encoding);
    TFileStream stream(fileName, fmCreate);
    stream.WriteBytes(bytes);
}

void TStrings::SaveToStream(TStream &stream) const {
    SaveToStream(stream, FEncoding);
}

void TStrings::SaveToStream(TStream &stream, TTextEncoding encoding) const {
    QByteArray bytes;
    if (FWriteBOM)
        bytes = EncodingPreamble(encoding);
    bytes += EncodeText(Text(), encoding);
    stream.WriteBytes(bytes);
}

QStringList TStrings::ToStringList() const {
    QStringList result;
    const int count = GetCount();
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(Get(i));
    return result;
}

void TStrings::FromStringList(const QStringList &strings) {
    BeginUpdate();
    try {
        Clear();
        AddStrings(strings);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// TStringList

TStringList::TStringList() = default;

TStringList::TStringList(bool ownsObjects)
    : FOwnsObjects(ownsObjects) {}

TStringList::TStringList(QChar quoteChar, QChar delimiter) {
    SetQuoteChar(quoteChar);
    SetDelimiter(delimiter);
}

TStringList::~TStringList() {
    // Handlers are dropped first, so no event reaches a listener while the list is being torn
    // down.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects) {
        // The pointer is cleared in the item before its object is destroyed, so a destructor that
        // looks at the list does not find itself there.
        for (TStringItem &item : FList)
            delete std::exchange(item.FObject, nullptr);
    }
}

QString TStringList::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(FList.size()))
        ListIndexError(index);
    return FList[index].FString;
}

int TStringList::GetCount() const {
    return static_cast<int>(FList.size());
}

void TStringList::Put(int index, const QString &s) {
    // Overwriting a string could break the order that Find's binary search relies on, so sorted
    // lists refuse it. PutObject has no such check, as objects play no part in the order.
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (index < 0 || index >= GetCount())
        ListIndexError(index);
    Changing();
    FList[index].FString = s;
    Changed();
}

TObject *TStringList::GetObject(int index) const {
    if (index < 0 || index >= GetCount())
        ListIndexError(index);
    return FList[index].FObject;
}

void TStringList::PutObject(int index, TObject *object) {
    if (index < 0 || index >= GetCount())
        ListIndexError(index);
    Changing();
    FList[index].FObject = object;
    Changed();
}

void TStringList::Insert(int index, const QString &s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const QString &s, TObject *object) {
    if (FSorted)
        throw EStringListError(SSortedListError);
    // An index equal to the count is allowed and appends, unlike in the accessors that need an
    // existing item.
    if (index < 0 || index > GetCount())
        ListIndexError(index);
    InsertItem(index, s, object);
}

// Checks neither range nor sort order; callers must pass an index from 0 to the count that keeps a
// sorted list in order. InsertObject checks this, and AddObject passes the count or the position
// from Find.
void TStringList::InsertItem(int index, const QString &s, TObject *object) {
    Changing();
    FList.insert(FList.begin() + index, TStringItem{s, object});
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= GetCount())
        ListIndexError(index);
    Changing();
    TObject *object = FList[index].FObject;
    FList.erase(FList.begin() + index);
    // Freed after it has left the list, so its destructor never sees itself listed.
    if (FOwnsObjects)
        delete object;
    Changed();
}

void TStringList::Clear() {
    if (FList.empty())
        return;
    Changing();
    std::vector<TStringItem> old;
    // The items move to a local vector first, so the list is already empty when the objects'
    // destructors run.
    old.swap(FList);
    if (FOwnsObjects) {
        for (TStringItem &item : old)
            delete std::exchange(item.FObject, nullptr);
    }
    Changed();
}

int TStringList::Add(const QString &s) {
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const QString &s, TObject *object) {
    int result = GetCount();
    // Find also replaces `result` with the insertion point when nothing matches. On an unsorted
    // list it is not called, so the string goes to the end and the duplicate setting has no
    // effect.
    if (FSorted && Find(s, result)) {
        switch (FDuplicates) {
        case TDuplicates::dupIgnore:
            return result;
        case TDuplicates::dupError:
            throw EStringListError(SDuplicateString);
        case TDuplicates::dupAccept:
            // `result` is the first equal item here, so an accepted duplicate is inserted in front
            // of the ones already present.
            break;
        }
    }
    InsertItem(result, s, object);
    return result;
}

void TStringList::Assign(const TStrings &source) {
    if (&source == this)
        return;
    BeginUpdate();
    try {
        // Unsorted while copying, so the source's order and duplicates come across as they are.
        FSorted = false;
        TStrings::Assign(source);
        // The order flag is set directly, without sorting again: the strings arrived in the
        // source's order, and the case rule it was sorted by is copied too. Ownership of objects
        // is not copied. After a source of another type the list is left unsorted.
        if (auto *list = dynamic_cast<const TStringList *>(&source)) {
            FCaseSensitive = list->FCaseSensitive;
            FDuplicates = list->FDuplicates;
            FSorted = list->FSorted;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::Exchange(int index1, int index2) {
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (index1 < 0 || index1 >= GetCount())
        ListIndexError(index1);
    if (index2 < 0 || index2 >= GetCount())
        ListIndexError(index2);
    Changing();
    // Swaps string and object together, so nothing is freed even on an owning list.
    std::swap(FList[index1], FList[index2]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
    if (FSorted)
        throw EStringListError(SSortedListError);
    if (curIndex < 0 || curIndex >= GetCount())
        ListIndexError(curIndex);
    if (newIndex < 0 || newIndex >= GetCount())
        ListIndexError(newIndex);
    if (curIndex == newIndex)
        return;
    Changing();
    TStringItem item = std::move(FList[curIndex]);
    FList.erase(FList.begin() + curIndex);
    FList.insert(FList.begin() + newIndex, std::move(item));
    Changed();
}

int TStringList::IndexOf(const QString &s) const {
    if (!FSorted)
        return TStrings::IndexOf(s);
    // Halving the range needs the list to be in CompareStrings order, which the sorted flag stands
    // for.
    int index = -1;
    return Find(s, index) ? index : -1;
}

// Does not check the sorted flag itself, so the caller must make sure the order holds. On an empty
// list the loop is skipped, giving false and index 0.
bool TStringList::Find(const QString &s, int &index) const {
    bool result = false;
    int l = 0;
    int h = GetCount() - 1;
    while (l <= h) {
        const int i = l + (h - l) / 2;
        const int c = CompareStrings(FList[i].FString, s);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                result = true;
                // Without accepted duplicates any match will do, and moving `l` past `h` ends the
                // loop at `i`. With them the search goes on to the left: for b in a, b, b, c it
                // hits 1, then tests 0, and ends with index 1.
                if (FDuplicates != TDuplicates::dupAccept)
                    l = i;
            }
        }
    }
    index = l;
    return result;
}

void TStringList::Sort() {
    CustomSort([](TStringList *list, int index1, int index2) {
        return list->CompareStrings(list->FList[index1].FString, list->FList[index2].FString);
    });
}

void TStringList::CustomSort(const TStringListSortCompare &compare) {
    if (FSorted || FList.size() < 2)
        return;
    // Sort an index permutation, so the compare function sees the list as it was throughout.
    std::vector<int> order(FList.size());
    std::iota(order.begin(), order.end(), 0);
    // For c, a, b the order becomes 1, 2, 0. The list is not touched until this is done, so a
    // compare function that throws leaves it unchanged.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(this, a, b) < 0; });
    Changing();
    std::vector<TStringItem> sorted;
    sorted.reserve(FList.size());
    for (int i : order)
        sorted.push_back(std::move(FList[i]));
    FList.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (FSorted == value)
        return;
    // Sorts before the flag is set, because CustomSort returns at once on a sorted list.
    // Duplicates already present stay; switching the flag off keeps the current order.
    if (value)
        Sort();
    FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (FCaseSensitive == value)
        return;
    FCaseSensitive = value;
    if (FSorted) {
        // The flag is lowered so that SetSorted does not return early and the items are really
        // sorted again under the new case rule.
        FSorted = false;
        SetSorted(true);
    }
}

int TStringList::CompareStrings(const QString &s1, const QString &s2) const {
    // Case only breaks ties, even in a case-sensitive list, so the order runs a, A, b, B instead
    // of putting capitals in a block of their own. For ab and aB the first difference is at 1, and
    // ab comes first.
    const int c = QString::compare(s1, s2, Qt::CaseInsensitive);
    if (c != 0 || !FCaseSensitive)
        return c;
    // Letters that differ only in case: lower case first, as the system's collation has it.
    for (qsizetype i = 0; i < s1.size() && i < s2.size(); ++i) {
        const QChar a = s1.at(i);
        const QChar b = s2.at(i);
        if (a == b)
            continue;
        if (a.isLower() != b.isLower())
            return a.isLower() ? -1 : 1;
        return a < b ? -1 : 1;
    }
    return s1.size() < s2.size() ? -1 : (s1.size() > s2.size() ? 1 : 0);
}

// Turns the outer edges of a batch into the two events. The update count is zero at both calls, so
// the checks in Changing and Changed let them through.
void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed() {
    // Inside a batch the single edits stay silent here; the last EndUpdate sends one event for
    // them together.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

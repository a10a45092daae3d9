/*
 * Saves and restores objects by walking their property lists, either in binary form or as text
 * with one value per line. DoObjectWrite and DoObjectRead hold the walk: they choose a Write or
 * Read method by property kind, which the binary and string classes supply, and recurse into
 * nested objects and lists. No property names are stored, so both sides must meet the same
 * readable properties in the same order. Each public entry point goes through a Run method that
 * sets up the stream or line list, makes the walk and clears that state again, also after an
 * exception.
 */
#include "uZOLTPersistentObjects.h"

#include "uZOLTLib.h"

#include "RTL/ComponentStream.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcPersistent, "kelva.persistent")

namespace {

// Stands for a CR LF inside a text value in the string form, where a real one separates values.
// Writer and reader must use the same marker, and changing it makes texts already written
// unreadable wherever they contain it.
const QString CRLFMarker = QStringLiteral("<!CRLF!>");

[[noreturn]] void RaiseUnsupported(TTypeKind kind) {
    throw Exception(QStringLiteral("Unsupported property type: %1").arg(TypeKindName(kind)));
}

bool IsText(TTypeKind kind) {
    return kind == TTypeKind::tkChar || kind == TTypeKind::tkWChar || kind == TTypeKind::tkString ||
           kind == TTypeKind::tkLString || kind == TTypeKind::tkWString ||
           kind == TTypeKind::tkUString;
}

// Dates share the kind tkFloat with plain numbers, so the exact type name is what tells them
// apart.
bool IsDateTime(const TPropInfo &prop) {
    return prop.TypeName == QLatin1String("TDateTime");
}

// A property the walk can take a value from; one without a getter is not stored.
bool IsReadable(const TPropInfo &prop) {
    // Writer and reader both skip by this test. If only one of them skipped a property, every
    // value after it would be read into the wrong place.
    return prop.Kind == TTypeKind::tkClass ? bool(prop.GetObject) : bool(prop.Get);
}

// Fixed-point text rounded to 15 significant digits, "." as the separator whatever the locale.
QString FloatText(double value) {
    // The words for the special values are those TextToFloat looks for; a change here needs the
    // same change there.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // "-d.dddddddddddddde+XX": the 15 digits, rounded once, and the power of ten.
    const QString e = QString::number(value, 'e', 14);
    const bool negative = e.startsWith(QLatin1Char('-'));
    const qsizetype mark = e.indexOf(QLatin1Char('e'));
    QString digits = e.mid(negative ? 1 : 0, mark - (negative ? 1 : 0));
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(mark + 1).toInt();
    // Keeps at least one digit, so the whole part below is not left empty.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString whole;
    QString fraction;
    if (exponent >= 0) {
        // The whole part has exponent + 1 digits. "12345" with exponent 3 splits into "1234" and
        // "5"; "12" with exponent 6 needs seven digits and is padded to "1200000", with no
        // fraction.
        whole = digits.left(exponent + 1);
        if (whole.size() < exponent + 1)
            whole += QString(exponent + 1 - whole.size(), QLatin1Char('0'));
        fraction = digits.mid(exponent + 1);
    } else {
        whole = QStringLiteral("0");
        // 0.00125 has the digits "125" and the exponent -3, so two zeros go in front and the
        // result is "0.00125".
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    QString text = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

// Reverses FloatText. The three words are tested first because they are names of this format and
// not numbers to parse.
double TextToFloat(const QString &text) {
    if (text == QLatin1String("NAN"))
        return std::nan("");
    if (text == QLatin1String("INF"))
        return HUGE_VAL;
    if (text == QLatin1String("-INF"))
        return -HUGE_VAL;
    // The default settings have "." whatever the process's settings say.
    static const TFormatSettings invariant;
    return StrToFloat(text, invariant);
}

QString EnumText(const TPropInfo &prop, const Variant &value) {
    // A Boolean property may deliver a Boolean variant instead of a number; it is mapped to the
    // ordinals 0 and 1 so that the name lookup works for both.
    const int ordinal =
        VarType(value) == varBoolean ? (value.AsBoolean() ? 1 : 0) : value.AsInteger();
    // Without type information there is no name to give, and an empty text is stored.
    return prop.EnumInfo ? prop.EnumInfo->Name(ordinal) : QString();
}

// A date is stored as its plain floating-point value; FloatVariant turns it back into a TDateTime
// when reading.
double FloatValue(const TPropInfo &prop, const Variant &value) {
    if (IsDateTime(prop))
        return value.AsDateTime().Value();
    return value.AsDouble();
}

Variant FloatVariant(const TPropInfo &prop, double value) {
    if (IsDateTime(prop))
        return Variant(TDateTime(value));
    return Variant(value);
}

// The returned pointer is borrowed from holder, so holder must outlive its use. A null object and
// one that is not a list both give nullptr.
IZOLTPersistentListEnumerator *ListOf(TObject *object,
                                      TInterfacePtr<IZOLTPersistentListEnumerator> &holder) {
    return object && Supports(object, holder) ? holder.get() : nullptr;
}

} // namespace

// ---- TZOLTPersistent

KV_DEFINE_CLASS(TZOLTPersistent, TPersistent)

TZOLTPersistent::TZOLTPersistent() = default;

TZOLTPersistent::~TZOLTPersistent() = default;

// Clears the result when the interface is not supported, so the caller is not left with an old
// pointer.
HRESULT TZOLTPersistent::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IInterface>(this, iid, obj))
        return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

// No references are counted: an interface pointer neither keeps the object alive nor frees it with
// the last release. Whoever owns the object must keep it until such pointers are gone.
int TZOLTPersistent::_AddRef() {
    return -1;
}

int TZOLTPersistent::_Release() {
    return -1;
}

// ---- fields

void ZOLTPersistentValueNotDefined() {
    throw EAssertionFailed(QStringLiteral("Value has not been defined"));
}

namespace {
// The order of the Property calls is part of the stored format. Reordering, adding or removing one
// makes data written earlier unreadable for every field type.
template <class T> TClassInfo FieldClassInfo(const char *name) {
    using F = TZOLTPersistentField<T>;
    // Stream order: IsDefined, RawValue, RawIsNull.
    return TClassBuilder<F>(QString::fromLatin1(name), &TZOLTPersistent::StaticClassInfo())
        .Property("IsDefined", &F::IsDefined, &F::SetIsDefined)
        .Property("RawValue", &F::RawValue, &F::SetRawValue)
        .Property("RawIsNull", &F::RawIsNull, &F::SetRawIsNull)
        .Build();
}
} // namespace

// The description is built on the first call and kept for the life of the process, so the returned
// reference stays valid. The other field types do the same.
template <> const TClassInfo &TZOLTPersistentField<QString>::StaticClassInfo() {
    static const TClassInfo info = FieldClassInfo<QString>("TZOLTPersistentField<string>");
    return info;
}
template <> const TClassInfo &TZOLTPersistentField<int>::StaticClassInfo() {
    static const TClassInfo info = FieldClassInfo<int>("TZOLTPersistentField<Integer>");
    return info;
}
template <> const TClassInfo &TZOLTPersistentField<TDateTime>::StaticClassInfo() {
    static const TClassInfo info = FieldClassInfo<TDateTime>("TZOLTPersistentField<TDateTime>");
    return info;
}
template <> const TClassInfo &TZOLTPersistentField<Currency>::StaticClassInfo() {
    static const TClassInfo info = FieldClassInfo<Currency>("TZOLTPersistentField<Currency>");
    return info;
}
template <> const TClassInfo &TZOLTPersistentField<bool>::StaticClassInfo() {
    static const TClassInfo info = FieldClassInfo<bool>("TZOLTPersistentField<Boolean>");
    return info;
}

KV_DEFINE_CLASS(TZOLTPersistentStringField, TZOLTPersistentField<QString>)

TZOLTPersistentStringField::TZOLTPersistentStringField() {
    // During construction the call reaches this class's DefaultValue, even if a derived class
    // overrides it. A derived class with another default has to set the raw value in its own
    // constructor. The other field classes follow the same pattern.
    FRawValue = DefaultValue();
}

QString TZOLTPersistentStringField::DefaultValue() const {
    return QString();
}

KV_DEFINE_CLASS(TZOLTPersistentIntegerField, TZOLTPersistentField<int>)

TZOLTPersistentIntegerField::TZOLTPersistentIntegerField() {
    FRawValue = DefaultValue();
}

int TZOLTPersistentIntegerField::DefaultValue() const {
    return 0;
}

// Null gives an empty text and a stored 0 gives "0", so the two can be told apart.
QString TZOLTPersistentIntegerField::AsString() const {
    return IsNull() ? QString() : QString::number(Value());
}

KV_DEFINE_CLASS(TZOLTPersistentDateTimeField, TZOLTPersistentField<TDateTime>)

TZOLTPersistentDateTimeField::TZOLTPersistentDateTimeField() {
    FRawValue = DefaultValue();
}

TDateTime TZOLTPersistentDateTimeField::DefaultValue() const {
    return TDateTime(0);
}

// Null is tested first, as the default raw value would otherwise be formatted like a real date.
QString TZOLTPersistentDateTimeField::AsString(const QString &DateTimeFormat) const {
    return IsNull() ? QString() : FormatDateTime(DateTimeFormat, Value());
}

// A cleared variant makes the field null; any other value must convert to a date.
void TZOLTPersistentDateTimeField::SetAsVariant(const Variant &Value) {
    if (VarIsClear(Value))
        SetIsNull(true);
    else
        SetValue(Value.AsDateTime());
}

KV_DEFINE_CLASS(TZOLTPersistentCurrencyField, TZOLTPersistentField<Currency>)

TZOLTPersistentCurrencyField::TZOLTPersistentCurrencyField() {
    FRawValue = DefaultValue();
}

Currency TZOLTPersistentCurrencyField::DefaultValue() const {
    return Currency();
}

QString TZOLTPersistentCurrencyField::AsString() const {
    return IsNull() ? QString() : CurrToStr(Value());
}

KV_DEFINE_CLASS(TZOLTPersistentBooleanField, TZOLTPersistentField<bool>)

TZOLTPersistentBooleanField::TZOLTPersistentBooleanField() {
    FRawValue = DefaultValue();
}

bool TZOLTPersistentBooleanField::DefaultValue() const {
    return false;
}

// ---- TZOLTPersistentStringEx

KV_BEGIN_CLASS(TZOLTPersistentStringEx, TZOLTPersistent)
    .Property("Value", &TZOLTPersistentStringEx::Value, &TZOLTPersistentStringEx::SetValue);
KV_END_CLASS

void TZOLTPersistentStringEx::AddLine(const QString &SomeVal) {
    // The break goes between lines and not after them: "a" and then "b" give "a", CR LF, "b". An
    // empty line added to an empty value leaves it empty.
    if (FValue.isEmpty())
        FValue = SomeVal;
    else
        FValue += QStringLiteral("\r\n") + SomeVal;
}

// The text is added as it was passed; the blank test only decides whether it is added.
void TZOLTPersistentStringEx::AddLineIfNotBlank(const QString &SomeVal) {
    if (!ZOLTLib::IsBlank(SomeVal))
        AddLine(SomeVal);
}

// ---- TZOLTPersistentSafeToDestroy

KV_DEFINE_CLASS(TZOLTPersistentSafeToDestroy, TZOLTPersistent)

TZOLTPersistentSafeToDestroy::TZOLTPersistentSafeToDestroy() = default;

// Reports through the log because an exception leaving a destructor would end the program. The
// object is destroyed in either case.
TZOLTPersistentSafeToDestroy::~TZOLTPersistentSafeToDestroy() {
    if (!FSafeToDestroy)
        qCCritical(lcPersistent).noquote()
            << QStringLiteral("SafeToDestroy procedure has not been called yet - object should "
                              "NOT be freed: %1")
                   .arg(ClassName());
}

// Call this before the object is freed. Nothing here clears the flag again.
void TZOLTPersistentSafeToDestroy::SafeToDestroy() {
    FSafeToDestroy = true;
}

void ZOLTPersistentListIndexError(int Idx) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Idx));
}

// ---- TZOLTPersistentWriter

TZOLTPersistentWriter::TZOLTPersistentWriter() = default;

TZOLTPersistentWriter::~TZOLTPersistentWriter() = default;

void TZOLTPersistentWriter::DoObjectWrite(TZOLTPersistent *AObj) {
    // The order of PropList is the order of the values in the output, so it belongs to the format
    // just as the property types do.
    for (const TPropInfo *prop : AObj->ClassInfo().PropList()) {
        if (!IsReadable(*prop))
            continue;
        if (prop->Kind == TTypeKind::tkClass) {
            WriteClass(AObj, *prop);
        } else if (prop->Kind == TTypeKind::tkInteger) {
            WriteInteger(prop->Get(AObj).AsInteger());
        } else if (IsText(prop->Kind)) {
            WriteString(prop->Get(AObj).AsString());
        } else if (prop->Kind == TTypeKind::tkEnumeration) {
            // Stored by name and not by number: the order of the enumeration's values may change,
            // but a renamed value can no longer be read from older data.
            WriteString(EnumText(*prop, prop->Get(AObj)));
        } else if (prop->Kind == TTypeKind::tkFloat && prop->FloatType == TFloatType::ftCurr) {
            // Must come before the general tkFloat branch, which would also match and send the
            // amount through a double.
            WriteCurrency(prop->Get(AObj).AsCurrency());
        } else if (prop->Kind == TTypeKind::tkFloat) {
            WriteFloat(FloatValue(*prop, prop->Get(AObj)));
        } else if (prop->Kind == TTypeKind::tkSet) {
            // The set arrives as a bit mask and is stored as the names of its members.
            WriteString(prop->EnumInfo
                            ? SetToString(*prop->EnumInfo, std::uint64_t(prop->Get(AObj).AsInt64()))
                            : QString());
        } else {
            // Raises instead of skipping, so that a property of an unknown kind is noticed when
            // saving and not lost without a word.
            RaiseUnsupported(prop->Kind);
        }
    }
}

// Writes the count and then the values of each item, with nothing between them. The count is taken
// once, so the stored number and the loop agree.
void TZOLTPersistentWriter::DoListWrite(IZOLTPersistentListEnumerator *AObjList) {
    const int count = AObjList->GetCount();
    WriteInteger(count);
    for (int i = 0; i < count; ++i)
        DoObjectWrite(AObjList->GetItem(i));
}

void TZOLTPersistentWriter::WriteClass(TZOLTPersistent *AObj, const TPropInfo &Prop) {
    TObject *object = Prop.GetObject(AObj);
    // Tested before the list interface, so an object that is both is stored by its properties. The
    // reader tests in the same order, as it must.
    if (auto *persistent = dynamic_cast<TZOLTPersistent *>(object)) {
        DoObjectWrite(persistent);
        return;
    }
    TInterfacePtr<IZOLTPersistentListEnumerator> holder;
    // A null object, or one of neither sort, writes nothing and leaves no mark. The object read
    // into must have the same property unset too, or the values that follow are shifted.
    if (IZOLTPersistentListEnumerator *list = ListOf(object, holder))
        DoListWrite(list);
}

// ---- TZOLTPersistentWriterBinary

TZOLTPersistentWriterBinary::TZOLTPersistentWriterBinary() = default;

TZOLTPersistentWriterBinary::~TZOLTPersistentWriterBinary() = default;

// The writer object holds the stream only for the length of one call, so one instance can serve
// several calls in turn but not two at once.
template <class F> void TZOLTPersistentWriterBinary::Run(TStream &Stream, bool Reset, F write) {
    FStream = &Stream;
    FWriter = std::make_unique<TWriter>(Stream);
    try {
        write();
        // Inside the try block, as the buffered bytes may reach the stream only here and a failure
        // has to clear the state as well.
        FWriter->FlushBuffer();
    } catch (...) {
        FWriter.reset();
        FStream = nullptr;
        throw;
    }
    FWriter.reset();
    FStream = nullptr;
    // Done only after success and after the flush. When the walk raises, the stream stays where it
    // stopped and may hold part of the object.
    if (Reset)
        Stream.SetPosition(0);
}

void TZOLTPersistentWriterBinary::WriteObjectToStream(TZOLTPersistent *AObj, TStream &Stream,
                                                      bool ResetPositionOfStream) {
    Run(Stream, ResetPositionOfStream, [&] { DoObjectWrite(AObj); });
}

void TZOLTPersistentWriterBinary::WriteObjectToStream(IZOLTPersistentListEnumerator *AObjList,
                                                      TStream &Stream, bool ResetPositionOfStream) {
    Run(Stream, ResetPositionOfStream, [&] { DoListWrite(AObjList); });
}

void TZOLTPersistentWriterBinary::WriteInteger(int Value) {
    FWriter->WriteInteger(Value);
}

void TZOLTPersistentWriterBinary::WriteString(const QString &Value) {
    FWriter->WriteString(Value);
}

void TZOLTPersistentWriterBinary::WriteFloat(double Value) {
    FWriter->WriteFloat(Value);
}

// Written as an 80-bit extended value with its type tag. Its 64-bit significand, against 53 bits
// in a double, lets large amounts keep their four decimals.
void TZOLTPersistentWriterBinary::WriteCurrency(Currency Value) {
    const TExtended80 Bytes = CurrencyToExtended(Value);
    FWriter->WriteValue(TValueType::vaExtended);
    FWriter->Write(Bytes.data(), qint64(Bytes.size()));
}

// ---- TZOLTPersistentWriterString

TZOLTPersistentWriterString::TZOLTPersistentWriterString() = default;

TZOLTPersistentWriterString::~TZOLTPersistentWriterString() = default;

// Values are collected as lines and joined at the end, so a failed walk returns no partial text.
template <class F> QString TZOLTPersistentWriterString::Run(F write) {
    FStrList = std::make_unique<TStringList>();
    try {
        write();
    } catch (...) {
        FStrList.reset();
        throw;
    }
    // No trailing line break: the last value may be an empty text.
    const QString result = FStrList->ToStringList().join(QStringLiteral("\r\n"));
    FStrList.reset();
    return result;
}

QString TZOLTPersistentWriterString::WriteObjectToString(TZOLTPersistent *AObj) {
    return Run([&] { DoObjectWrite(AObj); });
}

QString TZOLTPersistentWriterString::WriteObjectToString(IZOLTPersistentListEnumerator *AObjList) {
    return Run([&] { DoListWrite(AObjList); });
}

void TZOLTPersistentWriterString::WriteInteger(int Value) {
    FStrList->Add(QString::number(Value));
}

void TZOLTPersistentWriterString::WriteString(const QString &Value) {
    // The reader turns each marker into a line break, so a value that already contains it would
    // come back changed.
    if (Value.contains(CRLFMarker))
        throw Exception(QStringLiteral("CRLF escape sequence found in value - this is not "
                                       "currently allowed in the string reader/writer.  "
                                       "Sequence: <!CRLF!>"));
    QString line = Value;
    // Full pairs are replaced first, so any CR or LF still found below stands alone. "a", CR LF,
    // "b" becomes "a<!CRLF!>b".
    line.replace(QStringLiteral("\r\n"), CRLFMarker);
    // A lone CR or LF would split the value into two lines and shift every value after it.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
        throw Exception(QStringLiteral("Line break without CR LF found in value - this is not "
                                       "currently allowed in the string reader/writer."));
    FStrList->Add(line);
}

void TZOLTPersistentWriterString::WriteFloat(double Value) {
    FStrList->Add(FloatText(Value));
}

void TZOLTPersistentWriterString::WriteCurrency(Currency Value) {
    // The separator is fixed, as ReadCurrency parses with the same "." whatever the locale.
    FStrList->Add(Value.ToString(QLatin1Char('.')));
}

// ---- TZOLTPersistentReader

TZOLTPersistentReader::TZOLTPersistentReader() = default;

TZOLTPersistentReader::~TZOLTPersistentReader() = default;

// Mirrors DoObjectWrite branch by branch; a change to one needs the same change to the other.
// Values are set as they are read, so an exception halfway leaves the earlier properties already
// changed.
void TZOLTPersistentReader::DoObjectRead(TZOLTPersistent *AObj) {
    for (const TPropInfo *prop : AObj->ClassInfo().PropList()) {
        if (!IsReadable(*prop))
            continue;
        if (prop->Kind == TTypeKind::tkClass) {
            TObject *object = prop->GetObject(AObj);
            // The reader never makes nested objects: the owner's constructor does.
            if (auto *persistent = dynamic_cast<TZOLTPersistent *>(object)) {
                // Nested values follow inline, so this call consumes exactly the nested object's
                // share before the walk goes on.
                DoObjectRead(persistent);
            } else {
                TInterfacePtr<IZOLTPersistentListEnumerator> holder;
                if (IZOLTPersistentListEnumerator *list = ListOf(object, holder))
                    DoListRead(list);
            }
        } else if (prop->Kind == TTypeKind::tkInteger) {
            SetPropValue(AObj, *prop, Variant(ReadInteger()));
        } else if (IsText(prop->Kind) || prop->Kind == TTypeKind::tkEnumeration ||
                   prop->Kind == TTypeKind::tkSet) {
            // Enumerations and sets by name: an unknown name raises.
            SetPropValue(AObj, *prop, Variant(ReadString()));
        } else if (prop->Kind == TTypeKind::tkFloat && prop->FloatType == TFloatType::ftCurr) {
            // As in the writer, currency has to be recognised before the general float branch.
            SetPropValue(AObj, *prop, Variant(ReadCurrency()));
        } else if (prop->Kind == TTypeKind::tkFloat) {
            // Wraps the number as a TDateTime where the property is a date, undoing FloatValue.
            SetPropValue(AObj, *prop, FloatVariant(*prop, ReadFloat()));
        } else {
            RaiseUnsupported(prop->Kind);
        }
    }
}

void TZOLTPersistentReader::DoListRead(IZOLTPersistentListEnumerator *AObjList) {
    const int count = ReadInteger();
    // Checked before the loop, so a damaged count is refused before any item is created.
    CheckCount(count);
    // Each item is created by the list and then filled. Nothing here empties the list first, so a
    // caller that wants only the stored items passes an empty one.
    for (int i = 0; i < count; ++i)
        DoObjectRead(AObjList->AddNewItem());
}

// ---- TZOLTPersistentReaderBinary

TZOLTPersistentReaderBinary::TZOLTPersistentReaderBinary() = default;

TZOLTPersistentReaderBinary::~TZOLTPersistentReaderBinary() = default;

// The stream is kept next to the reader because CheckCount needs its size. Both are cleared on
// every way out.
template <class F> void TZOLTPersistentReaderBinary::Run(TStream &Stream, F read) {
    FStream = &Stream;
    FReader = std::make_unique<TReader>(Stream);
    try {
        read();
    } catch (...) {
        FReader.reset();
        FStream = nullptr;
        throw;
    }
    // Gives back the read-ahead, so the stream stands right after the object.
    FReader.reset();
    FStream = nullptr;
}

void TZOLTPersistentReaderBinary::ReadObjectFromStream(TStream &Stream, TZOLTPersistent *AObj) {
    Run(Stream, [&] { DoObjectRead(AObj); });
}

void TZOLTPersistentReaderBinary::ReadObjectFromStream(TStream &Stream,
                                                       IZOLTPersistentListEnumerator *AObjList) {
    Run(Stream, [&] { DoListRead(AObjList); });
}

int TZOLTPersistentReaderBinary::ReadInteger() {
    return FReader->ReadInteger();
}

QString TZOLTPersistentReaderBinary::ReadString() {
    return FReader->ReadString();
}

double TZOLTPersistentReaderBinary::ReadFloat() {
    return FReader->ReadFloat();
}

Currency TZOLTPersistentReaderBinary::ReadCurrency() {
    return FReader->ReadCurrency();
}

// Compares the count with the bytes left: at position 90 of a 100-byte stream a count of 10 passes
// and 11 raises. Zero is valid and stands for an empty list.
void TZOLTPersistentReaderBinary::CheckCount(int Count) {
    // Every element takes at least one byte.
    if (Count < 0 || Count > FStream->Size() - FReader->Position())
        throw EReadError(QStringLiteral("Stream read error"));
}

// ---- TZOLTPersistentReaderString

TZOLTPersistentReaderString::TZOLTPersistentReaderString() = default;

TZOLTPersistentReaderString::~TZOLTPersistentReaderString() = default;

template <class F> void TZOLTPersistentReaderString::Run(const QString &Data, F read) {
    FStrList = std::make_unique<TStringList>();
    // Split on CR LF only: the writer makes no other line breaks, and a trailing empty value
    // is a line of its own.
    FStrList->FromStringList(Data.split(QStringLiteral("\r\n")));
    // Starts each call at the first line, so the same reader can be used again after a failure.
    FCurrIdx = 0;
    try {
        read();
    } catch (...) {
        FStrList.reset();
        throw;
    }
    // Lines left over after the walk are dropped without an error.
    FStrList.reset();
}

void TZOLTPersistentReaderString::ReadObjectFromString(const QString &Data, TZOLTPersistent *AObj) {
    Run(Data, [&] { DoObjectRead(AObj); });
}

void TZOLTPersistentReaderString::ReadObjectFromString(const QString &Data,
                                                       IZOLTPersistentListEnumerator *AObjList) {
    Run(Data, [&] { DoListRead(AObjList); });
}

// The single place where the cursor moves: each value takes one line, and a text with too few
// lines raises instead of giving empty values.
QString TZOLTPersistentReaderString::NextLine() {
    if (FCurrIdx >= FStrList->Count())
        throw EReadError(QStringLiteral("Stream read error"));
    return FStrList->Strings(FCurrIdx++);
}

int TZOLTPersistentReaderString::ReadInteger() {
    return StrToInt(NextLine());
}

QString TZOLTPersistentReaderString::ReadString() {
    // Undoes the replacement in WriteString. It is unambiguous because the writer refuses values
    // that contain the marker themselves.
    return NextLine().replace(CRLFMarker, QStringLiteral("\r\n"));
}

double TZOLTPersistentReaderString::ReadFloat() {
    return TextToFloat(NextLine());
}

// Parsed directly as Currency, without a detour through a double that could lose the last decimals
// of a large amount.
Currency TZOLTPersistentReaderString::ReadCurrency() {
    return Currency::FromString(NextLine(), QLatin1Char('.'));
}

// The cursor already stands behind the count's own line. With 10 lines and the count on the third,
// 7 lines remain, so a count of 8 raises.
void TZOLTPersistentReaderString::CheckCount(int Count) {
    // Every element takes at least one line.
    if (Count < 0 || Count > FStrList->Count() - FCurrIdx)
        throw EReadError(QStringLiteral("Stream read error"));
}

/*
 * Checks the component streamer by sending one small tree through its binary and text forms and
 * comparing exact bytes and exact text. The panel, item and font classes publish their members by
 * name, and the reader and writer work through those published properties. Fixture and FixtureText
 * hold the same tree in both forms, and most of the stream tests start from them or from a damaged
 * copy. ReadTree, WriteTree and Convert wrap the memory streams, so a test can pass plain byte
 * arrays. The extended-float tests and the collection test stand apart from the tree and check the
 * pieces it relies on.
 */
#include "RTL/Collections.h"
#include "RTL/ComponentStream.h"
#include "RTL/Components.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/Variants.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

namespace {

// The position of a name in the list below gives its value, so kdGamma is 2 and the Default(0) of
// Kind means kdAlpha. Keep the enum and the name list in the same order.
enum class TStreamKind { kdAlpha, kdBeta, kdGamma };
const TEnumInfo StreamKindInfo(QStringLiteral("TStreamKind"), {"kdAlpha", "kdBeta", "kdGamma"});
// Used for a set, so a name's position is its bit: toBold is bit 0 and toUnderline bit 2, which
// makes the fixture's [toBold, toUnderline] equal to 0b101.
const TEnumInfo StreamOptionInfo(QStringLiteral("TStreamOption"),
                                 {"toBold", "toItalic", "toUnderline"});

class TStreamFont : public TPersistent {
    KV_CLASS(TStreamFont, TPersistent)
public:
    QString FName;
    // Must agree with the Default(10) registered below. A value equal to the default is left out
    // of the stream, so a fresh font has to start with the value that was left out.
    int FSize = 10;
};
KV_BEGIN_CLASS(TStreamFont, TPersistent)
    .Property("Name", &TStreamFont::FName)
    .Property("Size", &TStreamFont::FSize)
    .Default(10);
KV_END_CLASS

class TStreamItem : public TCollectionItem {
    KV_CLASS(TStreamItem, TCollectionItem)
public:
    QString FID;
    int FWeight = 0;
    // The cast gives null for a null source as well as for another class, and both then go to the
    // base class. The item's ID and Index are not copied here, as they belong to its place in a
    // collection.
    void Assign(const TPersistent *source) override {
        if (const auto *item = dynamic_cast<const TStreamItem *>(source)) {
            FID = item->FID;
            FWeight = item->FWeight;
            return;
        }
        TCollectionItem::Assign(source);
    }
};
KV_BEGIN_CLASS(TStreamItem, TCollectionItem)
    .Property("ID", &TStreamItem::FID)
    .Property("Weight", &TStreamItem::FWeight)
    .Default(0);
KV_END_CLASS

class TStreamPanel : public TComponent {
    KV_CLASS(TStreamPanel, TComponent)
public:
    explicit TStreamPanel(TComponent *owner = nullptr)
        : TComponent(owner) {}

    // The initial values of these fields double as what a reader sees when a property is missing
    // from the stream. Child, for instance, has no Visible entry and so stays visible.
    QString FCaption;
    TStreamKind FKind = TStreamKind::kdAlpha;
    bool FVisible = true;
    double FRatio = 0;
    Currency FPrice;
    TDateTime FWhen;
    std::uint64_t FOptions = 0;
    std::int64_t FBig = 0;
    Variant FExtra;
    TStreamFont FFontObject;
    // Points at the member above, so there is nothing to free. The property is published through
    // the getter alone, which means that reading Font.Size fills this object in place and does not
    // replace it.
    TStreamFont *FFont = &FFontObject;
    TOwnedCollection FItemsObject{this, TStreamItem::StaticClassInfo()};
    TOwnedCollection *FItems = &FItemsObject;
    TStringList FLinesObject;
    TStringList *FLines = &FLinesObject;
    // A reference to another component, not owned. In the stream it is a name path such as
    // Child.Inner, which may point to a component that has not been read yet.
    TStreamPanel *FBuddy = nullptr;

    TStreamFont *Font() const { return FFont; }
    TOwnedCollection *Items() const { return FItems; }
    TStringList *Lines() const { return FLines; }
    TStreamItem *Item(int i) const { return FItems->ItemsAs<TStreamItem>(i); }

protected:
    // Drops the reference when the buddy is announced as removed, so FBuddy doesn't keep pointing
    // at a freed component.
    void Notification(TComponent *component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove && component == FBuddy)
            FBuddy = nullptr;
    }
};
// The order of registration is the order in which properties are written. The byte-for-byte
// comparison with Fixture depends on it, so a property moved here has to move in Fixture and
// FixtureText as well.
KV_BEGIN_CLASS(TStreamPanel, TComponent)
    .Property("Caption", &TStreamPanel::FCaption)
    .Enum("Kind", StreamKindInfo, &TStreamPanel::FKind)
    .Default(0)
    .Property("Visible", &TStreamPanel::FVisible)
    .Default(true)
    .Property("Ratio", &TStreamPanel::FRatio)
    .Property("Price", &TStreamPanel::FPrice)
    .Property("When", &TStreamPanel::FWhen)
    .Set(
        "Options", QStringLiteral("TStreamOptions"), StreamOptionInfo,
        [](const TStreamPanel &p) { return p.FOptions; },
        [](TStreamPanel &p, std::uint64_t v) { p.FOptions = v; })
    .Default(std::int64_t(0))
    .Property("Big", &TStreamPanel::FBig)
    .Property("Font", &TStreamPanel::Font)
    .Property("Items", &TStreamPanel::Items)
    .Property("Lines", &TStreamPanel::Lines)
    .Property("Buddy", &TStreamPanel::FBuddy)
    .Property("Extra", &TStreamPanel::FExtra);
KV_END_CLASS

const TClassRegistrar StreamClasses({&TStreamPanel::StaticClassInfo()});

// One length byte followed by the characters, without a terminating zero: Str("Main") gives 04 4D
// 61 69 6E. The length has to fit in that one byte.
QByteArray Str(const char *s) {
    return QByteArray(1, char(std::strlen(s))) + s;
}

// The hand-made tree: Root (Child (Inner)), every byte written out.
QByteArray Fixture() {
    QByteArray b;
    b += "TPF0";
    b += Str("TStreamPanel") + Str("Root");
    // A property is its name, a byte for the kind of value, then the value. Here 06 announces a
    // short string with a one-byte length.
    b += Str("Caption") + QByteArray::fromHex("06") + Str("Main");
    b += Str("Kind") + QByteArray::fromHex("07") + Str("kdGamma");
    b += Str("Visible") + QByteArray::fromHex("08");
    // Ten bytes, low byte first: the significand C000000000000000 stands for 1.5 and the exponent
    // 3FFF for 2 to the power 0.
    b += Str("Ratio") + QByteArray::fromHex("05 00000000000000C0FF3F");
    // Currency is a 64-bit count of ten-thousandths: 0x01E208 is 123400, which is 12.34.
    b += Str("Price") + QByteArray::fromHex("10 08E2010000000000"); // 12.34
    // A set is a run of element names closed by an empty name, which is the single zero byte added
    // at the end.
    b += Str("Options") + QByteArray::fromHex("0B") + Str("toBold") + Str("toUnderline") +
         QByteArray(1, '\0');
    // The dotted name reaches into the font object. 03 announces a 16-bit integer, and 2C 01 read
    // low byte first is 0x012C, or 300.
    b += Str("Font.Size") + QByteArray::fromHex("03 2C01");
    b += Str("Items") + QByteArray::fromHex("0E");
    // Each item opens with 01, lists its properties and closes with 00. The last 00 of "02 01 00"
    // is that end, after the one-byte integer 1.
    b += QByteArray::fromHex("01") + Str("ID") + QByteArray::fromHex("06") + Str("A") +
         Str("Weight") + QByteArray::fromHex("02 01 00");
    // B has no Weight entry because its weight is 0, the registered default. Writing one here
    // would break the byte comparison.
    b += QByteArray::fromHex("01") + Str("ID") + QByteArray::fromHex("06") + Str("B") +
         QByteArray::fromHex("00");
    // Ends the collection itself, after the zero bytes that ended each item.
    b += QByteArray::fromHex("00");
    b += Str("Lines.Strings") + QByteArray::fromHex("01 06") + Str("x") +
         QByteArray::fromHex("06") + Str("y") + QByteArray::fromHex("00");
    // Written as an identifier. Inner comes later in the stream, so this is a forward reference
    // that can't be resolved at the moment it is read.
    b += Str("Buddy") + QByteArray::fromHex("07") + Str("Child.Inner");
    // Ends Root's properties. From here on come child components, until another zero byte stands
    // where a class name would begin.
    b += QByteArray::fromHex("00");
    b += Str("TStreamPanel") + Str("Child");
    b += Str("Caption") + QByteArray::fromHex("06") + Str("Sub");
    b += Str("Big") + QByteArray::fromHex("13 00F2052A01000000"); // 5000000000
    b += QByteArray::fromHex("00");
    b += Str("TStreamPanel") + Str("Inner");
    // 14 announces UTF-8 text with a four-byte length. The count is in bytes, not characters: five
    // letters, two of them taking two bytes, make 7.
    b += Str("Caption") + QByteArray::fromHex("14 07000000 4772C3B6C39F65"); // Größe, UTF-8
    b += Str("When") + QByteArray::fromHex("11 0000000010F9E540");           // 45000.5
    b += QByteArray::fromHex("00 00");                                       // Inner's ends
    b += QByteArray::fromHex("00");                                          // Child's children
    b += QByteArray::fromHex("00");                                          // Root's children
    return b;
}

// The same tree as Fixture, in the exact layout the converter writes, down to the spaces and the
// last line break. The suffixes c and d keep currency and date apart from a plain float, and ö and
// ß appear as the character codes 246 and 223.
const char *const FixtureText = "object Root: TStreamPanel\n"
                                "  Caption = 'Main'\n"
                                "  Kind = kdGamma\n"
                                "  Visible = False\n"
                                "  Ratio = 1.5\n"
                                "  Price = 12.34c\n"
                                "  Options = [toBold, toUnderline]\n"
                                "  Font.Size = 300\n"
                                "  Items = <\n"
                                "    item\n"
                                "      ID = 'A'\n"
                                "      Weight = 1\n"
                                "    end\n"
                                "    item\n"
                                "      ID = 'B'\n"
                                "    end>\n"
                                "  Lines.Strings = (\n"
                                "    'x'\n"
                                "    'y')\n"
                                "  Buddy = Child.Inner\n"
                                "  object Child: TStreamPanel\n"
                                "    Caption = 'Sub'\n"
                                "    Big = 5000000000\n"
                                "    object Inner: TStreamPanel\n"
                                "      Caption = 'Gr'#246#223'e'\n"
                                "      When = 45000.5d\n"
                                "    end\n"
                                "  end\n"
                                "end\n";

// With no root given, the reader creates the root from the class name in the stream, and the
// caller owns the result. The cast is unchecked, so the bytes must name TStreamPanel as the root
// class.
std::unique_ptr<TStreamPanel> ReadTree(const QByteArray &bytes) {
    TBytesStream stream(bytes);
    return std::unique_ptr<TStreamPanel>(
        static_cast<TStreamPanel *>(ReadComponentFromStream(stream, nullptr)));
}

QByteArray WriteTree(TComponent *root) {
    TMemoryStream stream;
    WriteComponentToStream(stream, root);
    return stream.Bytes();
}

// Takes either converter, since both have the same signature. An exception from the converter
// passes through to the test.
QByteArray Convert(const QByteArray &input, void (*convert)(TStream &, TStream &)) {
    TBytesStream in(input);
    TMemoryStream out;
    convert(in, out);
    return out.Bytes();
}

QByteArray ExtendedBytes(double value) {
    const TExtended80 e = DoubleToExtended(value);
    return QByteArray(reinterpret_cast<const char *>(e.data()), 10);
}

// The hex text must give at least ten bytes, because the copy takes ten without checking. The
// bytes run from the lowest of the significand to the sign and exponent.
double FromExtendedHex(const char *hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    TExtended80 e{};
    std::memcpy(e.data(), bytes.constData(), 10);
    return ExtendedToDouble(e);
}

} // namespace

// Each pair is checked in both directions. The exponent is offset by 16383: 45000.5 lies between
// 2^15 and 2^16, so its exponent field is 16383 + 15 = 0x400E.
TEST(ExtendedTest, KnownEncodings) {
    const struct {
        double Value;
        const char *Hex;
    } cases[] = {
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {1.0, "0000000000000080FF3F"},
        {1.5, "00000000000000C0FF3F"},
        {-2.0, "000000000000008000C0"},
        {45000.5, "000000000080C8AF0E40"},
        {std::numeric_limits<double>::infinity(), "0000000000000080FF7F"},
        // The smallest denormal double is a normal extended.
        {std::numeric_limits<double>::denorm_min(), "0000000000000080CD3B"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExtendedBytes(c.Value).toHex(), QByteArray(c.Hex).toLower()) << c.Value;
        // Compared as bits, because 0.0 == -0.0 would hold even if the sign had been lost.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(FromExtendedHex(c.Hex)),
                  std::bit_cast<std::uint64_t>(c.Value))
            << c.Value;
    }
}

TEST(ExtendedTest, ExtendedToDoubleRounds) {
    // One third as an extended: the 64-bit significand rounds down to the double's 1/3.
    EXPECT_EQ(FromExtendedHex("ABAAAAAAAAAAAAAAFD3F"), 1.0 / 3.0);
    // Exactly half an ulp above 1: ties to even keeps 1; above an odd significand rounds up.
    EXPECT_EQ(FromExtendedHex("0004000000000080FF3F"), 1.0);
    // The low bits C00 are one double step (800) plus exactly half a step (400). The significand
    // is odd, so the tie goes up to two steps above 1.
    EXPECT_EQ(FromExtendedHex("000C000000000080FF3F"),
              1.0 + 2 * std::numeric_limits<double>::epsilon());
    // Too large for a double, and far below its smallest denormal.
    EXPECT_TRUE(std::isinf(FromExtendedHex("0000000000000080FF43")));
    // Exponent field 1 means 2 to the power -16382, while a double's smallest denormal is 2 to the
    // power -1074, so the result is zero.
    EXPECT_EQ(FromExtendedHex("00000000000000800100"), 0.0);
    // Rounding up out of the denormal range gives the smallest normal.
    EXPECT_EQ(FromExtendedHex("00F8FFFFFFFFFFFF003C"), std::numeric_limits<double>::min());
    EXPECT_TRUE(std::isnan(FromExtendedHex("000000000000C0FFFF7F")));
}

TEST(ExtendedTest, MatchesTheFpuBitForBit) {
    // The comparison copies ten bytes into and out of a long double, which makes sense only where
    // that type is the 80-bit format with its 64-bit significand.
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "no 80-bit long double here";
    } else {
        // The fixed seed gives the same sequence on each run, so a failure can be repeated.
        std::mt19937_64 random(20240611);
        for (int i = 0; i < 200000; ++i) {
            // Doubles of every exponent, denormals included.
            const double d = std::bit_cast<double>(random());
            if (!std::isnan(d)) {
                const long double wide = d;
                // Ten bytes are compared and not sizeof(long double), because the type is padded
                // and the padding has no defined content.
                EXPECT_EQ(std::memcmp(DoubleToExtended(d).data(), &wide, 10), 0) << d;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(DoubleToExtended(d))),
                          std::bit_cast<std::uint64_t>(d));
            }
            // Normal extendeds, most of them beyond a double's range or precision.
            TExtended80 e{};
            // Setting the top bit makes the number normal: this format stores the leading 1 of the
            // significand explicitly.
            const std::uint64_t m = random() | (std::uint64_t(1) << 63);
            const std::uint64_t r = random();
            // The remainder runs from 0 to 0x7FFE, so the exponent 0x7FFF of infinities and NaNs
            // can't occur. It leaves bit 15 free for the sign, which is taken from the same random
            // number.
            const auto se = std::uint16_t((r % 0x7FFF) | (r & 0x8000));
            std::memcpy(e.data(), &m, 8);
            std::memcpy(e.data() + 8, &se, 2);
            // With an exponent field of zero the number would not be a normal one, so it is
            // skipped.
            if ((se & 0x7FFF) == 0)
                continue;
            long double x = 0;
            std::memcpy(&x, e.data(), 10);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(e)),
                      std::bit_cast<std::uint64_t>(double(x)))
                << QByteArray(reinterpret_cast<const char *>(e.data()), 10).toHex().constData();
        }
    }
}

TEST(ComponentStreamTest, FixtureReadsIntoTheTreeAndWritesBackByteEqual) {
    // Works through the tree from the root inwards, then writes it out again. The value checks
    // come first, so a failure there shows what was misread before the byte comparison reports it.
    const std::unique_ptr<TStreamPanel> root = ReadTree(Fixture());
    EXPECT_EQ(root->Name(), QStringLiteral("Root"));
    EXPECT_EQ(root->FCaption, QStringLiteral("Main"));
    EXPECT_EQ(root->FKind, TStreamKind::kdGamma);
    EXPECT_FALSE(root->FVisible);
    EXPECT_EQ(root->FRatio, 1.5);
    EXPECT_EQ(root->FPrice, Currency::FromRaw(123400));
    EXPECT_EQ(root->FOptions, 0b101u);
    EXPECT_EQ(root->Font()->FSize, 300);
    // An assertion and not an expectation, since the lines below index into the items and must not
    // run on a shorter list.
    ASSERT_EQ(root->Items()->Count(), 2);
    EXPECT_EQ(root->Item(0)->FID, QStringLiteral("A"));
    EXPECT_EQ(root->Item(0)->FWeight, 1);
    EXPECT_EQ(root->Item(1)->FID, QStringLiteral("B"));
    EXPECT_EQ(root->Lines()->ToStringList(), QStringList({"x", "y"}));
    ASSERT_EQ(root->ComponentCount(), 1);
    auto *child = static_cast<TStreamPanel *>(root->Components(0));
    EXPECT_EQ(child->Name(), QStringLiteral("Child"));
    EXPECT_EQ(child->FCaption, QStringLiteral("Sub"));
    EXPECT_TRUE(child->FVisible);
    EXPECT_EQ(child->FBig, 5000000000LL);
    ASSERT_EQ(child->ComponentCount(), 1);
    auto *inner = static_cast<TStreamPanel *>(child->Components(0));
    EXPECT_EQ(inner->FCaption, QString::fromUtf8("Größe"));
    EXPECT_EQ(inner->FWhen.Value(), 45000.5);
    // The reference to a component further on in the stream is resolved at the end.
    EXPECT_EQ(root->FBuddy, inner);
    EXPECT_FALSE(root->InState(TComponentStateItem::csLoading));
    EXPECT_FALSE(inner->InState(TComponentStateItem::csLoading));

    // Compared as spaced hex, so that a mismatch prints as readable bytes.
    EXPECT_EQ(WriteTree(root.get()).toHex(' '), Fixture().toHex(' '));
}

TEST(ComponentStreamTest, TextFormBothWays) {
    EXPECT_EQ(QString::fromLatin1(Convert(Fixture(), ObjectBinaryToText)),
              QString::fromLatin1(FixtureText));
    EXPECT_EQ(Convert(FixtureText, ObjectTextToBinary).toHex(' '), Fixture().toHex(' '));
}

TEST(ComponentStreamTest, ReadsIntoAnExistingRootAndItsOwnedComponents) {
    TStreamPanel root;
    auto *child = new TStreamPanel(&root);
    child->SetName(QStringLiteral("Child"));
    child->FCaption = QStringLiteral("before");
    // The four extra bytes stand for whatever may follow a tree in the same stream. They must be
    // neither consumed nor taken for an error.
    TBytesStream stream(Fixture() + "tail");
    EXPECT_EQ(ReadComponentFromStream(stream, &root), &root);
    ASSERT_EQ(root.ComponentCount(), 1);
    // The existing Child was matched by its name and filled in. A second child or a replaced
    // pointer would mean that the reader had created a new one.
    EXPECT_EQ(root.Components(0), child);
    EXPECT_EQ(child->FCaption, QStringLiteral("Sub"));
    // The read-ahead is given back: the stream stands right after the tree.
    EXPECT_EQ(stream.Position(), Fixture().size());
}

// Cuts the stream at each length from empty to one byte short. A cut inside the signature must
// count as a read error too, not as a wrong format.
TEST(ComponentStreamTest, EveryTruncationIsAReadError) {
    const QByteArray bytes = Fixture();
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TBytesStream stream(bytes.left(n));
        EXPECT_THROW(ReadComponentFromStream(stream, nullptr), EReadError) << n;
    }
}

TEST(ComponentStreamTest, CorruptStreamsGiveClearErrors) {
    const QByteArray good = Fixture();
    auto readError = [](const QByteArray &bytes) {
        return MessageOf<EFilerError>([&] { ReadTree(bytes); });
    };
    QByteArray badSignature = good;
    // Changes the last character of the TPF0 signature.
    badSignature[3] = '1';
    EXPECT_EQ(readError(badSignature), QStringLiteral("Invalid stream format"));

    QByteArray unknownClass = good;
    // The replacement names in these cases have the same length as the originals. The length bytes
    // therefore stay right, and the intended error is reached instead of a misaligned read.
    unknownClass.replace("TStreamPanel\x04Root", "TStreamPanex\x04Root");
    EXPECT_EQ(readError(unknownClass), QStringLiteral("Class TStreamPanex not found"));

    QByteArray unknownProperty = good;
    // The literals are split after \x07 because C is a hex digit: "\x07Caption" would take it as
    // part of the escape.
    unknownProperty.replace("\x07"
                            "Caption\x06\x04Main",
                            "\x07"
                            "Captiox\x06\x04Main");
    EXPECT_EQ(readError(unknownProperty),
              QStringLiteral("Error reading Root.Captiox: Property Captiox does not exist"));

    QByteArray wrongValue = good;
    // Turns the identifier into a string with the same text. The name is valid, so it is the kind
    // of value alone that is refused.
    wrongValue.replace("\x04Kind\x07\x07kdGamma", "\x04Kind\x06\x07kdGamma");
    EXPECT_EQ(readError(wrongValue),
              QStringLiteral("Error reading Root.Kind: Invalid property value"));

    QByteArray unknownEnum = good;
    unknownEnum.replace("kdGamma", "kdDelta");
    EXPECT_EQ(readError(unknownEnum),
              QStringLiteral("Error reading Root.Kind: Invalid property value"));

    // A count far beyond the stream's end reads what is there and stops, allocating nothing big.
    QByteArray hugeText = good;
    // 0C is followed by a four-byte length, here 0x7FFFFFFF, which is over two billion characters
    // where only a few hundred bytes remain.
    hugeText.replace(QByteArray("\x06\x04Main"), QByteArray::fromHex("0CFFFFFF7F") + "Main");
    EXPECT_EQ(readError(hugeText), QStringLiteral("Error reading Root.Caption: Stream read error"));

    // Nested lists deeper than any layout has.
    QByteArray deep = QByteArray("TPF0") + Str("TStreamPanel") + Str("Root") + Str("Extra") +
                      QByteArray(100000, '\x01');
    // Each of the 100000 bytes opens one more list. The expected message is the format error and
    // not a read error, so the reader has to give up on the depth before it reaches the end of the
    // data.
    EXPECT_EQ(readError(deep), QStringLiteral("Error reading Root.Extra: Invalid stream format"));
}

TEST(ComponentStreamTest, AFailedReadFreesWhatItCreated) {
    // Inner's class is unknown: Child and Inner are dropped again, the existing root keeps the
    // values read before the error and is out of the loading state.
    QByteArray bytes = Fixture();
    // Inner is the last component in the fixture, so the last occurrence of the class name is its
    // own. Root and Child have been read by the time the error comes up.
    const qsizetype inner = bytes.lastIndexOf("TStreamPanel");
    bytes.replace(inner, 12, "TStreamPanex");
    TStreamPanel root;
    TBytesStream stream(bytes);
    EXPECT_THROW(ReadComponentFromStream(stream, &root), EClassNotFound);
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_EQ(root.FCaption, QStringLiteral("Main"));
    EXPECT_FALSE(root.InState(TComponentStateItem::csLoading));
    EXPECT_EQ(root.FBuddy, nullptr);
}

TEST(ComponentStreamTest, DefaultsAreLeftOutAndUnresolvedReferencesStayUnset) {
    TStreamPanel root;
    root.SetName(QStringLiteral("Root"));
    const QByteArray bytes = WriteTree(&root);
    // Nothing but the two end marks follows the name, one for the properties and one for the
    // children. Ratio, Price and others have no registered default, so their zero or empty values
    // are left out as well.
    EXPECT_EQ(bytes,
              QByteArray("TPF0") + Str("TStreamPanel") + Str("Root") + QByteArray::fromHex("0000"));

    const QByteArray text = "object Root: TStreamPanel\n  Buddy = Nobody\nend\n";
    TStreamPanel other;
    TBytesStream in(Convert(text, ObjectTextToBinary));
    ReadComponentFromStream(in, &other);
    // A name that matches no component is not an error; the reference just remains null.
    EXPECT_EQ(other.FBuddy, nullptr);
}

TEST(ComponentStreamTest, EveryValueKindSurvivesTheTextForm) {
    // Written value by value, so kinds no property of ours produces are covered too.
    TMemoryStream stream;
    {
        TWriter w(stream);
        w.WriteSignature();
        w.WriteStr(QStringLiteral("TThing"));
        // A component without a name still has its name entry, as an empty string.
        w.WriteStr(QString());
        const std::function<void(TWriter &)> values[] = {
            [](TWriter &w) { w.WriteInteger(-129); },
            [](TWriter &w) { w.WriteInteger(std::int64_t(-5000000000)); },
            [](TWriter &w) { w.WriteInteger(70000); },
            [](TWriter &w) { w.WriteFloat(-0.1); },
            [](TWriter &w) { w.WriteFloat(1e300); },
            [](TWriter &w) { w.WriteFloat(2.0); },
            [](TWriter &w) { w.WriteSingle(0.1f); },
            [](TWriter &w) { w.WriteCurrency(Currency::FromRaw(-5)); },
            [](TWriter &w) { w.WriteDate(TDateTime(-1.25)); },
            [](TWriter &w) { w.WriteString(QString()); },
            [](TWriter &w) { w.WriteString(QStringLiteral("it's\r\n\ttab")); },
            [](TWriter &w) { w.WriteString(QString(300, QLatin1Char('z'))); },
            [](TWriter &w) { w.WriteString(QString::fromUtf8("中文😀")); },
            [](TWriter &w) { w.WriteIdent(QStringLiteral("clRed")); },
            [](TWriter &w) { w.WriteIdent(QStringLiteral("nil")); },
            [](TWriter &w) { w.WriteIdent(QStringLiteral("Null")); },
            [](TWriter &w) { w.WriteBoolean(true); },
            [](TWriter &w) { w.WriteBinary(QByteArray(40, '\xAB') + QByteArray(3, '\0')); },
            [](TWriter &w) { w.WriteSet({}); },
            [](TWriter &w) {
                // A list inside a list, so the text form has to keep the nesting and not flatten
                // it.
                w.WriteListBegin();
                w.WriteInteger(1);
                w.WriteListBegin();
                w.WriteString(QStringLiteral("a"));
                w.WriteListEnd();
                w.WriteListEnd();
            },
            [](TWriter &w) {
                // A collection built by hand: the order number 3, one item with the property Tag,
                // the end of the item, then the end of the collection. The number shows up in the
                // text as item [3].
                w.WriteValue(TValueType::vaCollection);
                w.WriteInteger(3); // an item's order
                w.WriteListBegin();
                w.WriteStr(QStringLiteral("Tag"));
                w.WriteInteger(1);
                w.WriteListEnd();
                w.WriteListEnd();
            },
        };
        int i = 0;
        for (const auto &write : values) {
            // The running number becomes the property name, so P10 is the eleventh entry of the
            // table. Insert new values at the end, or the names in the text checks below no longer
            // fit.
            w.WriteStr(QStringLiteral("P%1").arg(i++));
            write(w);
        }
        // Closes the properties of the outer component. Kid then gets its name and two end marks,
        // for properties and children, and the last mark closes the outer component's children.
        w.WriteListEnd();
        w.WriteStr(QStringLiteral("TThing"));
        w.WriteStr(QStringLiteral("Kid"));
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
    }
    const QByteArray binary = stream.Bytes();
    const QByteArray text = Convert(binary, ObjectBinaryToText);
    EXPECT_TRUE(text.contains("P3 = -0.1\n")) << text.constData();
    // The .0 has to stay: a bare 2 would come back as an integer, and the bytes would differ.
    EXPECT_TRUE(text.contains("P5 = 2.0\n"));
    EXPECT_TRUE(text.contains("P6 = 0.1s\n"));
    EXPECT_TRUE(text.contains("P7 = -0.0005c\n"));
    EXPECT_TRUE(text.contains("P10 = 'it''s'#13#10#9'tab'\n"));
    EXPECT_TRUE(text.contains("P11 =\n    'zzzz"));
    EXPECT_TRUE(text.contains("' +\n    'zzzz"));
    EXPECT_TRUE(text.contains("P20 = <\n    item [3]\n      Tag = 1\n    end>\n"));
    EXPECT_TRUE(text.contains("  object Kid: TThing\n  end\nend\n"));
    // Covers the values without a text check of their own: whatever the text looks like, it must
    // lead back to the same bytes.
    EXPECT_EQ(Convert(text, ObjectTextToBinary).toHex(' '), binary.toHex(' '));
}

TEST(ComponentStreamTest, BadTextNamesItsLine) {
    const struct {
        const char *Text;
        const char *Message;
    } cases[] = {
        {"thing Root: TStreamPanel\nend\n", "'OBJECT' expected on line 1"},
        {"object Root: TStreamPanel\n  Caption = 'open\nend\n", "Unterminated string on line 2"},
        {"object Root: TStreamPanel\n  Data = {\n   0A1}\nend\n", "Invalid binary value on line 2"},
        {"object Root: TStreamPanel\n  Big = 99999999999999999999\nend\n",
         "Invalid number on line 2"},
        {"object Root: TStreamPanel\n  Caption 'x'\nend\n", "'=' expected on line 2"},
        {"object Root: TStreamPanel\n  Caption = 'x'\n", "Identifier expected on line 3"},
        {"object Root: TStreamPanel\nend\nend\n", "End of text expected on line 3"},
    };
    for (const auto &c : cases) {
        TBytesStream in{QByteArray(c.Text)};
        TMemoryStream out;
        EXPECT_EQ(MessageOf<EParserError>([&] { ObjectTextToBinary(in, out); }),
                  QString::fromLatin1(c.Message))
            << c.Text;
        // Output must not appear before the whole text has been accepted. In the last case a
        // complete object precedes the error, and still nothing is written.
        EXPECT_EQ(out.Size(), 0) << c.Text;
    }
}

TEST(CollectionTest, ItemsKeepIDsAndOrderAndCopy) {
    TCollection items(TStreamItem::StaticClassInfo());
    auto *a = static_cast<TStreamItem *>(items.Add());
    auto *b = static_cast<TStreamItem *>(items.Add());
    // Inserted in front, so the order is c, a, b while the IDs, given out in order of creation,
    // are a 0, b 1, c 2.
    auto *c = static_cast<TStreamItem *>(items.Insert(0));
    a->FID = QStringLiteral("a");
    b->FID = QStringLiteral("b");
    c->FID = QStringLiteral("c");
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(c->ID(), 2);
    EXPECT_EQ(items.FindItemID(1), b);
    items.Delete(1); // a
    delete b;        // an item freed by hand leaves its collection
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Items(0), c);
    // IDs are not used again: 0 and 1 are free by now, but the new item gets 3.
    EXPECT_EQ(items.Add()->ID(), 3);
    EXPECT_EQ(MessageOf<EListError>([&] { items.Items(5); }),
              QStringLiteral("List index out of bounds (5)"));

    TCollection copy(TStreamItem::StaticClassInfo());
    copy.Assign(&items);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.ItemsAs<TStreamItem>(0)->FID, QStringLiteral("c"));
    // The class is checked when the collection is made, before any item is added.
    EXPECT_EQ(MessageOf<EInvalidCast>([] { TCollection bad(TStreamFont::StaticClassInfo()); }),
              QStringLiteral("TStreamFont is not a collection item class"));
}

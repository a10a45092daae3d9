#include "RTL/Variants.h"

#include <QDateTime>
#include <QSize>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>

namespace {

class VariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "UTC");
        tzset();
    }
};

TEST_F(VariantsTest, EachValueKeepsItsTypeCode) {
    const struct {
        Variant Value;
        TVarType Type;
    } cases[] = {
        {Variant(), varEmpty},
        {Unassigned, varEmpty},
        {Null, varNull},
        {true, varBoolean},
        {std::int8_t(-1), varShortInt},
        {std::int16_t(1), varSmallint},
        {1, varInteger},
        {std::int64_t(1), varInt64},
        {qint64(1), varInt64},
        {std::uint8_t(1), varByte},
        {std::uint16_t(1), varWord},
        {1u, varLongWord},
        {std::uint64_t(1), varUInt64},
        {1.5f, varSingle},
        {1.5, varDouble},
        {Currency(3), varCurrency},
        {TDateTime(45000.5), varDate},
        {QStringLiteral("x"), varUString},
        {"x", varUString},
        {QByteArray("ab"), varArray | varByte},
        {TGUID{"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"}, varUString},
        {VarArrayOf({1, "a"}), varArray | varVariant},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VarType(c.Value), c.Type) << VarTypeAsText(c.Type).toStdString();
    EXPECT_EQ(VarTypeAsText(varArray | varVariant), QStringLiteral("Array Variant"));
    EXPECT_EQ(VarTypeAsText(varUString), QStringLiteral("UnicodeString"));
}

TEST_F(VariantsTest, ConvertsToTextAsTheClassLibraryWrites) {
    const struct {
        Variant Value;
        const char *Text;
    } cases[] = {
        {Unassigned, ""},
        {Null, ""},
        {true, "True"},
        {false, "False"},
        {-42, "-42"},
        {std::uint64_t(18446744073709551615ull), "18446744073709551615"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {-0.0, "0"},
        {Currency::FromRaw(125000), "12.5"},
        {EncodeDate(2024, 12, 31), "12/31/2024"},
        {EncodeDateTime(2024, 12, 31, 13, 5, 0, 0), "12/31/2024 1:05:00 PM"},
        {EncodeDateTime(2024, 1, 2, 0, 30, 9, 0), "1/2/2024 12:30:09 AM"},
        {TDateTime(0.0), "12/30/1899"},
        {TGUID{"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"}, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.Value.AsString(), QString::fromUtf8(c.Text)) << c.Text;
        EXPECT_EQ(VarToStr(c.Value), QString::fromUtf8(c.Text)) << c.Text;
    }
    EXPECT_EQ(VarToStrDef(Null, QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(VarToStrDef(7, QStringLiteral("-")), QStringLiteral("7"));
}

TEST_F(VariantsTest, ConvertsToNumbers) {
    const struct {
        Variant Value;
        std::int64_t Integer;
    } integers[] = {
        {Unassigned, 0},
        {true, -1},
        {false, 0},
        {"42", 42},
        {" 42", 42},
        {"-7", -7},
        {"$FF", 255},
        {"0x10", 16},
        {"2.5", 2},
        {"3.5", 4},
        {2.5, 2},
        {-2.5, -2},
        {2.6, 3},
        {TDateTime(1.5), 2},
        {Currency::FromRaw(25000), 2},
        {Currency::FromRaw(35000), 4},
        {Currency::FromRaw(-25001), -3},
        {std::uint8_t(200), 200},
    };
    for (const auto &c : integers)
        EXPECT_EQ(c.Value.AsInt64(), c.Integer) << c.Value.AsString().toStdString();

    EXPECT_EQ(Variant("1.5").AsDouble(), 1.5);
    EXPECT_EQ(Variant(" 1e3 ").AsDouble(), 1000.0);
    EXPECT_EQ(Variant(Currency::FromRaw(5)).AsDouble(), 0.0005);
    EXPECT_EQ(Variant(0.1).AsCurrency(), Currency::FromRaw(1000));
    EXPECT_EQ(Variant("12.3456").AsCurrency(), Currency::FromRaw(123456));
    EXPECT_EQ(Variant(std::int64_t(5)).AsCurrency(), Currency(5));
    EXPECT_EQ(Variant(true).AsCurrency(), Currency(-1));
}

TEST_F(VariantsTest, ConvertsToBooleansAndDates) {
    const struct {
        Variant Value;
        bool Result;
    } booleans[] = {{Unassigned, false}, {"True", true}, {"false", false},
                    {" TRUE ", true},    {"0", false},   {"2", true},
                    {0.0, false},        {-3, true},     {Currency::FromRaw(1), true}};
    for (const auto &c : booleans)
        EXPECT_EQ(c.Value.AsBoolean(), c.Result) << c.Value.AsString().toStdString();

    const TDateTime noon = EncodeDateTime(2024, 12, 31, 13, 5, 0, 0);
    EXPECT_EQ(Variant("12/31/2024 1:05 PM").AsDateTime(), noon);
    EXPECT_EQ(Variant("2024-12-31T13:05:00").AsDateTime(), noon);
    EXPECT_EQ(Variant("12/31/2024").AsDateTime(), EncodeDate(2024, 12, 31));
    EXPECT_EQ(Variant("13:05").AsDateTime(), EncodeTime(13, 5, 0, 0));
    EXPECT_EQ(Variant(45000).AsDateTime(), TDateTime(45000.0));
    EXPECT_EQ(VarToDateTime(Variant(noon)), noon);
}

TEST_F(VariantsTest, RefusesWhatCannotConvert) {
    const auto cast = [](const Variant &v, const std::function<void(const Variant &)> &f) {
        return MessageOf<EVariantTypeCastError>([&] { f(v); });
    };
    const auto asInt = [](const Variant &v) { v.AsInteger(); };
    const auto asDouble = [](const Variant &v) { v.AsDouble(); };
    const auto asBool = [](const Variant &v) { v.AsBoolean(); };
    const auto asDate = [](const Variant &v) { v.AsDateTime(); };
    const auto asCurr = [](const Variant &v) { v.AsCurrency(); };
    const auto asText = [](const Variant &v) { v.AsString(); };
    const QString prefix = QStringLiteral("Could not convert variant of type ");
    EXPECT_EQ(cast(Null, asInt), prefix + "(Null) into type (Integer)");
    EXPECT_EQ(cast("abc", asInt), prefix + "(UnicodeString) into type (Integer)");
    EXPECT_EQ(cast("", asInt), prefix + "(UnicodeString) into type (Integer)");
    EXPECT_EQ(cast(Null, asDouble), prefix + "(Null) into type (Double)");
    EXPECT_EQ(cast("1,5", asDouble), prefix + "(UnicodeString) into type (Double)");
    EXPECT_EQ(cast("inf", asDouble), prefix + "(UnicodeString) into type (Double)");
    EXPECT_EQ(cast(Null, asBool), prefix + "(Null) into type (Boolean)");
    EXPECT_EQ(cast("maybe", asBool), prefix + "(UnicodeString) into type (Boolean)");
    EXPECT_EQ(cast(Null, asDate), prefix + "(Null) into type (Date)");
    EXPECT_EQ(cast("2/30/2024", asDate), prefix + "(UnicodeString) into type (Date)");
    EXPECT_EQ(cast("13:05 PM", asDate), prefix + "(UnicodeString) into type (Date)");
    EXPECT_EQ(cast(Null, asCurr), prefix + "(Null) into type (Currency)");
    EXPECT_EQ(cast(VarArrayOf({1}), asText), prefix + "(Array Variant) into type (UnicodeString)");
    EXPECT_EQ(cast(QByteArray("x"), asInt), prefix + "(Array Byte) into type (Integer)");

    const auto overflow = [](const std::function<void()> &f) {
        return MessageOf<EVariantOverflowError>(f);
    };
    EXPECT_EQ(overflow([] { Variant(std::int64_t(1) << 40).AsInteger(); }),
              QStringLiteral("Variant overflow"));
    EXPECT_EQ(overflow([] { Variant(1e300).AsInt64(); }), QStringLiteral("Variant overflow"));
    EXPECT_EQ(overflow([] { Variant(1e300).AsCurrency(); }), QStringLiteral("Variant overflow"));
    EXPECT_EQ(overflow([] { Variant(std::numeric_limits<std::uint64_t>::max()).AsInt64(); }),
              QStringLiteral("Variant overflow"));
    EXPECT_EQ(overflow([] { VarAsType(300, varByte); }), QStringLiteral("Variant overflow"));
}

TEST_F(VariantsTest, TellsNullEmptyNumbersAndTextApart) {
    EXPECT_TRUE(VarIsNull(Null));
    EXPECT_FALSE(VarIsNull(Unassigned));
    EXPECT_TRUE(VarIsEmpty(Unassigned));
    EXPECT_FALSE(VarIsEmpty(Null));
    EXPECT_TRUE(VarIsClear(Null) && VarIsClear(Unassigned));
    EXPECT_FALSE(VarIsClear(0) || VarIsClear(""));

    EXPECT_TRUE(VarIsNumeric(1) && VarIsNumeric(1.5) && VarIsNumeric(true));
    EXPECT_TRUE(VarIsNumeric(Currency(1)) && VarIsNumeric(std::uint64_t(1)));
    EXPECT_FALSE(VarIsNumeric(TDateTime(1.0)) || VarIsNumeric("1") || VarIsNumeric(Null));
    EXPECT_TRUE(VarIsStr("") && VarIsStr(VarAsType(1, varOleStr)));
    EXPECT_FALSE(VarIsStr(1) || VarIsStr(Null));
    EXPECT_TRUE(VarIsArray(QByteArray()) && VarIsArray(VarArrayOf({})));

    Variant v = 5;
    v.Clear();
    EXPECT_TRUE(v.IsEmpty());
    Variant moved = std::move(v = Null);
    EXPECT_TRUE(moved.IsNull());
}

TEST_F(VariantsTest, ComparesAsTheClassLibraryDoes) {
    EXPECT_EQ(Variant(10), Variant("10"));
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant(Currency(1)), Variant(1));
    EXPECT_EQ(Variant("0.1"), Variant(Currency::FromRaw(1000)));
    EXPECT_EQ(Variant(Null), Variant(Null));
    EXPECT_NE(Variant(Null), Variant(0));
    EXPECT_NE(Variant(Null), Variant(""));
    EXPECT_EQ(Variant(), Variant(0));
    EXPECT_EQ(Variant(), Variant(""));
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant(true), Variant("True"));
    EXPECT_EQ(Variant(std::uint64_t(18446744073709551615ull)),
              Variant(std::uint64_t(18446744073709551615ull)));
    EXPECT_GT(Variant(std::uint64_t(18446744073709551615ull)), Variant(-1));
    EXPECT_LT(Variant(1), Variant(2.5));
    EXPECT_LT(Variant("abc"), Variant("abd"));
    EXPECT_LT(Variant(Null), Variant(-100));
    EXPECT_LT(Variant(EncodeDate(2024, 1, 1)), Variant(EncodeDate(2024, 1, 2)));
    EXPECT_EQ(VarArrayOf({1, "a"}), VarArrayOf({1.0, "a"}));
    EXPECT_NE(VarArrayOf({1, "a"}), VarArrayOf({1}));

    // A text that is no number cannot be compared with one: the class library raises, the
    // operators just answer "not equal" and "unordered".
    EXPECT_THROW(VarCompareValue("abc", 1), EVariantTypeCastError);
    EXPECT_NE(Variant("abc"), Variant(1));
    EXPECT_FALSE(Variant("abc") < Variant(1) || Variant("abc") > Variant(1));
}

TEST_F(VariantsTest, ArraysOfVariantsAndBytes) {
    Variant a = VarArrayOf({1, "two", Null});
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a, 1), 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 2);
    EXPECT_EQ(a.ArrayItem(1).AsString(), QStringLiteral("two"));
    EXPECT_TRUE(VarIsNull(a.ArrayItem(2)));
    a.SetArrayItem(2, 3.5);
    EXPECT_EQ(a.ArrayItem(2).AsDouble(), 3.5);
    EXPECT_EQ(MessageOf<EVariantBadIndexError>([&] { a.ArrayItem(3); }),
              QStringLiteral("Variant or safe array index out of bounds"));
    EXPECT_THROW(a.ArrayItem(-1), EVariantBadIndexError);
    EXPECT_THROW(Variant(1).ArrayCount(), EVariantError);
    EXPECT_EQ(VarArrayDimCount(1), 0);

    Variant bytes = QByteArray("\x01\xFF", 2);
    EXPECT_EQ(bytes.ArrayCount(), 2);
    EXPECT_EQ(VarType(bytes.ArrayItem(1)), varByte);
    EXPECT_EQ(bytes.ArrayItem(1).AsInteger(), 255);
    bytes.SetArrayItem(0, 7);
    EXPECT_EQ(bytes.AsByteArray(), QByteArray("\x07\xFF", 2));
    EXPECT_THROW(bytes.SetArrayItem(0, 256), EVariantOverflowError);
    EXPECT_EQ(VarArrayOf({1, 2}).AsByteArray(), QByteArray("\x01\x02", 2));
}

TEST_F(VariantsTest, ChangesTypeOnRequest) {
    const Variant i = VarAsType("12", varInteger);
    EXPECT_EQ(VarType(i), varInteger);
    EXPECT_EQ(i.AsInteger(), 12);
    const Variant s = VarAsType(1.5, varOleStr);
    EXPECT_EQ(VarType(s), varOleStr);
    EXPECT_EQ(s.AsString(), QStringLiteral("1.5"));
    EXPECT_EQ(VarType(VarAsType(5, varSmallint)), varSmallint);
    EXPECT_EQ(VarType(VarAsType(5, varDate)), varDate);
    EXPECT_EQ(VarType(VarAsType(5, varNull)), varNull);
    EXPECT_EQ(VarAsType(std::uint64_t(18446744073709551615ull), varUInt64).AsString(),
              QStringLiteral("18446744073709551615"));
    EXPECT_THROW(VarAsType(-1, varWord), EVariantOverflowError);
    EXPECT_THROW(VarAsType(1, varDispatch), EVariantError);
}

TEST_F(VariantsTest, BridgesToQVariantAndBack) {
    EXPECT_FALSE(Variant().ToQVariant().isValid());
    const QVariant null = Variant(Null).ToQVariant();
    EXPECT_TRUE(null.isValid() && null.isNull());
    EXPECT_TRUE(Variant::FromQVariant(QVariant()).IsEmpty());
    // SQL hands a NULL column as a typed null value.
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QMetaType::fromType<int>())).IsNull());
    EXPECT_TRUE(Variant::FromQVariant(null).IsNull());

    const TDateTime when = EncodeDateTime(2024, 12, 31, 13, 5, 0, 0);
    const QVariant q = Variant(when).ToQVariant();
    EXPECT_EQ(q.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(q.toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(13, 5)));
    EXPECT_EQ(Variant::FromQVariant(q).VarType(), varDate);
    EXPECT_EQ(Variant::FromQVariant(q).AsDateTime(), when);
    EXPECT_EQ(Variant::FromQVariant(QDate(2024, 12, 31)).AsDateTime(), EncodeDate(2024, 12, 31));

    const Variant round[] = {true,
                             7,
                             std::int64_t(-8),
                             2.5,
                             "text",
                             QByteArray("b"),
                             Currency::FromRaw(12345),
                             VarArrayOf({1, Null, "x"})};
    for (const Variant &v : round) {
        const Variant back = Variant::FromQVariant(v.ToQVariant());
        EXPECT_EQ(back.VarType(), v.VarType()) << VarTypeAsText(v.VarType()).toStdString();
        EXPECT_EQ(back, v);
    }
    EXPECT_EQ(Variant::FromQVariant(QVariant::fromValue(Variant(Null))).VarType(), varNull);
    EXPECT_EQ(Variant::FromQVariant(QVariantList{1, QStringLiteral("a")}), VarArrayOf({1, "a"}));
    EXPECT_EQ(Variant(7).ToQVariant().typeId(), QMetaType::Int);
    EXPECT_THROW(Variant::FromQVariant(QVariant(QSize(1, 1))), EVariantError);
}

} // namespace

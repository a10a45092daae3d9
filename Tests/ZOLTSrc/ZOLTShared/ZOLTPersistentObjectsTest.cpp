#include "uPatientPersistentObjects.h"
#include "uZOLTPersistentObjects.h"

#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include "CapturedMessages.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

using namespace uPatientPersistentObjects;

namespace {

template <class E = Exception> QString MessageOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const E &e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

const TEnumInfo PersistFlagInfo(QStringLiteral("TPersistFlag"), {"pfOne", "pfTwo", "pfThree"});

class TPersistBase : public TZOLTPersistent {
    KV_CLASS(TPersistBase, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, A)
    ZOLT_PERSISTENT_VALUE(QString, B)
};
KV_BEGIN_CLASS(TPersistBase, TZOLTPersistent)
    .Property("A", &TPersistBase::A, &TPersistBase::SetA)
    .Property("B", &TPersistBase::B, &TPersistBase::SetB);
KV_END_CLASS

class TPersistBaseList : public TZOLTPersistentList<TPersistBase> {};

// Its own properties go first, then the parent's.
class TPersistDerived : public TPersistBase {
    KV_CLASS(TPersistDerived, TPersistBase)
    ZOLT_PERSISTENT_VALUE(int, C)
    ZOLT_PERSISTENT_OBJECT(TPersistBase, Sub)
    ZOLT_PERSISTENT_OBJECT(TPersistBaseList, Items)
    ZOLT_PERSISTENT_VALUE(double, Ratio)
    ZOLT_PERSISTENT_VALUE(TSex, Kind)

public:
    std::uint64_t FFlags = 0;
    int FNotPublished = 0;
};
KV_BEGIN_CLASS(TPersistDerived, TPersistBase)
    .Property("C", &TPersistDerived::C, &TPersistDerived::SetC)
    .Property("Sub", &TPersistDerived::Sub)
    .Property("Items", &TPersistDerived::Items)
    .Property("Ratio", &TPersistDerived::Ratio, &TPersistDerived::SetRatio)
    .Enum("Kind", TypeInfo(TSex{}), &TPersistDerived::Kind, &TPersistDerived::SetKind)
    .Set(
        "Flags", QStringLiteral("TPersistFlags"), PersistFlagInfo,
        [](const TPersistDerived &o) { return o.FFlags; },
        [](TPersistDerived &o, std::uint64_t v) { o.FFlags = v; });
KV_END_CLASS

class TPersistInt : public TZOLTPersistent {
    KV_CLASS(TPersistInt, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, Value)
};
KV_BEGIN_CLASS(TPersistInt, TZOLTPersistent)
    .Property("Value", &TPersistInt::Value, &TPersistInt::SetValue);
KV_END_CLASS

class TPersistFloat : public TZOLTPersistent {
    KV_CLASS(TPersistFloat, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(double, Value)
};
KV_BEGIN_CLASS(TPersistFloat, TZOLTPersistent)
    .Property("Value", &TPersistFloat::Value, &TPersistFloat::SetValue);
KV_END_CLASS

class TPersistMoney : public TZOLTPersistent {
    KV_CLASS(TPersistMoney, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(Currency, Amount)
};
KV_BEGIN_CLASS(TPersistMoney, TZOLTPersistent)
    .Property("Amount", &TPersistMoney::Amount, &TPersistMoney::SetAmount);
KV_END_CLASS

class TPersistInt64 : public TZOLTPersistent {
    KV_CLASS(TPersistInt64, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(std::int64_t, Big)
};
KV_BEGIN_CLASS(TPersistInt64, TZOLTPersistent)
    .Property("Big", &TPersistInt64::Big, &TPersistInt64::SetBig);
KV_END_CLASS

QByteArray ToBinary(TZOLTPersistent *obj) {
    TMemoryStream stream;
    TZOLTPersistentWriterBinary().WriteObjectToStream(obj, stream, true);
    EXPECT_EQ(stream.Position(), 0);
    return stream.Bytes();
}

QByteArray ToBinary(IZOLTPersistentListEnumerator *list) {
    TMemoryStream stream;
    TZOLTPersistentWriterBinary().WriteObjectToStream(list, stream, false);
    return stream.Bytes();
}

void FromBinary(const QByteArray &bytes, TZOLTPersistent *obj) {
    TBytesStream stream(bytes);
    TZOLTPersistentReaderBinary().ReadObjectFromStream(stream, obj);
}

QString ToText(TZOLTPersistent *obj) {
    return TZOLTPersistentWriterString().WriteObjectToString(obj);
}

void FromText(const QString &text, TZOLTPersistent *obj) {
    TZOLTPersistentReaderString().ReadObjectFromString(text, obj);
}

QByteArray StringValue(const QString &s) {
    TZOLTPersistentStringEx obj;
    obj.SetValue(s);
    return ToBinary(&obj);
}

std::unique_ptr<TPersistDerived> MakeDerived() {
    auto obj = std::make_unique<TPersistDerived>();
    obj->SetC(128);
    obj->Sub()->SetA(1);
    obj->Sub()->SetB(QStringLiteral("x"));
    obj->Items()->Add()->SetA(-129);
    obj->SetRatio(1.5);
    obj->SetKind(TSex::sexFemale);
    obj->FFlags = 0b101;
    obj->FNotPublished = 9;
    obj->SetA(40000);
    obj->SetB(QString::fromUtf8("café"));
    return obj;
}

std::unique_ptr<TPatientInsurance> MakePolicy() {
    auto p = std::make_unique<TPatientInsurance>();
    p->SetPatientInsuranceID(11);
    p->SetOrderID(2);
    p->Insurance()->SetInsuranceName(QStringLiteral("Acme Health"));
    p->Insurance()->InsuranceMailingName()->SetValue(QStringLiteral("Acme\r\nClaims Dept"));
    p->Insurance()->ClaimAddress()->SetCity(QStringLiteral("Springfield"));
    p->Insurance()->SetEMCPrimaryClaimsOnly(true);
    p->Insurance()->PayorID()->SetIsNull(true);
    p->Insurance()->SignaturesDoctor()->SetValue(true);
    p->SetClaimIDNumber(QString::fromUtf8("Zoë-1"));
    p->Copay()->SetValue(Currency::FromRaw(123456));
    p->Insured()->SetPatientID(7);
    p->Insured()->BirthDate()->SetValue(TDateTime(30000.25));
    p->Insured()->SetEthnicity(TEthnicity::ethNotHispanicOrLatino);
    p->Insured()->SetRace(TRace::raceWhite);
    p->Insured()->SetSex(TSex::sexUnknown);
    p->Insured()->SetInactive(true);
    p->Insured()->MainPhone()->SetPhoneNumber(QStringLiteral("555-0100"));
    p->Insured()->SocialSecurity()->SetValue(QString());
    p->SetRelationshipToInsured(TRelation::relSpouse);
    return p;
}

// Hermetic: a locale and process settings whose decimal separator is a comma, as a user's may
// be; the text form must not follow them.
class CommaLocale {
public:
    CommaLocale()
        : FSaved(FormatSettings())
        , FLocale(QLocale()) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        FormatSettings().ThousandSeparator = QLatin1Char('.');
    }
    ~CommaLocale() {
        FormatSettings() = FSaved;
        QLocale::setDefault(FLocale);
    }

private:
    TFormatSettings FSaved;
    QLocale FLocale;
};

} // namespace

TEST(ZOLTPersistentBinary, TextTagsByContent) {
    const struct {
        QString Text;
        const char *Hex;
    } cases[] = {
        {QString(), "1200000000"},
        {QStringLiteral("abc"), "0603616263"},
        {QString::fromUtf8("café"), "1405000000636166c3a9"},
        // UTF-8 is not shorter than UTF-16 here.
        {QString::fromUtf8("中文"), "12020000002d4e8765"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StringValue(c.Text).toHex(), QByteArray(c.Hex)) << c.Text.toStdString();
    const QByteArray long300 = StringValue(QString(300, QLatin1Char('a')));
    EXPECT_EQ(long300.left(5).toHex(), QByteArray("0c2c010000"));
    EXPECT_EQ(long300.size(), 305);
}

TEST(ZOLTPersistentBinary, IntegersTakeTheSmallestTag) {
    const struct {
        int Value;
        const char *Hex;
    } cases[] = {
        {127, "027f"},         {-128, "0280"},        {128, "038000"},
        {-129, "037fff"},      {-32768, "030080"},    {32767, "03ff7f"},
        {32768, "0400800000"}, {40000, "04409c0000"}, {INT_MIN, "0400000080"},
    };
    for (const auto &c : cases) {
        TPersistInt obj;
        obj.SetValue(c.Value);
        const QByteArray bytes = ToBinary(&obj);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.Hex)) << c.Value;
        TPersistInt back;
        FromBinary(bytes, &back);
        EXPECT_EQ(back.Value(), c.Value);
    }
}

TEST(ZOLTPersistentBinary, OwnClassFirstThenParentWithNestedObjectsAndLists) {
    const auto obj = MakeDerived();
    const QByteArray expected = QByteArray::fromHex("038000" // C
                                                    "0201"
                                                    "060178" // Sub: A, B
                                                    "0201"
                                                    "037fff"
                                                    "1200000000"             // Items
                                                    "0500000000000000c0ff3f" // Ratio
                                                    "0609") +
                                "sexFemale" + QByteArray::fromHex("060d") + "pfOne,pfThree" +
                                QByteArray::fromHex("04409c0000"             // A
                                                    "1405000000636166c3a9"); // B
    const QByteArray bytes = ToBinary(obj.get());
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

    TPersistDerived back;
    FromBinary(bytes, &back);
    EXPECT_EQ(back.C(), 128);
    EXPECT_EQ(back.Sub()->B(), QStringLiteral("x"));
    ASSERT_EQ(back.Items()->Count(), 1);
    EXPECT_EQ(back.Items()->Items(0)->A(), -129);
    EXPECT_EQ(back.Ratio(), 1.5);
    EXPECT_EQ(back.Kind(), TSex::sexFemale);
    EXPECT_EQ(back.FFlags, 0b101u);
    EXPECT_EQ(back.FNotPublished, 0);
    EXPECT_EQ(back.A(), 40000);
    EXPECT_EQ(back.B(), QString::fromUtf8("café"));
}

TEST(ZOLTPersistentBinary, ObjectsFollowEachOtherInOneStream) {
    const auto first = MakeDerived();
    TPersistInt second;
    second.SetValue(-5);
    TMemoryStream stream;
    TZOLTPersistentWriterBinary().WriteObjectToStream(first.get(), stream, false);
    TZOLTPersistentWriterBinary().WriteObjectToStream(&second, stream, true);
    TPersistDerived a;
    TPersistInt b;
    TZOLTPersistentReaderBinary().ReadObjectFromStream(stream, &a);
    TZOLTPersistentReaderBinary().ReadObjectFromStream(stream, &b);
    EXPECT_EQ(a.B(), QString::fromUtf8("café"));
    EXPECT_EQ(b.Value(), -5);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ZOLTPersistentBinary, TruncatedOrMismatchedStreamsRaiseReadErrors) {
    const QByteArray bytes = ToBinary(MakePolicy().get());
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TPatientInsurance back;
        EXPECT_EQ(MessageOf<EReadError>([&] { FromBinary(bytes.left(n), &back); }),
                  QStringLiteral("Stream read error"))
            << n;
    }
    // A text where the integer PatientInsuranceID belongs.
    TPatientInsurance back;
    EXPECT_EQ(MessageOf<EReadError>([&] { FromBinary(StringValue(QStringLiteral("x")), &back); }),
              QStringLiteral("Invalid property value"));
    // A float tag other than 5 is a float too; an integer is not.
    TPersistFloat f;
    FromBinary(QByteArray::fromHex("15000000000000f83f"), &f);
    EXPECT_EQ(f.Value(), 1.5);
    EXPECT_EQ(MessageOf<EReadError>([&] { FromBinary(QByteArray::fromHex("0201"), &f); }),
              QStringLiteral("Invalid property value"));
}

TEST(ZOLTPersistentBinary, AnUnknownEnumerationNameRaises) {
    TPersistDerived obj;
    QByteArray bytes = ToBinary(MakeDerived().get());
    bytes.replace("sexFemale", "sexFemalX");
    EXPECT_EQ(MessageOf<EPropertyConvertError>([&] { FromBinary(bytes, &obj); }),
              QStringLiteral("Invalid property element: sexFemalX"));
}

TEST(ZOLTPersistentLists, CountThenElementsAndReadingAppends) {
    TPersistBaseList list;
    for (int i = 1; i <= 3; ++i)
        list.Add()->SetA(i);
    const QByteArray bytes = ToBinary(&list);
    EXPECT_EQ(bytes.left(2).toHex(), QByteArray("0203"));
    EXPECT_EQ(bytes.mid(2, 7).toHex(), QByteArray("02011200000000"));

    TPersistBaseList target;
    target.Add()->SetA(99);
    TBytesStream stream(bytes);
    TZOLTPersistentReaderBinary().ReadObjectFromStream(stream, &target);
    ASSERT_EQ(target.Count(), 4);
    EXPECT_EQ(target.Items(0)->A(), 99);
    EXPECT_EQ(target.Items(3)->A(), 3);
    EXPECT_EQ(MessageOf<EListError>([&] { target.GetItem(4); }),
              QStringLiteral("List index out of bounds (4)"));

    const QString text = TZOLTPersistentWriterString().WriteObjectToString(&list);
    EXPECT_TRUE(text.startsWith(QStringLiteral("3\r\n1\r\n\r\n2\r\n")));
    TPersistBaseList fromText;
    TZOLTPersistentReaderString().ReadObjectFromString(text, &fromText);
    EXPECT_EQ(fromText.Count(), 3);
}

TEST(ZOLTPersistentLists, ACorruptCountMakesNoElementsBeyondTheData) {
    TPersistBaseList list;
    TBytesStream stream(QByteArray::fromHex("04ffffff7f02011200000000"));
    EXPECT_EQ(MessageOf<EReadError>(
                  [&] { TZOLTPersistentReaderBinary().ReadObjectFromStream(stream, &list); }),
              QStringLiteral("Stream read error"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(MessageOf<EReadError>([&] {
                  TZOLTPersistentReaderString().ReadObjectFromString("2000000000\r\n1\r\n", &list);
              }),
              QStringLiteral("Stream read error"));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ZOLTPersistentRoundTrip, BothFormsKeepEveryValue) {
    const auto policy = MakePolicy();
    const QByteArray bytes = ToBinary(policy.get());
    const QString text = ToText(policy.get());

    TPatientInsurance fromBytes;
    FromBinary(bytes, &fromBytes);
    TPatientInsurance fromText;
    FromText(text, &fromText);
    for (TPatientInsurance *back : {&fromBytes, &fromText}) {
        // Written again, each gives the same stream and text.
        EXPECT_EQ(ToBinary(back), bytes);
        EXPECT_EQ(ToText(back), text);
        EXPECT_EQ(back->Insurance()->InsuranceMailingName()->Value(),
                  QStringLiteral("Acme\r\nClaims Dept"));
        EXPECT_TRUE(back->Insurance()->PayorID()->IsNull());
        EXPECT_TRUE(back->Insurance()->SignaturesDoctor()->Value());
        EXPECT_FALSE(back->Insurance()->SignaturesPatient()->IsDefined());
        EXPECT_EQ(back->ClaimIDNumber(), QString::fromUtf8("Zoë-1"));
        EXPECT_EQ(back->Copay()->Value(), Currency::FromRaw(123456));
        EXPECT_EQ(back->Insured()->BirthDate()->Value().Value(), 30000.25);
        EXPECT_EQ(back->Insured()->Ethnicity(), TEthnicity::ethNotHispanicOrLatino);
        EXPECT_EQ(back->Insured()->Race(), TRace::raceWhite);
        EXPECT_EQ(back->Insured()->Sex(), TSex::sexUnknown);
        EXPECT_EQ(back->RelationshipToInsured(), TRelation::relSpouse);
    }
}

TEST(ZOLTPersistentRoundTrip, MoneyTravelsExactly) {
    const struct {
        std::int64_t raw;
        const char *text;
    } cases[] = {
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
        {1234567890123456789, "123456789012345.6789"},
        {-1, "-0.0001"},
        {15000, "1.5"},
        {0, "0"},
    };
    for (const auto &c : cases) {
        TPersistMoney money;
        money.SetAmount(Currency::FromRaw(c.raw));
        const QByteArray bytes = ToBinary(&money);
        ASSERT_EQ(bytes.size(), 11) << c.text;
        EXPECT_EQ(bytes.at(0), 5) << "a float, as before";
        const QString text = ToText(&money);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        TPersistMoney fromBytes, fromText;
        FromBinary(bytes, &fromBytes);
        FromText(text, &fromText);
        EXPECT_EQ(fromBytes.Amount().Raw(), c.raw) << c.text;
        EXPECT_EQ(fromText.Amount().Raw(), c.raw) << c.text;
    }
    // Streams made from the amount's double (as every stored stream of an ordinary amount is)
    // read as that amount.
    for (const double amount : {0.1, 1234.5678, -99.99}) {
        TPersistFloat asDouble;
        asDouble.SetValue(amount);
        TPersistMoney back;
        FromBinary(ToBinary(&asDouble), &back);
        EXPECT_EQ(back.Amount(), Currency::FromDouble(amount)) << amount;
    }
}

TEST(ZOLTPersistentRoundTrip, AnUnsetFieldStaysUnset) {
    uPatientPersistentObjects::TPatient patient;
    uPatientPersistentObjects::TPatient fromBytes;
    FromBinary(ToBinary(&patient), &fromBytes);
    uPatientPersistentObjects::TPatient fromText;
    FromText(ToText(&patient), &fromText);
    for (uPatientPersistentObjects::TPatient *back : {&fromBytes, &fromText}) {
        EXPECT_FALSE(back->BirthDate()->IsDefined());
        EXPECT_TRUE(back->BirthDate()->RawIsNull());
        EXPECT_EQ(back->BirthDate()->RawValue().Value(), 0.0);
        EXPECT_FALSE(back->SocialSecurity()->IsDefined());
    }
    uPatientPersistentObjects::TPatient nullSSN;
    nullSSN.SocialSecurity()->SetIsNull(true);
    FromText(ToText(&nullSSN), &fromText);
    EXPECT_TRUE(fromText.SocialSecurity()->IsNull());
}

TEST(ZOLTPersistentText, APatientIsOneValueALine) {
    CommaLocale locale;
    uPatientPersistentObjects::TPatient p;
    p.SetPatientID(7);
    p.SetChartNumber(QStringLiteral("C1"));
    p.SetDoctorID(3);
    p.BirthDate()->SetValue(TDateTime(30000.5));
    p.Employer()->SetEmployerName(QStringLiteral("Acme"));
    p.SetEthnicity(TEthnicity::ethHispanicOrLatino);
    p.SetFirstName(QStringLiteral("Ann"));
    p.SetLastName(QStringLiteral("Lee"));
    p.MainAddress()->SetValue(QStringLiteral("1 Main St"), QStringLiteral("Springfield"),
                              QStringLiteral("IL"), QStringLiteral("62701"));
    p.MainPhone()->SetPhoneNumber(QStringLiteral("555-0100"));
    p.SetRace(TRace::raceAsian);
    p.SetSex(TSex::sexFemale);
    const QStringList expected = {
        "7",
        "C1",
        "3", // PatientID, ChartNumber, DoctorID
        "True",
        "30000.5",
        "False", // BirthDate
        "Acme",
        "ethHispanicOrLatino", // Employer, Ethnicity
        "Ann",
        "",
        "",
        "False", // FirstName, Generation, GoBy, Inactive
        "Lee",   // LastName
        "0",
        "",
        "Springfield",
        "IL",
        "1 Main St",
        "",
        "62701", // address
        "0",
        "555-0100",
        "", // MainPhone
        "",
        "raceAsian",
        "0",
        "sexFemale", // Middle, Race, Responsible, Sex
        "False",
        "",
        "True", // SocialSecurity, never set
    };
    EXPECT_EQ(ToText(&p), expected.join(QStringLiteral("\r\n")));
}

TEST(ZOLTPersistentText, FloatsHave15DigitsAndADotWhateverTheLocale) {
    CommaLocale locale;
    const struct {
        double Value;
        const char *Text;
    } cases[] = {
        {0.0, "0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {1234.5678901234567, "1234.56789012346"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {1.5e-7, "0.00000015"},
        {99999999999999999.0, "100000000000000000"},
    };
    for (const auto &c : cases) {
        TPersistFloat obj;
        obj.SetValue(c.Value);
        EXPECT_EQ(ToText(&obj), QString::fromLatin1(c.Text)) << c.Value;
    }
    TPersistFloat back;
    FromText(QStringLiteral("1234.5"), &back);
    EXPECT_EQ(back.Value(), 1234.5);
    EXPECT_EQ(MessageOf<EConvertError>([&] { FromText(QStringLiteral("1234,5"), &back); }),
              QStringLiteral("'1234,5' is not a valid floating point value"));
    TPersistInt i;
    EXPECT_EQ(MessageOf<EConvertError>([&] { FromText(QStringLiteral("12a"), &i); }),
              QStringLiteral("'12a' is not a valid integer value"));
}

TEST(ZOLTPersistentText, LineBreaksInTexts) {
    TZOLTPersistentStringEx obj;
    obj.SetValue(QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(ToText(&obj), QStringLiteral("one<!CRLF!>two<!CRLF!>"));
    TZOLTPersistentStringEx back;
    FromText(ToText(&obj), &back);
    EXPECT_EQ(back.Value(), obj.Value());

    obj.SetValue(QStringLiteral("a<!CRLF!>b"));
    EXPECT_EQ(MessageOf([&] { ToText(&obj); }),
              QStringLiteral("CRLF escape sequence found in value - this is not currently "
                             "allowed in the string reader/writer.  Sequence: <!CRLF!>"));
    // A lone LF would become a line of its own and shift every later value.
    obj.SetValue(QStringLiteral("a\nb"));
    EXPECT_EQ(MessageOf([&] { ToText(&obj); }),
              QStringLiteral("Line break without CR LF found in value - this is not currently "
                             "allowed in the string reader/writer."));
}

TEST(ZOLTPersistentText, AnEmptyLastValueAndRunningOutOfLines) {
    // The last value is an empty text: the text ends in a line break and must keep it.
    TPersistBase obj;
    obj.SetA(5);
    const QString text = ToText(&obj);
    EXPECT_EQ(text, QStringLiteral("5\r\n"));
    TPersistBase back;
    back.SetB(QStringLiteral("old"));
    FromText(text, &back);
    EXPECT_EQ(back.B(), QString());
    EXPECT_EQ(MessageOf<EReadError>([&] { FromText(QStringLiteral("5"), &back); }),
              QStringLiteral("Stream read error"));
}

TEST(ZOLTPersistentObjects, UnsupportedPropertyKindsRaise) {
    TPersistInt64 obj;
    EXPECT_EQ(MessageOf([&] { ToBinary(&obj); }),
              QStringLiteral("Unsupported property type: tkInt64"));
    EXPECT_EQ(MessageOf([&] { ToText(&obj); }),
              QStringLiteral("Unsupported property type: tkInt64"));
    EXPECT_EQ(MessageOf([&] { FromText(QStringLiteral("1"), &obj); }),
              QStringLiteral("Unsupported property type: tkInt64"));
}

TEST(ZOLTPersistentFields, DefinedAndNullFlags) {
    TZOLTPersistentIntegerField f;
    EXPECT_FALSE(f.IsDefined());
    EXPECT_TRUE(f.RawIsNull());
    EXPECT_EQ(f.RawValue(), 0);
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { f.Value(); }),
              QStringLiteral("Value has not been defined"));
    EXPECT_EQ(MessageOf<EAssertionFailed>([&] { f.IsNull(); }),
              QStringLiteral("Value has not been defined"));
    f.SetValue(42);
    EXPECT_TRUE(f.IsDefined());
    EXPECT_FALSE(f.IsNull());
    EXPECT_EQ(f.AsString(), QStringLiteral("42"));
    f.SetIsNull(true);
    EXPECT_EQ(f.RawValue(), 42); // kept
    EXPECT_EQ(f.AsString(), QString());

    // Reached through its interface, as the framework sets fields null.
    TZOLTPersistentStringField s;
    TInterfacePtr<IZOLTPersistentField> intf;
    ASSERT_TRUE(Supports(static_cast<TObject *>(&s), intf));
    intf->SetIsNull(true);
    EXPECT_TRUE(s.IsDefined());
    EXPECT_TRUE(s.IsNull());

    TZOLTPersistentDateTimeField d;
    d.SetAsVariant(Variant(Null));
    EXPECT_TRUE(d.IsNull());
    EXPECT_EQ(d.AsString(QStringLiteral("mm/dd/yyyy")), QString());
    d.SetAsVariant(Variant(TDateTime(45000)));
    EXPECT_EQ(d.AsString(QStringLiteral("mm/dd/yyyy")), QStringLiteral("03/15/2023"));
    TZOLTPersistentCurrencyField c;
    c.SetValue(Currency::FromRaw(12345));
    EXPECT_EQ(c.AsString(), CurrToStr(Currency::FromRaw(12345)));
}

TEST(ZOLTPersistentObjects, StringExAddsLines) {
    TZOLTPersistentStringEx s;
    s.AddLine(QStringLiteral("a"));
    s.AddLineIfNotBlank(QStringLiteral(" \t "));
    s.AddLineIfNotBlank(QStringLiteral(" b "));
    s.AddLine(QString());
    EXPECT_EQ(s.Value(), QStringLiteral("a\r\n b \r\n"));
}

TEST(ZOLTPersistentObjects, FreeingBeforeSafeToDestroyIsReported) {
    TCapturedMessages log;
    delete new TZOLTPersistentSafeToDestroy();
    auto *safe = new TZOLTPersistentSafeToDestroy();
    safe->SafeToDestroy();
    delete safe;
    EXPECT_EQ(log.Messages(),
              QStringList({QStringLiteral(
                  "SafeToDestroy procedure has not been called yet - object should NOT "
                  "be freed: TZOLTPersistentSafeToDestroy")}));
}

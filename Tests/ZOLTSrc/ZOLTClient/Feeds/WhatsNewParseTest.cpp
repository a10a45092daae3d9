// Reading the What's New file: filters by version, date and module, the text rules of its
// fields, and a file that breaks off part-way.

#include "ExceptionText.h"
#include "TempFolderTest.h"

#include "uZOLTWhatsNewInclude.h"
#include "uZOLTWhatsNewParse.h"
#include "uZOLTVersionLib.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Streams.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Stands in for the application's receiver and records what the parser delivers, in order, so a
// test can look at it after the parse.
class TCollector : public TInterfacedObject, public IZOLTWhatsNewParserCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTWhatsNewParserCallback)
public:
    void ItemParsed(TZOLTWhatsNewItem *Item) override {
        // Keeps a copy, so the tests do not depend on how long the parser holds on to the object
        // it passes in.
        auto Copy = std::make_unique<TZOLTWhatsNewItem>();
        Copy->CopyFrom(*Item);
        Items.push_back(std::move(Copy));
        // Called after the item is stored, so an item whose callback raises is in the list all the
        // same. An empty function must not be called, hence the check.
        if (OnItem)
            OnItem();
    }
    std::function<void()> OnItem;
    // The order of delivery is kept and repeats are not merged, so comparing this list also
    // catches items that come twice or out of turn.
    QList<qint32> IDs() const {
        QList<qint32> Result;
        for (const auto &Item : Items)
            Result << Item->UniqueID;
        return Result;
    }
    std::vector<std::unique_ptr<TZOLTWhatsNewItem>> Items;
};

// An empty argument leaves its element out entirely, which is how the tests get items without a
// date, version or module. The values go in unescaped, so they must not contain markup characters.
QString ItemXml(int ID, const QString &Date, const QString &Version, const QString &Module,
                const QString &Extra = QString()) {
    QString Xml = QStringLiteral("<Item><ID>%1</ID>").arg(ID);
    if (!Date.isEmpty())
        Xml += QStringLiteral("<Date>%1</Date>").arg(Date);
    if (!Version.isEmpty())
        Xml += QStringLiteral("<Version>%1</Version>").arg(Version);
    if (!Module.isEmpty())
        Xml += QStringLiteral("<Module>%1</Module>").arg(Module);
    return Xml + Extra + QStringLiteral("</Item>");
}

QByteArray File(const QStringList &Items) {
    return (QStringLiteral(
                "<?xml version=\"1.0\"?>\n<KelvaroWhatsNew><Version>1</Version><Items>") +
            Items.join(QString()) + QStringLiteral("</Items></KelvaroWhatsNew>"))
        .toUtf8();
}

// Dates are month first: item 3 is from March 10. Item 2 has no module and item 5 has nothing but
// its ID, so they show how a filter treats a value that is absent.
const QByteArray Release = File({
    ItemXml(1, QStringLiteral("1/10/2026"), QStringLiteral("7.0.0.0"), QStringLiteral("KVSched")),
    ItemXml(2, QStringLiteral("2/10/2026"), QStringLiteral("7.0.2.5"), QString()),
    ItemXml(3, QStringLiteral("3/10/2026"), QStringLiteral("7.0.4.0"), QStringLiteral("KVBilling")),
    ItemXml(4, QStringLiteral("4/10/2026"), QStringLiteral("7.0.4.1"), QStringLiteral("KVCharts")),
    ItemXml(5, QString(), QString(), QString()),
});

class WhatsNewParse : public TTempFolderTest {
protected:
    // Collector and Callback refer to the same object, one for reading results and one for the
    // parser. Members are initialised in the order of declaration and each of the three uses the
    // one before, so the order must stay.
    TCollector *Collector = NewInterfaced<TCollector>();
    TInterfacePtr<IZOLTWhatsNewParserCallback> Callback{Collector};
    TZOLTWhatsNewParser Parser{Callback};
};

TEST_F(WhatsNewParse, FiltersByVersionDateAndModule) {
    struct TCase {
        const char *Name;
        std::function<void(TZOLTWhatsNewParser &, TStream &)> Parse;
        // An item without the filtered value passes, which is why 5 is in every row. Modules match
        // as part of the filter's text: KVCharts is found inside "KVChartsPlus", so item 4 passes
        // there, while KVSched and KVBilling do not.
        QList<qint32> Expected;
    } Cases[] = {
        {"all", [](auto &P, auto &S) { P.ParseAll(&S, QString()); }, {1, 2, 3, 4, 5}},
        {"version range, ends included",
         [](auto &P, auto &S) {
             P.ParseByVersion(&S, QStringLiteral("7.0.0.0"), QStringLiteral("7.0.4.0"), QString());
         },
         {1, 2, 3, 5}},
        {"from version only",
         [](auto &P, auto &S) {
             P.ParseByVersion(&S, QStringLiteral("7.0.3.0"), QString(), QString());
         },
         {3, 4, 5}},
        {"dates up to one, ends included",
         [](auto &P, auto &S) {
             // A default TDateTime means no lower limit. Item 4, from April 10, is the only one
             // past the end date.
             P.ParseByDate(&S, TDateTime(), EncodeDate(2026, 3, 10), QString());
         },
         {1, 2, 3, 5}},
        {"date range",
         [](auto &P, auto &S) {
             P.ParseByDate(&S, EncodeDate(2026, 2, 10), EncodeDate(2026, 3, 10), QString());
         },
         {2, 3, 5}},
        {"two modules, and the empty module",
         [](auto &P, auto &S) { P.ParseAll(&S, QStringLiteral("KVSched,KVBilling")); },
         {1, 2, 3, 5}},
        {"a module that is part of a listed identifier",
         [](auto &P, auto &S) { P.ParseAll(&S, QStringLiteral("KVChartsPlus")); },
         {2, 4, 5}},
        {"module and version together",
         [](auto &P, auto &S) {
             // Both filters must pass. The version lets 1, 2, 3 and 5 through and the module 2, 4
             // and 5, which leaves 2 and 5.
             P.ParseByVersion(&S, QString(), QStringLiteral("7.0.4.0"), QStringLiteral("KVCharts"));
         },
         {2, 5}},
    };
    for (const TCase &Case : Cases) {
        // All rows share one collector and one parser, so the items of the row before have to go
        // first. The stream is new for each row because a parse reads it through.
        Collector->Items.clear();
        TBytesStream Stream(Release);
        Case.Parse(Parser, Stream);
        EXPECT_EQ(Collector->IDs(), Case.Expected) << Case.Name;
    }
}

// Each item bends a different rule: faulty codes and numbers, white space, CDATA, a comment within
// text, a nested element, and an element in the list that is not an Item.
TEST_F(WhatsNewParse, FieldTextRules) {
    const QByteArray Xml = File({
        QStringLiteral("<Item><ID>X1</ID><HelpContextID>12</HelpContextID><ChangeType>f"
                       "</ChangeType><Priority>C</Priority><Ignored>1</Ignored>"
                       "<Description>\n    Several   indented\n    lines\n  </Description></Item>"),
        QStringLiteral("<Item><ID> 7 </ID><ChangeType>I</ChangeType><HelpContextID>x"
                       "</HelpContextID><Priority>z</Priority>"
                       "<Description><![CDATA[  kept\n  as  is ]]></Description></Item>"),
        QStringLiteral("<Item><ID>8</ID><Description>before<!-- note -->after</Description>"
                       "</Item>"),
        QStringLiteral("<Item><ID>9</ID><Description><b>bold</b> text</Description>"
                       "<Module>A &amp; B</Module></Item>"),
        QStringLiteral("<Other><ID>99</ID></Other>"),
    });
    TBytesStream Stream(Xml);
    Parser.ParseAll(&Stream, QString());
    // "X1" is no number and gives -1, " 7 " is read despite its spaces, and the Other element is
    // passed over, so 99 does not appear. An item with a faulty ID is still delivered.
    ASSERT_EQ(Collector->IDs(), (QList<qint32>{-1, 7, 8, 9}));
    const auto &I = Collector->Items;
    // The codes are case-sensitive: a lower-case f is not the code for a fix and ends as unknown.
    EXPECT_EQ(I[0]->ChangeType, TZOLTWhatsNewChangeType::wnctUnknown);
    EXPECT_EQ(I[0]->Priority, TZOLTWhatsNewPriority::wnprCritical);
    EXPECT_EQ(I[0]->HelpContextID, 12);
    EXPECT_EQ(I[0]->Description, u"Several indented lines");
    EXPECT_EQ(I[1]->ChangeType, TZOLTWhatsNewChangeType::wnctImproved);
    EXPECT_EQ(I[1]->HelpContextID, -1);
    // An unknown priority falls back to normal, whereas an unknown change type has a value of its
    // own.
    EXPECT_EQ(I[1]->Priority, TZOLTWhatsNewPriority::wnprNormal);
    // Text in a CDATA section keeps its spaces and line break. The same characters as ordinary
    // text would be trimmed and joined, as in the first item.
    EXPECT_EQ(I[1]->Description, u"  kept\n  as  is ");
    // The text ends at the first thing that is not text. Here the comment cuts off "after"; in the
    // next item the b element comes first, so even the " text" behind it is not taken.
    EXPECT_EQ(I[2]->Description, u"before");
    EXPECT_TRUE(I[3]->Description.isEmpty());
    EXPECT_EQ(I[3]->Module, u"A & B");
}

// The prefixes w and x are declared nowhere, which a parser that handles namespaces would reject.
// Here a prefix is simply part of the name, so x:ID is not ID and the second item's ID is 3.
TEST_F(WhatsNewParse, NamesAndWhiteSpaceAreTakenAsWritten) {
    const QByteArray Xml =
        QStringLiteral("<?xml version=\"1.0\"?>\n<w:KelvaroWhatsNew><Items>"
                       "<x:Item><ID>1</ID></x:Item>"
                       "<Item><x:ID>2</x:ID><ID>3</ID><Module>m:A</Module>"
                       "<Description> a\u00A0\u00A0b\t\r\n  c\u2003 </Description></Item>"
                       "<Item><ID>4</ID><Description>\u00A0</Description></Item>"
                       "</Items></w:KelvaroWhatsNew>")
            .toUtf8();
    TBytesStream Stream(Xml);
    Parser.ParseAll(&Stream, QString());
    ASSERT_EQ(Collector->IDs(), (QList<qint32>{3, 4})) << "x:Item is not an Item";
    EXPECT_EQ(Collector->Items[0]->Module, u"m:A");
    // Only space, tab, carriage return and line feed count as white space: the run between b and c
    // becomes one space, while the no-break spaces and the em space stay. QString::simplified()
    // would not give this, as it treats those as white space too.
    EXPECT_EQ(Collector->Items[0]->Description, u"a\u00A0\u00A0b c\u2003");
    EXPECT_EQ(Collector->Items[1]->Description, u"\u00A0") << "a no-break space is text";
}

TEST_F(WhatsNewParse, AParseFromInsideACallbackIsRefused) {
    QStringList Inner;
    Collector->OnItem = [&] {
        TBytesStream Other(Release);
        Inner << RaisedMessage([&] {
            Parser.ParseByVersion(&Other, QStringLiteral("9.0.0.0"), QString(),
                                  QStringLiteral("KVX"));
        });
    };
    TBytesStream Stream(Release);
    Parser.ParseByVersion(&Stream, QStringLiteral("7.0.2.0"), QString(), QString());
    EXPECT_EQ(Collector->IDs(), (QList<qint32>{2, 3, 4, 5})) << "the outer parse goes on as it was";
    ASSERT_EQ(Inner.size(), 4);
    EXPECT_EQ(Inner[0], QStringLiteral("TWhatsNewParser::ParseWhatsNewXML: parser busy"));

    // Not busy once the parse is over, also after a callback raised.
    Collector->Items.clear();
    // An exception from the callback leaves ParseAll with its message unchanged. The busy state
    // has to be cleared on that way out too, or the last parse below would be refused.
    Collector->OnItem = [] { throw Exception(QStringLiteral("stop")); };
    TBytesStream Again(Release);
    EXPECT_EQ(RaisedMessage([&] { Parser.ParseAll(&Again, QString()); }), QStringLiteral("stop"));
    // Without this reset the old function would raise again at the first item. The item stored
    // before the exception is cleared next, so that the count of 5 comes from the last parse
    // alone.
    Collector->OnItem = nullptr;
    Collector->Items.clear();
    TBytesStream Last(Release);
    Parser.ParseAll(&Last, QString());
    EXPECT_EQ(Collector->IDs().size(), 5);
}

TEST_F(WhatsNewParse, BrokenFileDeliversWhatClosedThenRaises) {
    QByteArray Xml = File({ItemXml(1, QString(), QString(), QString()),
                           ItemXml(2, QString(), QString(), QString()),
                           ItemXml(3, QString(), QString(), QString())});
    // Six characters on from the match is just after "<ID>3<", so the file breaks off inside a
    // closing tag, with the third item still open.
    Xml.truncate(Xml.indexOf("<ID>3</ID>") + 6);
    const QString Path = Write(QStringLiteral("whatsnew.xml"), Xml);
    const QString Message = RaisedMessage([&] { Parser.ParseAll(Path, QString()); });
    EXPECT_TRUE(Message.startsWith(QStringLiteral("TWhatsNewParser::ParseWhatsNewXML: the file "
                                                  "is not well-formed XML")))
        << Message.toStdString();
    // Items are handed over as each one closes, before the rest of the file has been read. A
    // receiver must expect to have been given some of them when the parse raises.
    EXPECT_EQ(Collector->IDs(), (QList<qint32>{1, 2}));

    // The parser starts afresh after a failed parse.
    Collector->Items.clear();
    TBytesStream Good(Release);
    Parser.ParseAll(&Good, QString());
    EXPECT_EQ(Collector->IDs().size(), 5);
}

TEST_F(WhatsNewParse, Errors) {
    // The cast picks the overload that takes a stream; there is another that takes a file path.
    EXPECT_EQ(RaisedMessage([&] { Parser.ParseAll(static_cast<TStream *>(nullptr), QString()); }),
              "TWhatsNewParser::ParseWhatsNewXML: stream not passed in!");
    const QString Missing = FDir.filePath(QStringLiteral("none.xml"));
    EXPECT_EQ(
        RaisedMessage([&] { Parser.ParseAll(Missing, QString()); }),
        QStringLiteral("TWhatsNewParser::ParseWhatsNewXML: File \"%1\" not found!").arg(Missing));

    // A version in the file with fewer than four parts is an error, not a failed match, and the
    // version library's own exception type comes out of the parser.
    TBytesStream ThreeParts(File({ItemXml(1, QString(), QStringLiteral("7.0.1"), QString())}));
    EXPECT_TRUE(RaisedMessage<EZOLTVersionLibCompareNotSupported>([&] {
                    Parser.ParseByVersion(&ThreeParts, QStringLiteral("7.0.0.0"), QString(),
                                          QString());
                }).startsWith(QStringLiteral("Cannot compare unless version has 4 parts")));

    // The date is converted although no date filter is set, and a faulty one ends the parse,
    // unlike a faulty ID or help context, which becomes -1.
    TBytesStream BadDate(File({ItemXml(1, QStringLiteral("31/31/2026"), QString(), QString())}));
    EXPECT_EQ(RaisedMessage<EConvertError>([&] { Parser.ParseAll(&BadDate, QString()); }),
              "'31/31/2026' is not a valid date");

    // The entity is declared but not used anywhere; the declaration alone is enough for the
    // refusal.
    TBytesStream Doctype(QByteArray("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>") +
                         File({}));
    EXPECT_EQ(RaisedMessage<EZOLTWhatsNewParseError>([&] { Parser.ParseAll(&Doctype, QString()); }),
              "TWhatsNewParser::ParseWhatsNewXML: a document type declaration is not accepted");
}

TEST(WhatsNewItem, AsStringAndConstants) {
    // A new item prints the date 12/30/1899, which is day zero of TDateTime. Its ID and help
    // context start at 0, not at the -1 that the parser gives for unreadable numbers.
    TZOLTWhatsNewItem Empty;
    EXPECT_EQ(Empty.AsString(), u"UniqueID: 0;ItemDate: 12/30/1899;ChangeType: U;HelpJump: ;"
                                u"HelpContextID: 0;Version: ;Description: ;Priority: N;Module: ;");
    TZOLTWhatsNewItem Item;
    Item.UniqueID = 42;
    Item.ItemDate = EncodeDate(2026, 3, 7);
    Item.ChangeType = TZOLTWhatsNewChangeType::wnctFix;
    Item.Priority = TZOLTWhatsNewPriority::wnprHigh;
    Item.Version = QStringLiteral("7.0.1.0");
    TZOLTWhatsNewItem Copy;
    Copy.CopyFrom(Item);
    // The copy is printed, not the source, so this checks CopyFrom and the text form together. The
    // date is padded to two digits, and type and priority appear as their one-letter codes.
    EXPECT_EQ(Copy.AsString(), u"UniqueID: 42;ItemDate: 03/07/2026;ChangeType: F;HelpJump: ;"
                               u"HelpContextID: 0;Version: 7.0.1.0;Description: ;Priority: H;"
                               u"Module: ;");

    const TZOLTWhatsNewConsts &C = ZOLTWhatsNewConsts();
    // Pointers are compared: a lookup returns the very object that the named member refers to. An
    // ID in the wrong case finds nothing and gives null, so callers have to check.
    EXPECT_EQ(C.ChangeTypes->GetItemByID(QStringLiteral("N")), C.ChangeTypes->New);
    EXPECT_EQ(C.ChangeTypes->GetItemByID(QStringLiteral("n")), nullptr);
    EXPECT_EQ(C.ChangeTypes->GetItemByStonglyTyped(TZOLTWhatsNewChangeType::wnctFix),
              C.ChangeTypes->Fixed);
    EXPECT_EQ(C.Priorities->GetItemByName(QStringLiteral("Critical")), C.Priorities->Critical);
    EXPECT_EQ(C.RawFileName, u"whatsnew.xml");
}

} // namespace

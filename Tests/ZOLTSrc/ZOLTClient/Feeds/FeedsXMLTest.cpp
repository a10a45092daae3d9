// The RSS model, the feed summary and the XML helpers, with the XML from outside refused where
// it could declare entities, reach out, or have a style sheet write files.

#include "ExceptionText.h"
#include "TempFolderTest.h"

#include "ZOLT.RSSLib.h"
#include "ZOLT.RSSXML.h"
#include "ZOLT.XML.Lib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Shared by several tests, and arranged so that position matters: an item stands before the
// channel's own titles, the channel has two titles, and the second item has no link. Changing it
// changes the expected counts and texts in the list, summary and style sheet tests.
const QString Feed = QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0">
  <channel>
    <item>
      <title>First item</title>
      <link>http://example.invalid/1</link>
      <guid isPermaLink="false">abc-123</guid>
      <enclosure url="http://example.invalid/a.mp3" length="500" type="audio/mpeg"/>
      <pubDate>Sat, 07 Sep 2002 09:42:31 GMT</pubDate>
    </item>
    <title>Practice news</title>
    <title>Second title</title>
    <description>News of the practice</description>
    <link>http://example.invalid/</link>
    <skipHours><hour>0</hour><hour>23</hour></skipHours>
    <item>
      <title>Second item</title>
      <description>Without a link</description>
    </item>
  </channel>
</rss>)");

// The lists take only direct children of their element. "First item" comes first in the text, yet
// Channel.Title()[0] is "Practice news", because the earlier title belongs to an item and not to
// the channel.
TEST(RSSXML, ReadsListsByTagWhateverTheOrder) {
    TXMLRss Rss = Getrss(ZOLTXMLLib::XMLFromString(Feed));
    TXMLRssChannel Channel = Rss.Channel();
    // The counts that guard an index are asserted, so a list that came out short ends the test
    // here before it is read past its end.
    ASSERT_EQ(Channel.Title().Count(), 2);
    EXPECT_EQ(Channel.Title()[0], u"Practice news");
    ASSERT_EQ(Channel.Item().Count(), 2);
    TXMLRssItem First = Channel.Item()[0];
    TXMLRssItem Second = Channel.Item()[1];
    EXPECT_EQ(First.Title()[0], u"First item");
    // A missing element shows as a list of no entries and not as an error, so callers check
    // Count() before they index.
    EXPECT_EQ(Second.Link().Count(), 0);
    // The index counts from zero over the hour elements: 0 stands at index 0 and 23 at index 1. It
    // is a position, not an hour of the day.
    EXPECT_EQ(Channel.SkipHours()[0].Hour(1), 23u);
    EXPECT_FALSE(First.Guid()[0].IsPermaLink());
    EXPECT_EQ(First.Guid()[0].Text(), u"abc-123");
    EXPECT_EQ(First.Enclosure()[0].Length(), 500u);
    EXPECT_EQ(First.Enclosure()[0].Type_(), u"audio/mpeg");
    EXPECT_EQ(First.PubDate()[0], u"Sat, 07 Sep 2002 09:42:31 GMT");
}

// Bad and absent values are told apart: text that does not convert raises, while a value that is
// not there reads as a default.
TEST(RSSXML, ConversionsAndMissingValues) {
    TXMLRss Rss = Getrss(ZOLTXMLLib::XMLFromString(
        QStringLiteral("<rss><channel><cloud port=\"x\"/><guid/><image/></channel></rss>")));
    TXMLRssChannel Channel = Rss.Channel();
    // Loading has already succeeded with port="x" in place. The conversion is made when Port() is
    // called, so a faulty attribute does no harm to a reader that never asks for it.
    EXPECT_EQ(RaisedMessage<EConvertError>([&] { Channel.Cloud()[0].Port(); }),
              "'x' is not a valid unsigned integer");
    // Reading what is absent changes nothing.
    EXPECT_EQ(Channel.Image()[0].Width(), 0u);
    // A getter that added the missing child in order to return its default would leave a first
    // child element here, and the feed would change merely by being read.
    EXPECT_TRUE(Channel.Image()[0].DOMElement().firstChildElement().isNull());
    // The root's name is checked on loading. Well-formed XML of another kind is therefore refused
    // at once and does not pass for a feed without items.
    EXPECT_EQ(RaisedMessage<EZOLTXMLError>(
                  [] { Getrss(ZOLTXMLLib::XMLFromString(QStringLiteral("<feed/>"))); }),
              "The document's root element is \"feed\", not \"rss\"");
}

// Builds a feed through the setters, writes it as text and reads that text back, so the writing
// and the reading side have to agree on names, order and escaping.
TEST(RSSXML, WrittenFeedRoundTrips) {
    TXMLRss Rss = Newrss();
    Rss.SetVersion(QStringLiteral("2.0"));
    // Channel() can be written to straight away on a new document, whereas items, images and the
    // other lists get their entries through Add().
    TXMLRssChannel Channel = Rss.Channel();
    // The markup characters have to be escaped when the document is written. Left raw, "<&>" would
    // make the text malformed and the second Getrss would fail.
    Channel.Title().Add(QStringLiteral("Written <&> feed"));
    Channel.Ttl().Add(60);
    TXMLRssItem Item = Channel.Item().Add();
    Item.Title().Add(QStringLiteral("B"));
    // B is added first and A is then put in at index 0, so the order in the document must be A, B.
    // The summary check at the end relies on this too, as it expects the title "A".
    Item.Title().Insert(0, QStringLiteral("A"));
    // Add() hands back the new, still empty guid, which is why the attribute can be set in the
    // same statement.
    Item.Guid().Add().SetIsPermaLink(false);
    TXMLImage Image = Channel.Image().Add();
    Image.SetWidth(88);
    Image.SetUrl(QStringLiteral("http://example.invalid/logo.png"));
    // Two levels are at work: the channel's list gains one skipDays element, and that element is
    // itself a list which takes the single days.
    TXMLSkipDaysList Days = Channel.SkipDays().Add();
    Days.Add(QStringLiteral("Sunday"));

    // The values were set through separate variables, but all of them act on one document.
    // Serialising the document that owns the root element therefore picks up every change.
    const QString Text = Rss.DOMElement().ownerDocument().toString();
    TXMLRss Back = Getrss(ZOLTXMLLib::XMLFromString(Text));
    TXMLRssChannel C = Back.Channel();
    EXPECT_EQ(Back.Version(), u"2.0");
    EXPECT_EQ(C.Title()[0], u"Written <&> feed");
    EXPECT_EQ(C.Ttl()[0], 60u);
    TXMLRssItem I = C.Item()[0];
    ASSERT_EQ(I.Title().Count(), 2);
    EXPECT_EQ(I.Title()[0], u"A");
    EXPECT_EQ(I.Title()[1], u"B");
    EXPECT_FALSE(I.Guid()[0].IsPermaLink());
    EXPECT_EQ(C.Image()[0].Width(), 88u);
    EXPECT_EQ(C.Image()[0].Url(), u"http://example.invalid/logo.png");
    EXPECT_EQ(C.SkipDays()[0].Day(0), u"Sunday");

    // The same text also goes through the summary, which has one title for each item where the
    // model has a list. Of A and B it must keep A.
    const ZOLTRSSChannelInfo Info = ZOLTRSSLib::ProcessRSSString(Text);
    EXPECT_EQ(Info.Title, u"Written <&> feed");
    ASSERT_EQ(Info.Items.size(), 1);
    EXPECT_EQ(Info.Items[0].Title, u"A");
}

// The summary flattens the lists of the model: the first value wins, so "Second title" is dropped,
// and a value that is absent becomes an empty string.
TEST(RSSLib, SummarisesTheFirstValues) {
    const ZOLTRSSChannelInfo Info = ZOLTRSSLib::ProcessRSSString(Feed);
    EXPECT_EQ(Info.Title, u"Practice news");
    EXPECT_EQ(Info.Description, u"News of the practice");
    EXPECT_EQ(Info.Link, u"http://example.invalid/");
    ASSERT_EQ(Info.Items.size(), 2);
    EXPECT_EQ(Info.Items[0].Link, u"http://example.invalid/1");
    EXPECT_EQ(Info.Items[1].Description, u"Without a link");
    EXPECT_TRUE(Info.Items[1].Link.isEmpty());

    // The version attribute does not decide whether a feed is read: 0.91 goes the same way as 2.0,
    // and a channel without items gives an empty list.
    const ZOLTRSSChannelInfo Old = ZOLTRSSLib::ProcessRSSString(
        QStringLiteral("<rss version=\"0.91\"><channel><title>Old</title></channel></rss>"));
    EXPECT_EQ(Old.Title, u"Old");
    EXPECT_TRUE(Old.Items.isEmpty());
    // Empty arguments get messages of their own and not a parser error, so a caller can tell that
    // nothing was passed in from a feed that is broken.
    EXPECT_EQ(RaisedMessage([] { ZOLTRSSLib::ProcessRSSString(QString()); }), "Data is empty");
    EXPECT_EQ(RaisedMessage([] { ZOLTRSSLib::ProcessRSSURL(QString()); }), "URL is required");
}

// An empty subclass gives these tests their own suite name while Write() and FDir come from the
// base.
class RSSFile : public TTempFolderTest {};

TEST_F(RSSFile, BytesAreDecodedAsTheFeedDeclares) {
    // The byte E9 is é in ISO-8859-1 but is not valid UTF-8 before "<", so only a reader that
    // follows the declaration gets the title right. The hex escape ends at "<"; a letter from a to
    // f directly after it would be taken into the escape.
    QByteArray Latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                        "<rss><channel><title>Caf\xE9</title></channel></rss>";
    // With no declaration XML defaults to UTF-8. The check mark does not exist in ISO-8859-1, so a
    // reader that fell back to that encoding would fail here.
    QByteArray Utf8 =
        QStringLiteral("<rss><channel><title>Café ✓</title></channel></rss>").toUtf8();
    EXPECT_EQ(ZOLTRSSLib::ProcessRSSFile(Write(QStringLiteral("l.xml"), Latin1)).Title, u"Café");
    EXPECT_EQ(ZOLTRSSLib::ProcessRSSFile(Write(QStringLiteral("u.xml"), Utf8)).Title, u"Café ✓");
    // Reads l.xml again, which the first check has written, this time through the model's own
    // loader. It has to stay after that check.
    EXPECT_EQ(Loadrss(FDir.filePath(QStringLiteral("l.xml"))).Channel().Title()[0], u"Café");
    EXPECT_TRUE(RaisedMessage<EFOpenError>([&] {
                    ZOLTRSSLib::ProcessRSSFile(FDir.filePath(QStringLiteral("missing.xml")));
                }).startsWith(QStringLiteral("Cannot open file")));
}

// What must never be read: entity declarations (external or expanding), outside DTDs, and
// documents that are not well-formed. Each is refused with what was stored left alone.
TEST_F(RSSFile, HostileAndMalformedXMLIsRefused) {
    // The file really exists and holds a recognisable text, so an entity that did get resolved
    // would show up in the checks below.
    const QString Secret = Write(QStringLiteral("secret.txt"), "TOP SECRET");
    // Expected is a prefix. The rows with a document type give the full message, since the refusal
    // has a wording of its own; the last two stop after "XML parser error:" and leave the parser's
    // detail open.
    struct TCase {
        const char *Name;
        QString Xml;
        const char *Expected;
    } Cases[] = {
        {"external entity",
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"file://%1\">]>"
                        "<rss><channel><title>&xxe;</title></channel></rss>")
             .arg(Secret),
         "XML parser error: a document type declaration is not accepted"},
        {"entity expansion",
         QStringLiteral("<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                        "<rss><channel><title>&b;</title></channel></rss>"),
         "XML parser error: a document type declaration is not accepted"},
        {"outside DTD",
         QStringLiteral("<!DOCTYPE rss SYSTEM \"http://127.0.0.1:9/rss.dtd\">"
                        "<rss><channel/></rss>"),
         "XML parser error: a document type declaration is not accepted"},
        {"undeclared entity", QStringLiteral("<rss><channel><title>&xxe;</title></channel></rss>"),
         "XML parser error:"},
        {"malformed", QStringLiteral("<rss><channel><title>Open</channel></rss>"),
         "XML parser error:"},
    };
    for (const TCase &Case : Cases) {
        const QString Message =
            RaisedMessage<EZOLTXMLError>([&] { ZOLTRSSLib::ProcessRSSString(Case.Xml); });
        EXPECT_TRUE(Message.startsWith(QLatin1String(Case.Expected)))
            << Case.Name << ": " << Message.toStdString();
        // An error text can quote its input, so the message itself is searched for the file's
        // content as well.
        EXPECT_FALSE(Message.contains(QStringLiteral("TOP SECRET"))) << Case.Name;
    }
    // The transform must refuse the same document. The prefix tells which of its two inputs was at
    // fault: "XML" for the document, "XSL" for the style sheet.
    EXPECT_TRUE(RaisedMessage<EZOLTXMLError>([&] {
                    ZOLTXMLLib::TransformWithXSL(Cases[0].Xml, QStringLiteral("<x/>"));
                }).startsWith(QStringLiteral("XML parser error: ")));
}

// -- XML helpers

const QString CopyTitles = QStringLiteral(
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/"><xsl:for-each select="//title"><xsl:value-of select="."/>;</xsl:for-each></xsl:template>
</xsl:stylesheet>)");

// Here //title selects titles at any depth in document order, so "First item" leads, unlike in
// Channel.Title(). The semicolon after each value is literal text inside the loop.
TEST(XMLLib, TransformWithXSL) {
    EXPECT_EQ(ZOLTXMLLib::TransformWithXSL(Feed, CopyTitles),
              u"First item;Practice news;Second title;Second item;");
    EXPECT_TRUE(RaisedMessage<EZOLTXMLError>([] {
                    ZOLTXMLLib::TransformWithXSL(Feed, QStringLiteral("<xsl:stylesheet"));
                }).startsWith(QStringLiteral("XSL parser error: ")));
}

class XSLFiles : public TTempFolderTest {};

// A style sheet may neither write files (two ways) nor read them.
TEST_F(XSLFiles, StyleSheetsCannotTouchFiles) {
    // Nothing in the test creates this file, so if it exists after a transform, the style sheet
    // wrote it.
    const QString Target = FDir.filePath(QStringLiteral("written.txt"));
    // The content is well-formed XML because document() and xsl:include parse what they load.
    // Plain text could fail for that reason alone and hide that the file had been opened.
    const QString Secret = Write(QStringLiteral("secret.xml"), "<s>TOP SECRET</s>");
    // Two sheets try to write, through the EXSLT extension element and through xsl:document, and
    // two try to read, through document() and xsl:include. The X in the raw string delimiter is
    // needed: the third sheet contains )" after '%1', which would end a plain raw string.
    const QString Sheets[] = {
        QStringLiteral(
            R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:template match="/"><exsl:document href="%1">pwned</exsl:document></xsl:template>
</xsl:stylesheet>)X")
            .arg(Target),
        QStringLiteral(
            R"X(<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:document href="%1">pwned</xsl:document></xsl:template>
</xsl:stylesheet>)X")
            .arg(Target),
        QStringLiteral(
            R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:value-of select="document('%1')"/></xsl:template>
</xsl:stylesheet>)X")
            .arg(Secret),
        QStringLiteral(
            R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="%1"/>
</xsl:stylesheet>)X")
            .arg(Secret),
    };
    for (const QString &Sheet : Sheets) {
        // Declared outside the lambda so that it can be examined whether the transform returned or
        // raised; after an exception it is still empty.
        QString Output;
        const QString Message = RaisedMessage<EZOLTXMLError>(
            [&] { Output = ZOLTXMLLib::TransformWithXSL(QStringLiteral("<a/>"), Sheet); });
        // Relies on the exact text that RaisedMessage gives when no exception comes. A change of
        // that wording has to be made here too, since any other text counts as a refusal.
        EXPECT_NE(Message, u"(nothing raised)") << Sheet.toStdString();
        EXPECT_FALSE(Output.contains(QStringLiteral("TOP SECRET")));
        EXPECT_FALSE(QFile::exists(Target)) << Sheet.toStdString();
    }
}

// Both children are required and in this order. With elementFormDefault="qualified" they must be
// in the target namespace as well, which the default xmlns on patient in the documents below takes
// care of.
const QString Schema = QStringLiteral(
    R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:kelva:test"
    xmlns="urn:kelva:test" elementFormDefault="qualified">
  <xs:element name="patient">
    <xs:complexType><xs:sequence>
      <xs:element name="name" type="xs:string"/>
      <xs:element name="born" type="xs:date"/>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)");

TEST(XMLLib, ValidateXMLWithXSD) {
    // The valid document has no expectation around it: validation reports failure by raising, and
    // an exception that escapes fails the test.
    ZOLTXMLLib::ValidateXMLWithXSD(
        QStringLiteral("<patient xmlns=\"urn:kelva:test\"><name>A</name><born>2001-02-03</born>"
                       "</patient>"),
        Schema, QStringLiteral("urn:kelva:test"));
    // Caught by hand because the test also needs the details that the exception carries, not just
    // its message.
    try {
        ZOLTXMLLib::ValidateXMLWithXSD(
            QStringLiteral("<patient xmlns=\"urn:kelva:test\">\n  <name>A</name>\n</patient>"),
            Schema, QStringLiteral("urn:kelva:test"));
        FAIL() << "a missing element passed";
    } catch (const EZOLTXMLDOMParseError &E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Validation error: ")))
            << E.Message().toStdString();
        // The engine names the element that lacks its child.
        EXPECT_TRUE(E.Message().contains(QStringLiteral("\r\nLine / Char: 1 / ")));
        EXPECT_EQ(E.XMLDOMParseError().SrcText, u"<patient xmlns=\"urn:kelva:test\">");
    }
    EXPECT_TRUE(RaisedMessage<EZOLTXMLDOMParseError>([] {
                    ZOLTXMLLib::ValidateXMLWithXSD(QStringLiteral("<patient"), Schema,
                                                   QStringLiteral("urn:kelva:test"));
                }).startsWith(QStringLiteral("Validation error: ")));
    // The document would not validate either, yet the message is about the namespace, so that
    // mismatch is found before the document is judged.
    EXPECT_EQ(RaisedMessage<EZOLTXMLError>([] {
                  ZOLTXMLLib::ValidateXMLWithXSD(QStringLiteral("<a/>"), Schema,
                                                 QStringLiteral("urn:other"));
              }),
              "The schema's target namespace is \"urn:kelva:test\", not \"urn:other\"");
}

// B is empty. D is empty too, and once it goes C has nothing left and follows. G holds only an
// empty CDATA section. E stays for its attribute and F for its text.
TEST(XMLLib, RemoveEmptyNodes) {
    const QString Xml =
        QStringLiteral("<root><B/><C><D/></C><E a=\"1\"/><F>text</F><G><![CDATA[]]></G></root>");
    QDomDocument Doc = ZOLTXMLLib::XMLFromString(Xml);
    ZOLTXMLLib::RemoveEmptyNodes(Doc);
    // An indent of -1 makes Qt write no line breaks or indentation, so the result can be compared
    // as a single line.
    EXPECT_EQ(Doc.toString(-1), u"<root><E a=\"1\"/><F>text</F></root>");

    QDomDocument Kept = ZOLTXMLLib::XMLFromString(Xml);
    // A listed name protects what is inside it as well: D survives within C although D is not
    // listed, while the unlisted G is still removed.
    ZOLTXMLLib::RemoveEmptyNodes(Kept, {QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(Kept.toString(-1), u"<root><B/><C><D/></C><E a=\"1\"/><F>text</F></root>");

    // The root element stays even when all its content has gone, so the result is still a
    // document.
    QDomDocument Empty = ZOLTXMLLib::XMLFromString(QStringLiteral("<root><B/><C><D/></C></root>"));
    ZOLTXMLLib::RemoveEmptyNodes(Empty);
    EXPECT_EQ(Empty.toString(-1), u"<root/>");
}

TEST(XMLLib, GetSingleNodeListText) {
    const QDomDocument Doc =
        ZOLTXMLLib::XMLFromString(QStringLiteral("<r><a>\t  padded text \n</a><a>second</a></r>"));
    // Only the first node counts, and only its ends are trimmed; the space between the two words
    // remains.
    EXPECT_EQ(ZOLTXMLLib::GetSingleNodeListText(Doc.elementsByTagName(QStringLiteral("a"))),
              u"padded text");
    // A list without nodes gives an empty text and does not raise.
    EXPECT_EQ(ZOLTXMLLib::GetSingleNodeListText(Doc.elementsByTagName(QStringLiteral("z"))),
              QString());
}

} // namespace

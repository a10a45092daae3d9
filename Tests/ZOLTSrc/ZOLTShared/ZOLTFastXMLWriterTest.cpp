/*
 * Checks the XML writer in three steps: escaping, layout and the places output can go. Escaped
 * results are compared with exact strings and then run through QXmlStreamReader, so they must be
 * both as expected and readable by an independent parser. The layout tests fix where line breaks
 * and two-space indents fall, which depends on the nesting level the writer keeps between calls.
 * The output tests send one sample to the string, file and memory writers and require the same
 * UTF-8 bytes from each.
 */
#include "uZOLTFastXMLWriter.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray ReadAll(const QString &FileName) {
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text and attributes of every element, as a parser gives them back.
struct TParsed {
    bool Ok = false;
    QString Error;
    // Filled from elements named v only, in document order, so an index here matches the index in
    // a table of cases.
    QStringList Texts;
    QStringList Attributes;
};

// Runs the parser to its end or its first error. The loop stops in both cases, so Ok is decided
// afterwards from hasError.
TParsed Parse(const QString &Xml) {
    TParsed result;
    QXmlStreamReader reader(Xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Attributes are collected before the text, because readElementText moves the reader
            // on to the closing tag, where they are gone.
            for (const QXmlStreamAttribute &a : reader.attributes())
                result.Attributes << a.value().toString();
            // readElementText reports an error when it meets a child element, so it is limited to
            // the v leaves and not used on the root.
            if (reader.name() == QLatin1String("v"))
                result.Texts << reader.readElementText();
        }
    }
    result.Ok = !reader.hasError();
    result.Error = reader.errorString();
    return result;
}

const QString CRLF = QStringLiteral("\r\n");

// -- escaping

TEST(FastXMLWriter, EscapesTextAndReplacesWhatXmlCannotCarry) {
    // The replacement character, written in place of characters that XML 1.0 does not allow even
    // as a character reference.
    const QChar fffd(0xFFFD);
    struct Case {
        QString Text;
        QString Escaped;
        QString ReadBack;
    };
    // Text that already looks escaped is escaped again, so "&amp;" reads back as typed. Quotes,
    // tabs and line feeds stay as they are in element text. Half of a surrogate pair is replaced
    // alone: the "<" after 0xD800 must still become "&lt;" and not be swallowed as the second
    // half, while the complete pair of U+1F600 passes unchanged.
    const Case cases[] = {
        {QStringLiteral("a<b&c"), QStringLiteral("a&lt;b&amp;c"), QStringLiteral("a<b&c")},
        {QStringLiteral("x > y"), QStringLiteral("x &gt; y"), QStringLiteral("x > y")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;"), QStringLiteral("&amp;")},
        {QStringLiteral("a]]>b"), QStringLiteral("a]]&gt;b"), QStringLiteral("a]]>b")},
        {QStringLiteral("\"quotes' stay\""), QStringLiteral("\"quotes' stay\""),
         QStringLiteral("\"quotes' stay\"")},
        {QStringLiteral("tab\tand\nline"), QStringLiteral("tab\tand\nline"),
         QStringLiteral("tab\tand\nline")},
        {QStringLiteral("bell\x07!"), QStringLiteral("bell") + fffd + QLatin1Char('!'),
         QStringLiteral("bell") + fffd + QLatin1Char('!')},
        {QString(QChar(0)) + QLatin1Char('z'), QString(fffd) + QLatin1Char('z'),
         QString(fffd) + QLatin1Char('z')},
        {QStringLiteral("vt\x0b"
                        "ff\x0c"
                        "esc\x1b"),
         QStringLiteral("vt") + fffd + QStringLiteral("ff") + fffd + QStringLiteral("esc") + fffd,
         QStringLiteral("vt") + fffd + QStringLiteral("ff") + fffd + QStringLiteral("esc") + fffd},
        {QString(QChar(0xFFFE)), QString(fffd), QString(fffd)},
        {QString(QChar(0xD800)) + QLatin1Char('<'), QString(fffd) + QStringLiteral("&lt;"),
         QString(fffd) + QLatin1Char('<')},
        {QStringLiteral("\U0001F600 & \u20AC"), QStringLiteral("\U0001F600 &amp; \u20AC"),
         QStringLiteral("\U0001F600 & \u20AC")},
        {QString(), QString(), QString()},
    };
    // All escaped texts go into one document, so a single bad case makes the whole parse fail.
    QString document = QStringLiteral("<r>");
    for (const Case &c : cases) {
        const QString escaped = TZOLTFastXMLWriter::EscapeString(c.Text);
        EXPECT_EQ(escaped, c.Escaped) << qPrintable(c.Text);
        document += QStringLiteral("<v>") + escaped + QStringLiteral("</v>");
    }
    document += QStringLiteral("</r>");
    const TParsed parsed = Parse(document);
    ASSERT_TRUE(parsed.Ok) << qPrintable(parsed.Error);
    // Stops the test on a wrong count, since the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(parsed.Texts.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(parsed.Texts[i], cases[i].ReadBack) << i;
}

TEST(FastXMLWriter, CDATASectionsSplitAroundTheirEnd) {
    struct Case {
        QString Text;
        QString Escaped;
        QString ReadBack;
    };
    // A section cannot contain "]]>", so it is closed after "]]" and a new one opened before ">".
    // "a]]>b" thus becomes "a]]", the end and start marks, then ">b", and the parser joins the
    // parts again. In "]]]>" only the last two brackets belong to the end mark. Markup characters
    // need no escaping here.
    const Case cases[] = {
        {QStringLiteral("a]]>b"), QStringLiteral("a]]]]><![CDATA[>b"), QStringLiteral("a]]>b")},
        {QStringLiteral("]]>]]>"), QStringLiteral("]]]]><![CDATA[>]]]]><![CDATA[>"),
         QStringLiteral("]]>]]>")},
        {QStringLiteral("]]]>"), QStringLiteral("]]]]]><![CDATA[>"), QStringLiteral("]]]>")},
        {QStringLiteral("<b>&amp;</b> ]] >"), QStringLiteral("<b>&amp;</b> ]] >"),
         QStringLiteral("<b>&amp;</b> ]] >")},
        {QStringLiteral("]]"), QStringLiteral("]]"), QStringLiteral("]]")},
        {QStringLiteral("ctl\x02"), QStringLiteral("ctl") + QChar(0xFFFD),
         QStringLiteral("ctl") + QChar(0xFFFD)},
    };
    // Unformatted on purpose: a formatted writer puts line breaks and indentation around the
    // section, and the parser would return them as part of the text.
    TZOLTFastXMLWriterString writer(false);
    writer.WriteTagOpen(QStringLiteral("r"));
    for (const Case &c : cases) {
        EXPECT_EQ(TZOLTFastXMLWriter::EscapeCDATAContent(c.Text), c.Escaped) << qPrintable(c.Text);
        // The last argument turns escaping off, because CreateCDATA already returns markup whose
        // "<" must reach the output unchanged.
        writer.WriteFullElement(QStringLiteral("v"), writer.CreateCDATA(c.Text), false);
    }
    writer.WriteTagClose(QStringLiteral("r"));
    const TParsed parsed = Parse(writer.Output());
    ASSERT_TRUE(parsed.Ok) << qPrintable(parsed.Error) << qPrintable(writer.Output());
    ASSERT_EQ(parsed.Texts.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(parsed.Texts[i], cases[i].ReadBack) << i;
}

TEST(FastXMLWriter, AttributesAreQuotedAndEscaped) {
    TZOLTFastXMLWriterString writer(false);
    TZOLTFastXMLWriterAttribute a;
    a.SetBoth(QStringLiteral("a"), QStringLiteral("say \"x\" & <y>"));
    TZOLTFastXMLWriterAttribute b;
    // Tab, line feed and carriage return must be written as character references. A parser turns
    // them into spaces when they stand literally in an attribute value, and the comparison after
    // parsing would fail.
    b.SetBoth(QStringLiteral("b"), QStringLiteral("tab\tline\nret\r bell\x07"));
    writer.WriteFullElement(QStringLiteral("v"), {a, b}, 7);
    EXPECT_EQ(writer.Output(), QStringLiteral("<v a=\"say &quot;x&quot; &amp; &lt;y&gt;\" "
                                              "b=\"tab&#9;line&#10;ret&#13; bell") +
                                   QChar(0xFFFD) + QStringLiteral("\">7</v>"));
    const TParsed parsed = Parse(writer.Output());
    ASSERT_TRUE(parsed.Ok) << qPrintable(parsed.Error);
    // The attribute keeps its raw text after writing, so a.Value can serve as the expected value.
    EXPECT_EQ(parsed.Attributes,
              QStringList({a.Value, QStringLiteral("tab\tline\nret\r bell") + QChar(0xFFFD)}));

    // Closing tags cannot carry attributes in XML; the request raises an exception and the
    // attributes are not silently dropped.
    EXPECT_EQ(RaisedMessage([&] { writer.CreateTag(QStringLiteral("v"), false, {a}); }),
              QStringLiteral("Attributes are not supported on close tag!"));
}

// -- layout

TEST(FastXMLWriter, UnformattedOutputIsOneLine) {
    TZOLTFastXMLWriterString writer(false);
    writer.WriteTagOpen(QStringLiteral("A"));
    writer.WriteFullElement(QStringLiteral("Name"), QStringLiteral("a<b&c"), true);
    // With escaping off the text goes out as it is, so the caller answers for its being valid
    // markup. This output is compared as a string and not parsed, as "<c" is no complete tag.
    writer.WriteFullElement(QStringLiteral("Raw"), QStringLiteral("a<b&c"), false);
    writer.WriteFullElement(QStringLiteral("N"), -12);
    writer.WriteComment(QStringLiteral("note"));
    writer.WriteTagClose(QStringLiteral("A"));
    EXPECT_EQ(writer.Output(), QStringLiteral("<A><Name>a&lt;b&amp;c</Name><Raw>a<b&c</Raw>"
                                              "<N>-12</N><!-- note --></A>"));
    EXPECT_EQ(writer.LastAction(), TZOLTFastXMLWriterAction::xwaClose);
}

TEST(FastXMLWriter, FormattedOutputIndentsNestedElements) {
    TZOLTFastXMLWriterString simple(true);
    // Before anything is written there is no previous action. Afterwards LastAction names the
    // latest one, such as xwaClose after a closing tag.
    EXPECT_EQ(simple.LastAction(), TZOLTFastXMLWriterAction::xwaUnknown);
    simple.WriteTagOpen(QStringLiteral("A"));
    simple.WriteFullElement(QStringLiteral("B"), QStringLiteral("x"), true);
    simple.WriteTagClose(QStringLiteral("A"));
    // An opening tag at the very start is preceded by a line break, and the last closing tag is
    // followed by one. Between neighbours there is exactly one break, with no blank lines.
    EXPECT_EQ(simple.Output(), CRLF + "<A>" + CRLF + "  <B>x</B>" + CRLF + "</A>" + CRLF);

    TZOLTFastXMLWriterString deeper(true);
    deeper.WriteTagOpen(QStringLiteral("A"));
    deeper.WriteTagOpen(QStringLiteral("B"));
    deeper.WriteFullElement(QStringLiteral("C"), 1);
    deeper.WriteComment(QStringLiteral("after C"));
    deeper.WriteTagClose(QStringLiteral("B"));
    deeper.WriteFullElement(QStringLiteral("D"), 2);
    deeper.WriteTagClose(QStringLiteral("A"));
    // Comments take the indentation of the level they are written at, four spaces inside B. After
    // B closes, D is back at two.
    EXPECT_EQ(deeper.Output(), CRLF + "<A>" + CRLF + "  <B>" + CRLF + "    <C>1</C>" + CRLF +
                                   "    <!-- after C -->" + CRLF + "  </B>" + CRLF + "  <D>2</D>" +
                                   CRLF + "</A>" + CRLF);
    EXPECT_TRUE(Parse(deeper.Output()).Ok);

    TZOLTFastXMLWriterString cdata(true);
    // In formatted output the section gets its own line, one level deeper than the current one.
    // The level is raised only while the text is built, which the next check confirms.
    EXPECT_EQ(cdata.CreateCDATA(QStringLiteral("x")),
              CRLF + QStringLiteral("  <![CDATA[x]]>") + CRLF);
    EXPECT_EQ(cdata.CurrentIndention(), QString()) << "the level is back where it was";
}

TEST(FastXMLWriter, IndentationNeverGoesBelowZero) {
    TZOLTFastXMLWriterString writer(true);
    writer.DecreaseIndent();
    EXPECT_EQ(writer.CurrentIndention(), QString());
    writer.IncreaseIndent();
    writer.IncreaseIndent();
    // Two increases give four spaces, so the decrease at level zero was dropped and not kept as a
    // debt to be paid off later.
    EXPECT_EQ(writer.CurrentIndention(), QStringLiteral("    "));
    // More closing tags than opening ones: the extra ones stay at the margin.
    TZOLTFastXMLWriterString unbalanced(true);
    unbalanced.WriteTagClose(QStringLiteral("X"));
    unbalanced.WriteTagClose(QStringLiteral("Y"));
    unbalanced.WriteTagClose(QStringLiteral("Z"));
    // A closing tag as the first output has no line break before it, unlike an opening tag.
    EXPECT_EQ(unbalanced.Output(), "</X>" + CRLF + "</Y>" + CRLF + "</Z>" + CRLF);
}

// -- outputs

void WriteSample(TZOLTFastXMLWriter &Writer, int Count) {
    // The declaration goes first because XML allows nothing before it, not even a line break. The
    // names mix characters of one, two and three UTF-8 bytes, so a wrong encoding or a character
    // cut at a buffer edge would show in the comparison.
    Writer.Write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    Writer.WriteTagOpen(QStringLiteral("Patients"));
    for (int i = 0; i < Count; ++i)
        Writer.WriteFullElement(QStringLiteral("Name"),
                                {{QStringLiteral("id"), QString::number(i)}},
                                QStringLiteral("Zo\u00eb M\u00fcller \u20AC%1").arg(i), true);
    Writer.WriteTagClose(QStringLiteral("Patients"));
}

TEST(FastXMLWriter, FileAndMemoryStreamHoldTheSameUtf8WithoutAByteOrderMark) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Enough text to pass the file writer's buffer several times.
    const int count = 5000;
    TZOLTFastXMLWriterString text(true);
    WriteSample(text, count);
    const QByteArray expected = text.Output().toUtf8();
    // Guards the premise of the test. An element with a four-digit index takes 47 bytes, so 5000
    // of them come to roughly 232,000, above the 196,608 required here.
    ASSERT_GT(expected.size(), 3 * 64 * 1024);

    const QString filePath = dir.filePath(QStringLiteral("out.xml"));
    {
        // The block ends the writer's life before the file is read. No Flush is called, so the
        // destructor has to write out the rest of the buffer.
        TZOLTFastXMLWriterFile file(true, filePath);
        WriteSample(file, count);
    }
    EXPECT_EQ(ReadAll(filePath), expected);
    EXPECT_FALSE(ReadAll(filePath).startsWith("\xef\xbb\xbf"));

    TZOLTFastXMLWriterMemoryStream memory(true);
    WriteSample(memory, count);
    EXPECT_EQ(memory.MemoryStream().Bytes(), expected);
    const QString savedPath = dir.filePath(QStringLiteral("saved.xml"));
    // Saving must write the complete stream, although writing has left off at its end.
    memory.SaveToFile(savedPath);
    EXPECT_EQ(ReadAll(savedPath), expected);
    EXPECT_TRUE(Parse(text.Output()).Ok);

    // The file is created anew, emptying what was there.
    { TZOLTFastXMLWriterFile again(false, filePath); }
    EXPECT_EQ(ReadAll(filePath), QByteArray());
}

TEST(FastXMLWriter, FileErrorsReachTheCaller) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The error is raised by the constructor, before anything is written, when the directory does
    // not exist.
    EXPECT_THROW(TZOLTFastXMLWriterFile(false, dir.filePath(QStringLiteral("no/such/dir.xml"))),
                 EFCreateError);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    // Opening this device works, but each write to it fails as if the disk were full.
    TZOLTFastXMLWriterFile full(false, QStringLiteral("/dev/full"));
    full.WriteFullElement(QStringLiteral("v"), QStringLiteral("data"), true);
    // The short element still fits in the buffer, so the write before passes without error. The
    // failure appears only when Flush hands the data to the system, so a caller who needs to know
    // must call it.
    EXPECT_THROW(full.Flush(), EWriteError);
}

} // namespace

/*
 * Checks rich text documents and their style sheets through the native form, RTF, plain text and
 * page layout. Describe, DescribeParagraphs and DescribeTableFormats turn a document's looks into
 * short strings, so that expected results can be written as literals and two documents compared.
 * Round trips mostly compare saved native bytes, which cover both text and looks. Where a refused
 * stream must change nothing, the target holds the word "kept" beforehand and is looked at again
 * afterwards.
 */
#include "RichTextTestSupport.h"

#include "QStringPrinting.h"

#include "RichText/RVNative.h"
#include "RichText/RVReport.h"
#include "RichText/RVRtf.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString FixtureText(const QString &Name) {
    return QString::fromUtf8(Fixture(Name));
}

// The look of the run holding Needle and of its paragraph, in a few words.
QString Describe(const QTextDocument &Doc, const TRVStyle &S, const QString &Needle) {
    // Goes through the blocks in order, table cells included, and describes the first matching
    // run. A needle that is split over two runs of different looks is not found.
    for (QTextBlock B = Doc.begin(); B.isValid(); B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It) {
            const QTextFragment Frag = It.fragment();
            // An ordinary run matches on any part of its text, a token also on its whole token
            // text.
            if (!Frag.text().contains(Needle) &&
                !(IsToken(Frag.charFormat()) && TokenText(Frag.charFormat()) == Needle))
                continue;
            const QTextCharFormat F = Frag.charFormat();
            // The look is taken from the sheet through the style number in the run, so a wrong
            // number shows up as a wrong look.
            const TFontInfo &T = S.TextStyle(TextStyleNo(F));
            QString D = T.FontName + u' ' + QString::number(T.Size);
            if (T.Bold)
                D += QStringLiteral(" b");
            if (T.Italic)
                D += QStringLiteral(" i");
            if (T.Underline)
                D += QStringLiteral(" u");
            if (T.Color != QColor(Qt::black))
                D += u' ' + T.Color.name();
            if (T.Protection)
                D += QStringLiteral(" protected");
            if (!F.anchorHref().isEmpty())
                D += QStringLiteral(" link=") + F.anchorHref();
            // The names of the first text style and the first paragraph style are left out, so
            // plain text reads "Arial 10 | left".
            if (!T.StyleName.isEmpty() && T.StyleName != S.TextStyles[0].StyleName)
                D += QStringLiteral(" '") + T.StyleName + u'\'';
            const TParaInfo &P = S.ParaStyle(ParaStyleNo(B.blockFormat()));
            // Indexed by the enum's value, so the order here must follow that of the alignments.
            static const char *Aligns[] = {"left", "right", "center", "justify"};
            D += QStringLiteral(" | ") + QLatin1String(Aligns[int(P.Alignment)]);
            if (P.LeftIndent)
                D += QStringLiteral(" li=") + QString::number(P.LeftIndent);
            if (P.SpaceAfter)
                D += QStringLiteral(" sa=") + QString::number(P.SpaceAfter);
            if (!P.StyleName.isEmpty() && P.StyleName != S.ParaStyles[0].StyleName)
                D += QStringLiteral(" '") + P.StyleName + u'\'';
            // The policy is a set of flags, so the one asked for is picked out with a mask.
            if (B.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                D += QStringLiteral(" page");
            return D;
        }
    return QStringLiteral("(not found)");
}

int PictureCount(const QTextDocument &Doc) {
    int N = 0;
    // Only a picture whose data is still in the document counts, so one that came back as an empty
    // shell is noticed.
    for (QTextBlock B = Doc.begin(); B.isValid(); B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It)
            N += IsPicture(It.fragment().charFormat()) && !PictureData(Doc, It.fragment().charFormat()).isEmpty();
    return N;
}

const QStringList FixtureNames = {QStringLiteral("letter"), QStringLiteral("unicode"),
                                  QStringLiteral("destinations"), QStringLiteral("table"),
                                  QStringLiteral("nested"), QStringLiteral("picture")};

// Reads Data into Copy and CopyStyle; writing them again must give Data, on Style's sheet.
void ExpectRereadSame(const QByteArray &Data, const TRVStyle &Style, QTextDocument &Copy,
                      TRVStyle &CopyStyle) {
    LoadRVF(Copy, CopyStyle, Data);
    // The same bytes from the copy mean that nothing written was lost in reading. What the writer
    // leaves out must be checked on Copy itself, which is why the caller gets it back.
    EXPECT_EQ(SaveRVF(Copy, CopyStyle), Data);
    EXPECT_TRUE(CopyStyle == Style);
}

// Words of ASCII letters and digits: what two programs' text output can be compared by.
QStringList Words(const QString &Text) {
    QString Ascii;
    for (QChar C : Text)
        Ascii += C.unicode() < 0x80 && C.isLetterOrNumber() ? C : u' ';
    return Ascii.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(RichTextStyle, FindsByExactNameAndAddsOnlyInDynamicMode) {
    TRVStyle S = LetterStyle();
    // Puts a second style of the same name at the end: the search must return the first, at 1.
    S.TextStyles.push_back(S.TextStyles[1]);
    EXPECT_EQ(S.FindTextStyle(QStringLiteral("Heading")), 1);
    EXPECT_EQ(S.FindTextStyle(QStringLiteral("heading")), -1);
    TFontInfo Red;
    Red.Color = Qt::red;
    const size_t Before = S.TextStyles.size();
    EXPECT_EQ(S.FindOrAddTextStyle(Red), int(Before));
    EXPECT_EQ(S.FindOrAddTextStyle(Red), int(Before)) << "an alike style is shared";
    S.StyleMode = TRVStyleMode::rvsmPredefined;
    TFontInfo BigBlue = S.TextStyles[1];
    BigBlue.StyleName.clear();
    // A predefined sheet may not grow, so the closest style is returned. Style 1 and its copy at
    // the end are equally close, and the lower number wins.
    BigBlue.Size = 15;
    EXPECT_EQ(S.FindOrAddTextStyle(BigBlue), 1) << "the closest style";
    // The one style added since is Red; the predefined lookup added none.
    EXPECT_EQ(S.TextStyles.size(), Before + 1);
}

TEST(RichTextStyle, UnusedStylesGoAndTheDocumentIsRenumbered) {
    TRVStyle S = LetterStyle();
    QTextDocument Doc;
    QTextCursor C(&Doc);
    InsertStyledText(C, S, 3, QStringLiteral("link"), 0, QStringLiteral("x:y"));
    S.DeleteUnusedStyles(Doc);
    ASSERT_EQ(S.TextStyles.size(), 2u);
    EXPECT_EQ(S.TextStyles[1].StyleName, QStringLiteral("Jump 1"));
    // The run was numbered 3 and must now be 1, the place of "Jump 1" after the clean-up; a stale
    // 3 has no style in a sheet of two.
    EXPECT_EQ(Describe(Doc, S, QStringLiteral("link")),
              QStringLiteral("Arial 10 u #008000 link=x:y 'Jump 1' | left"));
}

TEST(RichTextNative, EveryConstructRoundTripsByteForByte) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    const QByteArray First = SaveRVF(Doc, Style);
    QTextDocument Copy;
    TRVStyle CopyStyle;
    ExpectRereadSame(First, Style, Copy, CopyStyle);
    // Equal bytes would not show something the writer drops, as it would drop it twice. Tokens,
    // pictures and text are therefore checked on the copy itself.
    const auto Tokens = DocumentTokens(Copy);
    ASSERT_EQ(Tokens.size(), 2);
    EXPECT_EQ(Tokens[0].Tag, 10000);
    EXPECT_EQ(Tokens[0].Text, QStringLiteral("<Patient Name>"));
    EXPECT_EQ(Tokens[1].Tag, 10001);
    EXPECT_EQ(PictureCount(Copy), 1);
    EXPECT_EQ(DocumentToPlainText(Copy), DocumentToPlainText(Doc));
    EXPECT_EQ(Describe(Copy, CopyStyle, QStringLiteral("Dear")),
              QStringLiteral("Arial 10 | left"));
    EXPECT_EQ(Describe(Copy, CopyStyle, QStringLiteral("After the break")),
              QStringLiteral("Arial 10 | left page"));
}

TEST(RichTextNative, ADamagedStreamGivesAClearErrorAndChangesNothing) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    const QByteArray Data = SaveRVF(Doc, Style);
    QTextDocument Target;
    TRVStyle TargetStyle;
    LoadPlainText(Target, TargetStyle, QStringLiteral("kept"));
    // Tries each shorter length, from nothing up to one byte less than the whole. Target is used
    // for all of them, so a trace left by any one shows in the checks after the loop.
    for (qsizetype Length = 0; Length < Data.size(); ++Length) {
        try {
            LoadRVF(Target, TargetStyle, Data.left(Length));
            ADD_FAILURE() << "read a stream cut at " << Length;
        } catch (const ERichTextError &E) {
            // The shortest cuts fall in the first bytes, which hold the version number at 6 and 7,
            // and may be refused with another message.
            if (Length >= 9) {
                ASSERT_TRUE(E.Message().startsWith(QLatin1String("Damaged document:")))
                    << E.Message().toStdString();
            }
        }
    }
    EXPECT_EQ(DocumentToPlainText(Target), QStringLiteral("kept"));
    EXPECT_EQ(TargetStyle.TextStyles.size(), 1u);
    QByteArray Newer = Data;
    // Byte 6 is the low byte of the version, so the message must name 9, however good the data
    // behind it is.
    Newer[6] = 9;
    try {
        LoadRVF(Target, TargetStyle, Newer);
        ADD_FAILURE();
    } catch (const ERichTextError &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Stored document version 9 is not supported."));
    }
}

TEST(RichTextNative, APredefinedSheetIsNotWrittenAndMapsOntoTheReader) {
    TRVStyle Style = LetterStyle();
    Style.StyleMode = TRVStyleMode::rvsmPredefined;
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    const QByteArray Data = SaveRVF(Doc, Style);
    EXPECT_FALSE(Data.contains(QStringLiteral("Heading").toUtf8()));
    QTextDocument Copy;
    // The stream does not bring the sheet in this mode, so the reader must start with one that has
    // the same numbering.
    TRVStyle Reader = Style;
    LoadRVF(Copy, Reader, Data);
    EXPECT_EQ(SaveRVF(Copy, Reader), Data);
}

namespace {

// What a paragraph is beyond its text: its style's spacing and background, a horizontal line,
// its list (kind and which list, by order of appearance).
QString DescribeParagraphs(const QTextDocument &Doc, const TRVStyle &S) {
    QStringList Out;
    // A list's number is its place in this collection, so equal numbers mean the same QTextList,
    // not just the same kind of list.
    QList<const QTextList *> Lists;
    for (QTextBlock B = Doc.begin(); B.isValid(); B = B.next()) {
        const TParaInfo &P = S.ParaStyle(ParaStyleNo(B.blockFormat()));
        QString D = B.text().left(8);
        if (P.LineSpacing != 100)
            D += QStringLiteral(" sl=") + QString::number(P.LineSpacing);
        if (P.BackColor.isValid())
            D += QStringLiteral(" bg=") + P.BackColor.name();
        if (IsHorizontalLine(B.blockFormat()))
            D += QStringLiteral(" rule");
        if (const QTextList *L = B.textList()) {
            if (!Lists.contains(L))
                Lists << L;
            D += QStringLiteral(" list%1%2").arg(Lists.indexOf(L)).arg(
                QChar(IsBulletList(L->format()) ? u'*' : u'#'));
        }
        Out << D;
    }
    return Out.join(u'|');
}

} // namespace

TEST(RichTextNative, AVersionOneDocumentStillReadsAndIsWrittenAsTheNewestVersion) {
    const QByteArray Old = Fixture(QStringLiteral("version1.rvf"));
    // Guards the fixture: saved again by newer code, it would no longer test the old version.
    ASSERT_EQ(Old.mid(6, 2), QByteArray("\x01\x00", 2));
    QTextDocument Doc;
    TRVStyle Style;
    LoadRVF(Doc, Style, Old);
    EXPECT_EQ(DocumentToPlainText(Doc),
              QStringLiteral("Caf\u00e9 notes\nDear <Patient Name>\u00fcber\nline\nAfter the break\n"
                             "\u03b1\n\u03b2\n"));
    const auto Tokens = DocumentTokens(Doc);
    ASSERT_EQ(Tokens.size(), 1);
    EXPECT_EQ(Tokens[0].Tag, 10000);
    EXPECT_EQ(Describe(Doc, Style, QStringLiteral("Caf")),
              QStringLiteral("Arial 14 b #0000ff 'Heading' | center sa=6 'Centered'"));
    EXPECT_EQ(Describe(Doc, Style, QStringLiteral("<Patient Name>")),
              QStringLiteral("Arial 10 protected 'Mail Merge Item' | left"));
    EXPECT_EQ(Describe(Doc, Style, QStringLiteral("After")), QStringLiteral("Arial 10 | left page"));
    EXPECT_EQ(Style.ParaStyles[1].Tabs, QList<double>{36});
    EXPECT_EQ(Style.ParaStyles[1].LineSpacing, 100);
    EXPECT_FALSE(Style.ParaStyles[1].BackColor.isValid());

    // Written again it is version 3, and reads back as the same document.
    const QByteArray New = SaveRVF(Doc, Style);
    EXPECT_EQ(New.mid(6, 2), QByteArray("\x03\x00", 2));
    QTextDocument Again;
    TRVStyle AgainStyle;
    ExpectRereadSame(New, Style, Again, AgainStyle);
    EXPECT_EQ(DocumentToPlainText(Again), DocumentToPlainText(Doc));
}

TEST(RichTextNative, ParagraphPropertiesRoundTripAndShowInPlainText) {
    TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    const QString Text = MakeParagraphConstructs(Doc, Style);
    EXPECT_EQ(DocumentToPlainText(Doc), Text);
    const QByteArray Data = SaveRVF(Doc, Style);
    QTextDocument Copy;
    TRVStyle CopyStyle;
    ExpectRereadSame(Data, Style, Copy, CopyStyle);
    EXPECT_EQ(DocumentToPlainText(Copy), Text);
    EXPECT_EQ(DescribeParagraphs(Copy, CopyStyle), DescribeParagraphs(Doc, Style));
    // Comparing with Doc alone would miss a mistake made in both, so the result is spelled out.
    // "number e" goes on with list 1 after a plain paragraph between, while "number f" starts list
    // 2.
    EXPECT_EQ(DescribeParagraphs(Copy, CopyStyle),
              QStringLiteral("Anamnese sl=150 bg=#fff0c8| rule|bullet a list0*|bullet b list0*|"
                             "number c list1#|number d list1#|plain x sl=150 bg=#fff0c8|"
                             "number e list1#|number f list2#|cell bul list3*|"));

    // Every cut of the stream is refused, and the reader's document is left alone.
    QTextDocument Target;
    TRVStyle TargetStyle;
    LoadPlainText(Target, TargetStyle, QStringLiteral("kept"));
    for (qsizetype Length = 9; Length < Data.size(); ++Length)
        EXPECT_THROW(LoadRVF(Target, TargetStyle, Data.left(Length)), ERichTextError) << Length;
    EXPECT_EQ(DocumentToPlainText(Target), QStringLiteral("kept"));
}

TEST(RichTextNative, DamagedParagraphPropertiesAreRefusedClearly) {
    // One list paragraph on a predefined sheet: flags at byte 18, then the list's kind, level
    // and number.
    TRVStyle Style;
    // No sheet is written in this mode, which keeps the offsets small and fixed.
    Style.StyleMode = TRVStyleMode::rvsmPredefined;
    QTextDocument Doc;
    QTextCursor C(&Doc);
    InsertStyledText(C, Style, 0, QStringLiteral("x"));
    C.createList(ListFormat(true));
    const QByteArray Data = SaveRVF(Doc, Style);
    // Confirms the offsets before bytes are overwritten: 4 is the flag of a list paragraph.
    ASSERT_EQ(Data[18], char(4));
    TRVStyle Dynamic = LetterStyle();
    QTextDocument Spaced;
    MakeParagraphConstructs(Spaced, Dynamic);
    const QByteArray SpacedData = SaveRVF(Spaced, Dynamic);
    // The spacing stands in the sheet, so it needs a stream that has one; its place is found by
    // the eight bytes of the double 150.
    const double Hundred50 = 150;
    const qsizetype SpacingAt =
        SpacedData.indexOf(QByteArray(reinterpret_cast<const char *>(&Hundred50), 8));
    ASSERT_GT(SpacingAt, 0);
    const struct {
        const QByteArray *From;
        qsizetype At;
        QByteArray Bytes;
        const char *Message;
    } Cases[] = {
        {&Data, 18, QByteArray(1, char(8)), "unknown paragraph flags 8"},
        {&Data, 19, QByteArray(1, char(3)), "list kind 3"},
        {&Data, 20, QByteArray(1, char(0)), "list level 0"},
        {&Data, 20, QByteArray(1, char(10)), "list level 10"},
        {&SpacedData, SpacingAt, QByteArray(8, char(0)), "a line spacing of 0%"},
    };
    // Each replacement has the length of what it covers, so the rest of the stream stays in step
    // and the one changed value is what gets refused. Levels 0 and 10 lie just outside 1 to 9.
    for (const auto &Case : Cases) {
        QByteArray Bad = *Case.From;
        Bad.replace(Case.At, Case.Bytes.size(), Case.Bytes);
        QTextDocument Target;
        TRVStyle Reader = Style;
        try {
            LoadRVF(Target, Reader, Bad);
            ADD_FAILURE() << Case.Message;
        } catch (const ERichTextError &E) {
            EXPECT_TRUE(E.Message().startsWith(QLatin1String("Damaged document: ")) &&
                        E.Message().contains(QLatin1String(Case.Message)))
                << E.Message().toStdString();
        }
    }
    // The same flag in a version 1 stream is what version 1 readers made of it: nothing.
    QByteArray Old = Data;
    Old[6] = 1;
    // Cutting at 19 keeps the flags byte at 18; going on at 25 leaves out six bytes, the kind, the
    // level and a four-byte number, which a version 1 stream does not have.
    Old.truncate(19);
    Old += Data.mid(25);
    QTextDocument Target;
    TRVStyle Reader = Style;
    LoadRVF(Target, Reader, Old);
    EXPECT_EQ(DocumentToPlainText(Target), QStringLiteral("x"));
}

TEST(RichTextRtf, FixturesReadIntoTheExpectedDocuments) {
    const struct {
        const char *Name;
        std::vector<std::pair<const char *, const char *>> Looks;
    } Cases[] = {
        {"letter",
         {{"Greenfield Clinic", "Arial 14 b | center"},
          {"Dear", "Times New Roman 10 | left"},
          {"Ms.", "Times New Roman 10 i | left"},
          {"Please arrive", "Times New Roman 10 #0000ff | left li=36 sa=6"},
          {"early", "Times New Roman 10 u #0000ff | left li=36 sa=6"}}},
        {"unicode", {{"Caf", "Arial 12 | left"}}},
        {"destinations",
         {{"Title", "Arial 12 | center 'Centered'"},
          {"strong", "Arial 12 b 'Strong' | left 'Normal'"}}},
        {"table", {{"A2", "Arial 12 | left"}, {"After", "Arial 12 | left"}}},
        {"nested", {{"In2", "Arial 12 | left"}}},
        {"picture",
         {{"our site", "Arial 12 link=https://example.org/care | left"},
          {"Page two", "Arial 12 | left page"}}},
    };
    for (const auto &Case : Cases) {
        const QString Name = QLatin1String(Case.Name);
        QTextDocument Doc;
        TRVStyle Style;
        LoadRTF(Doc, Style, Fixture(Name + QStringLiteral(".rtf")));
        EXPECT_EQ(DocumentToPlainText(Doc), FixtureText(Name + QStringLiteral(".txt"))) << Case.Name;
        for (const auto &[Needle, Look] : Case.Looks)
            EXPECT_EQ(Describe(Doc, Style, QLatin1String(Needle)), QLatin1String(Look))
                << Case.Name << ": " << Needle;
    }
    QTextDocument Doc;
    TRVStyle Style;
    LoadRTF(Doc, Style, Fixture(QStringLiteral("picture.rtf")));
    EXPECT_EQ(PictureCount(Doc), 1) << "the PNG is read, the EMF skipped";
    LoadRTF(Doc, Style, Fixture(QStringLiteral("nested.rtf")));
    // value(0) gives null when there is no frame, and the cast passes null on, so the assertion
    // below reports it instead of a crash.
    auto *Outer = qobject_cast<QTextTable *>(Doc.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(Outer);
    EXPECT_EQ(Outer->rows(), 1);
    EXPECT_EQ(Outer->columns(), 2);
    // The inner table lies inside a cell, so it is a child of the outer table and not of the root
    // frame.
    ASSERT_EQ(Outer->childFrames().size(), 1);
    auto *Inner = qobject_cast<QTextTable *>(Outer->childFrames()[0]);
    ASSERT_TRUE(Inner);
    EXPECT_EQ(Inner->columns(), 2);
}

TEST(RichTextRtf, WrittenRtfReadsBackEqual) {
    std::vector<std::pair<QString, QByteArray>> Inputs;
    for (const QString &Name : FixtureNames)
        Inputs.emplace_back(Name, Fixture(Name + QStringLiteral(".rtf")));
    {
        const TRVStyle Style = LetterStyle();
        QTextDocument Doc;
        // Spans and tokens are the native form's; the rest must survive RTF.
        MakeEveryConstruct(Doc, Style, false);
        auto *T = qobject_cast<QTextTable *>(Doc.rootFrame()->childFrames().value(0));
        ASSERT_TRUE(T);
        // Brings the cell at row 0, column 1 back to a single row and column, which undoes its
        // span.
        T->splitCell(0, 1, 1, 1);
        Inputs.emplace_back(QStringLiteral("every construct"), SaveRTF(Doc, Style));
    }
    for (const auto &[Name, Rtf] : Inputs) {
        QTextDocument First;
        TRVStyle FirstStyle;
        LoadRTF(First, FirstStyle, Rtf);
        // The input is not compared with what is written, since one document can be put into RTF
        // in many ways. What must agree is the document read from each, compared as native bytes.
        const QByteArray Written = SaveRTF(First, FirstStyle);
        QTextDocument Second;
        TRVStyle SecondStyle;
        LoadRTF(Second, SecondStyle, Written);
        EXPECT_EQ(SaveRVF(Second, SecondStyle), SaveRVF(First, FirstStyle))
            << Name.toStdString() << "\n" << Written.toStdString();
    }
}

TEST(RichTextRtf, TokensAreWrittenAsProtectedText) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    qobject_cast<QTextTable *>(Doc.rootFrame()->childFrames().value(0))->splitCell(0, 1, 1, 1);
    const QByteArray Rtf = SaveRTF(Doc, Style);
    QTextDocument Back;
    TRVStyle BackStyle;
    LoadRTF(Back, BackStyle, Rtf);
    // The tokens come back as ordinary text: the words and the protection stay, the token itself
    // does not.
    EXPECT_TRUE(DocumentTokens(Back).isEmpty());
    EXPECT_EQ(DocumentToPlainText(Back), DocumentToPlainText(Doc));
    EXPECT_TRUE(Describe(Back, BackStyle, QStringLiteral("<Patient Name>")).contains(u"protected"));
}

TEST(RichTextRtf, UnrtfGivesTheSameText) {
    const QString Unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (Unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (scripts/setup installs it)";
    QTemporaryDir Dir;
    for (const QString &Name : FixtureNames) {
        QTextDocument Doc;
        TRVStyle Style;
        LoadRTF(Doc, Style, Fixture(Name + QStringLiteral(".rtf")));
        const QString Path = Dir.filePath(Name + QStringLiteral(".rtf"));
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(SaveRTF(Doc, Style));
        F.close();
        QProcess P;
        P.setWorkingDirectory(Dir.path()); // it writes the pictures it finds there
        P.start(Unrtf, {QStringLiteral("--text"), Path});
        ASSERT_TRUE(P.waitForFinished(20000));
        // Its text follows a banner of "###" lines and a rule.
        QString Out = QString::fromLatin1(P.readAllStandardOutput());
        // 18 is the length of the searched rule together with its line end.
        Out = Out.mid(Out.indexOf(QStringLiteral("-----------------\n")) + 18);
        // It notes pictures in brackets and runs nested cells together.
        Out.remove(QRegularExpression(QStringLiteral("###[^\n]*\n\\S*")));
        // Joined without spaces, because cells that run together would otherwise give one word
        // where the document gives two.
        EXPECT_EQ(Words(Out).join(QString()), Words(DocumentToPlainText(Doc)).join(QString()))
            << Name.toStdString();
    }
}

TEST(RichTextPlain, TextInAndOut) {
    TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    LoadPlainText(Doc, Style, QStringLiteral("one\r\ntwo\rthree\n\tfour \u00e9"));
    // A carriage return, a line feed and the pair each end one line, so the pair makes no empty
    // paragraph; the tab stays.
    EXPECT_EQ(DocumentToPlainText(Doc), QStringLiteral("one\ntwo\nthree\n\tfour \u00e9"));
    EXPECT_EQ(Doc.blockCount(), 4);
    QTextDocument Letter;
    MakeEveryConstruct(Letter, Style);
    EXPECT_TRUE(DocumentToPlainText(Letter).startsWith(
        QStringLiteral("Caf\u00e9 \u20ac notes\nDear\t<Patient Name>, see the portal\n\u03b1\u03b2")));
    EXPECT_EQ(RTFToPlainText(Fixture(QStringLiteral("table.rtf"))),
              FixtureText(QStringLiteral("table.txt")));
}

namespace {

// A letter of numbered paragraphs that fills Pages pages of Letter paper.
void MakeLongLetter(QTextDocument &Doc, const TRVStyle &S, int Paragraphs) {
    QTextCursor C(&Doc);
    for (int I = 0; I < Paragraphs; ++I) {
        // A new document already has one empty block, which the first paragraph fills; a break
        // before it would leave a blank line on top.
        if (I)
            C.insertBlock(S.BlockFormat(0));
        InsertStyledText(C, S, I % 7 == 0 ? 1 : 0,
                         QStringLiteral("Paragraph %1: the patient was seen today and is doing "
                                        "well; follow up in two weeks.")
                             .arg(I));
    }
}

} // namespace

TEST(RichTextReport, ALetterBreaksIntoTheSamePagesAtTwoResolutions) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeLongLetter(Doc, Style, 120);
    TRVPrint Screen, Fine;
    // Letter paper is 8.5 by 11 inches: 816 by 1056 dots at 96 to the inch, and twice that at 192.
    const int PagesAt96 = Screen.FormatPages(Doc, Style, QSize(816, 1056), 96);
    const int PagesAt192 = Fine.FormatPages(Doc, Style, QSize(1632, 2112), 192);
    EXPECT_EQ(PagesAt96, 3);
    EXPECT_EQ(PagesAt192, 3);
    // This asks more than equal page counts: each paragraph must fall on the same page at both
    // resolutions.
    EXPECT_EQ(Screen.Helper().ParagraphPages(), Fine.Helper().ParagraphPages());
    EXPECT_EQ(Screen.Helper().ParagraphPages().first(), 1);
    EXPECT_EQ(Screen.Helper().ParagraphPages().last(), 3);
    // The margin is 76 dots all round: 816 - 152 = 664 and 1056 - 152 = 904.
    EXPECT_EQ(Screen.PrintArea(QSize(816, 1056), 96), QRect(76, 76, 664, 904));

    // Page 3 is drawn inside the print area only.
    QImage Page(816, 1056, QImage::Format_RGB32);
    Page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read. What it draws are the pages
        // FormatPages laid out above.
        QPainter P(&Page);
        Screen.DrawPage(3, P);
    }
    int Inked = 0, Outside = 0;
    for (int Y = 0; Y < Page.height(); ++Y)
        for (int X = 0; X < Page.width(); ++X)
            if (Page.pixel(X, Y) != qRgb(255, 255, 255))
                (QRect(76, 76, 664, 904).contains(X, Y) ? Inked : Outside) += 1;
    // The lower bound shows that text was drawn at all; a blank page would also have nothing
    // outside.
    EXPECT_GT(Inked, 500);
    EXPECT_EQ(Outside, 0);
}

TEST(RichTextReport, PageBreaksAndBlockHeights) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeEveryConstruct(Doc, Style);
    TRVReportHelper Helper;
    Helper.SetDocument(Doc, Style);
    EXPECT_GE(Helper.Format(600, 800, 96), 2);
    EXPECT_EQ(Helper.ParagraphPages().mid(0, 3), (QList<int>{1, 1, 2})) << "the break starts page 2";
    QTextDocument Two;
    LoadPlainText(Two, Style, QStringLiteral("one\ntwo"));
    TRVReportHelper Lines;
    Lines.SetDocument(Two, Style);
    const int At96 = Lines.FormattedHeight(600, 96);
    // Twice the dots at twice the resolution is the same width, 6.25 inches, so the lines break
    // alike and the height doubles, give or take rounding.
    const int At192 = Lines.FormattedHeight(1200, 192);
    EXPECT_GT(At96, 20);
    EXPECT_NEAR(At192, 2 * At96, 2);
    QTextDocument Empty;
    TRVReportHelper None;
    None.SetDocument(Empty, Style);
    // An empty document still takes a page.
    EXPECT_EQ(None.Format(600, 800, 96), 1);
}

TEST(RichTextRtf, ParagraphPropertiesRoundTrip) {
    TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    const QString Text = MakeParagraphConstructs(Doc, Style);
    const QByteArray Rtf = SaveRTF(Doc, Style);
    // RTF counts multiple spacing in 240ths of a line, so 150 % is written as 360.
    EXPECT_TRUE(Rtf.contains("\\sl360\\slmult1")) << Rtf.constData();
    EXPECT_TRUE(Rtf.contains("{\\*\\listtable"));
    QTextDocument Copy;
    TRVStyle CopyStyle;
    LoadRTF(Copy, CopyStyle, Rtf);
    EXPECT_EQ(DocumentToPlainText(Copy), Text);
    EXPECT_EQ(DescribeParagraphs(Copy, CopyStyle), DescribeParagraphs(Doc, Style));
}

TEST(RichTextRtf, ListsOfOtherWritersAreRead) {
    // Old-style numbering as simple word processors write it, a list table with a bullet list
    // and one whose entry is missing (numbers), a shaded paragraph and a bordered empty one.
    const QByteArray Rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
        "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}"
        "{\\listlevel\\levelnfc0}\\listid70}}\n"
        "{\\*\\listoverridetable{\\listoverride\\listid70\\listoverridecount0\\ls3}}\n"
        "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
        "\\fi-360\\li720 Erstens\\par\n"
        "{\\pntext\\f0 2.\\tab}{\\*\\pn\\pnlvlcont}Zweitens\\par\n"
        "\\pard Pause\\par\n"
        "{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}Punkt\\par\n"
        "\\pard\\ls3{\\listtext \\'b7\\tab}A\\par\n"
        "\\pard\\ls3\\ilvl1 B\\par\n"
        "\\pard\\ls9 C\\par\n"
        "\\pard\\cbpat1\\sl480\\slmult1 Rot\\par\n"
        "\\pard\\sl-300 Genau\\par\n"
        "\\pard\\brdrb\\brdrs\\brdrw10\\par\n"
        "\\pard Ende\\par}";
    QTextDocument Doc;
    TRVStyle Style;
    LoadRTF(Doc, Style, Rtf);
    // The bordered empty paragraph turns into a row of dashes, and C, whose list 9 is not in the
    // tables, is numbered from 1.
    EXPECT_EQ(DocumentToPlainText(Doc),
              QStringLiteral("1. Erstens\n2. Zweitens\nPause\n\u2022 Punkt\n\u2022 A\n\u2022 B\n"
                             "1. C\nRot\nGenau\n--------------------\nEnde"));
    // Erstens and Zweitens share a list, while B, one level deeper than A, has its own. The
    // multiple of 480 is 200 %; the exact height of -300 is not a percentage and leaves no mark.
    EXPECT_EQ(DescribeParagraphs(Doc, Style),
              QStringLiteral("Erstens list0#|Zweitens list0#|Pause|Punkt list1*|A list2*|B list3*|"
                             "C list4#|Rot sl=200 bg=#ff0000|Genau| rule|Ende"));
}

TEST(RichTextNative, AVersionTwoDocumentReadsAsBeforeAndIsWrittenAsVersionThree) {
    // Written and read by the version 2 code: every construct and two formatted tables.
    const QByteArray Old = Fixture(QStringLiteral("version2.rvf"));
    ASSERT_EQ(Old.mid(6, 2), QByteArray("\x02\x00", 2));
    QTextDocument Doc;
    TRVStyle Style;
    LoadRVF(Doc, Style, Old);
    // The expected file holds the plain text, a line of two dashes and the table looks, so both
    // are checked in one comparison.
    EXPECT_EQ(DocumentToPlainText(Doc) + QStringLiteral("--\n") + DescribeTableFormats(Doc),
              FixtureText(QStringLiteral("version2.txt")));
    const QByteArray New = SaveRVF(Doc, Style);
    EXPECT_EQ(New.mid(6, 2), QByteArray("\x03\x00", 2));
    QTextDocument Again;
    TRVStyle AgainStyle;
    ExpectRereadSame(New, Style, Again, AgainStyle);
    EXPECT_EQ(DescribeTableFormats(Again), DescribeTableFormats(Doc));
}

TEST(RichTextNative, TableAndCellLooksRoundTrip) {
    const TRVStyle Style = LetterStyle();
    QTextDocument Doc;
    MakeFormattedTables(Doc, Style);
    const QByteArray Data = SaveRVF(Doc, Style);
    QTextDocument Copy;
    TRVStyle CopyStyle;
    ExpectRereadSame(Data, Style, Copy, CopyStyle);
    EXPECT_EQ(DescribeTableFormats(Copy), DescribeTableFormats(Doc));
    EXPECT_EQ(DocumentToPlainText(Copy), DocumentToPlainText(Doc));
    QTextTable *Plain = nullptr;
    // Each frame overwrites the one before, so the last top-level table is the one examined.
    for (QTextFrame *Frame : Copy.rootFrame()->childFrames())
        Plain = qobject_cast<QTextTable *>(Frame);
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->format().borderBrush().color(), QColor(10, 20, 30));
    EXPECT_EQ(Plain->format().columnWidthConstraints()[1],
              QTextLength(QTextLength::FixedLength, 72));
    const QTextTableCellFormat Own = Plain->cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(Own.topBorder(), 2);
    EXPECT_EQ(Own.leftBorderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(Own.rightBorderStyle(), QTextFrameFormat::BorderStyle_Dotted);
    EXPECT_EQ(Own.background().color(), QColor(200, 220, 240));
    // A padding of its own on one side only: the others still come from the table.
    EXPECT_EQ(Own.leftPadding(), 4);
    // Asks whether the property is there, because reading an unset padding gives 0, the same as
    // one set to 0.
    EXPECT_FALSE(Own.hasProperty(QTextFormat::TableCellTopPadding));

    QTextDocument Target;
    TRVStyle TargetStyle;
    LoadPlainText(Target, TargetStyle, QStringLiteral("kept"));
    for (qsizetype Length = 9; Length < Data.size(); ++Length)
        EXPECT_THROW(LoadRVF(Target, TargetStyle, Data.left(Length)), ERichTextError) << Length;
    EXPECT_EQ(DocumentToPlainText(Target), QStringLiteral("kept"));
}

TEST(RichTextNative, DamagedTableLooksAreRefusedClearly) {
    // One table with a border colour and a width easy to find, and a cell with a top padding.
    TRVStyle Style;
    // With no sheet in the stream, the values searched for below are the table's own.
    Style.StyleMode = TRVStyleMode::rvsmPredefined;
    QTextDocument Doc;
    QTextCursor C(&Doc);
    QTextTableFormat TF;
    TF.setBorderBrush(QColor::fromRgba(0x12345678));
    TF.setWidth(QTextLength(QTextLength::PercentageLength, 33.5));
    QTextTable *T = C.insertTable(1, 1, TF);
    QTextTableCellFormat Cell;
    Cell.setTopPadding(7.25);
    T->cellAt(0, 0).setFormat(Cell);
    const QByteArray Data = SaveRVF(Doc, Style);
    // Finds a field by its value, which is why each value above is one unlikely to occur twice.
    const auto Find = [&Data](const QByteArray &Bytes) {
        const qsizetype At = Data.indexOf(Bytes);
        EXPECT_GT(At, 0);
        return At;
    };
    const auto Double = [](double V) { return QByteArray(reinterpret_cast<const char *>(&V), 8); };
    // The colour 0x12345678 is stored with its low byte first.
    const qsizetype Colour = Find(QByteArray("\x78\x56\x34\x12", 4));
    const qsizetype Width = Find(Double(33.5));
    const qsizetype Padding = Find(Double(7.25));
    // The offsets count back from a found value: in front of the colour stand one byte of border
    // style and, before that, four bytes of look flags. 64 is 0x40, and the bytes 0, 0, 2, 0 make
    // 0x20000, which is 131072. Qt's border styles end at 10 and its length types at 2, so 11 and
    // 3 are the first unknown ones.
    const struct {
        qsizetype At;
        QByteArray Bytes;
        const char *Message;
    } Cases[] = {
        {Colour - 5, QByteArray("\x40\0\0\0", 4), "unknown table look 64"},
        {Colour - 1, QByteArray(1, char(11)), "border style 11"},
        {Width - 1, QByteArray(1, char(3)), "length kind 3"},
        {Width, Double(-1), "a length of -1"},
        {Padding - 4, QByteArray("\0\0\x02\0", 4), "unknown cell look 131072"},
        {Padding, Double(std::nan("")), "a padding of nan"},
    };
    for (const auto &Case : Cases) {
        QByteArray Bad = Data;
        Bad.replace(Case.At, Case.Bytes.size(), Case.Bytes);
        QTextDocument Target;
        TRVStyle Reader = Style;
        try {
            LoadRVF(Target, Reader, Bad);
            ADD_FAILURE() << Case.Message;
        } catch (const ERichTextError &E) {
            EXPECT_TRUE(E.Message().startsWith(QLatin1String("Damaged document: ")) &&
                        E.Message().contains(QLatin1String(Case.Message)))
                << E.Message().toStdString();
        }
    }
}

/*
 * Turns label markup into rich text and checks what a reader would see and click. Most tests load
 * the converted markup into a QTextDocument through TLmDoc and read back its plain text, its links
 * and the x position of chosen words. The last test goes through a real QLabel in a shown window
 * and counts the signals its links send. Positions are compared within one unit, since text layout
 * works in fractions.
 */
#include "uZOLTLabelMarkup.h"

#include "LabelLinks.h"
#include "UiTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The margin is set to 0 so that X measures from the true left edge, and indents can be compared
// with the numbers in the markup.
struct TLmDoc {
    explicit TLmDoc(const QString &Markup) {
        Doc.setDocumentMargin(0);
        Doc.setHtml(ZOLTLabelMarkupToRichText(Markup));
    }
    QString Text() const { return DocumentPlainText(Doc); }
    QStringList Links() const { return DocumentLinks(Doc); }
    // Left edge of where the text starts.
    qreal X(const QString &Text) {
        // The search ignores case and takes the first match, so a test must ask for text that is
        // in the document and that no earlier word contains.
        const QTextCursor Found = Doc.find(Text);
        const QTextBlock Block = Found.block();
        // The cursor counts from the start of the document, while the block's layout counts from
        // the start of the block.
        const int InBlock = Found.selectionStart() - Block.position();
        return Doc.documentLayout()->blockBoundingRect(Block).x() +
               Block.layout()->lineForTextPosition(InBlock).cursorToX(InBlock);
    }
    QTextDocument Doc;
};

TEST(ZOLTLabelMarkup, HostileValuesShowAsTypedAndMakeNoLinks) {
    const QString Cases[] = {
        QStringLiteral("<A href=\"Notes\">click</A>"),
        QStringLiteral("<A href"),
        QStringLiteral("A<B"),
        QStringLiteral("&amp;"),
        QStringLiteral("Tom & \"Jerry\"  O'Neil"),
        QStringLiteral("</B></A><BR><IND x=\"9\">"),
        QStringLiteral("Zoë <FONT bgcolor=\"red\">Ærø</FONT> >"),
    };
    for (const QString &Value : Cases) {
        SCOPED_TRACE(Value.toStdString());
        // The value stands between an indent and a real link, so a tag that got through would
        // change the text or the link list. For the value A<B the text must read Name, a line
        // break, then "A<B view / edit". The indent reads back as that line break.
        const TLmDoc Doc(QStringLiteral("Name<IND x=\"80\"><B>") + ZOLTLabelMarkupEscape(Value) +
                         QStringLiteral("</B> <A href=\"Patient\">view / edit</A>"));
        EXPECT_EQ(Doc.Text(), QStringLiteral("Name\n") + Value + QStringLiteral(" view / edit"))
            << Doc.Text().toStdString();
        EXPECT_EQ(Doc.Links(), QStringList{QStringLiteral("Patient=view / edit")});
    }
    // A carriage return with a line feed counts as one break, not two.
    const TLmDoc Lines(ZOLTLabelMarkupEscape(QStringLiteral("one\r\ntwo\nthree")));
    EXPECT_EQ(Lines.Text(), QStringLiteral("one\ntwo\nthree"));
}

TEST(ZOLTLabelMarkup, IndentsLineTextUpAndTagsCarryAcrossThem) {
    // Indents count from the left edge, not from the previous column: Bo starts at 80 and Cy at
    // 135, not at 80 + 135 = 215. The last B tag is never closed, and its text must still show.
    TLmDoc Doc(QStringLiteral("By<IND x=\"80\"><B>Ann</B><BR>"
                              "For<IND x=\"80\"><B>Bo<IND x=\"135\">Cy</B><BR><BR>"
                              "<I>plain</I> <FONT bgcolor=\"#FFFF00\">lit</FONT> <X> <B>u"));
    const qreal Left = Doc.X(QStringLiteral("By"));
    EXPECT_NEAR(Doc.X(QStringLiteral("For")), Left, 1);
    EXPECT_NEAR(Doc.X(QStringLiteral("Ann")) - Left, 80, 1);
    EXPECT_NEAR(Doc.X(QStringLiteral("Bo")) - Left, 80, 1);
    EXPECT_NEAR(Doc.X(QStringLiteral("Cy")) - Left, 135, 1);
    EXPECT_TRUE(Doc.Doc.find(QStringLiteral("Cy")).charFormat().font().bold())
        << "the bold goes on past the indent";
    EXPECT_FALSE(Doc.Doc.find(QStringLiteral("plain")).charFormat().font().bold());
    EXPECT_EQ(Doc.Doc.find(QStringLiteral("lit")).charFormat().background().color(),
              QColor(0xFF, 0xFF, 0x00));
    EXPECT_TRUE(Doc.Text().endsWith(QStringLiteral("plain lit <X> u")))
        << "an unknown tag shows as text";
}

// The blocks a document keeps around its table take no line of their own.
TEST(ZOLTLabelMarkup, NoBlankLineAboveOrBelow) {
    TLmDoc Doc(QStringLiteral("By<IND x=\"80\">Ann<BR>For"));
    Doc.Doc.setTextWidth(400);
    QAbstractTextDocumentLayout *Layout = Doc.Doc.documentLayout();
    // The limit of 2 is far below the height of a text line, so an empty block that took up a line
    // would fail here.
    EXPECT_LE(Layout->blockBoundingRect(Doc.Doc.begin()).height(), 2);
    EXPECT_LE(Layout->blockBoundingRect(Doc.Doc.lastBlock()).height(), 2);
    EXPECT_LE(Doc.X(QStringLiteral("By")), 1);
}

TEST(ZOLTLabelMarkup, ClickedLinksReachTheLabelsHandler) {
    QWidget Window;
    auto *Layout = new QVBoxLayout(&Window);
    auto *Label = new QLabel(&Window);
    Layout->addWidget(Label);
    ZOLTSetLabelMarkup(Label, QStringLiteral("Patient<IND x=\"80\"><B>Ann</B> "
                                             "<A href=\"Patient\">view / edit</A><BR>"
                                             "<A href=\"Notes\"><FONT bgcolor=\"#FFFF00\">Notes"
                                             "</FONT></A><BR><IND x=\"80\">"
                                             "<A href=\"Location\">view / edit</A>"));
    ShowActive(Window);
    QSignalSpy Heard(Label, &QLabel::linkActivated);
    // The click order differs from the order in the markup, where Patient comes first, so the list
    // shows that each click reached its own link. Notes has a coloured run inside the link, and
    // Location follows an indent with no text before it.
    for (const char *Href : {"Notes", "Location", "Patient"})
        EXPECT_TRUE(ClickLabelLink(*Label, QLatin1String(Href))) << Href;
    QStringList Got;
    for (const QList<QVariant> &Args : Heard)
        Got << Args.at(0).toString();
    EXPECT_EQ(Got, (QStringList{"Notes", "Location", "Patient"}));
}

} // namespace

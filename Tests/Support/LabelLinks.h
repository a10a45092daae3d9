#pragma once

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

// Where a rich label, top-left aligned as ZOLTSetLabelMarkup sets it, draws the middle of the
// first character of its link to `Href`: the label's text laid out as it lays it out.
inline std::optional<QPoint> LabelLinkPoint(const QLabel &Label, const QString &Href) {
    QTextDocument Doc;
    Doc.setDefaultFont(Label.font());
    Doc.setDocumentMargin(0);
    Doc.setHtml(Label.text());
    Doc.setTextWidth(Label.contentsRect().width());
    for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextFragment Fragment = It.fragment();
            if (!Fragment.charFormat().isAnchor() || Fragment.charFormat().anchorHref() != Href)
                continue;
            const int InBlock = Fragment.position() - Block.position();
            // Laid out first: a block's lines exist only then.
            const QRectF Box = Doc.documentLayout()->blockBoundingRect(Block);
            const QTextLine Line = Block.layout()->lineForTextPosition(InBlock);
            if (!Line.isValid())
                return std::nullopt;
            const qreal X = Line.cursorToX(InBlock) + 3;
            const qreal Y = Line.y() + Line.height() / 2;
            return (Box.topLeft() + QPointF(X, Y)).toPoint() + Label.contentsRect().topLeft();
        }
    return std::nullopt;
}

// A person's click on the label's link; false when the label shows no such link.
inline bool ClickLabelLink(QLabel &Label, const QString &Href) {
    const std::optional<QPoint> At = LabelLinkPoint(Label, Href);
    if (!At)
        return false;
    QTest::mouseMove(&Label, *At);
    QTest::mouseClick(&Label, Qt::LeftButton, Qt::NoModifier, *At);
    return true;
}

// A rich text document as a reader sees it, without the empty blocks kept around a table.
inline QString DocumentPlainText(const QTextDocument &Doc) {
    QString Plain = Doc.toPlainText();
    while (Plain.startsWith(QLatin1Char('\n')))
        Plain.remove(0, 1);
    while (Plain.endsWith(QLatin1Char('\n')))
        Plain.chop(1);
    return Plain;
}

// The document's links, in order, as href=text.
inline QStringList DocumentLinks(const QTextDocument &Doc) {
    QStringList Out;
    for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            if (It.fragment().charFormat().isAnchor())
                Out << It.fragment().charFormat().anchorHref() + QLatin1Char('=') +
                           It.fragment().text().replace(QChar::Nbsp, QLatin1Char(' '));
    return Out;
}

// The label's rich text as a reader sees it.
inline QString LabelPlainText(const QLabel &Label) {
    QTextDocument Doc;
    Doc.setHtml(Label.text());
    return DocumentPlainText(Doc);
}

// The links the label shows, in order, as href=text.
inline QStringList LabelLinks(const QLabel &Label) {
    QTextDocument Doc;
    Doc.setHtml(Label.text());
    return DocumentLinks(Doc);
}

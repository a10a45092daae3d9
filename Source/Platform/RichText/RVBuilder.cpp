/*
 * Appends paragraphs, text runs and tables to the end of a QTextDocument. Text goes through AddNL,
 * which starts a paragraph with StartPara or continues the last one, then inserts the run in its
 * style's format; AddTextNLW and AddEmptyPara feed it. IsEmpty and FAfterTable tell StartPara when
 * a waiting blank paragraph is to be used instead of a new one.
 */
#include "RichText/RVBuilder.h"

#include "RichText/RVItem.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

TRVDocumentBuilder::TRVDocumentBuilder(QTextDocument &Doc, const TRVStyle &Style)
    : FDoc(Doc)
    , FStyle(Style)
    , FEnd(&Doc) {}

// A first paragraph that carries ParaNo counts as used even without text, so an empty paragraph
// added first is kept.
bool TRVDocumentBuilder::IsEmpty() const {
    return FDoc.blockCount() == 1 && FDoc.firstBlock().length() <= 1 &&
           !FDoc.firstBlock().blockFormat().hasProperty(RVProp::ParaNo);
}

// The cache keeps a format from its first use, so later changes to the style sheet do not reach
// it. Map nodes stay put, so the returned reference survives further additions.
const QTextCharFormat &TRVDocumentBuilder::CharFormat(int StyleNo) {
    auto Cached = FFormats.find(StyleNo);
    if (Cached == FFormats.end())
        Cached = FFormats.emplace(StyleNo, FStyle.CharFormat(StyleNo)).first;
    return Cached->second;
}

const QTextBlockFormat &TRVDocumentBuilder::BlockFormat(int ParaNo) {
    auto Cached = FParaFormats.find(ParaNo);
    if (Cached == FParaFormats.end())
        Cached = FParaFormats.emplace(ParaNo, FStyle.BlockFormat(ParaNo)).first;
    return Cached->second;
}

void TRVDocumentBuilder::StartPara(int ParaNo) {
    FEnd.movePosition(QTextCursor::End);
    const QTextBlockFormat &Format = BlockFormat(ParaNo);
    // The document's first paragraph is there before anything is added: the first new
    // paragraph is that one.
    if (IsEmpty() || FAfterTable)
        FEnd.setBlockFormat(Format);
    else
        FEnd.insertBlock(Format, CharFormat(0));
    FAfterTable = false;
}

QTextTable *TRVDocumentBuilder::AddTable(int Rows, int Columns, const QTextTableFormat &Format) {
    if (IsEmpty())
        StartPara(0);
    QTextCursor Cursor(&FDoc);
    Cursor.movePosition(QTextCursor::End);
    QTextTable *Table = Cursor.insertTable(Rows, Columns, Format);
    FAfterTable = true;
    return Table;
}

void TRVDocumentBuilder::AddNL(const QString &Text, int StyleNo, int ParaNo, int Tag) {
    if (ParaNo != ContinuePara)
        StartPara(ParaNo);
    else if (IsEmpty())
        StartPara(0);
    // The paragraph has been started by now, which is what AddEmptyPara relies on.
    if (Text.isEmpty())
        return;
    FEnd.movePosition(QTextCursor::End);
    QString Run = Text;
    // insertText would turn "\n" into a new paragraph.
    Run.replace(u'\n', u' ');
    // Object characters stand for items only the layer makes.
    Run.replace(QChar::ObjectReplacementCharacter, u' ');
    const QTextCharFormat &Format = CharFormat(StyleNo);
    if (!Tag) {
        FEnd.insertText(Run, Format);
        return;
    }
    // A copy, so the tag does not stick to the cached format.
    QTextCharFormat Tagged = Format;
    Tagged.setProperty(RVProp::Tag, Tag);
    FEnd.insertText(Run, Tagged);
}

void TRVDocumentBuilder::AddTextNLW(const QString &Text, int StyleNo, int FirstParaNo,
                                    int OtherParaNo, bool DefAsSingle) {
    // "\r\n" stands first so that it counts as one break: "a\r\nb\n" gives "a", "b" and "", and
    // DefAsSingle drops the last. One line is left even for empty text.
    static const QRegularExpression LineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList Lines = Text.split(LineEnd);
    if (DefAsSingle)
        while (Lines.size() > 1 && Lines.last().isEmpty())
            Lines.removeLast();
    for (qsizetype I = 0; I < Lines.size(); ++I)
        AddNL(Lines[I], StyleNo, I == 0 ? FirstParaNo : OtherParaNo);
}

void TRVDocumentBuilder::AddEmptyPara(int StyleNo, int ParaNo, int Tag) {
    AddNL(QString(), StyleNo, ParaNo, Tag);
}

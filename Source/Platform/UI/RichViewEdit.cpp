/*
 * Builds a rich text editor on QTextEdit whose text and paragraph looks come from a style sheet,
 * and a ruler that shows and drags the paragraph indents. Edits go through cursors on the widget's
 * one document; its change signal leads to Sync, which compares the tokens now present with the
 * last count and reports the differences. Loading fills a separate document first and then swaps
 * it in with the reports muted. Undo and redo have to run through the editor's own methods,
 * because the token books must know which way a step went. Spelling marks and soft page breaks are
 * only shown, not stored in the document.
 */
#include "UI/RichViewEdit.h"

#include "UI/Guard.h"

#include "RichText/RVItem.h"
#include "RichText/RVNative.h"
#include "RichText/RVRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

// Clipboard type of the editor's own format. Copying offers it beside RTF and plain text, and
// pasting tries it before either.
const QString TRichViewEdit::RVFMimeType = QStringLiteral("application/x-kelva-rvf");

// Marks the words the hook refuses; the marks live in the layout, not in the document, so they
// never reach the undo list or a stored form.
class TRVSpellHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    // Returns true for a word to leave unmarked. While it is empty, a rehighlighted block gets no
    // formats, which also clears its earlier marks.
    std::function<bool(const QString &)> Acceptable;

protected:
    void highlightBlock(const QString &Text) override {
        if (!Acceptable)
            return;
        Guarded([&] {
            static const QRegularExpression Word(QStringLiteral("[\\w']+"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
            QTextCharFormat Mark;
            Mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
            Mark.setUnderlineColor(Qt::red);
            for (auto It = Word.globalMatch(Text); It.hasNext();) {
                const auto M = It.next();
                // Apostrophes count as word characters so that don't stays in one piece, but those
                // at the ends are quotes and are cut off before the check: 'hello' is looked up as
                // hello. A match of apostrophes alone ends up empty and is skipped.
                const QString W =
                    M.captured().remove(QRegularExpression(QStringLiteral("^'+|'+$")));
                // The offsets come from the match, not from the trimmed word, so the mark also
                // lies under the outer apostrophes.
                if (!W.isEmpty() && !Acceptable(W))
                    setFormat(int(M.capturedStart()), int(M.capturedLength()), Mark);
            }
        });
    }
};

TRichViewEdit::TRichViewEdit(QWidget *Parent)
    : QTextEdit(Parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    QTextDocument *Doc = document();
    PrepareDocument(*Doc);
    Doc->setDocumentMargin(4);
    QTextCursor C(Doc);
    // An empty paragraph has no run to hold a text format, so style 0 is set on the block's own
    // character format as well as on the one for typing.
    C.setBlockFormat(FStyle.BlockFormat(0));
    C.setBlockCharFormat(FStyle.CharFormat(0));
    setCurrentCharFormat(FStyle.CharFormat(0));
    // The formatting above is set-up, not an edit the user could undo.
    Doc->clearUndoRedoStacks();
    // The document becomes the highlighter's parent and deletes it.
    FSpell = new TRVSpellHighlighter(Doc);
    connect(Doc, &QTextDocument::contentsChanged, this,
            [this] { Guarded([this] { Sync(TRVHistoryStep::Edit); }); });
    // Either signal can announce that the history was emptied, so both lead to the same check,
    // which looks at both stacks.
    connect(Doc, &QTextDocument::undoAvailable, this,
            [this] { Guarded([this] { HistoryChanged(); }); });
    connect(Doc, &QTextDocument::redoAvailable, this,
            [this] { Guarded([this] { HistoryChanged(); }); });
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this] { Guarded([this] { CheckCurrentStyle(); }); });
    // Pages break elsewhere once the text changes.
    connect(Doc, &QTextDocument::contentsChanged, this, [this] {
        // Without this test each keystroke would ask for another repaint of the whole viewport.
        if (!FSoftPageBreaks.isEmpty())
            SetSoftPageBreaks({});
    });
}

TRichViewEdit::~TRichViewEdit() {
    // No notifications while the editor itself goes.
    FSilent = true;
    OnItemAction = nullptr;
}

void TRichViewEdit::SetStyle(const TRVStyle &Style) {
    FStyle = Style;
    FStyle.ApplyTo(*document());
    CheckCurrentStyle();
}

// One of the three protection bits is enough to keep typed text out of a style.
bool TRichViewEdit::IsUsableStyle(int StyleNo) const {
    return !(FStyle.TextStyle(StyleNo).Protection &
             (rvprConcateProtect | rvprDoNotAutoSwitch | rvprModifyProtect));
}

// The style typed text should get. The caret's own format wins unless it is a token's or a
// protected style; otherwise the scan below decides, with style 0 as the last resort. With a run
// in style 2 followed by a token and the caret after the token, the result is 2.
int TRichViewEdit::CurTextStyleNo() const {
    const QTextCursor C = textCursor();
    const QTextCharFormat Cur = C.charFormat();
    if (!IsToken(Cur) && IsUsableStyle(TextStyleNo(Cur)))
        return TextStyleNo(Cur);
    // Back along the paragraph to the nearest run typing may join.
    QTextBlock B = C.block();
    int Best = 0;
    for (auto It = B.begin(); !It.atEnd(); ++It) {
        const QTextFragment F = It.fragment();
        // Runs come in document order, so the last one accepted is the nearest. A run starting at
        // the caret lies after it and does not count.
        if (F.position() >= C.position())
            break;
        if (!IsToken(F.charFormat()) && IsUsableStyle(TextStyleNo(F.charFormat())))
            Best = TextStyleNo(F.charFormat());
    }
    return Best;
}

// Changing the typing format need not move the cursor, so the style check is run here and not left
// to cursorPositionChanged.
void TRichViewEdit::SetCurTextStyleNo(int StyleNo) {
    setCurrentCharFormat(FStyle.CharFormat(StyleNo));
    CheckCurrentStyle();
}

void TRichViewEdit::ApplyTextStyle(int StyleNo) {
    QTextCursor C = textCursor();
    if (!C.hasSelection()) {
        SetCurTextStyleNo(StyleNo);
        return;
    }
    // Tokens keep their own style: their look is part of what they stand for.
    C.beginEditBlock();
    // The end position holds for the whole loop, as changing formats neither adds nor removes
    // characters.
    const int From = C.selectionStart(), To = C.selectionEnd();
    QTextCursor R(document());
    for (int P = From; P < To;) {
        // A cursor reports the format of the character before its position. Selecting one
        // character forward therefore makes charFormat() describe exactly that character.
        R.setPosition(P);
        R.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QTextCharFormat F = R.charFormat();
        if (!IsToken(F) && !IsPicture(F)) {
            QTextCharFormat N = FStyle.CharFormat(StyleNo);
            // setCharFormat replaces the whole format, so the tag and the link target are copied
            // over from the old one.
            for (int Key : {int(RVProp::Tag), int(QTextFormat::AnchorHref)})
                if (F.hasProperty(Key))
                    N.setProperty(Key, F.property(Key));
            R.setCharFormat(N);
        }
        // Read back from the cursor and not counted as P + 1, because one step can cover two
        // positions, as with a surrogate pair.
        P = R.position();
    }
    C.endEditBlock();
    CheckCurrentStyle();
}

int TRichViewEdit::CurParaStyleNo() const {
    return ParaStyleNo(textCursor().blockFormat());
}

namespace {

// The paragraphs a cursor's selection touches (the caret's alone without one).
QList<QTextBlock> SelectedBlocks(const QTextCursor &C) {
    QList<QTextBlock> Blocks;
    const QTextDocument *Doc = C.document();
    // A selection that ends at the very start of a paragraph still counts that paragraph as
    // touched.
    const QTextBlock Last = Doc->findBlock(C.selectionEnd());
    for (QTextBlock B = Doc->findBlock(C.selectionStart()); B.isValid(); B = B.next()) {
        Blocks.append(B);
        // Tested after the append, so a caret without a selection yields its own paragraph.
        // ToggleList relies on the list not being empty when it asks for the first block.
        if (B == Last)
            break;
    }
    return Blocks;
}

} // namespace

// The callback overwrites the whole record with the wanted style, where the setters below change
// one field and keep the others.
void TRichViewEdit::ApplyParaStyle(int ParaNo) {
    ChangeParagraphs([&](TParaInfo &Info) { Info = FStyle.ParaStyle(ParaNo); });
}

// Each paragraph's style is copied, changed and looked up or added in the sheet, so a style shared
// with other paragraphs is not altered in place. Paragraphs of different styles each keep what
// Change leaves alone. With JoinPrevious the change becomes part of the undo step before it, which
// the ruler uses while dragging.
void TRichViewEdit::ChangeParagraphs(const std::function<void(TParaInfo &)> &Change,
                                     bool JoinPrevious) {
    QTextCursor C = textCursor();
    if (JoinPrevious)
        C.joinPreviousEditBlock();
    else
        C.beginEditBlock();
    for (const QTextBlock &B : SelectedBlocks(textCursor())) {
        const QTextBlockFormat Old = B.blockFormat();
        TParaInfo Info = FStyle.ParaStyle(ParaStyleNo(Old));
        Change(Info);
        QTextCursor At(B);
        At.setBlockFormat(FStyle.BlockFormat(FStyle.FindOrAddParaStyle(Info), Old));
    }
    C.endEditBlock();
}

void TRichViewEdit::SetLineSpacing(double Percent) {
    ChangeParagraphs([&](TParaInfo &Info) { Info.LineSpacing = Percent; });
}

void TRichViewEdit::SetParaBackColor(const QColor &Color) {
    ChangeParagraphs([&](TParaInfo &Info) { Info.BackColor = Color; });
}

// The indent stops at the margin: 10 points changed by -18 give 0, not -8.
void TRichViewEdit::ChangeIndent(double Points) {
    ChangeParagraphs(
        [&](TParaInfo &Info) { Info.LeftIndent = std::max(0.0, Info.LeftIndent + Points); });
}

// 0 no list, 1 bullets, 2 numbers.
static int ListKind(const QTextBlock &Block) {
    const QTextList *List = Block.textList();
    return List ? (IsBulletList(List->format()) ? 1 : 2) : 0;
}

int TRichViewEdit::CurListKind() const {
    return ListKind(textCursor().block());
}

// Takes the list away only when every touched paragraph already has the wanted kind. A mixed
// selection first becomes a list throughout, and a second call then removes it.
void TRichViewEdit::ToggleList(bool Bullet) {
    if (isReadOnly())
        return;
    const QList<QTextBlock> Blocks = SelectedBlocks(textCursor());
    // The same numbers ListKind returns.
    const int Want = Bullet ? 1 : 2;
    const bool AllHave = std::all_of(Blocks.begin(), Blocks.end(),
                                     [&](const QTextBlock &B) { return ListKind(B) == Want; });
    QTextCursor C = textCursor();
    C.beginEditBlock();
    // Leaving the old list comes first in both cases. When all paragraphs had the wanted kind,
    // this is the whole job.
    for (const QTextBlock &B : Blocks)
        if (QTextList *L = B.textList())
            L->remove(B);
    if (!AllHave) {
        // Continues the list of the paragraph before, when it is of the same kind.
        QTextList *Join = nullptr;
        const QTextBlock Before = Blocks.first().previous();
        if (Before.isValid() && ListKind(Before) == Want)
            Join = Before.textList();
        for (const QTextBlock &B : Blocks) {
            if (Join) {
                Join->add(B);
                continue;
            }
            // Reached at most once per call: the first paragraph with nothing to join starts a
            // list, and the rest are added to it. Three plain paragraphs take one createList and
            // two add calls.
            QTextCursor At(B);
            Join = At.createList(ListFormat(Bullet));
        }
    }
    C.endEditBlock();
}

// Works as ChangeParagraphs does, but on runs of text. Each run is changed from its own style, so
// a new font name over bold and plain text leaves the bold bold. Without a selection only the
// format for the next typed text changes.
void TRichViewEdit::ChangeTextStyles(const std::function<void(TFontInfo &)> &Change) {
    QTextCursor C = textCursor();
    if (!C.hasSelection()) {
        TFontInfo Info = FStyle.TextStyle(CurTextStyleNo());
        Change(Info);
        SetCurTextStyleNo(FStyle.FindOrAddTextStyle(Info));
        return;
    }
    const int From = C.selectionStart(), To = C.selectionEnd();
    // The runs first: restyling one may join it with its neighbours.
    struct TRun {
        // Document positions, already clipped to the selection, with End exclusive.
        int Start, End;
        QTextCharFormat Format;
    };
    std::vector<TRun> Runs;
    for (QTextBlock B = document()->findBlock(From); B.isValid() && B.position() < To;
         B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It) {
            const QTextFragment Frag = It.fragment();
            // Keeps the part of the run inside the selection: a selection from 5 to 12 and a run
            // of 10 characters at 8 give 8 to 12.
            const int Start = std::max(From, Frag.position());
            const int End = std::min(To, Frag.position() + Frag.length());
            if (Start < End)
                Runs.push_back({Start, End, Frag.charFormat()});
        }
    C.beginEditBlock();
    for (const TRun &Run : Runs) {
        const QTextCharFormat &F = Run.Format;
        const int No = TextStyleNo(F);
        // Skipped runs keep their look while the rest of the selection changes.
        if (IsToken(F) || IsPicture(F) || (FStyle.TextStyle(No).Protection & rvprStyleProtect))
            continue;
        TFontInfo Info = FStyle.TextStyle(No);
        Change(Info);
        QTextCharFormat N = FStyle.CharFormat(FStyle.FindOrAddTextStyle(Info));
        for (int Key : {int(RVProp::Tag), int(QTextFormat::AnchorHref)})
            if (F.hasProperty(Key))
                N.setProperty(Key, F.property(Key));
        // The link target and the anchor flag are separate properties, so the flag has to be set
        // again on the new format.
        if (!F.anchorHref().isEmpty())
            N.setAnchor(true);
        QTextCursor R(document());
        R.setPosition(Run.Start);
        R.setPosition(Run.End, QTextCursor::KeepAnchor);
        R.setCharFormat(N);
    }
    C.endEditBlock();
    CheckCurrentStyle();
}

void TRichViewEdit::ApplyFontName(const QString &Name) {
    ChangeTextStyles([&](TFontInfo &Info) { Info.FontName = Name; });
}

void TRichViewEdit::ApplyFontSize(double Size) {
    ChangeTextStyles([&](TFontInfo &Info) { Info.Size = Size; });
}

void TRichViewEdit::GrowFont(double Points) {
    // Every run grows from its own size, so mixed sizes keep their difference until one reaches a
    // limit: 1630 grown by 10 stops at 1638.
    ChangeTextStyles([&](TFontInfo &Info) { Info.Size = std::clamp(Info.Size + Points, 1.0, 1638.0); });
}

void TRichViewEdit::InsertToken(const QString &Text, int StyleNo, int Tag) {
    // textCursor() returns a copy, so the cursor has to be handed back with setTextCursor once the
    // insertion is done.
    QTextCursor C = textCursor();
    C.beginEditBlock();
    ::InsertToken(C, FStyle, StyleNo, Tag, Text);
    C.endEditBlock();
    setTextCursor(C);
}

// Uses the style found for typing, so text put in next to a token or a protected run does not take
// over that run's style.
void TRichViewEdit::InsertText(const QString &Text, int Tag) {
    QTextCursor C = textCursor();
    C.beginEditBlock();
    InsertStyledText(C, FStyle, CurTextStyleNo(), Text, Tag);
    C.endEditBlock();
    setTextCursor(C);
}

// The link look is a style of its own, made from the current one by setting Jump and Underline.
// TerminateHyperlink clears the same two.
void TRichViewEdit::InsertHyperlink(const QString &Text, const QString &Target) {
    TFontInfo Info = FStyle.TextStyle(CurTextStyleNo());
    Info.Jump = true;
    Info.Underline = true;
    const int StyleNo = FStyle.FindOrAddTextStyle(Info);
    QTextCursor C = textCursor();
    C.beginEditBlock();
    InsertStyledText(C, FStyle, StyleNo, Text, 0, Target);
    C.endEditBlock();
    setTextCursor(C);
}

void TRichViewEdit::InsertTable(int Rows, int Columns) {
    if (Rows <= 0 || Columns <= 0)
        return;
    QTextCursor C = textCursor();
    C.beginEditBlock();
    // Both styles are read from the caret, so they are taken before the table is inserted there.
    const QTextCharFormat CF = FStyle.CharFormat(CurTextStyleNo());
    const QTextBlockFormat BF = FStyle.BlockFormat(CurParaStyleNo());
    QTextTableFormat TF;
    TF.setBorder(1);
    TF.setCellPadding(2);
    TF.setCellSpacing(0);
    TF.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable *T = C.insertTable(Rows, Columns, TF);
    for (int R = 0; R < Rows; ++R)
        for (int Col = 0; Col < Columns; ++Col) {
            QTextCursor Cell = T->cellAt(R, Col).firstCursorPosition();
            // A new cell is empty and has no run to carry a text format; the block's character
            // format keeps the style until something is typed.
            Cell.setBlockFormat(BF);
            Cell.setBlockCharFormat(CF);
            Cell.setCharFormat(CF);
        }
    C.endEditBlock();
    // The caret starts in the first cell, ready for typing.
    C = T->cellAt(0, 0).firstCursorPosition();
    setTextCursor(C);
}

QTextTable *TRichViewEdit::CurTable() const {
    return textCursor().currentTable();
}

namespace {
// The rows (or columns) the cursor's cells cover: first and count.
std::pair<int, int> CoveredCells(const QTextCursor &C, QTextTable *T, bool Rows) {
    // True when whole cells are selected, not just text inside one cell.
    if (C.hasComplexSelection()) {
        int FirstRow, NumRows, FirstColumn, NumColumns;
        C.selectedTableCells(&FirstRow, &NumRows, &FirstColumn, &NumColumns);
        return Rows ? std::pair{FirstRow, NumRows} : std::pair{FirstColumn, NumColumns};
    }
    // A merged cell counts with its full span: one that starts in row 2 and spans two rows gives
    // first 2 and count 2, so both rows are inserted or removed together.
    const QTextTableCell Cell = T->cellAt(C);
    return Rows ? std::pair{Cell.row(), Cell.rowSpan()} : std::pair{Cell.column(), Cell.columnSpan()};
}
} // namespace

// New cells start in the text and paragraph styles of the cell the caret is in.
template <typename F> bool TRichViewEdit::ChangeTable(F &&Change) {
    // Removing the last row or column deletes the table object during Change. The QPointer then
    // reads as null, and the styling pass below is skipped.
    const QPointer<QTextTable> T = CurTable();
    if (!T || isReadOnly())
        return false;
    QTextCursor C = textCursor();
    const QTextCharFormat CF = FStyle.CharFormat(CurTextStyleNo());
    const QTextBlockFormat BF = FStyle.BlockFormat(CurParaStyleNo());
    C.beginEditBlock();
    // False means that Change altered nothing. The edit block was opened before that was known and
    // is closed either way.
    const bool Done = Change(*T, C);
    if (Done && T) // removing every row or column removes the table
        for (int R = 0; R < T->rows(); ++R)
            for (int Col = 0; Col < T->columns(); ++Col) {
                const QTextTableCell Cell = T->cellAt(R, Col);
                QTextCursor First = Cell.firstCursorPosition();
                // The grid returns a merged cell for each place it covers, so only its top left
                // place is handled. A block length of 1 is the bare paragraph mark, and a missing
                // ParaNo shows that no style was set yet; filled cells and already styled empty
                // ones stay as they are.
                if (Cell.row() != R || Cell.column() != Col || First.block().length() != 1 ||
                    First.blockFormat().hasProperty(RVProp::ParaNo))
                    continue;
                First.setBlockFormat(BF);
                First.setBlockCharFormat(CF);
            }
    C.endEditBlock();
    return Done;
}

bool TRichViewEdit::TableInsertRows(bool Below) {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        const auto [First, Count] = CoveredCells(C, &T, true);
        // Adds as many rows as the selection covers: with rows 1 and 2 selected, two rows go in at
        // index 3 when below, or at index 1 when above.
        T.insertRows(Below ? First + Count : First, Count);
        return true;
    });
}

bool TRichViewEdit::TableInsertColumns(bool Right) {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        const auto [First, Count] = CoveredCells(C, &T, false);
        T.insertColumns(Right ? First + Count : First, Count);
        return true;
    });
}

bool TRichViewEdit::TableDeleteRows() {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        const auto [First, Count] = CoveredCells(C, &T, true);
        T.removeRows(First, Count);
        return true;
    });
}

bool TRichViewEdit::TableDeleteColumns() {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        const auto [First, Count] = CoveredCells(C, &T, false);
        T.removeColumns(First, Count);
        return true;
    });
}

bool TRichViewEdit::TableMergeCells() {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        // Merging needs several selected cells; a caret or a text selection inside one cell
        // returns false.
        if (!C.hasComplexSelection())
            return false;
        T.mergeCells(C);
        return true;
    });
}

bool TRichViewEdit::TableSplitCell() {
    return ChangeTable([&](QTextTable &T, const QTextCursor &C) {
        const QTextTableCell Cell = T.cellAt(C);
        // QTextTable splits only cells that span several rows or columns, so a single cell is
        // turned away. A merged one is cut back to single cells.
        if (Cell.rowSpan() == 1 && Cell.columnSpan() == 1)
            return false;
        T.splitCell(Cell.row(), Cell.column(), 1, 1);
        return true;
    });
}

namespace {
QTextDocument::FindFlags SearchFlags(int Options) {
    QTextDocument::FindFlags Flags;
    if (Options & rvsoMatchCase)
        Flags |= QTextDocument::FindCaseSensitively;
    if (Options & rvsoWholeWord)
        Flags |= QTextDocument::FindWholeWords;
    if (Options & rvsoUp)
        Flags |= QTextDocument::FindBackward;
    return Flags;
}

// The whole selection has to equal the text; a longer one that merely contains it does not count.
bool SelectionIs(const QTextCursor &C, const QString &Text, int Options) {
    return C.hasSelection() &&
           C.selectedText().compare(Text, (Options & rvsoMatchCase) ? Qt::CaseSensitive
                                                                    : Qt::CaseInsensitive) == 0;
}

// The replacement takes the style of the replaced run's first character.
void ReplaceFound(QTextCursor &C, const QString &With) {
    QTextCursor First(C.document());
    // A cursor reports the format of the character before it, so start + 1 reads the first
    // replaced character. The caller must pass a selection, and the format has to be read before
    // the insertion removes that character.
    First.setPosition(C.selectionStart() + 1);
    QTextCharFormat F = First.charFormat();
    QString Text = With;
    // Qt uses this character as the placeholder for inline objects such as pictures. A replacement
    // is plain text with no object behind it, so it becomes a space.
    Text.replace(QChar::ObjectReplacementCharacter, u' ');
    C.insertText(Text, F);
}
} // namespace

bool TRichViewEdit::SearchText(const QString &Text, int Options) {
    if (Text.isEmpty())
        return false;
    const QTextCursor C = textCursor();
    // Starts beyond the current match in the direction of the search, so repeated calls step from
    // one match to the next. The search does not wrap: at the end of the document it returns false
    // and leaves the selection alone.
    const int From = (Options & rvsoUp) ? C.selectionStart() : C.selectionEnd();
    const QTextCursor Found = document()->find(Text, From, SearchFlags(Options));
    if (Found.isNull())
        return false;
    setTextCursor(Found);
    return true;
}

// Replaces only while the selection still equals the text. If the user has selected something else
// since the search, nothing changes and the result is false.
bool TRichViewEdit::ReplaceSelection(const QString &Text, const QString &With, int Options) {
    QTextCursor C = textCursor();
    if (isReadOnly() || !SelectionIs(C, Text, Options))
        return false;
    C.beginEditBlock();
    ReplaceFound(C, With);
    C.endEditBlock();
    setTextCursor(C);
    return true;
}

int TRichViewEdit::ReplaceAll(const QString &Text, const QString &With, int Options) {
    if (isReadOnly() || Text.isEmpty())
        return 0;
    // The loop runs from the start of the document to its end, so the upward option is dropped.
    const QTextDocument::FindFlags Flags = SearchFlags(Options & ~rvsoUp);
    QTextCursor Edit(document());
    int Count = 0;
    QTextCursor Found = document()->find(Text, 0, Flags);
    while (!Found.isNull()) {
        // Opened at the first match only, so a call that finds nothing leaves no undo step. All
        // replacements of one call are undone together.
        if (Count == 0)
            Edit.beginEditBlock();
        ReplaceFound(Found, With);
        ++Count;
        // The search goes on after the inserted text. Replacing "a" with "aa" therefore ends, as
        // it does not find its own output again.
        Found = document()->find(Text, Found.position(), Flags);
    }
    if (Count)
        Edit.endEditBlock();
    return Count;
}

const QString TRichViewEdit::WordDelimiters = QStringLiteral(".,;:!?'\"()[]{}<>/\\-");

void TRichViewEdit::SetAutoCorrection(std::function<QString(const QString &)> Correction) {
    FAutoCorrection = std::move(Correction);
}

// Looks only at the letters and digits that touch the caret, so it has to run before a space or
// delimiter is typed after the word. For "say teh" with the caret at the end, Start becomes 4 and
// the word is "teh".
bool TRichViewEdit::AutoCorrect() {
    QTextCursor C = textCursor();
    if (!FAutoCorrection || isReadOnly() || C.hasSelection())
        return false;
    const QString Text = C.block().text().left(C.positionInBlock());
    qsizetype Start = Text.size();
    while (Start > 0 && Text[Start - 1].isLetterOrNumber())
        --Start;
    const QString Word = Text.mid(Start);
    if (Word.isEmpty())
        return false;
    const QString With = FAutoCorrection(Word);
    // An empty answer or the word itself means there is nothing to correct, and no undo step is
    // made.
    if (With.isEmpty() || With == Word)
        return false;
    QTextCursor W(document());
    // Start counts within the paragraph; adding the block's position turns it into a document
    // position.
    W.setPosition(C.block().position() + int(Start));
    W.setPosition(C.position(), QTextCursor::KeepAnchor);
    W.beginEditBlock();
    ReplaceFound(W, With);
    W.endEditBlock();
    return true;
}

// Turns the address just before the caret into a link, in its own undo step. The text stays as
// typed; only its format changes.
bool TRichViewEdit::DetectURL() {
    static const QRegularExpression Address(
        QStringLiteral("^(?:(?:https?|ftp)://|mailto:|www\\.)\\S+$"),
        QRegularExpression::CaseInsensitiveOption);
    QTextCursor C = textCursor();
    if (isReadOnly() || C.hasSelection())
        return false;
    const QTextBlock B = C.block();
    const QString Text = B.text().left(C.positionInBlock());
    qsizetype Start = Text.size();
    // The word reaches back to white space or an inline object, not just to the last letter, since
    // addresses contain dots, slashes and other signs.
    while (Start > 0 && !Text[Start - 1].isSpace() &&
           Text[Start - 1] != QChar::ObjectReplacementCharacter)
        --Start;
    QString Word = Text.mid(Start);
    // Closing punctuation ends the sentence, not the address.
    while (!Word.isEmpty() && QStringLiteral(".,;:!?)]}'\"").contains(Word.back()))
        Word.chop(1);
    if (!Address.match(Word).hasMatch())
        return false;
    QTextCursor W(document());
    W.setPosition(B.position() + int(Start));
    // Ends where the trimmed word ends, so the punctuation cut off above stays outside the link.
    W.setPosition(B.position() + int(Start + Word.size()), QTextCursor::KeepAnchor);
    for (int P = W.selectionStart(); P < W.selectionEnd(); ++P) {
        QTextCursor At(document());
        // Again one past the character, to read that character's own format. A single character
        // already in a link or a token calls the whole thing off before anything is changed.
        At.setPosition(P + 1);
        if (At.charFormat().isAnchor() || IsToken(At.charFormat()))
            return false;
    }
    QTextCursor First(document());
    First.setPosition(W.selectionStart() + 1);
    // The first character's style is the base for the whole word, so the new link has one look
    // even when the word mixed several.
    TFontInfo Info = FStyle.TextStyle(TextStyleNo(First.charFormat()));
    Info.Jump = true;
    Info.Underline = true;
    QTextCharFormat F = FStyle.CharFormat(FStyle.FindOrAddTextStyle(Info));
    F.setAnchor(true);
    F.setAnchorHref(Word.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                        ? QStringLiteral("http://") + Word
                        : Word);
    W.beginEditBlock();
    W.setCharFormat(F);
    W.endEditBlock();
    return true;
}

// Changes only the format of what is typed next; the link before the caret stays a link.
void TRichViewEdit::TerminateHyperlink() {
    const QTextCharFormat Cur = textCursor().charFormat();
    if (!Cur.isAnchor() || textCursor().hasSelection())
        return;
    TFontInfo Info = FStyle.TextStyle(TextStyleNo(Cur));
    Info.Jump = false;
    Info.Underline = false;
    SetCurTextStyleNo(FStyle.FindOrAddTextStyle(Info));
}

void TRichViewEdit::InsertPicture(const QByteArray &Data) {
    QTextCursor C = textCursor();
    ::InsertPicture(C, Data);
    setTextCursor(C);
}

void TRichViewEdit::InsertPageBreak() {
    QTextCursor C = textCursor();
    ::InsertPageBreak(C, FStyle);
    setTextCursor(C);
}

void TRichViewEdit::InsertHorizontalLine() {
    if (isReadOnly())
        return;
    QTextCursor C = textCursor();
    C.beginEditBlock();
    C.removeSelectedText();
    const QTextCharFormat CF = FStyle.CharFormat(CurTextStyleNo());
    // Read after the selection is removed, since that can join paragraphs and change which one the
    // caret is in.
    QTextBlockFormat Plain = FStyle.BlockFormat(C.blockFormat().intProperty(RVProp::ParaNo));
    QTextBlockFormat Line = Plain;
    SetHorizontalLine(Line, true);
    // The line is a paragraph of its own: the text before the caret keeps its paragraph.
    if (C.positionInBlock() > 0 || C.block().length() > 1)
        C.insertBlock(Plain, CF);
    // The caret is now in an empty paragraph or at the start of the text that followed it. That
    // text is pushed on by the insertion below, which leaves the line's own paragraph empty.
    C.setBlockFormat(Line);
    // The paragraph may have been a list item, and the line should not carry a bullet or number.
    if (QTextList *L = C.block().textList())
        L->remove(C.block());
    // Gives the line a plain paragraph after it, which holds any text that followed the caret and
    // takes the caret itself.
    C.insertBlock(Plain, CF);
    C.endEditBlock();
    setTextCursor(C);
}

int TRichViewEdit::CurItemTag() const {
    return ItemTag(textCursor().charFormat());
}

QByteArray TRichViewEdit::SaveRVF() const {
    return ::SaveRVF(*document(), FStyle);
}

QByteArray TRichViewEdit::SaveRTF() const {
    return ::SaveRTF(*document(), FStyle);
}

QString TRichViewEdit::PlainText() const {
    return DocumentToPlainText(*document());
}

// Every load goes through here. Change fills a scratch document and a copy of the sheet, and the
// editor is touched only after it returns.
template <typename F> void TRichViewEdit::Replace(F &&Change) {
    // A failed read leaves the document, its history and the books as they were.
    TRVStyle Style = FStyle;
    QTextDocument Work;
    Change(Work, Style);
    // The old tokens are reported as destroyed while reports still get through. FSilent then keeps
    // the swap itself from being booked as an edit.
    DestroyAll(FPresent);
    DestroyAll(FUndoSide);
    DestroyAll(FRedoSide);
    FSilent = true;
    FStyle = Style;
    ReplaceDocument(*document(), Work);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    FSilent = false;
    // Loaded tokens are counted as present without an inserting report, so the next Sync sees only
    // what changes from here on.
    FPresent = CountTokens();
    FLastRedo = false;
    setCurrentCharFormat(FStyle.CharFormat(0));
    CheckCurrentStyle();
}

void TRichViewEdit::LoadRVF(const QByteArray &Data) {
    Replace([&](QTextDocument &Doc, TRVStyle &Style) { ::LoadRVF(Doc, Style, Data); });
}

void TRichViewEdit::LoadRTF(const QByteArray &Data) {
    Replace([&](QTextDocument &Doc, TRVStyle &Style) { ::LoadRTF(Doc, Style, Data); });
}

void TRichViewEdit::LoadText(const QString &Text) {
    Replace([&](QTextDocument &Doc, TRVStyle &Style) { LoadPlainText(Doc, Style, Text); });
}

// Counts as a load, so the old tokens are reported destroyed and the clearing cannot be undone.
void TRichViewEdit::Clear() {
    LoadText(QString());
}

void TRichViewEdit::ClearUndo() {
    document()->clearUndoRedoStacks();
    // Called directly so that the waiting tokens are settled even if the document sends no signal.
    // A second run finds both sides empty and does nothing.
    HistoryChanged();
}

void TRichViewEdit::Undo() {
    // The document signals a change while undo() is still running. The flag makes Sync ignore that
    // signal, which it would book as an edit; the call below books it as an undo.
    FStepping = true;
    document()->undo();
    FStepping = false;
    Sync(TRVHistoryStep::Undo);
}

void TRichViewEdit::Redo() {
    FStepping = true;
    document()->redo();
    FStepping = false;
    Sync(TRVHistoryStep::Redo);
}

void TRichViewEdit::contextMenuEvent(QContextMenuEvent *Event) {
    Guarded([&] {
        std::unique_ptr<QMenu> Menu(createStandardContextMenu(Event->pos()));
        // The menu's undo and redo go through the editor, as the keys do.
        for (QAction *A : Menu->actions()) {
            // The undo and redo entries are recognised by their shortcuts; all others keep the
            // connections Qt gave them.
            const bool IsUndo = A->shortcut() == QKeySequence(QKeySequence::Undo);
            if (!IsUndo && A->shortcut() != QKeySequence(QKeySequence::Redo))
                continue;
            // The entry's own connection would step the document directly, without FStepping and
            // the Sync that follows.
            A->disconnect();
            connect(A, &QAction::triggered, this,
                    [this, IsUndo] { Guarded([&] { IsUndo ? Undo() : Redo(); }); });
        }
        Menu->exec(Event->globalPos());
    });
}

// Several tokens can share a tag, so they are counted: two with tag 7 and one with tag 9 give 7 →
// 2 and 9 → 1.
QMap<int, int> TRichViewEdit::CountTokens() const {
    QMap<int, int> Counts;
    for (const TRVTokenInfo &T : DocumentTokens(*document()))
        ++Counts[T.Tag];
    return Counts;
}

// All token reports pass through here, so FSilent mutes every one of them.
void TRichViewEdit::Fire(TRVItemAction Action, int Tag) {
    if (OnItemAction && !FSilent)
        OnItemAction(Action, Tag);
}

// Reports once per waiting token, not once per tag. The side is emptied even when nobody is
// listening.
void TRichViewEdit::DestroyAll(QMap<int, int> &Side) {
    for (auto It = Side.cbegin(); It != Side.cend(); ++It)
        for (int I = 0; I < It.value(); ++I)
            Fire(TRVItemAction::rviaDestroying, It.key());
    Side.clear();
}

namespace {

bool Take(QMap<int, int> &Side, int Tag) {
    auto It = Side.find(Tag);
    if (It == Side.end())
        return false;
    // An entry that reaches 0 is erased, so a tag found in the map still has a token waiting.
    if (--It.value() == 0)
        Side.erase(It);
    return true;
}

} // namespace

// The text document tells no one which step holds which token, so the books follow the
// history: a token removed by an undo can only come back by a redo, and a new edit that drops
// the redo steps destroys those tokens; the rest wait on the undo side. Undo and redo run
// through this editor (keys, menu and calls), as the document signals a change before its
// history is up to date.
void TRichViewEdit::Sync(TRVHistoryStep Step) {
    if (FSilent || (FStepping && Step == TRVHistoryStep::Edit))
        return;
    const QTextDocument *Doc = document();
    // The step counts lag behind an undo; whether a redo is there does not.
    const bool R = Doc->isRedoAvailable();
    // A redo was there at the last call and is gone after this edit, so its steps were dropped.
    // This runs before the comparison, so that a token inserted now is not matched with one from a
    // dropped step.
    if (Step == TRVHistoryStep::Edit && FLastRedo && !R)
        DestroyAll(FRedoSide);
    const QMap<int, int> Now = CountTokens();
    const bool History = Doc->isUndoRedoEnabled();
    const bool ByUndo = Step == TRVHistoryStep::Undo;
    for (auto It = Now.cbegin(); It != Now.cend(); ++It)
        for (int I = FPresent.value(It.key()); I < It.value(); ++I) {
            // Takes the token from the side this kind of step draws on, else from the other. One
            // found on neither is new and is reported as inserted all the same.
            if (!Take(Step == TRVHistoryStep::Redo ? FRedoSide : FUndoSide, It.key()))
                Take(Step == TRVHistoryStep::Redo ? FUndoSide : FRedoSide, It.key());
            Fire(TRVItemAction::rviaInserting, It.key());
        }
    for (auto It = FPresent.cbegin(); It != FPresent.cend(); ++It)
        for (int I = Now.value(It.key()); I < It.value(); ++I) {
            // With the history off no step can bring the token back, so it is destroyed at once.
            if (!History) {
                Fire(TRVItemAction::rviaDestroying, It.key());
                continue;
            }
            ++(ByUndo ? FRedoSide : FUndoSide)[It.key()];
            Fire(TRVItemAction::rviaMovingToUndoList, It.key());
        }
    FPresent = Now;
    FLastRedo = R;
}

void TRichViewEdit::HistoryChanged() {
    if (FSilent)
        return;
    const QTextDocument *Doc = document();
    // With both stacks empty nothing can bring the waiting tokens back, so they are destroyed. In
    // the middle of a step the stacks are not settled, and the test is put off.
    if (!FStepping && !Doc->isUndoAvailable() && !Doc->isRedoAvailable()) {
        DestroyAll(FUndoSide);
        DestroyAll(FRedoSide);
        FLastRedo = false;
    }
}

void TRichViewEdit::CheckCurrentStyle() {
    const int Now = CurTextStyleNo();
    if (Now == FLastStyle)
        return;
    // Stored before the callback, so that a callback which changes the format and comes back here
    // with the same style ends at once.
    FLastStyle = Now;
    if (OnCurTextStyleChanged)
        OnCurTextStyleChanged();
}

bool TRichViewEdit::IsModifyProtectedAt(int Position) const {
    // The count includes the final paragraph mark: "abc" counts 4, so position 3 is refused.
    // Position -1 comes from the key handler when the caret is at the start of the document.
    if (Position < 0 || Position >= document()->characterCount() - 1)
        return false;
    QTextCursor C(document());
    C.setPosition(Position);
    C.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat F = C.charFormat();
    // A token is exempt even when its style is protected, because it is deleted as one item.
    return !IsToken(F) && (FStyle.TextStyle(TextStyleNo(F)).Protection & rvprModifyProtect);
}

void TRichViewEdit::keyPressEvent(QKeyEvent *Event) {
    Guarded([&] {
        if (isReadOnly())
            return QTextEdit::keyPressEvent(Event);
        const QTextCursor C = textCursor();
        // Handled before QTextEdit sees the key, as its own undo would bypass the token books.
        if (Event == QKeySequence::Undo) {
            Undo();
            return;
        }
        if (Event == QKeySequence::Redo) {
            Redo();
            return;
        }
        if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
            !(Event->modifiers() & Qt::ShiftModifier) && IsHorizontalLine(C.blockFormat())) {
            // Enter on a line goes on in a plain paragraph after it.
            QTextCursor After = C;
            After.clearSelection();
            // The new paragraph goes in at the end of the line's block, so the line stays whole
            // and keeps its format.
            After.movePosition(QTextCursor::EndOfBlock);
            QTextBlockFormat F = After.blockFormat();
            SetHorizontalLine(F, false);
            After.insertBlock(F, FStyle.CharFormat(CurTextStyleNo()));
            setTextCursor(After);
            return;
        }
        if (!C.hasSelection()) {
            // Protected text is kept whole; a token is one item and goes whole.
            if (Event->key() == Qt::Key_Backspace && IsModifyProtectedAt(C.position() - 1))
                return;
            if (Event->key() == Qt::Key_Delete && IsModifyProtectedAt(C.position()))
                return;
        }
        const QString Text = Event->text();
        // Tab is not a printable character and has to be named. Keys held with Ctrl or Alt are
        // commands, not typing.
        const bool Typing = !Text.isEmpty() && (Text[0].isPrint() || Text == u"\t") &&
                            !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (Typing) {
            // Typing is refused only inside protected text, with a protected character on each
            // side of the caret. At the edge of such a run it is allowed and takes a usable style.
            if (!C.hasSelection() && IsModifyProtectedAt(C.position() - 1) &&
                IsModifyProtectedAt(C.position()))
                return;
            // Typed text never takes a token's format nor joins a protected run.
            setCurrentCharFormat(FStyle.CharFormat(CurTextStyleNo()));
        }
        QTextEdit::keyPressEvent(Event);
    });
}

QMimeData *TRichViewEdit::createMimeDataFromSelection() const {
    auto *Data = new QMimeData;
    Guarded([&] {
        // The save functions take a whole document, so the selection is first copied into one of
        // its own.
        QTextDocument Part;
        QTextCursor C(&Part);
        C.insertFragment(QTextDocumentFragment(textCursor()));
        // Pictures travel with their bytes.
        for (QTextBlock B = Part.begin(); B.isValid(); B = B.next())
            for (auto It = B.begin(); !It.atEnd(); ++It) {
                const QTextCharFormat F = It.fragment().charFormat();
                // The copied fragment refers to a picture by name only; its data stays with the
                // source document until it is added here.
                if (IsPicture(F))
                    Part.addResource(QTextDocument::ImageResource, QUrl(F.toImageFormat().name()),
                                     PictureData(*document(), F));
            }
        Data->setData(RVFMimeType, ::SaveRVF(Part, FStyle));
        Data->setData(QStringLiteral("text/rtf"), ::SaveRTF(Part, FStyle));
        Data->setText(DocumentToPlainText(Part));
    });
    return Data;
}

// Accepts the same three forms that insertFromMimeData can read.
bool TRichViewEdit::canInsertFromMimeData(const QMimeData *Source) const {
    return Source->hasFormat(RVFMimeType) || Source->hasFormat(QStringLiteral("text/rtf")) ||
           Source->hasText();
}

void TRichViewEdit::InsertDocument(const QTextDocument &Source) {
    QTextCursor C = textCursor();
    ::InsertDocument(C, Source);
    setTextCursor(C);
}

void TRichViewEdit::insertFromMimeData(const QMimeData *Source) {
    Guarded([&] {
        if (isReadOnly())
            return;
        QTextDocument Part;
        // The reader adds to a copy of the sheet, so a read that fails by throwing leaves the
        // editor's sheet unchanged. The copy is taken over before the runs that refer to it are
        // inserted.
        TRVStyle Style = FStyle;
        if (Source->hasFormat(RVFMimeType))
            ::LoadRVF(Part, Style, Source->data(RVFMimeType));
        else if (Source->hasFormat(QStringLiteral("text/rtf")))
            ::LoadRTF(Part, Style, Source->data(QStringLiteral("text/rtf")));
        else {
            InsertText(Source->text());
            return;
        }
        // The pasted runs are numbered against the merged sheet.
        FStyle = Style;
        InsertDocument(Part);
    });
}

void TRichViewEdit::SetSoftPageBreaks(const QList<int> &Paragraphs) {
    // The numbers are indexes, from 0, of paragraphs in the main text; a line is drawn above each.
    // A repaint is enough, as the breaks are not part of the document.
    FSoftPageBreaks = Paragraphs;
    viewport()->update();
}

void TRichViewEdit::paintEvent(QPaintEvent *Event) {
    QTextEdit::paintEvent(Event);
    if (FSoftPageBreaks.isEmpty())
        return;
    QPainter P(viewport());
    P.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    const int Dy = verticalScrollBar()->value();
    auto *Layout = document()->documentLayout();
    const QList<QTextBlock> Main = [&] {
        QList<QTextBlock> L;
        // Tables appear here as child frames and are passed over, so the paragraphs in their cells
        // are not counted.
        for (auto It = document()->rootFrame()->begin(); !It.atEnd(); ++It)
            if (!It.currentFrame())
                L.append(It.currentBlock());
        return L;
    }();
    for (int No : FSoftPageBreaks) {
        // Nothing comes before paragraph 0, so it gets no line. A number past the end is ignored.
        if (No <= 0 || No >= Main.size())
            continue;
        const QRectF R = Layout->blockBoundingRect(Main[No]);
        // The layout measures from the top of the document; taking off the scroll position gives
        // the place in the viewport.
        const int Y = int(R.top()) - Dy;
        P.drawLine(0, Y, viewport()->width(), Y);
    }
}

void TRichViewEdit::SetWordAcceptable(std::function<bool(const QString &)> Acceptable) {
    FSpell->Acceptable = std::move(Acceptable);
    // Runs for an empty hook too, which removes the marks the old one left.
    FSpell->rehighlight();
}

// For use when the hook stays the same but its answers have changed, such as after a word was
// added to a dictionary.
void TRichViewEdit::RecheckSpelling() {
    if (FSpell->Acceptable)
        FSpell->rehighlight();
}

bool TRichViewEdit::IsMisspelledAt(int Position) const {
    const QTextBlock B = document()->findBlock(Position);
    if (!B.isValid() || !B.layout())
        return false;
    // The layout's ranges count from the start of the paragraph, so the document position is
    // converted first. A range starting at 4 with length 3 covers 4, 5 and 6.
    const int Offset = Position - B.position();
    for (const QTextLayout::FormatRange &R : B.layout()->formats())
        if (Offset >= R.start && Offset < R.start + R.length &&
            R.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            return true;
    return false;
}

TRVRuler::TRVRuler(TRichViewEdit *Edit, QWidget *Parent)
    : QWidget(Parent)
    , FEdit(Edit) {
    setObjectName(QStringLiteral("rulMain"));
    // The ruler keeps no copy of the indents but reads them from the editor each time, so it
    // repaints whenever the caret, the text or the horizontal scroll position changes.
    connect(Edit, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(Edit->document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
    connect(Edit->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

QSize TRVRuler::sizeHint() const {
    return {200, fontMetrics().height() + 8};
}

// The x where the text begins, in the ruler's own coordinates. This holds while the ruler and the
// editor share the same left edge. With the viewport at 1, a document margin of 4 and 20 pixels
// scrolled, it is -15.
int TRVRuler::TextOrigin() const {
    return FEdit->viewport()->x() + int(FEdit->document()->documentMargin()) -
           FEdit->horizontalScrollBar()->value();
}

// The layout measures in pixels of 96 to the inch, as the styles set its lengths.
constexpr double LayoutDpi = 96;

double TRVRuler::PxPerPt() const {
    // 72 points make an inch, so 72 points come out as 96 pixels.
    return LayoutDpi / 72.0;
}

int TRVRuler::TextWidth() const {
    // A page of 210 mm with margins of 25 mm leaves 160 mm, or 605 pixels.
    return int(std::lround((FPageMM - FLeftMM - FRightMM) / 25.4 * LayoutDpi));
}

void TRVRuler::SetPage(double WidthMM, double LeftMM, double RightMM) {
    FPageMM = WidthMM;
    FLeftMM = LeftMM;
    FRightMM = RightMM;
    update();
}

QList<int> TRVRuler::MarginEdges() const {
    return {TextOrigin(), TextOrigin() + TextWidth()};
}

// The order is fixed: 0 left indent, 1 first line, 2 right indent. Painting and dragging go by
// these indexes.
QList<int> TRVRuler::IndentMarks() const {
    const QTextBlockFormat F = FEdit->textCursor().blockFormat();
    const int Origin = TextOrigin();
    const int Left = Origin + int(std::lround(F.leftMargin()));
    // The first-line indent counts from the left indent, and the right one inwards from the right
    // edge of the text.
    return {Left, Left + int(std::lround(F.textIndent())),
            Origin + TextWidth() - int(std::lround(F.rightMargin()))};
}

void TRVRuler::paintEvent(QPaintEvent *) {
    QPainter P(this);
    P.fillRect(rect(), palette().base());
    const QList<int> Marks = IndentMarks();
    const int Origin = TextOrigin();
    const double PxPerMm = LayoutDpi / 25.4;
    // The margins, shaded.
    const QColor Margin = palette().color(QPalette::Mid);
    P.fillRect(QRect(Origin - int(FLeftMM * PxPerMm), 0, int(FLeftMM * PxPerMm), height()), Margin);
    P.fillRect(QRect(Origin + TextWidth(), 0, int(FRightMM * PxPerMm), height()), Margin);
    P.setPen(palette().color(QPalette::Text));
    // A tick every 5 mm from the text's left edge. Those at full centimetres are longer and
    // numbered, so 20 mm shows 2; zero gets no number. The loop ends at the first tick beyond the
    // widget.
    for (int Mm = 0;; Mm += 5) {
        const int X = Origin + int(Mm * PxPerMm);
        if (X > width())
            break;
        const bool Whole = Mm % 10 == 0;
        P.drawLine(X, height() - 1, X, height() - (Whole ? 6 : 3));
        if (Whole && Mm > 0)
            P.drawText(QRect(X - 12, 0, 24, height() - 6), Qt::AlignCenter,
                       QString::number(Mm / 10));
    }
    P.setBrush(palette().color(QPalette::Highlight));
    for (int I = 0; I < Marks.size(); ++I) {
        // The first-line mark hangs at the top and the other two stand at the bottom, so marks at
        // the same x can still be told apart by the mouse.
        const int X = Marks[I], Y = I == 1 ? 0 : height() - 5;
        P.drawPolygon(QPolygon({QPoint(X - 4, Y), QPoint(X + 4, Y), QPoint(X, Y + 5)}));
    }
}

void TRVRuler::mousePressEvent(QMouseEvent *Event) {
    // Reset first, so a press that is refused or misses all marks starts no drag.
    FDragging = -1;
    if (FEdit->isReadOnly() || Event->button() != Qt::LeftButton)
        return;
    const QList<int> Marks = IndentMarks();
    const int X = int(Event->position().x()), Y = int(Event->position().y());
    // The first-line mark sits at the top, the others at the bottom.
    int Best = -1, BestDistance = 6;
    for (int I = 0; I < Marks.size(); ++I) {
        const bool Top = I == 1;
        if (Top != (Y < height() / 2))
            continue;
        // A mark is caught from less than 6 pixels away. The nearest wins, and the earlier one on
        // a tie.
        if (std::abs(Marks[I] - X) < BestDistance)
            Best = I, BestDistance = std::abs(Marks[I] - X);
    }
    FDragging = Best;
    // The first move of a drag starts a new undo step.
    FDragged = false;
}

void TRVRuler::mouseMoveEvent(QMouseEvent *Event) {
    if (FDragging < 0)
        return;
    Guarded([&] {
        // Style indents are in points, so the mouse position is converted before it is compared
        // with them.
        const double X = (Event->position().x() - TextOrigin()) / PxPerPt(); // points
        const double Width = TextWidth() / PxPerPt();
        const int Which = FDragging;
        // Moves the indent of all selected paragraphs, although the marks show only the one with
        // the caret.
        FEdit->ChangeParagraphs([&](TParaInfo &Info) {
            // Half-point steps: a drag should not make a new style per pixel.
            auto Snap = [](double V) { return std::round(V * 2) / 2; };
            // The limits keep 18 points of text between the indents: with a width of 450 and no
            // right indent, the left one stops at 432. The first line may go negative, down to the
            // text's left edge, which makes a hanging indent.
            if (Which == 0)
                Info.LeftIndent = Snap(std::clamp(X, 0.0, Width - Info.RightIndent - 18));
            else if (Which == 1)
                Info.FirstIndent = Snap(std::clamp(X - Info.LeftIndent, -Info.LeftIndent,
                                                   Width - Info.LeftIndent - 18));
            else
                Info.RightIndent = Snap(std::clamp(Width - X, 0.0, Width - Info.LeftIndent - 18));
        }, FDragged);
        // Later moves join the step of the first, so one undo takes back the whole drag.
        FDragged = true;
        update();
    });
}

void TRVRuler::mouseReleaseEvent(QMouseEvent *) {
    FDragging = -1;
}

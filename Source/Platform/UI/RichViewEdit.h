#pragma once

#include "UI/KVRtlUiGlobal.h"

#include "RichText/RVStyle.h"

#include <QByteArray>
#include <QMap>
#include <QTextEdit>

#include <functional>

class QMimeData;
class QTextTable;
class TRVSpellHighlighter;

// Options of SearchText and ReplaceAll.
enum TRVSearchOption : int { rvsoMatchCase = 1, rvsoWholeWord = 2, rvsoUp = 4 };

// What happened to a merge token, as the editor's item-action notification says it.
enum class TRVItemAction { rviaInserting, rviaMovingToUndoList, rviaDestroying };

// The rich-text editor: a document numbered against its own style sheet, merge tokens and
// item tags, undo and redo that tell what became of each token, the clipboard in the native
// form, RTF and plain text, and live marking of misspelled words.
class KVRTLUI_EXPORT TRichViewEdit : public QTextEdit {
    Q_OBJECT

public:
    // The clipboard format of the native form.
    static const QString RVFMimeType;

    explicit TRichViewEdit(QWidget *Parent = nullptr);
    ~TRichViewEdit() override;

    TRVStyle &Style() { return FStyle; }
    const TRVStyle &Style() const { return FStyle; }
    // Replaces the sheet and restyles the document with it.
    void SetStyle(const TRVStyle &Style);

    // The text style typing uses at the caret: never a token's, never a style that must not
    // be joined; then the nearest usable one before the caret, else style 0.
    int CurTextStyleNo() const;
    void SetCurTextStyleNo(int StyleNo);
    // Applies a text style to the selection (or sets it for typing) as one undo step.
    void ApplyTextStyle(int StyleNo);
    int CurParaStyleNo() const;
    // Applies a paragraph style to every paragraph of the selection, as one undo step.
    void ApplyParaStyle(int ParaNo);
    // Changes every paragraph of the selection from its own style (a style alike is shared,
    // or one added to a dynamic sheet), as one undo step; with JoinPrevious, part of the step
    // before (a drag on the ruler is one step).
    void ChangeParagraphs(const std::function<void(TParaInfo &)> &Change,
                          bool JoinPrevious = false);
    // Per cent of single spacing.
    void SetLineSpacing(double Percent);
    // An invalid colour: no background.
    void SetParaBackColor(const QColor &Color);
    // Moves the left indent by Points, never below 0.
    void ChangeIndent(double Points);
    // 0 outside a list, 1 bullets, 2 numbers: what the caret's paragraph is in.
    int CurListKind() const;
    // Bullets (or numbers) for the paragraphs of the selection; when they all have them
    // already, they lose them. Paragraphs joining a list just before them continue it.
    void ToggleList(bool Bullet);
    // Changes every run of the selection from its own style (tokens, pictures and
    // style-protected runs are left alone), as one undo step; without a selection, the style
    // typing goes on in.
    void ChangeTextStyles(const std::function<void(TFontInfo &)> &Change);
    // Only the name or the size: the rest of each run's look stays.
    void ApplyFontName(const QString &Name);
    void ApplyFontSize(double Size);
    // Every run one point larger or smaller (1 to 1638 points).
    void GrowFont(double Points);

    // Insertions at the caret, each one undo step.
    void InsertToken(const QString &Text, int StyleNo, int Tag);
    void InsertText(const QString &Text, int Tag = 0);
    void InsertHyperlink(const QString &Text, const QString &Target);
    void InsertPicture(const QByteArray &Data);
    void InsertPageBreak();
    // A paragraph drawn as a rule, and a fresh paragraph after it for the caret.
    void InsertHorizontalLine();
    // A table of empty cells in the current text and paragraph styles.
    void InsertTable(int Rows, int Columns);
    // The table the caret is in (the innermost); nullptr outside tables.
    QTextTable *CurTable() const;
    // Each one undo step on the caret's table (the selected cells' rows or columns); false
    // outside a table or when there is nothing to do.
    bool TableInsertRows(bool Below);
    bool TableInsertColumns(bool Right);
    bool TableDeleteRows();
    bool TableDeleteColumns();
    bool TableMergeCells();
    bool TableSplitCell();

    // Finds Text after the selection (before it with rvsoUp) and selects it; false when there
    // is no more. A token never matches.
    bool SearchText(const QString &Text, int Options);
    // Replaces every occurrence, each in its run's own style, as one undo step; how many.
    int ReplaceAll(const QString &Text, const QString &With, int Options);
    // Replaces the selection by With in its run's style when the selection is Text.
    bool ReplaceSelection(const QString &Text, const QString &With, int Options);
    // Asked for the word before the caret when a word ends; a non-empty answer replaces it.
    void SetAutoCorrection(std::function<QString(const QString &)> Correction);
    // Replaces the word before the caret by its correction; true when it did.
    bool AutoCorrect();
    // The characters that end a word besides blanks.
    static const QString WordDelimiters;
    // Makes the word before the caret a hyperlink to itself when it reads as an address
    // ("http://", "https://", "ftp://", "mailto:", "www."); true when it did.
    bool DetectURL();
    // Typing after a hyperlink goes on in the same look without the link.
    void TerminateHyperlink();
    // The tag of the item just before the caret (0 when none).
    int CurItemTag() const;

    // The stored forms. Loading replaces the document and its history: the tokens it held
    // are destroyed, those it brings are present without notifications.
    QByteArray SaveRVF() const;
    void LoadRVF(const QByteArray &Data);
    QByteArray SaveRTF() const;
    void LoadRTF(const QByteArray &Data);
    QString PlainText() const;
    void LoadText(const QString &Text);
    // Empties the document and its history.
    void Clear();
    // Forgets the undo and redo history; tokens only it held are destroyed.
    void ClearUndo();
    void Undo();
    void Redo();

    // Asked for each word while the text is shown; a word it refuses is marked. Empty: none.
    void SetWordAcceptable(std::function<bool(const QString &)> Acceptable);
    // Asks the hook again for every word shown (a word was accepted since).
    void RecheckSpelling();
    // True when the word covering the document position is marked misspelled.
    bool IsMisspelledAt(int Position) const;

    // Where pages will break (the first paragraph of each page after the first, as indexes
    // of the main text's paragraphs): shown as dashed lines until the text changes.
    void SetSoftPageBreaks(const QList<int> &Paragraphs);
    QList<int> SoftPageBreaks() const { return FSoftPageBreaks; }

    std::function<void(TRVItemAction Action, int Tag)> OnItemAction;
    std::function<void()> OnCurTextStyleChanged;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *Source) const override;
    void insertFromMimeData(const QMimeData *Source) override;

private:
    bool IsUsableStyle(int StyleNo) const;
    bool IsModifyProtectedAt(int Position) const;
    QMap<int, int> CountTokens() const;
    enum class TRVHistoryStep { Edit, Undo, Redo };
    void Sync(TRVHistoryStep Step);
    void HistoryChanged();
    void Fire(TRVItemAction Action, int Tag);
    void DestroyAll(QMap<int, int> &Side);
    // Runs Change (which replaces the whole document) with the token books closed.
    template <typename F> void Replace(F &&Change);
    void InsertDocument(const QTextDocument &Source);
    void CheckCurrentStyle();
    template <typename F> bool ChangeTable(F &&Change);

    TRVStyle FStyle;
    QMap<int, int> FPresent;  // tag -> tokens shown
    QMap<int, int> FUndoSide; // removed tokens an undo can bring back
    QMap<int, int> FRedoSide; // removed tokens only a redo can bring back
    bool FLastRedo = false;   // a redo was there after the last change
    bool FStepping = false;   // inside an undo or redo
    bool FSilent = false;
    int FLastStyle = 0;
    QList<int> FSoftPageBreaks;
    TRVSpellHighlighter *FSpell = nullptr;
    std::function<QString(const QString &)> FAutoCorrection;
};

// The ruler over an editor: centimetres from the text's left edge, the page's margins either
// side of the printed text width, and the current paragraph's indents (left, first line,
// right), following the caret. Dragging a mark sets that indent of the caret's paragraphs.
class KVRTLUI_EXPORT TRVRuler : public QWidget {
    Q_OBJECT

public:
    TRVRuler(TRichViewEdit *Edit, QWidget *Parent = nullptr);
    QSize sizeHint() const override;
    // Where the marks are, in the ruler's pixels: left, first line, right.
    QList<int> IndentMarks() const;
    // The page the text is printed on, in millimetres; a letter page of 20 mm margins at first.
    void SetPage(double WidthMM, double LeftMM, double RightMM);
    double LeftMarginMM() const { return FLeftMM; }
    double RightMarginMM() const { return FRightMM; }
    // Where the margins meet the text, in the ruler's pixels: left and right.
    QList<int> MarginEdges() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    // Where the text's left edge is, in the ruler's pixels.
    int TextOrigin() const;
    // The printed text width in the ruler's pixels.
    int TextWidth() const;
    double PxPerPt() const;
    TRichViewEdit *FEdit;
    double FPageMM = 215.9;
    double FLeftMM = 20;
    double FRightMM = 20;
    int FDragging = -1; // the mark being dragged
    bool FDragged = false;
};

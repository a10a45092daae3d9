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
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

const QString TRichViewEdit::RVFMimeType = QStringLiteral("application/x-kelva-rvf");

// Marks the words the hook refuses; the marks live in the layout, not in the document, so they
// never reach the undo list or a stored form.
class TRVSpellHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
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
                const QString W =
                    M.captured().remove(QRegularExpression(QStringLiteral("^'+|'+$")));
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
    C.setBlockFormat(FStyle.BlockFormat(0));
    C.setBlockCharFormat(FStyle.CharFormat(0));
    setCurrentCharFormat(FStyle.CharFormat(0));
    Doc->clearUndoRedoStacks();
    FSpell = new TRVSpellHighlighter(Doc);
    connect(Doc, &QTextDocument::contentsChanged, this,
            [this] { Guarded([this] { Sync(TRVHistoryStep::Edit); }); });
    connect(Doc, &QTextDocument::undoAvailable, this,
            [this] { Guarded([this] { HistoryChanged(); }); });
    connect(Doc, &QTextDocument::redoAvailable, this,
            [this] { Guarded([this] { HistoryChanged(); }); });
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this] { Guarded([this] { CheckCurrentStyle(); }); });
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

bool TRichViewEdit::IsUsableStyle(int StyleNo) const {
    return !(FStyle.TextStyle(StyleNo).Protection &
             (rvprConcateProtect | rvprDoNotAutoSwitch | rvprModifyProtect));
}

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
        if (F.position() >= C.position())
            break;
        if (!IsToken(F.charFormat()) && IsUsableStyle(TextStyleNo(F.charFormat())))
            Best = TextStyleNo(F.charFormat());
    }
    return Best;
}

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
    const int From = C.selectionStart(), To = C.selectionEnd();
    QTextCursor R(document());
    for (int P = From; P < To;) {
        R.setPosition(P);
        R.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QTextCharFormat F = R.charFormat();
        if (!IsToken(F) && !IsPicture(F)) {
            QTextCharFormat N = FStyle.CharFormat(StyleNo);
            for (int Key : {int(RVProp::Tag), int(QTextFormat::AnchorHref)})
                if (F.hasProperty(Key))
                    N.setProperty(Key, F.property(Key));
            R.setCharFormat(N);
        }
        P = R.position();
    }
    C.endEditBlock();
    CheckCurrentStyle();
}

int TRichViewEdit::CurParaStyleNo() const {
    return ParaStyleNo(textCursor().blockFormat());
}

void TRichViewEdit::ApplyParaStyle(int ParaNo) {
    QTextCursor C = textCursor();
    QTextBlockFormat F = FStyle.BlockFormat(ParaNo);
    F.setPageBreakPolicy(C.blockFormat().pageBreakPolicy());
    C.setBlockFormat(F);
}

void TRichViewEdit::ApplyFontName(const QString &Name) {
    TFontInfo Info = FStyle.TextStyle(CurTextStyleNo());
    Info.FontName = Name;
    ApplyTextStyle(FStyle.FindOrAddTextStyle(Info));
}

void TRichViewEdit::ApplyFontSize(double Size) {
    TFontInfo Info = FStyle.TextStyle(CurTextStyleNo());
    Info.Size = Size;
    ApplyTextStyle(FStyle.FindOrAddTextStyle(Info));
}

void TRichViewEdit::InsertToken(const QString &Text, int StyleNo, int Tag) {
    QTextCursor C = textCursor();
    C.beginEditBlock();
    ::InsertToken(C, FStyle, StyleNo, Tag, Text);
    C.endEditBlock();
    setTextCursor(C);
}

void TRichViewEdit::InsertText(const QString &Text, int Tag) {
    QTextCursor C = textCursor();
    C.beginEditBlock();
    InsertStyledText(C, FStyle, CurTextStyleNo(), Text, Tag);
    C.endEditBlock();
    setTextCursor(C);
}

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

template <typename F> void TRichViewEdit::Replace(F &&Change) {
    // A failed read leaves the document, its history and the books as they were.
    TRVStyle Style = FStyle;
    QTextDocument Work;
    Change(Work, Style);
    DestroyAll(FPresent);
    DestroyAll(FUndoSide);
    DestroyAll(FRedoSide);
    FSilent = true;
    FStyle = Style;
    ReplaceDocument(*document(), Work);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    FSilent = false;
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

void TRichViewEdit::Clear() {
    LoadText(QString());
}

void TRichViewEdit::ClearUndo() {
    document()->clearUndoRedoStacks();
    HistoryChanged();
}

void TRichViewEdit::Undo() {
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
            const bool IsUndo = A->shortcut() == QKeySequence(QKeySequence::Undo);
            if (!IsUndo && A->shortcut() != QKeySequence(QKeySequence::Redo))
                continue;
            A->disconnect();
            connect(A, &QAction::triggered, this,
                    [this, IsUndo] { Guarded([&] { IsUndo ? Undo() : Redo(); }); });
        }
        Menu->exec(Event->globalPos());
    });
}

QMap<int, int> TRichViewEdit::CountTokens() const {
    QMap<int, int> Counts;
    for (const TRVTokenInfo &T : DocumentTokens(*document()))
        ++Counts[T.Tag];
    return Counts;
}

void TRichViewEdit::Fire(TRVItemAction Action, int Tag) {
    if (OnItemAction && !FSilent)
        OnItemAction(Action, Tag);
}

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
    if (Step == TRVHistoryStep::Edit && FLastRedo && !R)
        DestroyAll(FRedoSide);
    const QMap<int, int> Now = CountTokens();
    const bool History = Doc->isUndoRedoEnabled();
    const bool ByUndo = Step == TRVHistoryStep::Undo;
    for (auto It = Now.cbegin(); It != Now.cend(); ++It)
        for (int I = FPresent.value(It.key()); I < It.value(); ++I) {
            if (!Take(Step == TRVHistoryStep::Redo ? FRedoSide : FUndoSide, It.key()))
                Take(Step == TRVHistoryStep::Redo ? FUndoSide : FRedoSide, It.key());
            Fire(TRVItemAction::rviaInserting, It.key());
        }
    for (auto It = FPresent.cbegin(); It != FPresent.cend(); ++It)
        for (int I = Now.value(It.key()); I < It.value(); ++I) {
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
    FLastStyle = Now;
    if (OnCurTextStyleChanged)
        OnCurTextStyleChanged();
}

bool TRichViewEdit::IsModifyProtectedAt(int Position) const {
    if (Position < 0 || Position >= document()->characterCount() - 1)
        return false;
    QTextCursor C(document());
    C.setPosition(Position);
    C.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat F = C.charFormat();
    return !IsToken(F) && (FStyle.TextStyle(TextStyleNo(F)).Protection & rvprModifyProtect);
}

void TRichViewEdit::keyPressEvent(QKeyEvent *Event) {
    Guarded([&] {
        if (isReadOnly())
            return QTextEdit::keyPressEvent(Event);
        const QTextCursor C = textCursor();
        if (Event == QKeySequence::Undo) {
            Undo();
            return;
        }
        if (Event == QKeySequence::Redo) {
            Redo();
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
        const bool Typing = !Text.isEmpty() && (Text[0].isPrint() || Text == u"\t") &&
                            !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (Typing) {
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
        QTextDocument Part;
        QTextCursor C(&Part);
        C.insertFragment(QTextDocumentFragment(textCursor()));
        // Pictures travel with their bytes.
        for (QTextBlock B = Part.begin(); B.isValid(); B = B.next())
            for (auto It = B.begin(); !It.atEnd(); ++It) {
                const QTextCharFormat F = It.fragment().charFormat();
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

void TRichViewEdit::SetWordAcceptable(std::function<bool(const QString &)> Acceptable) {
    FSpell->Acceptable = std::move(Acceptable);
    FSpell->rehighlight();
}

void TRichViewEdit::RecheckSpelling() {
    if (FSpell->Acceptable)
        FSpell->rehighlight();
}

bool TRichViewEdit::IsMisspelledAt(int Position) const {
    const QTextBlock B = document()->findBlock(Position);
    if (!B.isValid() || !B.layout())
        return false;
    const int Offset = Position - B.position();
    for (const QTextLayout::FormatRange &R : B.layout()->formats())
        if (Offset >= R.start && Offset < R.start + R.length &&
            R.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            return true;
    return false;
}

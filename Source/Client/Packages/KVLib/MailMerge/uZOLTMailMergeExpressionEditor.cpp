/*
 * Edits one merge expression as rich text in which each data field is a protected token, tied by
 * its tag to the inserted item with that unique ID. Open works on copies of the items, and
 * GoodClick alone writes text, tags and items back to the expression. In between, ItemAction moves
 * items between the live list and the undo list as their tokens leave and re-enter the text. Tags
 * of zero or less stand for tokens without an item and are passed over.
 */
#include "uZOLTMailMergeExpressionEditor.h"

#include "uZOLTMailMergeItemRender.h"

#include "qnTokenReplace.h"

#include "uZOLTRichViewEditSubform.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include "RichText/RVItem.h"
#include "RichText/RVNative.h"
#include "RTL/Strings.h"

#include <QMenu>
#include <QTextBlock>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTMailMergeExpressionEditor, TfrmZOLTChoice)

namespace {
// These two are indexes into the TextStyles list built below, so their values and the order of the
// styles must agree.
constexpr int ExprPlainStyle = 0;
constexpr int ExprTokenStyle = 1;

TRVStyle ExpressionStyles() {
    TRVStyle Style;
    Style.TextStyles.resize(2);
    Style.TextStyles[ExprPlainStyle].StyleName = QStringLiteral("Normal text");
    Style.TextStyles[ExprPlainStyle].FontName = QStringLiteral("Arial");
    TFontInfo &Token = Style.TextStyles[ExprTokenStyle];
    Token.StyleName = QStringLiteral("Protected");
    Token.FontName = QStringLiteral("Arial");
    // The user can neither restyle a token nor type into it, and two tokens side by side do not
    // merge into one piece of text.
    Token.Protection = rvprStyleProtect | rvprModifyProtect | rvprConcateProtect;
    return Style;
}
} // namespace

TfrmZOLTMailMergeExpressionEditor::TfrmZOLTMailMergeExpressionEditor(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    setObjectName(QStringLiteral("frmZOLTMailMergeExpressionEditor"));
    SetClientWidth(480);
    SetClientHeight(240);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    QWidget *pnlClient = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(pnlClient);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrTop = new QToolBar(QStringLiteral("Main"), pnlClient);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    itmAddDataField = new QMenu(QStringLiteral("Add Data Field"), tbrTop);
    itmAddDataField->setObjectName(QStringLiteral("itmAddDataField"));
    itmAddDataField->menuAction()->setObjectName(QStringLiteral("itmAddDataFieldAction"));
    tbrTop->addAction(itmAddDataField->menuAction());
    if (auto *Button =
            qobject_cast<QToolButton *>(tbrTop->widgetForAction(itmAddDataField->menuAction())))
        Button->setPopupMode(QToolButton::InstantPopup);
    itmProperties = tbrTop->addAction(QStringLiteral("Properties"));
    itmProperties->setObjectName(QStringLiteral("itmProperties"));
    // Stays off until UpdatePropertiesButton finds an item with options at the cursor or in the
    // selection.
    itmProperties->setEnabled(false);
    connect(itmProperties, &QAction::triggered, this,
            [this] { Guarded([this] { itmPropertiesClick(); }); });
    Layout->addWidget(tbrTop);
    rveMain = new TRichViewEdit(pnlClient);
    rveMain->setObjectName(QStringLiteral("rveMain"));
    rveMain->SetStyle(ExpressionStyles());
    rveMain->OnItemAction = [this](TRVItemAction Action, int Tag) { ItemAction(int(Action), Tag); };
    Layout->addWidget(rveMain);
    connect(rveMain, &QTextEdit::cursorPositionChanged, this,
            [this] { Guarded([this] { UpdatePropertiesButton(); }); });
    Tokens = new TqnTokenReplace(this);
    // Must match the braces that InsertMailMergeItem puts around a name, or inserted fields would
    // not be found again by Open.
    Tokens->SetTokenStart(QStringLiteral("{"));
    Tokens->SetTokenEnd(QStringLiteral("}"));
}

TfrmZOLTMailMergeExpressionEditor::~TfrmZOLTMailMergeExpressionEditor() {
    // The editor's last notifications come while it goes; the lists are no longer asked.
    rveMain->OnItemAction = nullptr;
}

void TfrmZOLTMailMergeExpressionEditor::Open(TZOLTMailMergeInsertedExpression *Expr,
                                             TZOLTMailMergeItemList *MMItemList,
                                             IZOLTMailMergeEditorIntf *EditorIntf,
                                             QWidget *ParentForm) {
    // The expression is kept by pointer and written to in GoodClick, so it must live until the
    // dialog is done.
    FExpr = Expr;
    FMMItems = MMItemList;
    FEditorIntf = EditorIntf;
    FItems.Clear();
    FExprItemsUndo.Clear();
    // Copies let the user change or delete items freely; leaving the dialog without OK does not
    // touch the expression's own items.
    for (const TZOLTMailMergeInsertedItem *Item : *Expr->Items) {
        auto *Copy = new TZOLTMailMergeInsertedItem;
        Copy->Assign(Item);
        FItems.Add(Copy);
    }
    FRenderTBX = std::make_unique<TZOLTMailMergeItemRenderTBX>(MMItemList, itmAddDataField, this);
    FRenderTBX->Render();

    {
        // Loading replaces the former text, and notifications about its tokens could otherwise
        // remove new copies that have the same IDs. The rollback restores the flag even when an
        // exception is thrown.
        const QScopedValueRollback<bool> Loading(FLoading, true);
        QTextDocument Doc;
        QTextCursor C(&Doc);
        const TRVStyle &Style = rveMain->Style();
        C.setBlockFormat(Style.BlockFormat(0));
        // The pair "\r\n" comes first in the pattern so that it counts as one break; taken singly,
        // its two characters would add an empty line.
        const QStringList Lines =
            Expr->GetExpressionText().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        // Counts tokens over the whole text, not per line, because TokenToItems holds one list for
        // the expression.
        int TokenNo = 0;
        for (int L = 0; L < Lines.size(); ++L) {
            // A new document already has its first block, so only later lines insert one.
            if (L > 0)
                C.insertBlock(Style.BlockFormat(0), Style.CharFormat(ExprPlainStyle));
            const QString &Line = Lines[L];
            int From = 0;
            for (const QPoint &T : Tokens->FindTokenPoints(Line)) {
                // Token points count from 1 and include both braces. In "Dear {Name}," the points
                // 6 and 11 become 5 and 10: "Dear " goes in as plain text, "{Name}" as the token,
                // and From moves to 11 for the comma.
                const int Start = T.x() - 1;
                const int End = T.y() - 1;
                // A start inside the last token opens none of its own.
                if (Start < From)
                    continue;
                if (Start > From)
                    C.insertText(Line.mid(From, Start - From), Style.CharFormat(ExprPlainStyle));
                bool Ok = false;
                // The token's place in the text selects its entry. A missing entry or one that is
                // not a number gives tag 0, and the token is shown without an item.
                const int Tag = TokenNo < Expr->TokenToItems->Count()
                                    ? Expr->TokenToItems->Strings(TokenNo).trimmed().toInt(&Ok)
                                    : 0;
                ++TokenNo;
                InsertToken(C, Style, ExprTokenStyle, Ok ? Tag : 0,
                            Line.mid(Start, End - Start + 1));
                From = End + 1;
            }
            if (From < Line.size())
                C.insertText(Line.mid(From), Style.CharFormat(ExprPlainStyle));
        }
        // Loaded as a whole: the tokens are there without notifications.
        rveMain->LoadRVF(SaveRVF(Doc, Style));
    }
    Center(ParentForm);
    ClassFormShow();
}

// Keeps the item lists in step with the text. Deleting a token whose removal can be undone parks
// its item in FExprItemsUndo, undoing brings the same object back with its options, and final
// destruction drops it from whichever list has it.
void TfrmZOLTMailMergeExpressionEditor::ItemAction(int Action, int Tag) {
    if (Tag <= 0 || FLoading)
        return;
    switch (TRVItemAction(Action)) {
    case TRVItemAction::rviaInserting:
        // A newly inserted field is not in the undo list, so nothing happens here;
        // InsertMailMergeItem has already added its item.
        if (auto *Item = FExprItemsUndo.FindByUniqueID(Tag))
            FItems.Add(FExprItemsUndo.Extract(Item));
        break;
    case TRVItemAction::rviaDestroying:
        if (auto *Item = FItems.FindByUniqueID(Tag))
            FItems.Remove(Item);
        else if (auto *Kept = FExprItemsUndo.FindByUniqueID(Tag))
            FExprItemsUndo.Remove(Kept);
        break;
    case TRVItemAction::rviaMovingToUndoList:
        if (auto *Item = FItems.FindByUniqueID(Tag))
            FExprItemsUndo.Add(FItems.Extract(Item));
        break;
    }
}

void TfrmZOLTMailMergeExpressionEditor::InsertMailMergeItem(TZOLTMailMergeItem *Item) {
    const QScopedValueRollback<bool> Updating(FUpdating, true);
    auto *Inserted = new TZOLTMailMergeInsertedItem;
    // The item is listed and has its ID before the token enters the text, because the insertion
    // can trigger notifications and cursor changes that look it up by tag.
    FItems.Add(Inserted);
    Inserted->UniqueID = GetNextID();
    Inserted->MailMergeItemID = Item->MailMergeItemID;
    Inserted->MailMergeItemType = Item->MailMergeItemType;
    rveMain->InsertToken(QStringLiteral("{") + Item->MailMergeItemName + QStringLiteral("}"),
                         ExprTokenStyle, Inserted->UniqueID);
    rveMain->setFocus();
}

void TfrmZOLTMailMergeExpressionEditor::GoodClick() {
    // The plain text keeps the tokens with their braces, which is how Open recognises them.
    FExpr->SetExpressionText(rveMain->PlainText());
    FExpr->TokenToItems->Clear();
    // Tags are written in the order in which the tokens are returned: tokens tagged 7 and 4 give
    // the entries "7" and "4".
    for (const TRVTokenInfo &T : DocumentTokens(*rveMain->document()))
        if (T.Tag > 0)
            FExpr->TokenToItems->Add(QString::number(T.Tag));
    FExpr->Items->Clear();
    // Runs over a copy of the pointers, since Extract shortens FItems during the loop. The objects
    // themselves pass to the expression, and items parked for undo are left behind.
    for (TZOLTMailMergeInsertedItem *Item :
         QList<TZOLTMailMergeInsertedItem *>(FItems.begin(), FItems.end()))
        FExpr->Items->Add(FItems.Extract(Item));
    if (FEditorIntf)
        FEditorIntf->OptionsModified(this);
    TfrmZOLTChoice::GoodClick();
}

void TfrmZOLTMailMergeExpressionEditor::OptionsModified(TObject *Sender) {
    if (FEditorIntf)
        FEditorIntf->OptionsModified(Sender);
}

int TfrmZOLTMailMergeExpressionEditor::GetNextID() {
    // IDs come from the hosting editor, so inserting a field requires that Open was given one.
    return FEditorIntf->GetNextID();
}

// The items are still owned by FItems, so callers may use the pointers only while their tokens
// remain in the text.
QList<TZOLTMailMergeInsertedItem *> TfrmZOLTMailMergeExpressionEditor::CurrentItems() const {
    QList<TZOLTMailMergeInsertedItem *> Items;
    const QTextCursor C = rveMain->textCursor();
    if (C.hasSelection()) {
        // A token belongs to the selection when its position does, with the end excluded: a
        // selection from 5 to 9 takes a token at 5 but not one at 9.
        for (const TRVTokenInfo &T : DocumentTokens(*rveMain->document()))
            if (T.Tag > 0 && T.Position >= C.selectionStart() && T.Position < C.selectionEnd())
                if (auto *Item = FItems.FindByUniqueID(T.Tag))
                    Items << Item;
    } else if (auto *Item = FItems.FindByUniqueID(rveMain->CurItemTag())) {
        Items << Item;
    }
    return Items;
}

void TfrmZOLTMailMergeExpressionEditor::UpdatePropertiesButton() {
    bool Enable = false;
    // One item with an options dialog is enough, even when others in the selection have none. The
    // list of available items is null until Open, and the button then stays off.
    for (const TZOLTMailMergeInsertedItem *Item : CurrentItems())
        if (const TZOLTMailMergeItem *Available =
                FMMItems ? FMMItems->FindByItemID(Item->MailMergeItemID) : nullptr)
            Enable = Enable || !Available->MailMergeItemOptionsUIID.isEmpty();
    itmProperties->setEnabled(Enable);
}

void TfrmZOLTMailMergeExpressionEditor::itmPropertiesClick() {
    // The outermost form holding this window; none when it stands alone as a dialog.
    QWidget *Outer = nullptr;
    // Each step overwrites the result, so the window of the topmost ancestor remains.
    for (QWidget *W = parentWidget(); W; W = W->parentWidget())
        Outer = W->window();
    ZOLTEditMMItemOptions(CurrentItems(), FMMItems, this, Outer);
}

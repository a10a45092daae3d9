#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTMailMergeInclude.h"

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TqnTokenReplace;
class TRichViewEdit;
class TZOLTMailMergeItemRenderTBX;

// Edits one merge expression: a short text whose "{…}" tokens are protected and carry the
// unique IDs of their items. It works on a copy of the expression's items, so Cancel leaves
// the expression as it was.
class KVLIB_EXPORT TfrmZOLTMailMergeExpressionEditor : public TfrmZOLTChoice,
                                                       public IZOLTMailMergeEditorIntf,
                                                       public IZOLTMailMergeItemRenderCallbackIntf {
    Q_OBJECT
    KV_CLASS(TfrmZOLTMailMergeExpressionEditor, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTMailMergeEditorIntf, IZOLTMailMergeItemRenderCallbackIntf)

public:
    explicit TfrmZOLTMailMergeExpressionEditor(TComponent *AOwner);
    ~TfrmZOLTMailMergeExpressionEditor() override;

    // Fills the editor from the expression and shows the window.
    void Open(TZOLTMailMergeInsertedExpression *Expr, TZOLTMailMergeItemList *MMItemList,
              IZOLTMailMergeEditorIntf *EditorIntf, QWidget *ParentForm);

    // The text and the tags of its tokens, the items into the expression.
    void GoodClick() override;
    bool CheckValidity() override { return true; }

    void OptionsModified(TObject *Sender) override;
    int GetNextID() override;
    void InsertMailMergeItem(TZOLTMailMergeItem *Item) override;

    // The items the editor's tokens stand for, until OK.
    const TZOLTMailMergeInsertedItemList &Items() const { return FItems; }

    TRichViewEdit *rveMain = nullptr;
    QToolBar *tbrTop = nullptr;
    QMenu *itmAddDataField = nullptr;
    QAction *itmProperties = nullptr;
    TqnTokenReplace *Tokens = nullptr;

    // Enabled when an item of the selection, or the one at the caret, has an option editor.
    void UpdatePropertiesButton();
    void itmPropertiesClick();

private:
    void ItemAction(int Action, int Tag);
    // The items of the selection's tokens, or of the token at the caret.
    QList<TZOLTMailMergeInsertedItem *> CurrentItems() const;

    std::unique_ptr<TZOLTMailMergeItemRenderTBX> FRenderTBX;
    bool FUpdating = false;
    bool FLoading = false;
    TZOLTMailMergeInsertedExpression *FExpr = nullptr;
    TInterfacePtr<IZOLTMailMergeEditorIntf> FEditorIntf;
    TZOLTMailMergeItemList *FMMItems = nullptr;
    TZOLTMailMergeInsertedItemList FItems;
    TZOLTMailMergeInsertedItemList FExprItemsUndo;
};

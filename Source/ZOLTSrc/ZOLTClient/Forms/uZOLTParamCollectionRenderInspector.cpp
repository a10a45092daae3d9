/*
 * Shows a parameter collection as inspector rows, either unbound or bound so that edits flow back
 * into the items. Render makes the rows and stores each in its item's Obj, through which a later
 * edit or click finds the item again. A bound edit updates the item and then tells the callback,
 * while a button click leaves the work to the callback. The bound handlers capture the collection,
 * so they are taken off when it is destroyed.
 */
#include "uZOLTParamCollectionRenderInspector.h"

#include "UI/Inspector.h"

#include "RTL/SysUtils.h"

#include <functional>

IZOLTParamCollectionCallbackIntf::~IZOLTParamCollectionCallbackIntf() = default;

namespace {

// One row per item, by its type; Bound rows get the button handler and no length limit, as the
// bound editors have always had it.
void Render(TZOLTParamCollection &Coll, TInspector &Ins, bool Bound,
            const std::function<void(TInspectorButtonRow *)> &HookButton) {
    // The destructor pairs EndUpdate with BeginUpdate on every way out, including an exception
    // thrown halfway through the rows.
    struct TUpdate {
        TInspector &Ins;
        ~TUpdate() { Ins.EndUpdate(); }
    } Update{Ins};
    Ins.BeginUpdate();
    Ins.ClearRows();
    for (int i = 0; i < Coll.Count(); ++i) {
        TZOLTParamCollItem *Item = Coll.Items(i);
        TInspectorRow *Row = nullptr;
        switch (Item->ParamType) {
        case TZOLTParamCollItemType::pctBoolean: {
            auto *Check = Ins.AddRow<TInspectorCheckRow>();
            // These are the same texts that the item's AsBoolean reads and writes.
            Check->SetValueChecked(QStringLiteral("T"));
            Check->SetValueUnchecked(QStringLiteral("F"));
            Row = Check;
            break;
        }
        case TZOLTParamCollItemType::pctChoice: {
            auto *Choice = Ins.AddRow<TInspectorImageComboRow>();
            Choice->SetValues(Item->ChoiceValues.ToStringList());
            Choice->SetDescriptions(Item->ChoiceDescs.ToStringList());
            Row = Choice;
            break;
        }
        case TZOLTParamCollItemType::pctCustom: {
            auto *Button = Ins.AddRow<TInspectorButtonRow>();
            Button->SetReadOnly(true);
            if (Bound && HookButton)
                HookButton(Button);
            Row = Button;
            break;
        }
        case TZOLTParamCollItemType::pctDateTime:
            Row = Ins.AddRow<TInspectorDateRow>();
            break;
        case TZOLTParamCollItemType::pctSimpleChoice: {
            auto *Pick = Ins.AddRow<TInspectorPickRow>();
            Pick->SetItems(Item->ChoiceValues.ToStringList());
            Row = Pick;
            break;
        }
        case TZOLTParamCollItemType::pctMemo:
            Row = Ins.AddRow<TInspectorMemoRow>();
            break;
        case TZOLTParamCollItemType::pctString:
        case TZOLTParamCollItemType::pctInteger:
        // This also catches numbers outside the enum, which a cast from the wire form can yield,
        // so Row is never null after the switch.
        default: {
            auto *Text = Ins.AddRow<TInspectorTextRow>();
            Text->SetEditMask(Item->EditMask);
            if (!Bound && Item->MaxLength > 0)
                Text->SetMaxLength(Item->MaxLength);
            if (Item->Hidden)
                Text->SetPasswordChar(QLatin1Char('*'));
            Row = Text;
            break;
        }
        }
        Item->Obj = Row;
        // The index keeps the names apart within one inspector: with an inspector named "Ins" the
        // first two rows are "InsNode0" and "InsNode1".
        Row->SetName(Ins.Name() + QStringLiteral("Node") + QString::number(i));
        Row->SetCaption(Item->DisplayText);
        Row->SetHint(Item->Hint);
        if (!Item->Value().isEmpty())
            Row->SetText(Item->Value());
    }
}

} // namespace

void TZOLTParamCollectionRenderInspector::RenderCollection(TZOLTParamCollection *Coll,
                                                           TInspector *dxIns) {
    Render(*Coll, *dxIns, false, {});
}

TZOLTParamCollectionInspector::TZOLTParamCollectionInspector(
    TInspector *Inspector, IZOLTParamCollectionCallbackIntf *Callback)
    : FInspector(Inspector)
    , FCallback(Callback) {}

TZOLTParamCollectionInspector::~TZOLTParamCollectionInspector() {
    // The items still exist here, as the base class frees them later; Unhook needs them to tell
    // which button rows are its own.
    Unhook();
}

void TZOLTParamCollectionInspector::Unhook() {
    // The inspector may outlive the collection: nothing of it may call back here.
    if (!FInspector)
        return;
    FInspector->OnEdited = nullptr;
    for (TInspectorRow *Row : FInspector->AllRows())
        if (auto *Button = dynamic_cast<TInspectorButtonRow *>(Row))
            if (GetItemByObj(Button))
                Button->OnButtonClick = nullptr;
}

void TZOLTParamCollectionInspector::RenderCollection() {
    if (!FInspector)
        return;
    // With the handler off while the rows are built, filling in their first texts cannot come back
    // as user edits. It is attached again only once every item has its row.
    FInspector->OnEdited = nullptr;
    Render(*this, *FInspector, true, [this](TInspectorButtonRow *Button) {
        Button->OnButtonClick = [this](TObject *) { ButtonRowClick(); };
    });
    FInspector->OnEdited = [this](TObject *Sender, TInspectorRow *Row) {
        InspectorEdited(Sender, Row);
    };
}

void TZOLTParamCollectionInspector::CheckCallback() const {
    if (!FCallback)
        throw Exception(QStringLiteral("No callback assigned"));
}

void TZOLTParamCollectionInspector::InspectorEdited(TObject *Sender, TInspectorRow *Row) {
    (void)Sender;
    // Checked before anything changes: without a callback the edit raises and the item keeps its
    // old value.
    CheckCallback();
    TZOLTParamCollItem *Item = GetItemByObj(Row);
    if (!Item)
        return;
    // The value is set first, so the callback already sees the new one.
    Item->SetValue(Row->Text());
    FCallback->ParamCollModified(Item);
}

// Finds the item by the focused row, not by the button that was clicked. Answers false when no row
// has the focus or the row belongs to no item, otherwise whatever the callback answers.
bool TZOLTParamCollectionInspector::ButtonRowClick() {
    CheckCallback();
    TInspectorRow *Row = FInspector ? FInspector->FocusedRow() : nullptr;
    TZOLTParamCollItem *Item = Row ? GetItemByObj(Row) : nullptr;
    if (!Item)
        return false;
    return FCallback->ParamCollCustomItemExecute(Item);
}

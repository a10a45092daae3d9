#include "uZOLTParamCollectionRO.h"

#include "uZOLTParamCollection.h"

#include "ZOLTServerSharedLib_Intf.h"

#include <QStringList>

namespace {

// The choices travel as one text each, an entry per line.
QString JoinLines(const TStrings &Lines) {
    return Lines.ToStringList().join(QStringLiteral("\r\n"));
}

} // namespace

void TZOLTParamCollectionROHelper::LoadFromRO(TZOLTParamCollection &Items,
                                              const TZOLTParamCollItemsRO &ItemsRO) {
    for (int i = 0; i < ItemsRO.Count(); ++i) {
        const TZOLTParamCollItemRO *RO = ItemsRO[i];
        TZOLTParamCollItem *Item = Items.Add();
        Item->ID = RO->ID();
        Item->DisplayText = RO->DisplayText();
        Item->EditMask = RO->EditMask();
        Item->Hint = RO->Hint();
        Item->ParamType = TZOLTParamCollItemType(int(RO->ParamType()));
        Item->Hidden = RO->Hidden();
        Item->ChoiceValues.SetText(RO->ChoiceValues());
        Item->ChoiceDescs.SetText(RO->ChoiceDescs());
        Item->Required = RO->Required();
    }
}

void TZOLTParamCollectionROHelper::SaveToRO(const TZOLTParamCollection &Items,
                                            TZOLTParamCollItemsRO &ItemsRO) {
    for (int i = 0; i < Items.Count(); ++i) {
        const TZOLTParamCollItem *Item = Items.Items(i);
        TZOLTParamCollItemRO *RO = ItemsRO.Add();
        RO->SetID(Item->ID);
        RO->SetDisplayText(Item->DisplayText);
        RO->SetEditMask(Item->EditMask);
        RO->SetHint(Item->Hint);
        RO->SetParamType(TZOLTParamCollItemTypeRO(int(Item->ParamType)));
        RO->SetHidden(Item->Hidden);
        RO->SetChoiceValues(JoinLines(Item->ChoiceValues));
        RO->SetChoiceDescs(JoinLines(Item->ChoiceDescs));
        RO->SetRequired(Item->Required);
    }
}

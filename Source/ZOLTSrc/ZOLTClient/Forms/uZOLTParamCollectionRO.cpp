#include "uZOLTParamCollectionRO.h"

#include "uZOLTParamCollection.h"

#include "ZOLTServerSharedLib_Intf.h"

#include <QStringList>

namespace {

// The choices travel as one text each, an entry per line. A final empty entry ends with a line
// break of its own, or the reader's split would drop it and the values and descriptions would
// no longer pair up.
QString JoinChoiceLines(const TStrings &Lines) {
    const QStringList Entries = Lines.ToStringList();
    QString Text = Entries.join(QStringLiteral("\r\n"));
    if (!Entries.isEmpty() && Entries.last().isEmpty())
        Text += QStringLiteral("\r\n");
    return Text;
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
        RO->SetChoiceValues(JoinChoiceLines(Item->ChoiceValues));
        RO->SetChoiceDescs(JoinChoiceLines(Item->ChoiceDescs));
        RO->SetRequired(Item->Required);
    }
}

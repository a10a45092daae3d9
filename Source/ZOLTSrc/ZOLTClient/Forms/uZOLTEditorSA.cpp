/*
 * Gives editors of a row held by their caller a base with an empty key and nothing to start, and
 * lets a non-empty NeedDataName replace the inherited text for kinds 3 and 4.
 */
#include "uZOLTEditorSA.h"

KV_DEFINE_CLASS(TfrmZOLTEditorSA, TfrmZOLTEditorBase)

TfrmZOLTEditorSA::TfrmZOLTEditorSA(TComponent *AOwner)
    : TfrmZOLTEditorBase(AOwner) {}

TfrmZOLTEditorSA::~TfrmZOLTEditorSA() = default;

QString TfrmZOLTEditorSA::NeedDataName(bool) {
    return QString();
}

void TfrmZOLTEditorSA::NewRecord() {}

QString TfrmZOLTEditorSA::PKValue() {
    return QString();
}

void TfrmZOLTEditorSA::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorBase::FormNeedString(Kind, Text);
    if (Kind == 3 || Kind == 4)
        if (const QString Name = NeedDataName(Kind == 3); !Name.isEmpty())
            Text = Name;
}

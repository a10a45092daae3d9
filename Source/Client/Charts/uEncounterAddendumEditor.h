#pragma once

#include "uZOLTEditorBase.h"

// The editor of an encounter's addenda, registered for the data ID "EncounterAddendum". Until
// the sign-off windows come it only says so.
class TfrmEncounterAddendumEditor : public TfrmZOLTEditorBase {
    KV_CLASS(TfrmEncounterAddendumEditor, TfrmZOLTEditorBase)

public:
    explicit TfrmEncounterAddendumEditor(TComponent *AOwner);
    ~TfrmEncounterAddendumEditor() override;

    // No record behind it yet.
    void NewRecord() override {}
    QString PKValue() override { return QString(); }
};

#pragma once

#include "uEDIProfileEditorOutgoing.h"

// The profile editor of the medication history EDI data type: the framework's profile with an
// outgoing format and its options in EDIPROFILESMEDHIST.
class TfrmEDIProfileEditorMedicationHistory final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorMedicationHistory, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorMedicationHistory(TComponent *AOwner);
    ~TfrmEDIProfileEditorMedicationHistory() override;
};

// The type's plug-in instance: each opening of a profile opens an editor of its own.
class TEDIProfileMedHistWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorMedicationHistory, false> {
public:
    TEDIProfileMedHistWrapper();
};

// The type's item, with the module's plug-in object while the module loads.
void RegisterEDIProfileTypeMedicationHistory();

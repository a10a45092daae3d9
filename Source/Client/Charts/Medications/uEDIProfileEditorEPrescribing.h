#pragma once

#include "uEDIProfileEditorOutgoing.h"

// The profile editor of the e-prescribing EDI data type: the framework's profile with an
// outgoing NEWRX format and its options in EDIPROFILESEPRESCRIBE (whose refill-response
// columns it leaves as they are).
class TfrmEDIProfileEditorEPrescribing final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorEPrescribing, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorEPrescribing(TComponent *AOwner);
    ~TfrmEDIProfileEditorEPrescribing() override;
};

// The type's plug-in instance: opening a profile already open brings its editor forward.
class TEDIProfileERxWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorEPrescribing, true> {
public:
    TEDIProfileERxWrapper();
};

// The type's item, with the module's plug-in object while the module loads.
void RegisterEDIProfileTypeEPrescribing();

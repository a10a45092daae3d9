#pragma once

#include "uEDIProfileEditorOutgoing.h"

// The profile editor of the prescription benefits EDI data type: the framework's profile with an
// outgoing format and its options in EDIPROFILESPRESCRIPTIONBENEFITS.
class TfrmEDIProfileEditorPrescriptionBenefits final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorPrescriptionBenefits, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorPrescriptionBenefits(TComponent *AOwner);
    ~TfrmEDIProfileEditorPrescriptionBenefits() override;
};

// The type's plug-in instance: each opening of a profile opens an editor of its own.
class TEDIProfilePrescriptionBenefitsWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorPrescriptionBenefits, false> {
public:
    TEDIProfilePrescriptionBenefitsWrapper();
};

// The type's item, with the module's plug-in object while the module loads.
void RegisterEDIProfileTypePrescriptionBenefits();

#pragma once

#include "uEDIProfileEditorOutgoing.h"

#include <QString>

// An EDI profile of type "Claim": the framework's profile with an outgoing claim format and its
// options (EDIPROFILESCLAIM: CLAIMFORMATID, CLAIMFORMATOPTIONS), a row made when the profile is
// first opened; "< None >" stores no format and no options.
class TfrmEDIProfileEditorClaim final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorClaim, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorClaim(TComponent *AOwner);
    ~TfrmEDIProfileEditorClaim() override;
};

// The "Claim" profile type's object: its editor on a new profile or on an existing one.
class TEDIProfileClaimWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorClaim> {
public:
    TEDIProfileClaimWrapper();
};

/*
 * Shares one edit-actions module within the process by counting its users. The first
 * GetRichViewEditActions creates it, and each get needs one matching ReleaseRichViewEditActions,
 * the last of which frees it.
 */
#include "uRichViewEditActions.h"

#include "uZOLTSpellCheckRichview.h"

KV_DEFINE_CLASS(TdatRichViewEditActions, TdatZOLTRichViewEditActions)

TdatRichViewEditActions::TdatRichViewEditActions(TComponent *AOwner)
    : TdatZOLTRichViewEditActions(AOwner) {}

TdatRichViewEditActions::~TdatRichViewEditActions() = default;

TdatZOLTSpellCheckRichview *TdatRichViewEditActions::NeedSpellCheckRichView() {
    return new TdatZOLTSpellCheckRichview(this);
}

namespace {

struct TShared {
    std::unique_ptr<TdatRichViewEditActions> Actions;
    int Count = 0;
};

TShared &Shared() {
    static TShared S;
    return S;
}

} // namespace

TdatRichViewEditActions *GetRichViewEditActions() {
    TShared &S = Shared();
    if (!S.Actions) {
        auto Actions = std::make_unique<TdatRichViewEditActions>(nullptr);
        // Called by hand because make_unique runs only the constructor; the slot is filled
        // afterwards, so a throw here leaves it empty and the next get tries again.
        Actions->AfterConstruction();
        S.Actions = std::move(Actions);
        S.Count = 0;
    }
    ++S.Count;
    return S.Actions.get();
}

void ReleaseRichViewEditActions() {
    TShared &S = Shared();
    if (S.Count <= 0)
        return; // a release without a get frees nothing twice
    // Two gets need two releases: the first takes the count from 2 to 1, the second frees the
    // module.
    if (S.Count == 1)
        S.Actions.reset();
    --S.Count;
}

int RichViewEditActionsCount() {
    return Shared().Count;
}

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTRichViewEditActions.h"

// The concrete edit actions: the system's spell module, owned by the actions.
class KVLIB_EXPORT TdatRichViewEditActions : public TdatZOLTRichViewEditActions {
    KV_CLASS(TdatRichViewEditActions, TdatZOLTRichViewEditActions)

public:
    explicit TdatRichViewEditActions(TComponent *AOwner);
    ~TdatRichViewEditActions() override;

protected:
    TdatZOLTSpellCheckRichview *NeedSpellCheckRichView() override;
};

// The one of the process, made when there is none; each call counts a user.
KVLIB_EXPORT TdatRichViewEditActions *GetRichViewEditActions();
// One user less; the last one frees the module.
KVLIB_EXPORT void ReleaseRichViewEditActions();
KVLIB_EXPORT int RichViewEditActionsCount();

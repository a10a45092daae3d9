#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoiceInclude.h"

#include "RTL/Components.h"

#include <functional>

using TNotifyEvent = std::function<void(TObject *sender)>;
using TZOLTChoiceCheckValidityEvent = std::function<void(TObject *Sender, bool &Valid)>;

// Tells the choice form that owns it which buttons to show; the form raises the events:
// OnCheckValidity before accepting, OnGoodClick for the accepting buttons, OnBadClick for the
// refusing ones, OnHelp for help.
class KVLIB_EXPORT TZOLTChoiceOptions : public TComponent {
    KV_CLASS(TZOLTChoiceOptions, TComponent)

public:
    // Outside the designer the owner must implement IZOLTChoiceOptionsCallback; an owner that
    // does not is told so in a message and the component works without a callback.
    explicit TZOLTChoiceOptions(TComponent *AOwner = nullptr);
    ~TZOLTChoiceOptions() override;

    TZOLTChoiceButtons Buttons() const { return FButtons; }
    // Outside the designer the host is asked to update its buttons.
    void SetButtons(TZOLTChoiceButtons Value);
    IZOLTChoiceOptionsCallback *Callback() const { return FCallback; }

    TNotifyEvent OnGoodClick;
    TNotifyEvent OnBadClick;
    TZOLTChoiceCheckValidityEvent OnCheckValidity;
    TNotifyEvent OnHelp;

private:
    bool Designing() const;

    TZOLTChoiceButtons FButtons = 0;
    // The owner, which frees this component: no reference is held, so none is given back to an
    // owner half destroyed.
    IZOLTChoiceOptionsCallback *FCallback = nullptr;
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorInclude.h"

#include "RTL/Components.h"

#include <QString>

#include <functional>

using TNotifyEvent = std::function<void(TObject *sender)>;

// The settings and events an editor carries: which buttons it may show, its key field, and
// the events of editors that handle their record in event handlers instead of overrides.
class KVLIB_EXPORT TZOLTEditorBaseOptions : public TComponent {
    KV_CLASS(TZOLTEditorBaseOptions, TComponent)

public:
    // Outside the designer the owner must implement IZOLTEditorOptionsCallback; an owner that
    // does not is told so in a message and the component works without a callback.
    explicit TZOLTEditorBaseOptions(TComponent *AOwner = nullptr);
    ~TZOLTEditorBaseOptions() override;

    TZOLTEditorButtons Buttons() const { return FButtons; }
    // Outside the designer the host is asked to update its buttons.
    void SetButtons(TZOLTEditorButtons Value);
    const QString &KeyField() const { return FKeyField; }
    void SetKeyField(const QString &Value) { FKeyField = Value; }
    IZOLTEditorOptionsCallback *Callback() const { return FCallback; }

    TZOLTEditorOptionsCheckValidityEvent OnCheckValidity;
    TNotifyEvent OnSaveChanges;
    TNotifyEvent OnOpenDataSets;
    TNotifyEvent OnModified;

private:
    bool Designing() const;

    // The owner, which frees this component: no reference is held.
    IZOLTEditorOptionsCallback *FCallback = nullptr;
    QString FKeyField;
    TZOLTEditorButtons FButtons = 0;
};

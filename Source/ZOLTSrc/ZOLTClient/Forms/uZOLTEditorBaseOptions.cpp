/*
 * Holds the button and key-field settings of an editor and tells the host when the buttons change.
 * The constructor looks for the host interface on the owner, and SetButtons calls back through it;
 * in the designer both steps are left out.
 */
#include "uZOLTEditorBaseOptions.h"

#include "uZOLTMessageBox.h"

namespace {

const TClassRegistrar EditorBaseOptionsClasses({&TZOLTEditorBaseOptions::StaticClassInfo()});

} // namespace

const TEnumInfo &ZOLTEditorButtonEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TZOLTEditorButton"),
                                {"oebSaveAndClose", "oebSaveAndAdd", "oebSave", "oebOk",
                                 "oebCancel", "oebClose", "oebHelp"});
    return info;
}

KV_BEGIN_CLASS(TZOLTEditorBaseOptions, TComponent)
    .Set(
        "Buttons", QStringLiteral("TZOLTEditorButtons"), ZOLTEditorButtonEnumInfo(),
        [](const TZOLTEditorBaseOptions &o) { return std::uint64_t(o.Buttons()); },
        [](TZOLTEditorBaseOptions &o, std::uint64_t v) { o.SetButtons(TZOLTEditorButtons(v)); })
    .Property("KeyField", &TZOLTEditorBaseOptions::KeyField, &TZOLTEditorBaseOptions::SetKeyField);
KV_END_CLASS

TZOLTEditorBaseOptions::TZOLTEditorBaseOptions(TComponent *AOwner)
    : TComponent(AOwner) {
    if (Designing())
        return;
    // This interface pointer lasts only for the constructor; the raw pointer taken from it relies
    // on the owner outliving the component.
    TInterfacePtr<IZOLTEditorOptionsCallback> callback;
    if (Supports(AOwner, callback))
        FCallback = callback.get();
    else
        ZOLTShowMessage(ClassName() +
                        QStringLiteral("Owner does not implement "
                                       "IZOLTEditorOptionsCallback and should not be a "
                                       "host for this component."));
}

TZOLTEditorBaseOptions::~TZOLTEditorBaseOptions() = default;

void TZOLTEditorBaseOptions::SetButtons(TZOLTEditorButtons Value) {
    FButtons = Value;
    // The value is stored first, so the host already reads the new set while it updates.
    if (!Designing() && FCallback)
        FCallback->UpdateButtons();
}

// Either the component or its owner being in design state counts.
bool TZOLTEditorBaseOptions::Designing() const {
    return InState(TComponentStateItem::csDesigning) ||
           (Owner() && Owner()->InState(TComponentStateItem::csDesigning));
}

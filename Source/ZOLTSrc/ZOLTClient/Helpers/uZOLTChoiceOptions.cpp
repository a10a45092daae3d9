#include "uZOLTChoiceOptions.h"

#include "uZOLTMessageBox.h"

namespace {

const TClassRegistrar ChoiceOptionsClasses({&TZOLTChoiceOptions::StaticClassInfo()});

void ShowChoiceOptionsMessage(const QString &text) {
    ZOLTShowMessage(text);
}

} // namespace

const TEnumInfo &ZOLTChoiceButtonEnumInfo() {
    static const TEnumInfo info(QStringLiteral("TZOLTChoiceButton"),
                                {"zcbYes", "zcbNo", "zcbOk", "zcbCancel", "zcbClose", "zcbHelp"});
    return info;
}

KV_BEGIN_CLASS(TZOLTChoiceOptions, TComponent)
    .Set(
        "Buttons", QStringLiteral("TZOLTChoiceButtons"), ZOLTChoiceButtonEnumInfo(),
        [](const TZOLTChoiceOptions &o) { return std::uint64_t(o.Buttons()); },
        [](TZOLTChoiceOptions &o, std::uint64_t v) { o.SetButtons(TZOLTChoiceButtons(v)); })
    .Default(0);
KV_END_CLASS

TZOLTChoiceOptions::TZOLTChoiceOptions(TComponent *AOwner)
    : TComponent(AOwner) {
    if (Designing())
        return;
    TInterfacePtr<IZOLTChoiceOptionsCallback> callback;
    if (Supports(AOwner, callback))
        FCallback = callback.get();
    else
        ShowChoiceOptionsMessage(ClassName() +
                                 QStringLiteral("Owner does not implement "
                                                "IZOLTChoiceOptionsCallback and should not be a "
                                                "host for this component."));
}

TZOLTChoiceOptions::~TZOLTChoiceOptions() = default;

void TZOLTChoiceOptions::SetButtons(TZOLTChoiceButtons Value) {
    FButtons = Value;
    if (!Designing() && FCallback)
        FCallback->UpdateButtons();
}

bool TZOLTChoiceOptions::Designing() const {
    return InState(TComponentStateItem::csDesigning) ||
           (Owner() && Owner()->InState(TComponentStateItem::csDesigning));
}

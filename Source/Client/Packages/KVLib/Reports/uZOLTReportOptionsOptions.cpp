/*
 * Holds the settings of a report-options window and passes button changes on to the window that
 * owns it. The constructor looks up the owner's callback once, SetButtons uses it later, and the
 * property table makes the log text, permission and buttons available by name. At design time the
 * callback is neither looked up nor called.
 */
#include "uZOLTReportOptionsOptions.h"

#include "uZOLTMessageBox.h"

namespace {

const TClassRegistrar ReportOptionsOptionsClasses({&TZOLTReportOptionsOptions::StaticClassInfo()});

} // namespace

const TEnumInfo &ZOLTReportOptionsButtonEnumInfo() {
    // The names follow the ordinals of the enum, which are the bit numbers of the set: orbPreview
    // is ordinal 2, so its bit value is 4.
    static const TEnumInfo info(QStringLiteral("TZOLTReportOptionsButton"),
                                {"orbGraph", "orbPrint", "orbPreview", "orbCancel", "orbHelp"});
    return info;
}

KV_BEGIN_CLASS(TZOLTReportOptionsOptions, TComponent)
    .Property("LogEntry", &TZOLTReportOptionsOptions::LogEntry,
              &TZOLTReportOptionsOptions::SetLogEntry)
    .Property("Permission", &TZOLTReportOptionsOptions::Permission,
              &TZOLTReportOptionsOptions::SetPermission)
    .Set(
        "Buttons", QStringLiteral("TZOLTReportOptionsButtons"), ZOLTReportOptionsButtonEnumInfo(),
        [](const TZOLTReportOptionsOptions &o) { return std::uint64_t(o.Buttons()); },
        [](TZOLTReportOptionsOptions &o, std::uint64_t v) {
            o.SetButtons(TZOLTReportOptionsButtons(v));
        });
KV_END_CLASS

TZOLTReportOptionsOptions::TZOLTReportOptionsOptions(TComponent *AOwner)
    : TComponent(AOwner) {
    // In the designer the owner need not implement the callback, so the message below must not
    // appear there.
    if (Designing())
        return;
    TInterfacePtr<IZOLTReportOptionsOptionsCallback> callback;
    if (Supports(AOwner, callback))
        FCallback = callback.get();
    else
        ZOLTShowMessage(ClassName() +
                        QStringLiteral("Owner does not implement "
                                       "IZOLTReportOptionsOptionsCallback and should not be a "
                                       "host for this component."));
}

TZOLTReportOptionsOptions::~TZOLTReportOptionsOptions() = default;

void TZOLTReportOptionsOptions::SetButtons(TZOLTReportOptionsButtons Value) {
    // Stored before the callback, because the window's UpdateButtons reads the set back through
    // Buttons().
    FButtons = Value;
    if (!Designing() && FCallback)
        FCallback->UpdateButtons();
}

bool TZOLTReportOptionsOptions::Designing() const {
    return InState(TComponentStateItem::csDesigning) ||
           (Owner() && Owner()->InState(TComponentStateItem::csDesigning));
}

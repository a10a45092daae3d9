#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

class TEnumInfo;
class TObject;

// The side-bar buttons of a report-options window, in bar order.
enum class TZOLTReportOptionsButton { orbGraph, orbPrint, orbPreview, orbCancel, orbHelp };
// A set of them, bit n for the button of ordinal n.
using TZOLTReportOptionsButtons = std::uint32_t;

constexpr TZOLTReportOptionsButtons
ReportOptionsButtons(std::initializer_list<TZOLTReportOptionsButton> Buttons) {
    TZOLTReportOptionsButtons result = 0;
    for (const TZOLTReportOptionsButton button : Buttons)
        result |= TZOLTReportOptionsButtons(1) << unsigned(button);
    return result;
}
constexpr bool HasReportOptionsButton(TZOLTReportOptionsButtons Buttons,
                                      TZOLTReportOptionsButton Button) {
    return (Buttons >> unsigned(Button)) & 1u;
}
KVLIB_EXPORT const TEnumInfo &ZOLTReportOptionsButtonEnumInfo();

// Preview is true for the screen.
using TZOLTReportOptionsPrintEvent = std::function<void(TObject *Sender, bool Preview)>;
using TZOLTReportOptionsCheckValidityEvent = std::function<void(TObject *Sender, bool &Valid)>;

// Implemented by the window that hosts a report-options settings component: lays out the
// buttons it asks for.
class KVLIB_EXPORT IZOLTReportOptionsOptionsCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{739FD335-A474-425B-BED6-5D8E32520979}")
    virtual void UpdateButtons() = 0;
};

#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <cstdint>
#include <initializer_list>

class TEnumInfo;

// The buttons of a choice (OK/Cancel style) dialog.
enum class TZOLTChoiceButton { zcbYes, zcbNo, zcbOk, zcbCancel, zcbClose, zcbHelp };
// A set of them, bit n for the button of ordinal n.
using TZOLTChoiceButtons = std::uint32_t;

constexpr TZOLTChoiceButtons ChoiceButtons(std::initializer_list<TZOLTChoiceButton> Buttons) {
    TZOLTChoiceButtons result = 0;
    for (const TZOLTChoiceButton button : Buttons)
        result |= TZOLTChoiceButtons(1) << unsigned(button);
    return result;
}
constexpr bool HasChoiceButton(TZOLTChoiceButtons Buttons, TZOLTChoiceButton Button) {
    return (Buttons >> unsigned(Button)) & 1u;
}
KVLIB_EXPORT const TEnumInfo &ZOLTChoiceButtonEnumInfo();

// Implemented by the form that hosts a choice options component: shows the buttons it asks for.
class KVLIB_EXPORT IZOLTChoiceOptionsCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{444B7F3A-AFA0-44FC-9CFA-A8597DDA3935}")
    virtual void UpdateButtons() = 0;
};

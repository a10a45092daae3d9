#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

class TEnumInfo;
class TObject;

// The side-bar buttons an editor may show.
enum class TZOLTEditorButton {
    oebSaveAndClose,
    oebSaveAndAdd,
    oebSave,
    oebOk,
    oebCancel,
    oebClose,
    oebHelp
};
// A set of them, bit n for the button of ordinal n.
using TZOLTEditorButtons = std::uint32_t;

constexpr TZOLTEditorButtons EditorButtons(std::initializer_list<TZOLTEditorButton> Buttons) {
    TZOLTEditorButtons result = 0;
    for (const TZOLTEditorButton button : Buttons)
        result |= TZOLTEditorButtons(1) << unsigned(button);
    return result;
}
constexpr bool HasEditorButton(TZOLTEditorButtons Buttons, TZOLTEditorButton Button) {
    return (Buttons >> unsigned(Button)) & 1u;
}
KVLIB_EXPORT const TEnumInfo &ZOLTEditorButtonEnumInfo();

using TZOLTEditorOptionsCheckValidityEvent = std::function<void(TObject *Sender, bool &Valid)>;

// Implemented by the editor that hosts an editor options component: shows the buttons it asks
// for.
class KVLIB_EXPORT IZOLTEditorOptionsCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{61C7D0E4-DC44-46A0-81AA-5C6A2DCED645}")
    virtual void UpdateButtons() = 0;
};

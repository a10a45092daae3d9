#pragma once

#include <QLatin1StringView>

// The type IDs of the application-wide messages on the message bus. Senders and receivers in
// every module compare against these, never against literals of their own:
//     if (Msg->IsType(ZOLTMessages.AppLocked)) ...
struct TZOLTMessages {
    QLatin1StringView LoginChanged;
    QLatin1StringView AppLocked;
    QLatin1StringView AppUnlocked;
};

// Compile-time constants: no start-up order, and the same texts in every library.
inline constexpr TZOLTMessages ZOLTMessages{
    QLatin1StringView("2CC2ECAC535D426B86A0C73AAF9F7F8C"),
    QLatin1StringView("4EE2BC7710DE4F14BB04740F8126DBED"),
    QLatin1StringView("D84444B64C26454EA896347DD1F07C3C"),
};

namespace ZOLTAppMessagesDetail {
// Type IDs are compared exactly: 32 upper-case hexadecimal digits, no braces or dashes.
consteval bool IsTypeID(QLatin1StringView Text) {
    if (Text.size() != 32)
        return false;
    for (char C : Text)
        if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'F')))
            return false;
    return true;
}
static_assert(IsTypeID(ZOLTMessages.LoginChanged) && IsTypeID(ZOLTMessages.AppLocked) &&
              IsTypeID(ZOLTMessages.AppUnlocked));
} // namespace ZOLTAppMessagesDetail

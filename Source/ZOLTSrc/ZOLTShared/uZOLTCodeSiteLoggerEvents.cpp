/*
 * Keeps the "Events" logger on the manager's list from static initialisation until static
 * destruction and hands it out by reference.
 */
#include "uZOLTCodeSiteLoggerEvents.h"

#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"

#include <memory>

namespace {

constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;

// Registered while the library is loaded; the manager is made first, so it outlives the unit.
struct TEventsLoggerUnit {
    std::unique_ptr<TCodeSiteLogger> Logger;

    TEventsLoggerUnit() {
        TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
        Logger = std::make_unique<TCodeSiteLogger>(QStringLiteral("Events"));
        Logger->SetCategoryColor(clWhite);
        Logger->SetCategoryFontColor(clBlack);
        Manager.Add(Logger.get());
    }
    // The body runs before the Logger member is freed, so this entry never dangles in the
    // manager's list.
    ~TEventsLoggerUnit() { ZOLTCodeSiteManager().Remove(Logger.get()); }
};

TEventsLoggerUnit &Unit() {
    // Made by whichever comes first, the initialiser below or a call from another unit's static
    // initialisation.
    static TEventsLoggerUnit Instance;
    return Instance;
}

const struct TEventsLoggerInit {
    TEventsLoggerInit() { Unit(); }
} EventsLoggerInit;

} // namespace

TCodeSiteLogger &ZOLTCodeSiteLoggerEvents() {
    return *Unit().Logger;
}

/*
 * Makes the one "Automated Test" logger, puts it on the manager's list during static
 * initialisation and takes it off again before freeing it.
 */
#include "uZOLTCodeSiteLoggerAutomatedTest.h"

#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"

#include <memory>

namespace {

constexpr TColor AutoTestWhite = 0x00FFFFFF;
constexpr TColor AutoTestBlack = 0x00000000;

struct TAutomatedTestLoggerUnit {
    std::unique_ptr<TCodeSiteLogger> Logger;

    TAutomatedTestLoggerUnit() {
        // Fetched before this constructor ends, so the manager's static is complete first and
        // destroyed later; the destructor below can still call Remove.
        TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
        Logger = std::make_unique<TCodeSiteLogger>(QStringLiteral("Automated Test"));
        Logger->SetCategoryColor(AutoTestWhite);
        Logger->SetCategoryFontColor(AutoTestBlack);
        Manager.Add(Logger.get());
    }
    ~TAutomatedTestLoggerUnit() { ZOLTCodeSiteManager().Remove(Logger.get()); }
};

TAutomatedTestLoggerUnit &AutomatedTestUnit() {
    static TAutomatedTestLoggerUnit Instance;
    return Instance;
}

const struct TAutomatedTestLoggerInit {
    TAutomatedTestLoggerInit() { AutomatedTestUnit(); }
} AutomatedTestLoggerInit;

} // namespace

TCodeSiteLogger &ZOLTCodeSiteLoggerAutomatedTest() {
    return *AutomatedTestUnit().Logger;
}

#include "uZOLTCodeSiteLoggerAutomatedTest.h"

#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"

#include <memory>

namespace {

constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;

struct TAutomatedTestLoggerUnit {
    std::unique_ptr<TCodeSiteLogger> Logger;

    TAutomatedTestLoggerUnit() {
        TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
        Logger = std::make_unique<TCodeSiteLogger>(QStringLiteral("Automated Test"));
        Logger->SetCategoryColor(clWhite);
        Logger->SetCategoryFontColor(clBlack);
        Manager.Add(Logger.get());
    }
    ~TAutomatedTestLoggerUnit() { ZOLTCodeSiteManager().Remove(Logger.get()); }
};

TAutomatedTestLoggerUnit &Unit() {
    static TAutomatedTestLoggerUnit Instance;
    return Instance;
}

const struct TAutomatedTestLoggerInit {
    TAutomatedTestLoggerInit() { Unit(); }
} AutomatedTestLoggerInit;

} // namespace

TCodeSiteLogger &ZOLTCodeSiteLoggerAutomatedTest() {
    return *Unit().Logger;
}

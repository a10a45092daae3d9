#include "uZOLTCodeSiteLoggerUpdate.h"

#include "uZOLTCodeSiteManager.h"

#include "Log/CodeSite.h"

#include <memory>

namespace {

// Registered while the library is loaded; the manager is made first, so it outlives the unit.
struct TUpdateLoggerUnit {
    std::unique_ptr<TCodeSiteLogger> Logger;

    TUpdateLoggerUnit() {
        TZOLTCodeSiteManager &Manager = ZOLTCodeSiteManager();
        Logger = std::make_unique<TCodeSiteLogger>(QStringLiteral("Update"));
        Manager.Add(Logger.get());
    }
    ~TUpdateLoggerUnit() { ZOLTCodeSiteManager().Remove(Logger.get()); }
};

TUpdateLoggerUnit &UpdateLoggerUnit() {
    static TUpdateLoggerUnit Instance;
    return Instance;
}

const struct TUpdateLoggerInit {
    TUpdateLoggerInit() { UpdateLoggerUnit(); }
} UpdateLoggerInit;

} // namespace

TCodeSiteLogger &ZOLTCodeSiteLoggerUpdate() {
    return *UpdateLoggerUnit().Logger;
}

/*
 * Prepares a module's picture store with one host store behind it, reads pictures from it, and
 * finds the file a code address was loaded from.
 */
#include "uModuleResources.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTGlobals.h"

#include "qnResImageList.h"

#include "UI/Resources.h"

#include <dlfcn.h>

void SetUpModuleImageMaster(TqnResImageMaster &Master, const QString &ModuleName) {
    Master.SetResourceHandle(ResourceModule(ModuleName));
    TqnResImageMaster *Host = nullptr;
    if (TKelvaAppGlobals *Product = KelvaAppGlobals())
        Host = Product->ResImageMasterKelva;
    // Looked at only while Host is still null, so the product's store wins and at most one link is
    // added.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); !Host && Globals)
        Host = Globals->ResImageMasterZOLT;
    if (Host)
        Master.Links()->Add()->SetMaster(Host);
}

QImage ModuleImage(TqnResImageMaster &Master, const QString &Name) {
    QImage Result;
    if (Master.RetrieveBitmap(Name, &Result))
        return Result;
    return ZOLTResImage(Name);
}

QString ModuleFileNameOf(const void *Address) {
    Dl_info Info{};
    return ::dladdr(Address, &Info) && Info.dli_fname ? QString::fromLocal8Bit(Info.dli_fname)
                                                      : QString();
}

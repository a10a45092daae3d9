#include "ZOLT.RttiLib.h"

#include "RTL/Components.h"

void ZOLTRttiLib::IterateProperties(TPersistent *Obj, const TIteratePropertiesAnonymous &Proc) {
    if (!Obj || !Proc)
        return;
    const QList<const TPropInfo *> properties = GetPropList(Obj);
    for (const TPropInfo *prop : properties)
        Proc(*prop);
}

void ZOLTRttiLib::IteratePropertiesFilterByVisibilty(TPersistent *Obj, TMemberVisibility Visibility,
                                                     const TIteratePropertiesAnonymous &Proc) {
    if (Visibility == TMemberVisibility::mvPublished)
        IterateProperties(Obj, Proc);
}

#pragma once

#include "KVLibGlobal.h"

#include <functional>

class TPersistent;
struct TPropInfo;

// The visibility sections of a class. The type information lists the published properties
// only: the others have none to visit.
enum class TMemberVisibility { mvPrivate, mvProtected, mvPublic, mvPublished };

using TIteratePropertiesAnonymous = std::function<void(const TPropInfo &Prop)>;

// Walks an object's properties through its class's type information, for example to write a
// notification payload as Name=Value lines.
class KVLIB_EXPORT ZOLTRttiLib {
public:
    ZOLTRttiLib() = delete;

    // Every property the type information lists for the object's class, inherited ones included:
    // the class's own in declaration order, then its parent's and so on up.
    static void IterateProperties(TPersistent *Obj, const TIteratePropertiesAnonymous &Proc);
    static void IteratePropertiesFilterByVisibilty(TPersistent *Obj, TMemberVisibility Visibility,
                                                   const TIteratePropertiesAnonymous &Proc);
};

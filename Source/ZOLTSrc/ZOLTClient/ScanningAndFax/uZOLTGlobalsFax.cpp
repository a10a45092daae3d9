/*
 * Asks the globals object for its fax interface, so a caller gets either a usable pointer or an
 * exception.
 */
#include "uZOLTGlobalsFax.h"

#include "uZOLTGlobals.h"

#include "RTL/SysUtils.h"

IZOLTGlobalsFax::~IZOLTGlobalsFax() = default;

TInterfacePtr<IZOLTGlobalsFax> CheckZOLTGlobalsForFaxIntf() {
    TInterfacePtr<IZOLTGlobalsFax> Fax;
    if (!Supports(ZOLTGlobals(), Fax))
        throw Exception(QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFax!"));
    return Fax;
}

/*
 * Looks up the report interface on the application globals at each call and raises rather than
 * return null, so callers need not check the result.
 */
#include "uZOLTGlobalsFastReport.h"

#include "RTL/SysUtils.h"

IZOLTGlobalsFastReport::~IZOLTGlobalsFastReport() = default;

TZOLTGlobalsFastReport::TZOLTGlobalsFastReport() = default;

TZOLTGlobalsFastReport::~TZOLTGlobalsFastReport() = default;

TInterfacePtr<IZOLTGlobalsFastReport> CheckZOLTGlobalsForFastReportIntf() {
    TInterfacePtr<IZOLTGlobalsFastReport> Intf;
    if (!ZOLTGlobals() || !Supports(ZOLTGlobals(), Intf))
        throw Exception(QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFastReportIntf!"));
    return Intf;
}

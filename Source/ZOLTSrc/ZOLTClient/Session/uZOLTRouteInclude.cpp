/*
 * Defines the routing types' out-of-line members and looks up the routing interface on the
 * application globals.
 */
#include "uZOLTRouteInclude.h"

#include "uZOLTGlobals.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

IZOLTAutoRouteCallback::~IZOLTAutoRouteCallback() = default;
IZOLTGlobalsRoute::~IZOLTGlobalsRoute() = default;

TZOLTNewRoute::TZOLTNewRoute()
    : FStream(std::make_unique<TMemoryStream>()) {
    RouteInfo.DateTime = Now();
}

TZOLTNewRoute::~TZOLTNewRoute() = default;

TInterfacePtr<IZOLTGlobalsRoute> CheckZOLTGlobalsForRouteIntf() {
    TInterfacePtr<IZOLTGlobalsRoute> Route;
    // A successful query fills Route, so the caller never receives an empty pointer.
    if (!Supports(ZOLTGlobals(), Route))
        throw Exception(QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsRoute!"));
    return Route;
}

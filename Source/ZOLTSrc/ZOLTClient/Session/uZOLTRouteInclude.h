#pragma once

#include "KVLibGlobal.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <memory>

class TMemoryStream;

// Where and how a routed document goes.
struct TZOLTRouteInfo {
    int UserID = 0;
    QString Name;
    TDateTime DateTime;
    int RouteType = 0;
    bool JustFile = false;
    QString FolderID;
    QString DetailID;
};

// A document to route: its pages in Stream, their object type and compression. Owned by the
// caller.
class KVLIB_EXPORT TZOLTNewRoute : public TObject {
public:
    // RouteInfo.DateTime is now.
    TZOLTNewRoute();
    TZOLTNewRoute(const TZOLTNewRoute &) = delete;
    TZOLTNewRoute &operator=(const TZOLTNewRoute &) = delete;
    ~TZOLTNewRoute() override;

    TMemoryStream *Stream() const { return FStream.get(); }

    QString RouteID;
    TZOLTRouteInfo RouteInfo;
    bool UseRouteInfo = false;
    int ObjTypeID = 0;
    int ObjCompID = 0;

private:
    std::unique_ptr<TMemoryStream> FStream;
};

// How the caller of an automatic route learns its outcome.
class KVLIB_EXPORT IZOLTAutoRouteCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{BE1A07CD-B503-4C14-9CAD-4CE5A8D32A9E}")
    virtual void RouteCancelled(const QString &RouteID) = 0;
    virtual void RouteCompleted(const QString &RouteID, const TZOLTRouteInfo &RouteInfo) = 0;

protected:
    ~IZOLTAutoRouteCallback() override;
};

// Document routing, as the application globals may offer it.
class KVLIB_EXPORT IZOLTGlobalsRoute : public virtual IInterface {
public:
    KV_INTERFACE_ID("{A1C970FF-76CE-4F9A-AAC3-1BA095F14F3D}")
    // NewRoute stays the caller's; AutoRouteCallback may be nil.
    virtual void SendRoute(TZOLTNewRoute *NewRoute, IZOLTAutoRouteCallback *AutoRouteCallback) = 0;

protected:
    ~IZOLTGlobalsRoute() override;
};

// The globals' routing interface; raises "ZOLTGlobals does not support IZOLTGlobalsRoute!" when
// they have none (or there are no globals).
KVLIB_EXPORT TInterfacePtr<IZOLTGlobalsRoute> CheckZOLTGlobalsForRouteIntf();

#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QList>

#include <initializer_list>

class IROMessage;
class IROTransportChannel;
class TRORemoteService;

// The session's service list: the remote-service components that follow the current
// connection. A registered component is pointed at the current channel and message at once,
// and again at every change of connection, so a service client made before or after a
// connection always calls the server the session has now. The list does not own the
// components and does not check for duplicates.
class KVLIB_EXPORT TZOLTServiceList {
public:
    TZOLTServiceList();
    TZOLTServiceList(const TZOLTServiceList &) = delete;
    TZOLTServiceList &operator=(const TZOLTServiceList &) = delete;
    ~TZOLTServiceList();

    // Appends each and points it at the current channel and message.
    void RegisterServices(std::initializer_list<TRORemoteService *> Services);
    // Removes one occurrence of each; the components themselves are untouched.
    void UnregisterServices(std::initializer_list<TRORemoteService *> Services);
    // Points every listed service, in list order, at the current channel and message.
    void UpdateServices();
    void SetupService(TRORemoteService *Service) const;

    // The session's connection changed (empty for none): every listed service follows.
    void SetCurrent(const TInterfacePtr<IROMessage> &Message,
                    const TInterfacePtr<IROTransportChannel> &Channel);
    TInterfacePtr<IROMessage> Message() const;
    TInterfacePtr<IROTransportChannel> Channel() const;

    int Count() const { return int(FServices.size()); }
    TRORemoteService *Services(int Index) const { return FServices.at(Index); }

private:
    QList<TRORemoteService *> FServices;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
};

// The process's service list, which the session globals keep current; nullptr once the process
// has finalised it, so a service client freed late does not touch it.
KVLIB_EXPORT TZOLTServiceList *ZOLTServiceList();

// A window's or module's own component joins the process's list while there is one; Joined
// remembers it, so that leaving takes it out once and only when it joined.
KVLIB_EXPORT void ZOLTJoinServiceList(TRORemoteService &Service, bool &Joined);
KVLIB_EXPORT void ZOLTLeaveServiceList(TRORemoteService &Service, bool &Joined);

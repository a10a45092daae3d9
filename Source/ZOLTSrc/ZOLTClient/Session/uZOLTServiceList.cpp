/*
 * Keeps the registered remote services pointed at the session's current channel and message.
 * SetCurrent stores a new pair and passes it to the listed services, while registering applies the
 * stored pair at once. The process-wide list is made on first use, and a flag tells late callers
 * that it is gone.
 */
#include "uZOLTServiceList.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RO/Proxy.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcZOLTServices, "kelva.session.services", QtInfoMsg)

namespace {

// Trivially destructible, so it can still be read after the list itself is gone.
bool ServiceListGone = false;

struct TServiceListHolder {
    TZOLTServiceList List;
    // This body runs before List is destroyed, so the flag is already set while the list's members
    // go away.
    ~TServiceListHolder() { ServiceListGone = true; }
};

} // namespace

TZOLTServiceList *ZOLTServiceList() {
    if (ServiceListGone)
        return nullptr;
    static TServiceListHolder Holder;
    return &Holder.List;
}

void ZOLTJoinServiceList(TRORemoteService &Service, bool &Joined) {
    if (TZOLTServiceList *List = ZOLTServiceList()) {
        List->RegisterServices({&Service});
        Joined = true;
    }
}

void ZOLTLeaveServiceList(TRORemoteService &Service, bool &Joined) {
    // A second leave, or one without a join, ends here and cannot remove another registration of
    // the same component.
    if (!Joined)
        return;
    Joined = false;
    if (TZOLTServiceList *List = ZOLTServiceList())
        List->UnregisterServices({&Service});
}

TZOLTServiceList::TZOLTServiceList() = default;

TZOLTServiceList::~TZOLTServiceList() = default;

void TZOLTServiceList::RegisterServices(std::initializer_list<TRORemoteService *> Services) {
    for (TRORemoteService *Service : Services) {
        qCDebug(lcZOLTServices) << "RegisterServices!!" << Service->ServiceName();
        FServices.append(Service);
        SetupService(Service);
    }
}

void TZOLTServiceList::UnregisterServices(std::initializer_list<TRORemoteService *> Services) {
    for (TRORemoteService *Service : Services) {
        qCDebug(lcZOLTServices) << "UnregisterServices!!" << Service->ServiceName();
        // A component registered twice needs two removals. It keeps its last channel and message
        // after leaving.
        FServices.removeOne(Service);
    }
}

void TZOLTServiceList::UpdateServices() {
    for (TRORemoteService *Service : FServices)
        SetupService(Service);
}

void TZOLTServiceList::SetupService(TRORemoteService *Service) const {
    Service->SetChannel(FChannel);
    Service->SetMessage(FMessage);
}

void TZOLTServiceList::SetCurrent(const TInterfacePtr<IROMessage> &Message,
                                  const TInterfacePtr<IROTransportChannel> &Channel) {
    // Both are stored before the update, so no service gets a new message with an old channel.
    FMessage = Message;
    FChannel = Channel;
    UpdateServices();
}

TInterfacePtr<IROMessage> TZOLTServiceList::Message() const {
    return FMessage;
}

TInterfacePtr<IROTransportChannel> TZOLTServiceList::Channel() const {
    return FChannel;
}

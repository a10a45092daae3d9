#include "uZOLTLongProcessQueueSvcClient.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTGlobals.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <memory>

namespace {

std::unique_ptr<TZOLTProcessIDs> ProcessIDs(const QString &ProcessID) {
    auto IDs = std::make_unique<TZOLTProcessIDs>();
    IDs->Add(ProcessID);
    return IDs;
}

} // namespace

// TZOLTLongProcessQueueSvcClient

KV_DEFINE_CLASS(TZOLTLongProcessQueueSvcClient, TZOLTROSvcClientDataModule)

TZOLTLongProcessQueueSvcClient::TZOLTLongProcessQueueSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner) {}

TZOLTLongProcessQueueSvcClient::~TZOLTLongProcessQueueSvcClient() = default;

TInterfacePtr<IZOLTLongProcessQueueSvc>
TZOLTLongProcessQueueSvcClient::LongProcessQueueSvc() const {
    return Svc<IZOLTLongProcessQueueSvc>();
}

// TZOLTLongProcQueueMessageStatus

TZOLTLongProcQueueMessageStatus::TZOLTLongProcQueueMessageStatus(TZOLTLongProcessStatus *AStatus)
    : TZOLTMessage(QString(ZOLTLongProcQueueMessageStatusID))
    , Status(AStatus) {}

TZOLTLongProcQueueMessageStatus::~TZOLTLongProcQueueMessageStatus() = default;

// TZOLTLongProcessQueueEventHandler

TZOLTLongProcessQueueEventHandler::~TZOLTLongProcessQueueEventHandler() = default;

void TZOLTLongProcessQueueEventHandler::NeedEventIDs(QStringList &List) {
    List << QLatin1String(EventID);
}

void TZOLTLongProcessQueueEventHandler::SpecificStatusChanged(TZOLTLongProcessStatus *Status) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("SpecificStatusChanged"));
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(
            nullptr, new TZOLTLongProcQueueMessageStatus(Status), true);
}

TInterfacePtr<IZOLTLongProcessQueueSvc> TZOLTLongProcessQueueEventHandler::SessionQueueSvc() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->InheritsFrom(TKelvaAppGlobals::StaticClassInfo()))
        if (const auto &Svc = static_cast<TKelvaAppGlobals *>(Globals)->LongProcessQueueSvc)
            return Svc;
    throw Exception(QStringLiteral("TZOLTLongProcessQueueEventHandler: the session has no "
                                   "connection to a server"));
}

// TZOLTLongProcessQueueAllEventHandler

TZOLTLongProcessQueueAllEventHandler::~TZOLTLongProcessQueueAllEventHandler() = default;

void TZOLTLongProcessQueueAllEventHandler::Init() {
    TZOLTLongProcessQueueEventHandler::Init();
    try {
        SessionQueueSvc()->RegisterForAllProcessesStatus();
    } catch (...) {
        TZOLTLongProcessQueueEventHandler::Uninit();
        throw;
    }
}

void TZOLTLongProcessQueueAllEventHandler::Uninit() {
    TZOLTLongProcessQueueEventHandler::Uninit();
    // The last Free of a handler must not fail because the server has gone.
    try {
        SessionQueueSvc()->UnregisterForAllProcessesStatus();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("UnregisterForAllProcessesStatus"), E);
    }
}

// TZOLTLongProcessQueueSpecificEventHandler

TZOLTLongProcessQueueSpecificEventHandler::~TZOLTLongProcessQueueSpecificEventHandler() = default;

void TZOLTLongProcessQueueSpecificEventHandler::AddInterestedProcessID(const QString &ProcessID) {
    SessionQueueSvc()->RegisterForProcessStatus(ProcessIDs(ProcessID).get());
}

void TZOLTLongProcessQueueSpecificEventHandler::RemoveInterestedProcessID(
    const QString &ProcessID) {
    SessionQueueSvc()->UnregisterForProcessStatus(ProcessIDs(ProcessID).get());
}

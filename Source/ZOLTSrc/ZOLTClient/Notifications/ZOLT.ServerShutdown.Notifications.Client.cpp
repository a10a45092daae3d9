/*
 * Offers "Cancel Shutdown" on the server's shutdown notifications. A static registrar hands over
 * the handler class when this unit's statics are initialised; the handler supplies the plug-in ID,
 * the payload class and the action classes, and the action calls the general server service.
 */
#include "ZOLT.ServerShutdown.Notifications.Client.h"

#include "uZOLTGeneralServerSvcClient.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/SysUtils.h"

// TZOLTServerShutdownNotificationsClientHandler

QString TZOLTServerShutdownNotificationsClientHandler::PlugInID() {
    return QString(TZOLTServerShutdownNotificationsConsts::InitUpd::PlugInID);
}

TZOLTNotificationsDataClass TZOLTServerShutdownNotificationsClientHandler::NotificationDataClass() {
    return &ZOLTNotificationsDataClassOf<TZOLTServerShutdownNotificationsData>;
}

void TZOLTServerShutdownNotificationsClientHandler::FillActionClassList(
    TZOLTNotificationClientActionClassList &List) {
    // Without this call, any actions the base handler contributes would be missing from the list.
    TZOLTNotificationClientHandler::FillActionClassList(List);
    List.Add(ZOLTNotificationClientActionClassOf<
             TZOLTServerShutdownNotificationsClientActionCancelShutdown>());
}

// TZOLTServerShutdownNotificationsClientActionCancelShutdown

QString TZOLTServerShutdownNotificationsClientActionCancelShutdown::ActionDesc() {
    return QStringLiteral("Cancel Shutdown");
}

void TZOLTServerShutdownNotificationsClientActionCancelShutdown::DoExecute(
    TZOLTNotificationsData *Data, bool &) {
    // The cast gives null for a null Data as well as for another payload type, so both raise
    // before the server is contacted. Nothing is read from the payload.
    if (!dynamic_cast<TZOLTServerShutdownNotificationsData *>(Data))
        throw EAssertionFailed(QStringLiteral("The data of a shutdown notification is a "
                                              "TZOLTServerShutdownNotificationsData"));
    TZOLTGeneralServerSvcClient Client;
    Client.GeneralServerSvc()->CancelShutdown();
}

namespace {

const TZOLTNotificationClientHandlerRegistrar ServerShutdownHandlerRegistrar(
    ZOLTNotificationClientHandlerClassOf<TZOLTServerShutdownNotificationsClientHandler>());

} // namespace

// The client's services on an administrator's session of the demo practice of a running
// KVLocalServer: what the client's end-to-end tests stand on (needs KVLib and
// KVLocalServerCore).

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTServiceList.h"

// False when the practice or the login failed; the service list then points nowhere new.
inline bool ConnectToDemoPractice(LocalServerFixture &Server, TInterfacePtr<IROMessage> &Message,
                                  TInterfacePtr<IROTransportChannel> &Channel) {
    if (!ApplyPatientDemoPractice(Server))
        return false;
    Message = Server.CreateMessage();
    Channel = Server.CreateChannel();
    if (!LocalServerLogin::LogInAsAdministrator(*CoLoginSvc::Create(Message, Channel), Server))
        return false;
    ZOLTServiceList()->SetCurrent(Message, Channel);
    return true;
}

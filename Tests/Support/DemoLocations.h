// The demo practice's locations on KVLocalServer, as another workstation reads and writes
// them: the table "Locations" of the demo data service, over a session's message and channel.

#pragma once

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

struct TDemoLocations {
    TDemoLocations(const TInterfacePtr<IROMessage> &Message,
                   const TInterfacePtr<IROTransportChannel> &Channel)
        : Service(Message, Channel) {
        Service.SetServiceName(QStringLiteral("DemoDataSvc"));
        Adapter.SetRemoteService(&Service);
        Table.SetLogicalName(QStringLiteral("Locations"));
        Table.SetRemoteDataAdapter(&Adapter);
    }

    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
};

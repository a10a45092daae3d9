// The demo practice's locations on KVLocalServer, as another workstation reads and writes
// them: the table "Locations" of the demo data service, over a session's message and channel.

#pragma once

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <QStringList>

struct TDemoLocations {
    TDemoLocations(const TInterfacePtr<IROMessage> &Message,
                   const TInterfacePtr<IROTransportChannel> &Channel)
        : Service(Message, Channel) {
        Service.SetServiceName(QStringLiteral("DemoDataSvc"));
        Adapter.SetRemoteService(&Service);
        Table.SetLogicalName(QStringLiteral("Locations"));
        Table.SetRemoteDataAdapter(&Adapter);
    }

    // The locations' data ID, as their editors and managers are registered under it.
    static inline const QString DataID = QStringLiteral("3C5D7E9F1A2B4C6D8E0F1A3B5C7D9E1F");

    // Every stored location as "ID|name|city".
    QStringList Rows() {
        Table.Open();
        QStringList rows;
        for (Table.First(); !Table.Eof(); Table.Next())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(Table.FieldByName(QStringLiteral("LOCATIONID"))->AsString(),
                             Table.FieldByName(QStringLiteral("LOCATIONNAME"))->AsString(),
                             Table.FieldByName(QStringLiteral("CITY"))->AsString());
        return rows;
    }

    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
};

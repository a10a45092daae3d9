#pragma once

// Checks of a module's server library on the local server: an operation it has not built
// answers as not supported and the proxy goes on; the login's plug-in check passes a client whose
// check list holds the module's entry against a server that offers the library and fails, naming
// the module's file, against one that does not.

#include "LocalPlugIns.h"
#include "ContractOperationRows.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTPlugInCheckList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

// A table as a window reads and writes it: through a remote adapter on the service, named as the
// caller spells it.
struct TRemoteServiceTable {
    TRemoteServiceTable(LocalServerLogin::TSession &session, const QString &serviceName,
                        const QString &tableName)
        : Service(session.Message, session.Channel) {
        Service.SetServiceName(serviceName);
        Adapter.SetRemoteService(&Service);
        Table.SetLogicalName(tableName);
        Table.SetRemoteDataAdapter(&Adapter);
    }
    TRORemoteService Service;
    TDARemoteDataAdapter Adapter;
    TDAMemDataTable Table;
};

// The operation answers "not supported" twice through one proxy of the session.
inline void ExpectNotSupportedAndTheProxyGoesOn(LocalServerLogin::TSession &session,
                                                const TContractOperationRow &row) {
    const QString name = row.Service + u'.' + row.Operation;
    SCOPED_TRACE(name.toStdString());
    const TInterfacePtr<IInterface> proxy =
        FindProxyClass(row.IID)(session.Message, session.Channel);
    const QString expected = QStringLiteral("EROException: The operation ") + name +
                             QStringLiteral(" is not supported by this server");
    EXPECT_EQ(LocalServerLogin::Raised([&] { row.Call(proxy.get()); }), expected);
    EXPECT_EQ(LocalServerLogin::Raised([&] { row.Call(proxy.get()); }), expected);
}

// A client's check list with one module, as the login sends it.
inline void AddModuleEntry(TLoginPlugIns &plugIns, const QString &plugInID,
                           const QString &moduleFile) {
    TLoginPlugIn *module = plugIns.Add();
    module->SetID(plugInID);
    module->SetModuleName(QStringLiteral("/opt/kelva/plugins/") + moduleFile);
}

// Through the server's login, in the session.
inline void ExpectThePlugInCheckPasses(LocalServerLogin::TSession &session, const QString &plugInID,
                                       const QString &moduleFile) {
    TLoginPlugIns plugIns;
    AddModuleEntry(plugIns, plugInID, moduleFile);
    bool success = false;
    QString failed = QStringLiteral("left over");
    CoLoginSvc::Create(session.Message, session.Channel)->PlugInCheck(&plugIns, success, failed);
    EXPECT_TRUE(success);
    EXPECT_EQ(failed.toStdString(), "");
}

// Against a list of offered libraries without the module's, then with it (its ID in another
// letter case).
inline void ExpectTheCheckNamesTheModuleUntilItsLibraryIsOffered(const QString &plugInID,
                                                                 const QString &moduleFile,
                                                                 const QString &library) {
    TLoginPlugIns plugIns;
    AddModuleEntry(plugIns, plugInID, moduleFile);
    TZOLTServerPlugInCheckList offered;
    QString failed;
    EXPECT_FALSE(CheckClientPlugIns(offered, &plugIns, failed));
    EXPECT_TRUE(failed.endsWith(QStringLiteral("\r\n") + moduleFile)) << failed.toStdString();
    offered.AddToList(plugInID.toLower(), library);
    EXPECT_TRUE(CheckClientPlugIns(offered, &plugIns, failed));
    EXPECT_EQ(failed.toStdString(), "");
}

// The client's services on an administrator's session of the demo practice of a running
// KVLocalServer: what the client's end-to-end tests stand on (needs KVLib and
// KVLocalServerCore).

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"

#include "KVSvrCore_Intf.h"
#include "uLegacyData.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include <QLocale>

#include <gtest/gtest.h>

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

// A test on the demo practice in US English with the test's globals set; the rows a test wrote
// inside a transaction are rolled back after it.
template <class TGlobals> class TDemoPracticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(ConnectToDemoPractice(FServer, FMessage, FChannel));
        SetZOLTGlobals(&FGlobals);
    }
    void TearDown() override {
        SetZOLTGlobals(nullptr);
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    LocalServerFixture FServer;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
    TGlobals FGlobals;
};

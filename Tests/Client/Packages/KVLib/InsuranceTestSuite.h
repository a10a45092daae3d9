// One KVLocalServer and its administrator's session for a suite of insurance window tests:
// the session current for data access and new keys, the insurance service on it, and the
// server's database file opened beside it.

#pragma once

#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "ServerKeyGlobals.h"

#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include <QString>
#include <QStringList>

struct TInsuranceTestSession : LocalServerLogin::TSession {
    using LocalServerLogin::TSession::TSession;
    TInterfacePtr<IInsuranceSvc> InsuranceSvc() const {
        return CoInsuranceSvc::Create(Message, Channel);
    }
};

class TInsuranceTestSuite
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               TInsuranceTestSession> {
protected:
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
};

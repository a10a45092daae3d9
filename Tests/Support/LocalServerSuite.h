// One KVLocalServer and one administrator's session for a whole test suite. The suite's cases
// run one after another in one process (Tests/Support/testrun.py keeps a suite whole), so they
// share the server's data: a case that changes what a later one reads puts it back or uses rows
// of its own.

#pragma once

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include <gtest/gtest.h>

// TBase is the suite's own base fixture; TAdminSession is made on the server with the server
// alone (LocalServerLogin::TSession logs in as the administrator from the product's client).
template <class TBase = ::testing::Test, class TAdminSession = LocalServerLogin::TSession>
class TLocalServerSuite : public TBase {
public:
    static inline LocalServerFixture *Server = nullptr;
    static inline TAdminSession *Admin = nullptr;

protected:
    static void SetUpTestSuite() {
        Server = new LocalServerFixture;
        Admin = new TAdminSession(*Server);
    }
    static void TearDownTestSuite() {
        delete Admin;
        Admin = nullptr;
        delete Server;
        Server = nullptr;
    }
    // A test whose session did not log in stops here, with its base fixture set up.
    void SetUp() override {
        TBase::SetUp();
        ASSERT_TRUE(Admin->LoggedIn);
    }
};

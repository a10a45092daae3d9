// The insurance suite's server and administrator, with a second session as the front desk,
// whose group holds only the rights a test gives it.
#pragma once

#include "InsuranceTestSuite.h"

class TFrontDeskTestSuite : public TInsuranceTestSuite {
protected:
    static void SetUpTestSuite() {
        TInsuranceTestSuite::SetUpTestSuite();
        FrontDesk = new TInsuranceTestSession(
            *Server, QStringLiteral("frontdesk"),
            LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    }
    static void TearDownTestSuite() {
        delete FrontDesk;
        FrontDesk = nullptr;
        TInsuranceTestSuite::TearDownTestSuite();
    }

    static inline TInsuranceTestSession *FrontDesk = nullptr;
};

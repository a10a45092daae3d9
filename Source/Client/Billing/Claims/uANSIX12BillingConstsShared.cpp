/*
 * Holds the fixed IDs and descriptions of the four X12 billing sets in one read-only object that
 * callers share by reference.
 */
#include "uANSIX12BillingConstsShared.h"

TANSIX12BillingConstsSharedServer::TANSIX12BillingConstsSharedServer()
    : ANSI276{QStringLiteral("03729FA0C0CE4EF0A165AD75B8EE3EA7"), QStringLiteral("ANSI X12 276"),
              QStringLiteral("ANSIX12276")}
    , ANSI277{QStringLiteral("A2CB2440C8EF4525B226D23956607187"), QStringLiteral("ANSI X12 277"),
              QStringLiteral("ANSIX12277")}
    , ANSI835{QStringLiteral("3CD028334576493FB88C932C6528076E"), QStringLiteral("ANSI X12 835"),
              QStringLiteral("ANSIX12835")}
    , ANSI837{QStringLiteral("B412BC35E4484F2DA414CC7927645996"), QStringLiteral("ANSI X12 837"),
              QStringLiteral("ANSIX12837")} {}

const TANSIX12BillingConstsSharedServer &ANSIX12BillingConstsSharedServer() {
    // C++ builds a function's static once, even if several threads make the first call together.
    // Callers must not free it.
    static const TANSIX12BillingConstsSharedServer Consts;
    return Consts;
}

#pragma once

#include <QString>

// The X12 billing sets: their plug-in IDs, descriptions and the EDI file-type IDs that EDI file
// records and scripts name.
struct TANSIX12BillingConstsSharedSet {
    QString PlugInID;
    QString Description;
    QString EDIFileTypeID;
};

class TANSIX12BillingConstsSharedServer {
public:
    TANSIX12BillingConstsSharedServer();

    const TANSIX12BillingConstsSharedSet ANSI276;
    const TANSIX12BillingConstsSharedSet ANSI277;
    const TANSIX12BillingConstsSharedSet ANSI835;
    const TANSIX12BillingConstsSharedSet ANSI837;
};

// Made on first use, freed when the module unloads.
const TANSIX12BillingConstsSharedServer &ANSIX12BillingConstsSharedServer();

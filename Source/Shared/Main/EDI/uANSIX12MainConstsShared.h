#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uEDIConstList.h"

#include <QString>

#include <memory>

// The X12 sets of the EDI framework: their descriptions and the EDI file-type IDs that EDI file
// records and EDI profiles store.
struct KVCORE_EXPORT TANSIX12MainConstsSharedSet {
    QString Description;
    QString EDIFileTypeID;
};
struct KVCORE_EXPORT TANSIX12MainConstsShared270 : TANSIX12MainConstsSharedSet {
    TANSIX12MainConstsShared270();
};
struct KVCORE_EXPORT TANSIX12MainConstsShared271 : TANSIX12MainConstsSharedSet {
    TANSIX12MainConstsShared271();
};
struct KVCORE_EXPORT TANSIX12MainConstsShared999 : TANSIX12MainConstsSharedSet {
    TANSIX12MainConstsShared999();
};

// The envelope options an EDI profile stores as Name=Value lines.
class KVCORE_EXPORT TANSIX12MainConstsSharedSharedOptions : public TEDIConstListStr {
public:
    TANSIX12MainConstsSharedSharedOptions();
    ~TANSIX12MainConstsSharedSharedOptions() override;

    TZOLTConstItemStr *const SecurityInformation = Item(0);
    TZOLTConstItemStr *const InterchangeSenderID = Item(1);
    TZOLTConstItemStr *const InterchangeReceiverID = Item(2);
    TZOLTConstItemStr *const ApplicationSendersCode = Item(3);
    TZOLTConstItemStr *const ApplicationReceiversCode = Item(4);
    TZOLTConstItemStr *const TestMode = Item(5);
};

class KVCORE_EXPORT TANSIX12MainConstsSharedShared {
public:
    TANSIX12MainConstsSharedShared();
    ~TANSIX12MainConstsSharedShared();

    const std::unique_ptr<TANSIX12MainConstsSharedSharedOptions> Options;
};

class KVCORE_EXPORT TANSIX12MainConstsSharedServer : public TZOLTConst {
public:
    TANSIX12MainConstsSharedServer();
    ~TANSIX12MainConstsSharedServer() override;

    const TANSIX12MainConstsShared270 ANSI270;
    const TANSIX12MainConstsShared271 ANSI271;
    const TANSIX12MainConstsShared999 ANSI999;
    const TANSIX12MainConstsSharedShared Shared;
};

// Made on first use.
KVCORE_EXPORT TANSIX12MainConstsSharedServer &ANSIX12MainConstsSharedServer();

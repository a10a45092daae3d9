#pragma once

#include "ZOLT.ConstHelper.h"

#include <QString>

// A records request's status.
class TRecordsRequestConstsSharedStatus : public TZOLTConstItemList {
public:
    explicit TRecordsRequestConstsSharedStatus(TZOLTConsts *Owner);
    ~TRecordsRequestConstsSharedStatus() override;
};

class TRecordsRequestConstsShared : public TZOLTConsts {
public:
    TRecordsRequestConstsShared();
    ~TRecordsRequestConstsShared() override;

    TRecordsRequestConstsSharedStatus *const Status;
};

// Made on first use, freed when the module unloads.
class RecordsRequestConstsShared : public TZOLTConstsFactory<TRecordsRequestConstsShared> {};

namespace RecordsRequestIncludeShared {
// "RECORDSREQUEST", the record's data ID; "Records Request", its name.
QString DataID();
QString DataName(bool Capitalised);
} // namespace RecordsRequestIncludeShared

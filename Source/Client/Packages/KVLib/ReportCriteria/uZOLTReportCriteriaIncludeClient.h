#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

class TZOLTDataList;

// A criterion that can say whether its choice is complete.
class KVLIB_EXPORT IZOLTReportCriteria : public virtual IInterface {
public:
    KV_INTERFACE_ID("{1A01B0ED-8E2F-42FA-8F3F-DC1AC6D90DBE}")
    virtual bool CheckValidity() = 0;
};

// A criterion whose choice can be kept in, and read back from, a data list.
class KVLIB_EXPORT IZOLTReportCriteriaPersistent : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6D3EFA12-1146-49E6-86EC-01FC6DD5CE20}")
    virtual void ReadSettings(TZOLTDataList *DataList) = 0;
    virtual void WriteSettings(TZOLTDataList *DataList) = 0;
};

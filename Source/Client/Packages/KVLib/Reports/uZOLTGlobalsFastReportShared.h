#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

// What the application globals keep for reports: the gray of shaded rows and the report folder.
class KVLIB_EXPORT IZOLTGlobalsFastReport : public virtual IInterface {
public:
    KV_INTERFACE_ID("{C588594D-347E-4538-AD16-E3A35C4CC988}")
    virtual void SetFRGrayColor(std::int32_t Value) = 0;
    virtual std::int32_t GetFRGrayColor() = 0;
    virtual void SetFRReportDir(const QString &Value) = 0;
    virtual QString GetFRReportDir() = 0;

protected:
    ~IZOLTGlobalsFastReport() override;
};

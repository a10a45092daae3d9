/*
 * Keeps the report gray and the report folder in two plain members and serves them through
 * IZOLTGlobalsFastReport; a getter returns just what its setter stored last.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsFastReportShared.h"

// The globals plug-in that answers IZOLTGlobalsFastReport.
class KVLIB_EXPORT TZOLTGlobalsFastReport : public TZOLTGlobalsPlugIn,
                                            public IZOLTGlobalsFastReport {
    KV_INTERFACES(TZOLTGlobalsPlugIn, IZOLTGlobalsFastReport)

public:
    TZOLTGlobalsFastReport();
    ~TZOLTGlobalsFastReport() override;

    void SetFRGrayColor(std::int32_t Value) override { FGrayColor = Value; }
    std::int32_t GetFRGrayColor() override { return FGrayColor; }
    void SetFRReportDir(const QString &Value) override { FReportDir = Value; }
    QString GetFRReportDir() override { return FReportDir; }

private:
    // 192 in each of the three channels, so the value reads the same in RGB and in BGR order.
    std::int32_t FGrayColor = 0xC0C0C0; // silver
    // Empty until SetFRReportDir is called.
    QString FReportDir;
};

// The globals' interface; raises "ZOLTGlobals does not support IZOLTGlobalsFastReportIntf!".
KVLIB_EXPORT TInterfacePtr<IZOLTGlobalsFastReport> CheckZOLTGlobalsForFastReportIntf();

/*
 * Declares the options window that TfrmReportOptionsFastReportServerSideMain builds on; its one
 * change to the base is the choice of helper.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptionsFastReportServerSide.h"

// The program's server-side report options: the program's helper.
class KVLIB_EXPORT TfrmReportOptionsFastReportServerSide
    : public TfrmZOLTReportOptionsFastReportServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsFastReportServerSide, TfrmZOLTReportOptionsFastReportServerSide)

public:
    using TfrmZOLTReportOptionsFastReportServerSide::TfrmZOLTReportOptionsFastReportServerSide;
    ~TfrmReportOptionsFastReportServerSide() override;

    // Returns a new object on each call and keeps no pointer to it.
    TZOLTReportFastReportServerSideHelper *NeedReportServerSideHelper() override;
};

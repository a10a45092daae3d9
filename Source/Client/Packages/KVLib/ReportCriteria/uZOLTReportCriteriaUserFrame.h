#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportCriteriaFrame.h"

class QGroupBox;
class QLabel;
class TUserSelectDataFrame;
class TZOLTReportCriteriaUser;

// A report's user criterion from the user lookup, whose first row stands for all users.
class KVLIB_EXPORT TZOLTReportCriteriaUserFrame : public TZOLTReportCriteriaFrame {
    Q_OBJECT
    KV_CLASS(TZOLTReportCriteriaUserFrame, TZOLTReportCriteriaFrame)

public:
    explicit TZOLTReportCriteriaUserFrame(TComponent *AOwner);
    ~TZOLTReportCriteriaUserFrame() override;

    void AfterConstruction() override;
    void FillCriteria(TZOLTReportCriteriaUser *Criteria) const;
    // Nothing is chosen.
    bool CheckIsNull() const;

    QGroupBox *grpUser = nullptr;
    QLabel *lblUser = nullptr;
    TUserSelectDataFrame *UserSelectDataFrame = nullptr;
};

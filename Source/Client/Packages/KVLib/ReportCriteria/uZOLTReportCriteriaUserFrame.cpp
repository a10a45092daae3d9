/*
 * Fills a report's user criterion from a user lookup with an all row. It derives from the plain
 * criteria frame, so it makes its own lookup, finishes its construction and tests its key itself.
 */
#include "uZOLTReportCriteriaUserFrame.h"

#include "uCommonSelectDataFrames.h"

#include "ZOLTServerReportLib_Intf.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TZOLTReportCriteriaUserFrame, TZOLTReportCriteriaFrame)

TZOLTReportCriteriaUserFrame::TZOLTReportCriteriaUserFrame(TComponent *AOwner)
    : TZOLTReportCriteriaFrame(AOwner) {
    UserSelectDataFrame = new TUserSelectDataFrame(this);
    UserSelectDataFrame->SetName(QStringLiteral("UserSelectDataFrame"));
    UserSelectDataFrame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    grpUser = PlaceLabelledGroup(QStringLiteral("User"), QStringLiteral("Select a User"),
                                 UserSelectDataFrame, lblUser);
}

TZOLTReportCriteriaUserFrame::~TZOLTReportCriteriaUserFrame() = default;

void TZOLTReportCriteriaUserFrame::AfterConstruction() {
    // The lookup is completed before the base runs SetDefaults, the same order as in
    // TReportCriteriaLookupFrame.
    UserSelectDataFrame->AfterConstruction();
    TZOLTReportCriteriaFrame::AfterConstruction();
}

void TZOLTReportCriteriaUserFrame::FillCriteria(TZOLTReportCriteriaUser *Criteria) const {
    const int Key = UserSelectDataFrame->DataIDInteger();
    // Only the all row's key counts as all here; a caller asks CheckIsNull whether anything is
    // chosen.
    const bool All = Key == -1;
    Criteria->SetAllUsers(All);
    if (All)
        return;
    Criteria->SetUserID(Key);
    Criteria->SetUserName(UserSelectDataFrame->DataName());
}

bool TZOLTReportCriteriaUserFrame::CheckIsNull() const {
    return UserSelectDataFrame->CheckIsNull();
}

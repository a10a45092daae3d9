/*
 * Lets a report be limited to one user or run for all of them, and writes that choice into a
 * criteria object. The constructor builds the picker with an all row, AfterConstruction starts the
 * picker before the base class sets defaults, and FillCriteria later turns the picked key into
 * criteria fields.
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
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    grpUser = new QGroupBox(QStringLiteral("User"), this);
    auto *Group = new QVBoxLayout(grpUser);
    lblUser = new QLabel(QStringLiteral("Select a User"), grpUser);
    UserSelectDataFrame = new TUserSelectDataFrame(this);
    UserSelectDataFrame->SetName(QStringLiteral("UserSelectDataFrame"));
    UserSelectDataFrame->SetParent(grpUser);
    UserSelectDataFrame->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    lblUser->setBuddy(UserSelectDataFrame);
    Group->addWidget(lblUser);
    Group->addWidget(UserSelectDataFrame);
    Layout->addWidget(grpUser);
}

TZOLTReportCriteriaUserFrame::~TZOLTReportCriteriaUserFrame() = default;

void TZOLTReportCriteriaUserFrame::AfterConstruction() {
    UserSelectDataFrame->AfterConstruction();
    TZOLTReportCriteriaFrame::AfterConstruction();
}

void TZOLTReportCriteriaUserFrame::FillCriteria(TZOLTReportCriteriaUser *Criteria) const {
    // Key -1 is the all row: AllUsers becomes true and the ID and name stay as they were, so
    // AllUsers has to be read first. Key 12 sets AllUsers to false, then UserID to 12 and the
    // picked name.
    const int Key = UserSelectDataFrame->DataIDInteger();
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

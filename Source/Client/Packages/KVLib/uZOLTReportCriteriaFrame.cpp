/*
 * Gives report criteria panels their common start and offers a variant built around a single
 * lookup. The variant takes a function that makes the select-data frame, puts that frame in a
 * captioned group and answers questions about the selection by asking it.
 */
#include "uZOLTReportCriteriaFrame.h"

#include "uZOLTSelectDataFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TZOLTReportCriteriaFrame, TZOLTFrame)

TZOLTReportCriteriaFrame::TZOLTReportCriteriaFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {}

TZOLTReportCriteriaFrame::~TZOLTReportCriteriaFrame() = default;

void TZOLTReportCriteriaFrame::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    // Runs after the constructors, so SetDefaults finds the controls already built.
    SetDefaults();
}

void TZOLTReportCriteriaFrame::SetDefaults() {}

KV_DEFINE_CLASS(TReportCriteriaLookupFrame, TZOLTReportCriteriaFrame)

TReportCriteriaLookupFrame::TReportCriteriaLookupFrame(
    TComponent *AOwner, const QString &GroupCaption, const QString &LabelCaption,
    const std::function<TZOLTSelectDataFrame *(TComponent *)> &NewLookup)
    : TZOLTReportCriteriaFrame(AOwner)
    , FLookup(NewLookup(this)) {
    // FLookup was made in the initialiser list, with this frame as its owner and before the group
    // box existed; it is moved into the group further down.
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    grpLookup = new QGroupBox(GroupCaption, this);
    auto *Group = new QVBoxLayout(grpLookup);
    lblLookup = new QLabel(LabelCaption, grpLookup);
    Group->addWidget(lblLookup);
    FLookup->SetParent(grpLookup);
    Group->addWidget(FLookup);
    lblLookup->setBuddy(FLookup);
    Layout->addWidget(grpLookup);
    // Has to be set before AfterConstruction starts the lookup, because the lookup asks for its
    // rows there.
    FLookup->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
}

TReportCriteriaLookupFrame::~TReportCriteriaLookupFrame() = default;

void TReportCriteriaLookupFrame::AfterConstruction() {
    // The lookup joins the window's select-data handler with the all row asked for.
    FLookup->AfterConstruction();
    TZOLTReportCriteriaFrame::AfterConstruction();
}

bool TReportCriteriaLookupFrame::IsAllSelected() const {
    return FLookup->IsAllOrNoneSelected();
}

QString TReportCriteriaLookupFrame::SelectedKey() const {
    return FLookup->DataIDString();
}

int TReportCriteriaLookupFrame::SelectedIntegerKey() const {
    return FLookup->DataIDInteger();
}

QString TReportCriteriaLookupFrame::SelectedName() const {
    return FLookup->DataName();
}

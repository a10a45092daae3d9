/*
 * Lays out the report criteria frames and reads the choice of those built on a lookup.
 * Constructors place the group box, label and control; AfterConstruction then sets the defaults.
 * The lookup frame gets its lookup from a factory and asks it anew for each answer, keeping no
 * copy of the selection.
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
    // Called here because a virtual call from the base constructor would not reach a derived
    // frame's override.
    SetDefaults();
}

void TZOLTReportCriteriaFrame::SetDefaults() {}

QGroupBox *TZOLTReportCriteriaFrame::PlaceGroupBox(const QString &Caption) {
    // The layout is installed on the frame itself, and a widget takes just one, so a frame can
    // call this only once.
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Box = new QGroupBox(Caption, this);
    Layout->addWidget(Box);
    return Box;
}

QGroupBox *TZOLTReportCriteriaFrame::PlaceLabelledGroup(const QString &Caption,
                                                        const QString &LabelCaption,
                                                        QWidget *Control, QLabel *&Label) {
    QGroupBox *Box = PlaceGroupBox(Caption);
    auto *Group = new QVBoxLayout(Box);
    Label = new QLabel(LabelCaption, Box);
    if (auto *AsControl = dynamic_cast<TControl *>(Control))
        AsControl->SetParent(Box); // shown with the box, as a control is
    else
        Control->setParent(Box);
    Label->setBuddy(Control);
    Group->addWidget(Label);
    Group->addWidget(Control);
    return Box;
}

KV_DEFINE_CLASS(TReportCriteriaLookupFrame, TZOLTReportCriteriaFrame)

TReportCriteriaLookupFrame::TReportCriteriaLookupFrame(
    TComponent *AOwner, const QString &GroupCaption, const QString &LabelCaption,
    const std::function<TZOLTSelectDataFrame *(TComponent *)> &NewLookup)
    : TZOLTReportCriteriaFrame(AOwner)
    , FLookup(NewLookup(this)) {
    grpLookup = PlaceLabelledGroup(GroupCaption, LabelCaption, FLookup, lblLookup);
    FLookup->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
}

TReportCriteriaLookupFrame::~TReportCriteriaLookupFrame() = default;

void TReportCriteriaLookupFrame::AfterConstruction() {
    // The lookup joins the window's select-data handler with the all row asked for.
    FLookup->AfterConstruction();
    // Comes second, so that a derived SetDefaults finds the lookup already set up.
    TZOLTReportCriteriaFrame::AfterConstruction();
}

// No choice counts as all, so an untouched lookup yields a criterion without a limit.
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

QString TReportCriteriaLookupFrame::DescribeSelection(const QString &All,
                                                      const QString &Specific) const {
    return IsAllSelected() ? All : Specific + SelectedName();
}

QString TReportCriteriaLookupFrame::SelectionCondition(const QString &FieldName) const {
    if (IsAllSelected())
        return QString();
    // The field name goes in as given and the key as an integer: "LocationID" and 12 give
    // "(LocationID = 12)". A lookup with text keys can't use this.
    return QStringLiteral("(%1 = %2)").arg(FieldName).arg(SelectedIntegerKey());
}

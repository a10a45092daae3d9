/*
 * Collects a date range, a provider and a grouping unit in an options window and has the billing
 * service chart the visits from them. The constructor builds the criteria widgets;
 * GetGraphFromServer copies their state into a TNumberOfVisitsReportOptions and passes the
 * service's file ID back through its parameter. A static registrar ties the window's class to its
 * report item ID for as long as it lives.
 */
#include "uNumberOfVisits.h"

#include "uReportCriteriaDoctorFrame.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmNumberOfVisitsOptions, TfrmReportOptionsTeeChartServerSideBilling)

namespace {

constexpr const char *NvItemID = "4EF9E9447021471C8A5549C61BACCABC";
// Left untranslated because it serves as the permission name and as an answer in FormNeedString;
// the visible caption goes through NvText instead.
const QString NvName = QStringLiteral("Number of Visits");

QString NvText(const char *Source) {
    return QCoreApplication::translate("uNumberOfVisits", Source);
}

} // namespace

TfrmNumberOfVisitsOptions::TfrmNumberOfVisitsOptions(TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSideBilling(AOwner) {
    SetCaption(NvText("Number of Visits Options"));
    ZOLTReportOptionsOptions->SetPermission(NvName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 400);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    for (TZOLTReportCriteriaFrame *Frame :
         std::initializer_list<TZOLTReportCriteriaFrame *>{fraDates, fraDoctor}) {
        Frame->SetParent(Panel);
        Frame->AfterConstruction();
        Layout->addWidget(Frame);
    }
    grpGroupBy = new QGroupBox(NvText("Group By"), Panel);
    grpGroupBy->setObjectName(QStringLiteral("grpGroupBy"));
    auto *Group = new QHBoxLayout(grpGroupBy);
    rdoDay = new QRadioButton(NvText("Day"), grpGroupBy);
    rdoDay->setObjectName(QStringLiteral("rdoDay"));
    rdoMonth = new QRadioButton(NvText("Month"), grpGroupBy);
    rdoMonth->setObjectName(QStringLiteral("rdoMonth"));
    rdoYear = new QRadioButton(NvText("Year"), grpGroupBy);
    rdoYear->setObjectName(QStringLiteral("rdoYear"));
    // The three buttons share grpGroupBy as parent, so Qt unchecks the others when one is checked.
    for (QRadioButton *Button : {rdoDay, rdoMonth, rdoYear})
        Group->addWidget(Button);
    rdoMonth->setChecked(true);
    Layout->addWidget(grpGroupBy);
    Layout->addStretch(1);
    SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                     TZOLTReportOptionsButton::orbCancel,
                                     TZOLTReportOptionsButton::orbHelp}));
    // Grows a smaller window to 520 by 440 but keeps a larger size: a width of 480 becomes 520,
    // while 600 stays 600.
    resize(std::max(width(), 520), std::max(height(), 440));
}

TfrmNumberOfVisitsOptions::~TfrmNumberOfVisitsOptions() = default;

void TfrmNumberOfVisitsOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = NvName;
    else
        TfrmReportOptionsTeeChartServerSideBilling::FormNeedString(Kind, Value);
}

void TfrmNumberOfVisitsOptions::GetGraphFromServer(QString &FileID) {
    auto Options = std::make_unique<TNumberOfVisitsReportOptions>();
    fraDates->FillCriteria(Options->Dates());
    fraDoctor->FillCriteria(Options->Doctor());
    // Year is the end of the chain, so it is also sent if neither of the other two buttons is
    // checked.
    Options->SetGroupBy(rdoDay->isChecked()     ? TNumberOfVisitsGroupBy::vgbDay
                        : rdoMonth->isChecked() ? TNumberOfVisitsGroupBy::vgbMonth
                                                : TNumberOfVisitsGroupBy::vgbYear);
    // The service gets a plain pointer; Options keeps ownership and frees the object when this
    // method returns.
    FileID = ReportsBillingSvc->NumberOfVisits(Options.get());
}

namespace {

// Constructed during static initialisation and destroyed at exit, so the opener is registered
// without a call from elsewhere. Both calls must use the same ID.
const struct TNumberOfVisitsRegistrar {
    TNumberOfVisitsRegistrar() {
        SetBillingReportOpener(NvItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmNumberOfVisitsOptions>());
    }
    ~TNumberOfVisitsRegistrar() { ClearBillingReportOpener(NvItemID); }
} NumberOfVisitsRegistrar;

} // namespace

/*
 * Provides two option forms whose reports are produced on the server: one for loss prevention, one
 * for meaningful use eligibility. Each constructor stacks criteria frames in a panel.
 * GetReportFromServer then copies the frames' choices into an options object, passes it to
 * ReportsBillingSvc and hands back the resulting file ID. Two local helpers build the panel and
 * the plain frames, and a registrar object at the end links both forms to their report IDs.
 */
#include "uLossPrevention.h"

#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaInsuranceGroupFrame.h"
#include "uInsuranceGroupInclude.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportCriteriaUserFrame.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmLossPreventionReportOptions, TfrmReportOptionsFastReportServerSideBilling)
KV_DEFINE_CLASS(TfrmMeaningfulUseEligibilityReportOptions,
                TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *LpItemID = "A47829E44C524C21A7675D2C40D80800";
constexpr const char *MuItemID = "802B3610F44B422BAD6298573811FC32";

QString LpText(const char *Source) {
    return QCoreApplication::translate("uLossPrevention", Source);
}

// Places a fixed panel at 8,8 and returns its layout; callers get the panel itself back through
// parentWidget(). The height has to fit the window's minimum: 8 + 420 ends at 428, inside the 450
// set for the first form, and 8 + 360 ends at 368, inside the 400 of the second.
QVBoxLayout *LpCriteriaPanel(QWidget *Window, int Height) {
    auto *Panel = new QWidget(Window);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 400, Height);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    return Layout;
}

// A criteria frame of the window, named and placed in the panel, its lists loaded.
template <class T> T *LpFrame(TComponent *Window, QVBoxLayout *Layout, const char *Name) {
    auto *Frame = new T(Window);
    Frame->SetName(QLatin1String(Name));
    Frame->SetParent(Layout->parentWidget());
    // Runs once the frame has its name and parent, and loads its lists. Settings that affect the
    // lists must therefore be made before it, which this helper leaves no room for.
    Frame->AfterConstruction();
    Layout->addWidget(Frame);
    return Frame;
}

} // namespace

TfrmLossPreventionReportOptions::TfrmLossPreventionReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(LpText("Loss Prevention Report Options"));
    QVBoxLayout *Layout = LpCriteriaPanel(this, 420);
    fraDates = LpFrame<TZOLTCriteriaDateSelect>(this, Layout, "fraDates");
    fraUser = LpFrame<TZOLTReportCriteriaUserFrame>(this, Layout, "fraUser");
    fraDoctor = LpFrame<TReportCriteriaDoctorFrame>(this, Layout, "fraDoctor");
    Layout->addStretch(1);
    // Only enlarges: a window already 600 wide stays 600, while one narrower than 520 grows to
    // 520.
    resize(std::max(width(), 520), std::max(height(), 450));
}

TfrmLossPreventionReportOptions::~TfrmLossPreventionReportOptions() = default;

// The options object lives until this method returns, so the service call must be finished with it
// by then. The file ID goes back through the reference parameter.
void TfrmLossPreventionReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TLossPreventionReportOptions>();
    fraDates->FillCriteria(Options->DateCriteria());
    fraDoctor->FillCriteria(Options->DoctorCriteria());
    fraUser->FillCriteria(Options->UserCriteria());
    FileID = ReportsBillingSvc->LossPreventionReport(Options.get());
}

TfrmMeaningfulUseEligibilityReportOptions::TfrmMeaningfulUseEligibilityReportOptions(
    TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(LpText("Meaningful Use Eligibility Report Options"));
    QVBoxLayout *Layout = LpCriteriaPanel(this, 360);
    fraDates = LpFrame<TZOLTCriteriaDateSelect>(this, Layout, "fraDates");
    // Built step by step instead of through LpFrame, because OptionalInclude has to be set between
    // construction and AfterConstruction.
    fraInsuranceGroup = new TReportCriteriaInsuranceGroupFrame(this);
    fraInsuranceGroup->SetName(QStringLiteral("fraInsuranceGroup"));
    fraInsuranceGroup->SetParent(Layout->parentWidget());
    // One group is required: the list offers no "all" row.
    fraInsuranceGroup->InsuranceGroupSelectDataFrame->OptionalInclude =
        TZOLTSelectDataOptionalInclude::oiNoInclude;
    fraInsuranceGroup->AfterConstruction();
    Layout->addWidget(fraInsuranceGroup);
    auto *Additional = new QGroupBox(LpText("Additional Options"), Layout->parentWidget());
    Additional->setObjectName(QStringLiteral("grpAdditionalOptions"));
    auto *AdditionalLayout = new QVBoxLayout(Additional);
    chkIncludeInactiveProviders = new QCheckBox(LpText("Include Inactive Providers"), Additional);
    chkIncludeInactiveProviders->setObjectName(QStringLiteral("chkIncludeInactiveProviders"));
    AdditionalLayout->addWidget(chkIncludeInactiveProviders);
    Layout->addWidget(Additional);
    Layout->addStretch(1);
    resize(std::max(width(), 520), std::max(height(), 400));
}

TfrmMeaningfulUseEligibilityReportOptions::~TfrmMeaningfulUseEligibilityReportOptions() = default;

// The base checks go first, so the group is looked at only once they pass. Both the all choice and
// a key of 0 or below count as no group, and the message is placed at the list itself.
bool TfrmMeaningfulUseEligibilityReportOptions::CheckValidity() {
    if (!TfrmReportOptionsFastReportServerSideBilling::CheckValidity())
        return false;
    if (fraInsuranceGroup->IsAllSelected() || fraInsuranceGroup->SelectedIntegerKey() <= 0) {
        IssueAtControl(fraInsuranceGroup->InsuranceGroupSelectDataFrame, LpText("Problem"),
                       LpText("Insurance Group is required.  Please select a value."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmMeaningfulUseEligibilityReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TMeaningfulUseEligibilityReportOptions>();
    fraDates->FillCriteria(Options->DateCriteria());
    fraInsuranceGroup->FillCriteria(Options->InsuranceGroupCriteria());
    Options->SetIncludeInactiveProviders(chkIncludeInactiveProviders->isChecked());
    FileID = ReportsBillingSvc->MeaningfulUseEligiblityReport(Options.get());
}

namespace {

// The framework's own wrapper opens both.
const struct TLossPreventionRegistrar {
    // Runs during static initialization. The IDs are compile-time constants, so they are ready
    // whatever the order in which other files initialize.
    TLossPreventionRegistrar() {
        SetBillingReportOpener(LpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmLossPreventionReportOptions>());
        SetBillingReportOpener(
            MuItemID, TfrmZOLTReportOptions::ClassOf<TfrmMeaningfulUseEligibilityReportOptions>());
    }
    // Clears the same two IDs at shutdown, so neither registration outlives this object.
    ~TLossPreventionRegistrar() {
        ClearBillingReportOpener(LpItemID);
        ClearBillingReportOpener(MuItemID);
    }
} LossPreventionRegistrar;

} // namespace

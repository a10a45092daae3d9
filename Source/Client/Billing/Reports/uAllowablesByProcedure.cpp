/*
 * Builds the options window of a procedure report, keeps its choices between runs and asks the
 * billing service to make the report. The constructor only lays out the controls. FormCreate then
 * loads the saved choices into them, and FormDestroy writes them back while the controls still
 * exist. GetReportFromServer turns the state of the controls into an options object, so they are
 * the single source for both the request and the saved settings. A static object at the end ties
 * the window class to its report item.
 */
#include "uAllowablesByProcedure.h"

#include "uFrameInsuranceSelect.h"
#include "uZOLTDataList.h"

#include "KVSvrBilling_Intf.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmAllowablesByProcedureOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

// The opener is set and cleared under this same key, so both ends of the registrar must keep using
// it.
constexpr const char *AbpItemID = "FB8BCCA835A845B09713D510069DC7A5";
// Names under which the choices are stored. FormCreate and FormDestroy look the items up by them,
// so a renamed item no longer finds the value a user saved before.
const QString AbpGroupByItem = QStringLiteral("GroupBy");
const QString AbpHideZeroItem = QStringLiteral("chkHideZero");

QString AbpText(const char *Source) {
    return QCoreApplication::translate("uAllowablesByProcedure", Source);
}

} // namespace

TfrmAllowablesByProcedureOptions::TfrmAllowablesByProcedureOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(AbpText("Allowables By Procedure Report Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 330);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraInsuranceSelect = TZOLTFrame::Create<TfraInsuranceSelect>(this);
    fraInsuranceSelect->setParent(Panel);
    Layout->addWidget(fraInsuranceSelect);
    auto *Options = new QGroupBox(AbpText("Options"), Panel);
    Options->setObjectName(QStringLiteral("grpOptions"));
    auto *OptionsLayout = new QVBoxLayout(Options);
    chkHideZero = new QCheckBox(AbpText("Hide zero quantities"), Options);
    chkHideZero->setObjectName(QStringLiteral("chkHideZero"));
    // This and the checked procedure code below are the choices that stay when there is no login
    // and so no settings to read.
    chkHideZero->setChecked(true);
    OptionsLayout->addWidget(chkHideZero);
    Layout->addWidget(Options);
    auto *Sort = new QGroupBox(AbpText("Sort By"), Panel);
    Sort->setObjectName(QStringLiteral("grpSortBy"));
    auto *SortLayout = new QHBoxLayout(Sort);
    rdoProcedureCode = new QRadioButton(AbpText("Procedure Code"), Sort);
    rdoProcedureCode->setObjectName(QStringLiteral("rdoProcedureCode"));
    rdoProcedureName = new QRadioButton(AbpText("Procedure Name"), Sort);
    rdoProcedureName->setObjectName(QStringLiteral("rdoProcedureName"));
    rdoProcedureCode->setChecked(true);
    SortLayout->addWidget(rdoProcedureCode);
    SortLayout->addWidget(rdoProcedureName);
    SortLayout->addStretch(1);
    Layout->addWidget(Sort);
    Layout->addStretch(1);
    // Only grows the window: a width of 400 becomes 520, while 600 stays 600.
    resize(std::max(width(), 520), std::max(height(), 360));
}

TfrmAllowablesByProcedureOptions::~TfrmAllowablesByProcedureOptions() = default;

void TfrmAllowablesByProcedureOptions::FormCreate(TObject *Sender) {
    // The base goes first because it joins the billing service that GetReportFromServer calls
    // later.
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, true);
    if (!FSettings)
        return;
    // The defaults match the constructor's checked controls. Each item is added before the stored
    // values are read and before LookUp asks for it.
    FSettings->AddConfigItem(AbpGroupByItem, 1);
    FSettings->AddConfigItem(AbpHideZeroItem, true);
    FSettings->ReadConfigFromStorage();
    // 1 the code, anything else the name.
    (FSettings->LookUp(AbpGroupByItem)->AsInteger() == 1 ? rdoProcedureCode : rdoProcedureName)
        ->setChecked(true);
    chkHideZero->setChecked(FSettings->LookUp(AbpHideZeroItem)->AsBoolean());
}

// Saves the controls as they stand, however the window was closed. Dropping FSettings at the end
// makes a second call skip the saving. The base has already left the service by then, which the
// settings do not use.
void TfrmAllowablesByProcedureOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    // Written as 1 or 0 to match the test in FormCreate, which takes 1 as the code.
    FSettings->LookUp(AbpGroupByItem)->SetAsInteger(rdoProcedureCode->isChecked() ? 1 : 0);
    FSettings->LookUp(AbpHideZeroItem)->SetAsBoolean(chkHideZero->isChecked());
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmAllowablesByProcedureOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 3001)
        Value = AbpText("Allowables By Procedure Report");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

void TfrmAllowablesByProcedureOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TAllowablesByProcedureReportOptions>();
    // -1 stands for no restriction by this key. At most the key whose radio button is checked is
    // sent, so an ID left in the frame from an earlier choice does not narrow the report.
    Options->SetInsuranceID(fraInsuranceSelect->rdoSpecificInsurance->isChecked()
                                ? fraInsuranceSelect->InsuranceID()
                                : -1);
    Options->SetInsuranceGroupID(fraInsuranceSelect->rdoInsuranceGroup->isChecked()
                                     ? fraInsuranceSelect->InsuranceGroupID()
                                     : -1);
    Options->SetHideZeroAllowables(chkHideZero->isChecked());
    Options->SetSortBy(rdoProcedureCode->isChecked()
                           ? TAllowablesByProcedureSortBy::apsProcedureCode
                           : TAllowablesByProcedureSortBy::apsProcedureName);
    FileID = ReportsBillingSvc->AllowablesByProcedureReport(Options.get());
}

namespace {

// Registers the window while the program's static objects are built and clears the opener when
// they are destroyed, so no other code has to call it.
const struct TAllowablesByProcedureRegistrar {
    TAllowablesByProcedureRegistrar() {
        SetBillingReportOpener(AbpItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmAllowablesByProcedureOptions>());
    }
    ~TAllowablesByProcedureRegistrar() { ClearBillingReportOpener(AbpItemID); }
} AllowablesByProcedureRegistrar;

} // namespace

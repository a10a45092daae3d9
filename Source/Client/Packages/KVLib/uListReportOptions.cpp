/*
 * Supplies the option windows for several list reports and one graph. The shared base lays out a
 * column of criteria and keeps optional settings; a derived window adds its controls in the
 * constructor, and its GetReportFromServer copies their state into an options object, sends that
 * to ReportsMainSvc and returns the resulting file ID. The zipcode and chart number windows also
 * remember their sort order: they read it through Setting while being built and put it back in
 * FormDestroy before the base class writes and releases the settings. The graph window has a
 * different base and takes no part in this.
 */
#include "uListReportOptions.h"

#include "uKelvaConfig.h"
#include "uZOLTReportOptionsInclude.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVSvrCore_Intf.h"

#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmKelvaListReportOptions, TfrmReportOptionsFastReportServerSideMain)
KV_DEFINE_CLASS(TfrmDiagnosisListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmEmployerListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmInsuranceListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmReferListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmZipcodeListOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPatientChartNumberIndexOptions, TfrmKelvaListReportOptions)
KV_DEFINE_CLASS(TfrmPatientSexGraphOptions, TfrmReportOptionsTeeChartServerSideMain)

namespace {
QString LroText(const char *Source) {
    return QCoreApplication::translate("uListReportOptions", Source);
}
} // namespace

TfrmKelvaListReportOptions::TfrmKelvaListReportOptions(TComponent *AOwner, const QString &Caption,
                                                       int HelpContext, const QString &Permission)
    : TfrmReportOptionsFastReportServerSideMain(AOwner) {
    SetCaption(Caption);
    SetHelpContext(HelpContext);
    ZOLTReportOptionsOptions->SetPermission(Permission);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 320, 220);
    FCriteria = new QVBoxLayout(Panel);
    FCriteria->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last entry and pushes the criteria to the top; AddGroup and AddCheck
    // count on it being there.
    FCriteria->addStretch(1);
}

TfrmKelvaListReportOptions::~TfrmKelvaListReportOptions() = default;

TKelvaConfig &TfrmKelvaListReportOptions::Settings() {
    // The settings are created on first use and filed under the form's class name, so each window
    // class has its own, and a window that never asks for a setting has none.
    if (!FSettings)
        FSettings = std::make_unique<TKelvaConfig>(FormClassName(this));
    return *FSettings;
}

TZOLTDataListItem *TfrmKelvaListReportOptions::Setting(const QString &Item, std::int32_t Default) {
    // The item is registered with its default before storage is read, so the returned item already
    // carries a stored value if there is one. Callers keep the pointer to write the value back,
    // which has to happen before FormDestroy resets FSettings.
    TZOLTDataListItem *Result = Settings().AddConfigItem(Item, Default);
    Settings().ReadConfigFromStorage();
    return Result;
}

// The type of the default picks the overload: true lands here, std::int32_t(1) in the one above.
TZOLTDataListItem *TfrmKelvaListReportOptions::Setting(const QString &Item, bool Default) {
    TZOLTDataListItem *Result = Settings().AddConfigItem(Item, Default);
    Settings().ReadConfigFromStorage();
    return Result;
}

void TfrmKelvaListReportOptions::FormDestroy(TObject *Sender) {
    // A derived window must put its final values into its items before calling this, since they
    // are written here and the settings are then gone. Windows without settings skip the step.
    if (FSettings) {
        Guarded([this] { FSettings->WriteConfigToStorage(); });
        FSettings.reset();
    }
    TfrmReportOptionsFastReportServerSideMain::FormDestroy(Sender);
}

QGroupBox *TfrmKelvaListReportOptions::AddGroup(const QString &Caption) {
    auto *Group = new QGroupBox(Caption);
    // Constructing the layout with the group as parent installs it there, so no pointer is kept;
    // AddChoice gets it back through Group->layout().
    new QVBoxLayout(Group);
    // count() - 1 is the index of the trailing stretch. The first group goes in at 0 with the
    // stretch alone, the next at 1, so criteria appear in the order they are added.
    FCriteria->insertWidget(FCriteria->count() - 1, Group);
    return Group;
}

QRadioButton *TfrmKelvaListReportOptions::AddChoice(QGroupBox *Group, const QString &Caption,
                                                    bool Checked) {
    // Radio buttons with the same parent exclude each other in Qt, so making the group the parent
    // is what keeps its choices to one at a time and apart from other groups.
    auto *Choice = new QRadioButton(Caption, Group);
    Choice->setChecked(Checked);
    Group->layout()->addWidget(Choice);
    return Choice;
}

QCheckBox *TfrmKelvaListReportOptions::AddCheck(const QString &Caption, bool Checked) {
    // No parent is needed, because inserting the box into the layout makes it a child of the
    // criteria panel.
    auto *Check = new QCheckBox(Caption);
    Check->setChecked(Checked);
    FCriteria->insertWidget(FCriteria->count() - 1, Check);
    return Check;
}

// -- the members

TfrmDiagnosisListOptions::TfrmDiagnosisListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Diagnosis List Options"), 1212,
                                 QStringLiteral("Diagnosis Code List")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    // This choice is not stored, so the window opens on Diagnosis Code each time.
    rbDiagnosisCode = AddChoice(grpSortBy, LroText("Diagnosis Code"), true);
    rbDiagnosisName = AddChoice(grpSortBy, LroText("Diagnosis Name"), false);
}

TfrmDiagnosisListOptions::~TfrmDiagnosisListOptions() = default;

void TfrmDiagnosisListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TDiagnosisListOptions>();
    // One of the two buttons is checked from the start and they exclude each other, so an
    // unchecked code button means sorting by name.
    Options->SetSortBy(rbDiagnosisCode->isChecked()
                           ? TDiagnosisListOptionsSortBy::dlsDiagnosisCode
                           : TDiagnosisListOptionsSortBy::dlsDiagnosisName);
    // The service is only lent the options; they are freed when this method returns.
    FileID = ReportsMainSvc->DiagnosisList(Options.get());
}

TfrmEmployerListOptions::TfrmEmployerListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Employer List Options"), 1361,
                                 QStringLiteral("EMPLOYERLIST")) {
    // Ticked at the start, so inactive employers are left out unless the user asks for them.
    chkActiveOnly = AddCheck(LroText("Show only active employers"), true);
}

TfrmEmployerListOptions::~TfrmEmployerListOptions() = default;

void TfrmEmployerListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TEmployerListOptions>();
    Options->SetActiveOnly(chkActiveOnly->isChecked());
    FileID = ReportsMainSvc->EmployerList(Options.get());
}

TfrmInsuranceListOptions::TfrmInsuranceListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Insurance List Options"), 1355,
                                 QStringLiteral("INSURANCELIST")) {
    chkIncludeInactive = AddCheck(LroText("Include Inactive Insurance Companies"), false);
}

TfrmInsuranceListOptions::~TfrmInsuranceListOptions() = default;

void TfrmInsuranceListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TInsuranceListOptions>();
    // The box asks the opposite of what the option says: unticked, as at the start, it gives
    // ActiveOnly true, and ticked it gives false.
    Options->SetActiveOnly(!chkIncludeInactive->isChecked());
    FileID = ReportsMainSvc->InsuranceList(Options.get());
}

TfrmReferListOptions::TfrmReferListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Refer To / From Provider List"), 1358,
                                 QStringLiteral("Referral Provider List")) {
    chkProviderNumbers =
        AddCheck(LroText("Show referral provider numbers. (NPI always shown)"), false);
}

TfrmReferListOptions::~TfrmReferListOptions() = default;

void TfrmReferListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TReferListOptions>();
    Options->SetIncludeProviderNumbers(chkProviderNumbers->isChecked());
    FileID = ReportsMainSvc->ReferList(Options.get());
}

TfrmZipcodeListOptions::TfrmZipcodeListOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Zipcode List Options"), 1211,
                                 QStringLiteral("ZIPCODELIST")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    rbZipcode = AddChoice(grpSortBy, LroText("Zipcode"), true);
    rbCityState = AddChoice(grpSortBy, LroText("City, State"), false);
    rbStateCity = AddChoice(grpSortBy, LroText("State, City"), false);
    // The stored choice replaces the preselection.
    FSortBy = Setting(QStringLiteral("SortBy"), std::int32_t(1));
    // With nothing stored the default 1 selects State, City. The Zipcode preselection therefore
    // stands only for a stored 2, which picks it anyway, or for a number outside 0 to 2, which no
    // case handles.
    switch (FSortBy->AsInteger()) {
    case 0:
        rbCityState->setChecked(true);
        break;
    case 1:
        rbStateCity->setChecked(true);
        break;
    case 2:
        rbZipcode->setChecked(true);
        break;
    }
}

TfrmZipcodeListOptions::~TfrmZipcodeListOptions() = default;

void TfrmZipcodeListOptions::FormDestroy(TObject *Sender) {
    // This is the reverse of the mapping in the constructor, and the two must stay in step: City,
    // State is saved as 0 and comes back through case 0. It runs before the base call, which
    // writes the settings and drops them.
    FSortBy->SetAsInteger(rbCityState->isChecked() ? 0 : rbStateCity->isChecked() ? 1 : 2);
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmZipcodeListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TZipcodeListOptions>();
    // The server gets its own enumeration rather than the stored numbers, so the two can change
    // independently.
    Options->SetSortBy(rbZipcode->isChecked()     ? TZipcodeListSortBy::zsZipcode
                       : rbCityState->isChecked() ? TZipcodeListSortBy::zsCityState
                                                  : TZipcodeListSortBy::zsStateCity);
    FileID = ReportsMainSvc->ZipcodeList(Options.get());
}

TfrmPatientChartNumberIndexOptions::TfrmPatientChartNumberIndexOptions(TComponent *AOwner)
    : TfrmKelvaListReportOptions(AOwner, LroText("Patient Chart Number Index Options"), 5343,
                                 QStringLiteral("PATIENTCHARTNUMBERINDEX")) {
    grpSortBy = AddGroup(LroText("Sort By"));
    // The setting is read before the buttons exist, so they can be created in the right state.
    // With nothing stored, sorting by patient name is the default.
    FSortByPatientName = Setting(QStringLiteral("SortByPatientName"), true);
    const bool ByName = FSortByPatientName->AsBoolean();
    // ByName and its negation leave exactly one button checked, whatever was stored.
    rbPatientName = AddChoice(grpSortBy, LroText("Patient Name"), ByName);
    rbChartNumber = AddChoice(grpSortBy, LroText("Chart Number"), !ByName);
}

TfrmPatientChartNumberIndexOptions::~TfrmPatientChartNumberIndexOptions() = default;

void TfrmPatientChartNumberIndexOptions::FormDestroy(TObject *Sender) {
    // One flag is enough for two choices: false stands for chart number. It has to be set before
    // the base call writes the settings.
    FSortByPatientName->SetAsBoolean(rbPatientName->isChecked());
    TfrmKelvaListReportOptions::FormDestroy(Sender);
}

void TfrmPatientChartNumberIndexOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPatientChartNumberIndexOptions>();
    Options->SetSortBy(rbPatientName->isChecked() ? TPatientChartNumberIndexSortBy::sbPatientName
                                                  : TPatientChartNumberIndexSortBy::sbChartNumber);
    FileID = ReportsMainSvc->PatientChartNumberIndex(Options.get());
}

TfrmPatientSexGraphOptions::TfrmPatientSexGraphOptions(TComponent *AOwner)
    : TfrmReportOptionsTeeChartServerSideMain(AOwner) {
    SetCaption(LroText("Patient Sex Graph"));
    SetHelpContext(5262);
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Patient Sex Breakdown"));
    // With nothing to choose, the window asks for just the graph, cancel and help buttons.
    ZOLTReportOptionsOptions->SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbGraph,
                                                               TZOLTReportOptionsButton::orbCancel,
                                                               TZOLTReportOptionsButton::orbHelp}));
    lblNoOptions = new QLabel(LroText("There are no options for this graph."), this);
    lblNoOptions->setObjectName(QStringLiteral("lblNoOptions"));
    // This window has no criteria panel or layout, so the label is placed by hand.
    lblNoOptions->move(16, 16);
}

TfrmPatientSexGraphOptions::~TfrmPatientSexGraphOptions() = default;

void TfrmPatientSexGraphOptions::GetGraphFromServer(QString &FileID) {
    // The options object stays as created, but the service call still takes one.
    auto Options = std::make_unique<TPatientSexGraphOptions>();
    FileID = ReportsMainSvc->PatientSexGraph(Options.get());
}

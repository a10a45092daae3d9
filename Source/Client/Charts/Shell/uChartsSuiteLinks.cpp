/*
 * Links the chart to the settings window, the Central window, the scheduler and the data-mining
 * results. The settings wrapper creates its panel on demand and forwards calls to it; the panel
 * reads the user's stored choice in FormCreate and writes it back in Save. The tab wrapper reacts
 * to one tab group only, adding an alert panel when a tab is created and filling it when the tab
 * gets the focus. The two open-chart wrappers both end in OpenCentralToTab with the same tab
 * number.
 */
#include "uChartsSuiteLinks.h"
#include "PatientAlert.Charts.h"

#include "uCentral.h"
#include "uPatientAlertInclude.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Inspector.h"

#include <QCoreApplication>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmClinicalDataValidation, TfrmZOLTForm)

namespace {

const QString SlChartGroup = QStringLiteral("1EB614B7E0B243D5B6525D3ABE07DA7C");
// The Central window's tab number of the chart "Summary".
constexpr int SlSummaryTab = 2;

// Positions in the pick list are what is stored.
const QStringList &SlActiveMedChoices() {
    static const QStringList Choices{QStringLiteral("Yes"), QStringLiteral("No"),
                                     QStringLiteral("No default")};
    return Choices;
}

// The login's per-user item; none without a login or before the module registered it.
TZOLTDataListItem *SlActiveMedDefault() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    TZOLTDataList *Users = Globals->Login->ConfigList().FindByConfigName(QStringLiteral("Users"));
    return Users ? Users->LookUp(QStringLiteral("ActiveMedDefault")) : nullptr;
}

} // namespace

// -- the settings panel

TfrmClinicalDataValidation::TfrmClinicalDataValidation(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(QStringLiteral("Clinical Data Validation"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    insMain = new TInspector(this);
    insMain->setObjectName(QStringLiteral("insMain"));
    insMain->setParent(this);
    Layout->addWidget(insMain, 1);
    insMainActiveMedDefault = insMain->AddRow<TInspectorPickRow>();
    insMainActiveMedDefault->SetName(QStringLiteral("insMainActiveMedDefault"));
    insMainActiveMedDefault->SetCaption(
        QStringLiteral("Place medications on active list by default"));
    insMainActiveMedDefault->SetItems(SlActiveMedChoices());
}

TfrmClinicalDataValidation::~TfrmClinicalDataValidation() = default;

void TfrmClinicalDataValidation::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    // A stored value outside the list shows nothing, and is kept unless a choice is made.
    const TZOLTDataListItem *Item = SlActiveMedDefault();
    // Without an item the panel shows choice 0, "Yes".
    const int Stored = Item ? Item->AsInteger() : 0;
    insMainActiveMedDefault->SetText(Stored >= 0 && Stored < int(SlActiveMedChoices().size())
                                         ? SlActiveMedChoices()[Stored]
                                         : QString());
}

bool TfrmClinicalDataValidation::Save() {
    // Text that is not in the list gives -1 and writes nothing. A stored 5, for example, is shown
    // as empty text, and saving then leaves the 5 in place.
    const int Chosen = int(SlActiveMedChoices().indexOf(insMainActiveMedDefault->Text()));
    if (TZOLTDataListItem *Item = SlActiveMedDefault(); Item && Chosen >= 0)
        Item->SetAsInteger(Chosen);
    return true;
}

TClinicalDataValidationWrapper::~TClinicalDataValidationWrapper() {
    FreePanel();
}

void TClinicalDataValidationWrapper::Prepare(QWidget *Parent) {
    // A repeated call shows the existing panel again and ignores Parent. After FreePanel a new
    // panel is created.
    if (!FPanel) {
        FPanel = TfrmZOLTForm::Create<TfrmClinicalDataValidation>(nullptr);
        ZOLTEmbedPanelForm(FPanel, Parent);
    }
    FPanel->show();
}

void TClinicalDataValidationWrapper::FreePanel() {
    // FPanel is a QPointer, so it becomes null when the panel is destroyed, here or by a parent
    // widget. A second call, such as the destructor's, then deletes null, which does nothing.
    delete FPanel.data();
}

void TClinicalDataValidationWrapper::Save() {
    if (FPanel)
        FPanel->Save();
}

void TClinicalDataValidationWrapper::SetFormHandler(TZOLTFormHandler *FormHandler) {
    // A handler passed while there is no panel is not remembered for a later one.
    if (FPanel)
        FPanel->SetFormHandler(FormHandler);
}

// -- the chart tabs' alerts

void TCentralTabNotificationChartWrapper::TabCreated(QWidget *Tab, const QString &GrpIdx,
                                                     std::int32_t) {
    // The patient is not needed yet; TabFocused passes the ID when it fills the panel.
    if (GrpIdx == SlChartGroup)
        TPatientAlertHandlerInit::AddCentralTabAlertPanel(Tab);
}

void TCentralTabNotificationChartWrapper::TabFocused(QWidget *Tab, const QString &GrpIdx,
                                                     std::int32_t PatientID) {
    if (GrpIdx == SlChartGroup)
        TPatientAlertHandlerInit::ShowCentralTabAlerts(
            Tab, PatientAlertChartsConsts()->CentralTabCharts, PatientID);
}

// -- open chart

void TSchedulingOpenChartInCentralWrapper::Execute(TSchedulingPlugInPassObj *PassObj) {
    // A null pass object opens nothing.
    if (PassObj)
        OpenCentralToTab(PassObj->PatientID, SlSummaryTab, nullptr);
}

void TDataMiningOpenChartInCentralWrapper::Execute(int PatientID) {
    OpenCentralToTab(PatientID, SlSummaryTab, nullptr);
}

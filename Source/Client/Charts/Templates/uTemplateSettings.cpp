/*
 * Builds the panel in which a user sets the template font size, and hooks it and the other
 * template editors into the charts plug-in. The spin box holds the value only while the panel is
 * open: DoInit fills it from the logged-in user's item and DoSave puts it back into the same item.
 * Register and Unregister are a pair, and Register has to run first so that the item and the
 * panel's opener exist.
 */
#include "uTemplateSettings.h"
#include "uImageTemplateManager.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateManager.h"

#include "uChartsNeighbourWindows.h"
#include "uPlugInIntfCharts.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateSettings, TfrmZOLTConfigurePanel)

namespace {

QString TsText(const char *Source) {
    return QCoreApplication::translate("uTemplateSettings", Source);
}

const QString FontSizeItem = QStringLiteral("TEMPLATEFONTSIZE");
constexpr char TemplateSettingsItemID[] = "3BA43F3A42E84E5EB43D09FD325E6AE7";

// Looks the item up again on each call, so no pointer is kept from one login to the next. Raises
// when nobody is logged in, which makes DoInit and DoSave fail with that message.
TZOLTDataListItem *FontSize() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        throw Exception(TsText("Nobody is logged in."));
    return Globals->Login->LookUpItem(FontSizeItem);
}

} // namespace

TfrmTemplateSettings::TfrmTemplateSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(TsText("Template Settings"));
    auto *Layout = new QVBoxLayout(this);
    grpTemplateSettings = new QGroupBox(TsText("Template Settings"), this);
    grpTemplateSettings->setObjectName(QStringLiteral("grpTemplateSettings"));
    Layout->addWidget(grpTemplateSettings);
    Layout->addStretch(1);
    auto *Row = new QHBoxLayout(grpTemplateSettings);
    lblFontSize = new QLabel(TsText("Font Size (set to 0 for default)"), grpTemplateSettings);
    speFontSize = new QSpinBox(grpTemplateSettings);
    speFontSize->setObjectName(QStringLiteral("speFontSize"));
    speFontSize->setRange(0, 60);
    lblFontSize->setBuddy(speFontSize);
    Row->addWidget(lblFontSize);
    Row->addWidget(speFontSize);
    Row->addStretch(1);
}

TfrmTemplateSettings::~TfrmTemplateSettings() = default;

void TfrmTemplateSettings::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    // The spin box clamps to its range of 0 to 60: a stored 72 shows as 60, and a save then stores
    // 60.
    speFontSize->setValue(FontSize()->AsInteger());
}

void TfrmTemplateSettings::DoSave() {
    TfrmZOLTConfigurePanel::DoSave();
    FontSize()->SetAsInteger(speFontSize->value());
}

// The panel is made without an owner; the Qt parent given to it afterwards deletes it together
// with the configure window's host.
TTemplateSettingsWrapper::TTemplateSettingsWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmTemplateSettings>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

void TemplateRegistrations::Register() {
    uTemplateManager::RegisterItems();
    ImageTemplateRegistrations::Register();
    RegisterSectionEditors(true);
    ChartsPlugIn()->AddConfigItem(QStringLiteral("Users"), FontSizeItem, std::int32_t(0));
    ChartsNeighbourWindows().SetOpener(QLatin1String(TemplateSettingsItemID), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTemplateSettingsWrapper>());
    });
}

void TemplateRegistrations::Unregister() {
    RegisterSectionEditors(false);
    ImageTemplateRegistrations::Unregister();
    ChartsNeighbourWindows().SetOpener(QLatin1String(TemplateSettingsItemID), {});
}

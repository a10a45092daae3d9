/*
 * Registers a configuration page whose controls mirror the logged-in user's items and copies the
 * values both ways. The constructor builds the controls and then loads them, so the page is filled
 * as soon as it exists. While the user edits, changes live in the widgets alone; DoSave writes
 * them to the items and then has the main window refresh its lock interval. Loading and saving
 * walk the same table of check boxes and item names, which keeps the two directions matched.
 */
#include "uConfigPersonalSettings.h"

#include "uMain.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uFrameColorPicker.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/Forms.h"

#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uConfigPersonalSettings", Text);
}

constexpr char PersonalSettingsItemID[] = "32B2981BD3384776808BDA068D77C72A";

// The logged-in user's item; an item the login does not know is a programming error.
TZOLTDataListItem *Item(const char *Name) {
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        throw Exception(Tr("Nobody is logged in."));
    return ZOLTGlobals()->Login->LookUpItem(QLatin1String(Name));
}

// Registering creates no widgets: it hands over a factory, and the panel's constructor reads the
// login's items when that factory runs.
const TZOLTPlugInRegistrar PersonalSettingsItem([] {
    auto Item = std::make_unique<TZOLTConfigurePlugInItem>();
    Item->ItemTypeID = QLatin1String(ConfigureItemTypeID);
    Item->Index = QLatin1String(PersonalSettingsItemID);
    Item->Title = Tr("Personal Settings");
    Item->OrderID = 0;
    // Item is moved from here, so every field has to be set before this call.
    MainPlugIn()->AddPlugInItem(
        std::move(Item), MainPanelFactory([] { return new TfrmConfigPersonalSettings(nullptr); }));
});

// The check boxes and the items they edit.
struct TCheck {
    // A pointer to member lets the constant table name a box without an instance; this->*C.Box
    // then picks the box of the panel at hand.
    QCheckBox *TfrmZOLTPersonalSettings::*Box;
    const char *ItemName;
};
// A new check box needs a row here as well as its creation in the constructor. A row whose box was
// not created would make LoadSettings and DoSave go through a null pointer.
constexpr TCheck Checks[] = {
    {&TfrmZOLTPersonalSettings::chkVerifyCancel, "VerifyCancel"},
    {&TfrmZOLTPersonalSettings::chkUseEnterToSearch, "UseEnterToSearch"},
    {&TfrmZOLTPersonalSettings::chkUseEnter, "UseEnter"},
    {&TfrmZOLTPersonalSettings::chkAutoDecimal, "AutoDecimal"},
    {&TfrmZOLTPersonalSettings::chkSoundOn, "SoundOn"},
    {&TfrmZOLTPersonalSettings::chkVerifyCloseApp, "VerifyCloseApp"},
    {&TfrmZOLTPersonalSettings::chkLeaveManageWindowsOpen, "LeaveManageWindowsOpen"},
    {&TfrmZOLTPersonalSettings::chkHighlight, "Highlight"},
};

} // namespace

KV_DEFINE_CLASS(TfrmZOLTPersonalSettings, TfrmZOLTConfigurePanel)

TfrmZOLTPersonalSettings::TfrmZOLTPersonalSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(Tr("Personal Settings"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Box is a reference to the member pointer, so the call sets the member itself. The returned
    // layout is where the group's controls go.
    auto Group = [&](QGroupBox *&Box, const QString &Caption) {
        Box = new QGroupBox(Caption, Client);
        Layout->addWidget(Box);
        return new QVBoxLayout(Box);
    };
    auto Check = [&](QVBoxLayout *Into, QCheckBox *&Box, const char *Name, const QString &Text) {
        Box = new QCheckBox(Text, Into->parentWidget());
        Box->setObjectName(QLatin1String(Name));
        Into->addWidget(Box);
    };
    QVBoxLayout *DataEntry = Group(grpDataEntry, Tr("Data Entry Options"));
    Check(DataEntry, chkVerifyCancel, "chkVerifyCancel",
          Tr("Ask before canceling changes that haven't been saved"));
    Check(DataEntry, chkUseEnterToSearch, "chkUseEnterToSearch",
          Tr("Use ENTER to intiate searching on management forms"));
    Check(DataEntry, chkUseEnter, "chkUseEnter",
          Tr("Use &ENTER to move between fields instead of TAB"));
    Check(DataEntry, chkAutoDecimal, "chkAutoDecimal",
          Tr("Automatically add decimal point in dollar amounts"));
    QVBoxLayout *Other = Group(grpOther, Tr("Other Options"));
    Check(Other, chkSoundOn, "chkSoundOn", Tr("Play sounds"));
    Check(Other, chkVerifyCloseApp, "chkVerifyCloseApp", Tr("Confirm exiting of application"));
    Check(Other, chkLeaveManageWindowsOpen, "chkLeaveManageWindowsOpen",
          Tr("Leave manager windows open by default"));
    QVBoxLayout *Highlight = Group(grpHighlight, Tr("Field Highlighting"));
    Check(Highlight, chkHighlight, "chkHighlight", Tr("&Highlight fields that have the focus"));
    fraColorPicker = new TfraColorPicker(this);
    fraColorPicker->setParent(grpHighlight);
    fraColorPicker->setObjectName(QStringLiteral("fraColorPicker"));
    Highlight->addWidget(fraColorPicker);
    QVBoxLayout *Security = Group(grpSecurity, Tr("Security"));
    auto *Lock = new QHBoxLayout;
    lblAutoLock = new QLabel(Tr("Automatically lock application after"), grpSecurity);
    speAutoLogoffInterval = new QSpinBox(grpSecurity);
    speAutoLogoffInterval->setObjectName(QStringLiteral("speAutoLogoffInterval"));
    // The range has to be set before LoadSettings runs, because Qt's default of 0 to 99 would cut
    // a stored 120 to 99. With this range a stored 0 shows as 1, and the next save writes 1.
    speAutoLogoffInterval->setRange(1, 999);
    lblAutoLock->setBuddy(speAutoLogoffInterval);
    lblMinutes = new QLabel(Tr("minutes"), grpSecurity);
    Lock->addWidget(lblAutoLock);
    Lock->addWidget(speAutoLogoffInterval);
    Lock->addWidget(lblMinutes);
    Lock->addStretch(1);
    Security->addLayout(Lock);
    Layout->addStretch(1);

    // Must stay last: it goes through the control pointers set above.
    LoadSettings();
}

TfrmZOLTPersonalSettings::~TfrmZOLTPersonalSettings() = default;

void TfrmZOLTPersonalSettings::LoadSettings() {
    // Without a login the controls keep their initial state, and the constructor finishes instead
    // of failing on the exception from Item.
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login || !ZOLTGlobals()->Login->LoggedIn())
        return;
    for (const TCheck &C : Checks)
        (this->*C.Box)->setChecked(Item(C.ItemName)->AsBoolean());
    fraColorPicker->SetTextColor(TColor(Item("HighlightFont")->AsInteger()));
    fraColorPicker->SetBackgroundColor(TColor(Item("HighlightBackground")->AsInteger()));
    // The spin box keeps a stored value outside its range inside it.
    speAutoLogoffInterval->setValue(Item("AutoLogoffInterval")->AsInteger());
}

void TfrmZOLTPersonalSettings::DoSave() {
    for (const TCheck &C : Checks)
        Item(C.ItemName)->SetAsBoolean((this->*C.Box)->isChecked());
    Item("HighlightFont")->SetAsInteger(fraColorPicker->TextColor());
    Item("HighlightBackground")->SetAsInteger(fraColorPicker->BackgroundColor());
    Item("AutoLogoffInterval")->SetAsInteger(speAutoLogoffInterval->value());
    // The refresh takes no argument, so the new interval must already be in its item. With no main
    // window the step is skipped.
    if (TfrmMain *Main = frmMain())
        Main->RefreshAutoLockInterval();
}

KV_DEFINE_CLASS(TfrmConfigPersonalSettings, TfrmZOLTPersonalSettings)

TfrmConfigPersonalSettings::TfrmConfigPersonalSettings(TComponent *AOwner)
    : TfrmZOLTPersonalSettings(AOwner) {}

TfrmConfigPersonalSettings::~TfrmConfigPersonalSettings() = default;

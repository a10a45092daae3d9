/*
 * Builds three configuration panels for scheduling and carries their values between the controls
 * and the login's configuration items. The constructors only make the controls; DoInit then loads
 * the stored values and DoSave writes back what the controls hold. Both reach the items through
 * SettingItem, so a missing item shows a default on load and is passed over on save. Widgets hold
 * the only working copy of a value in between. RegisterSchedulerSettingsPanels hands out a factory
 * for each panel, and a panel is built only when its factory's wrapper asks for one.
 */
#include "uSchedulerSettings.h"

#include "uScheduleNeighbourWindows.h"

#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "RTL/SysUtils.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

KV_DEFINE_CLASS(TfrmSchedulerSettings, TfrmZOLTConfigurePanel)
KV_DEFINE_CLASS(TfrmGlobalSchedulerSettings, TfrmZOLTConfigurePanel)
KV_DEFINE_CLASS(TfrmScheduleDataValidation, TfrmZOLTConfigurePanel)

namespace {

// An item no loaded module registered has nothing to show or keep.
TZOLTDataListItem *SettingItem(const char *Name) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    // An Exception from the lookup becomes nullptr, the same answer as having no login, so callers
    // need a single test for an absent item.
    try {
        return Globals->Login->LookUpItem(QLatin1String(Name));
    } catch (const Exception &) {
        return nullptr;
    }
}

// Default stands in only for a missing item. A stored value comes back as it is, even 0 or one out
// of range, so the callers do the bounding.
int SettingInteger(const char *Name, int Default) {
    TZOLTDataListItem *Item = SettingItem(Name);
    return Item ? Item->AsInteger() : Default;
}

// Without the item the value is dropped silently, and the rest of a DoSave still goes through.
void SetSetting(const char *Name, int Value) {
    if (TZOLTDataListItem *Item = SettingItem(Name))
        Item->SetAsInteger(Value);
}

// List position and array position must agree: MinutesList adds the entries in this order,
// MinutesIndex returns a position in it, and DoSave indexes it with the selected row. The first
// entry is also the fallback for unknown values.
const std::array<int, 6> Minutes{5, 10, 15, 20, 30, 60};

// The entry of the stored minutes; any value not offered is the first.
int MinutesIndex(int Value) {
    // For example, 15 is found at position 2 and 60 at position 5, while 25 is not found and gives
    // 0, so the list shows 5 and the next save stores 5.
    const auto It = std::find(Minutes.begin(), Minutes.end(), Value);
    return It == Minutes.end() ? 0 : int(It - Minutes.begin());
}

QComboBox *MinutesList(QWidget *Parent, const char *Name) {
    auto *List = new QComboBox(Parent);
    List->setObjectName(QLatin1String(Name));
    for (int Value : Minutes)
        List->addItem(QString::number(Value));
    return List;
}

// Passing the client panel to the constructor installs the layout on it, so widgets added later
// become children of that panel.
QVBoxLayout *ClientLayout(TfrmZOLTForm *Form) {
    auto *Layout = new QVBoxLayout(ZOLTNewClientPanel(Form));
    Layout->setContentsMargins(8, 8, 8, 8);
    return Layout;
}

// Two steps are nested here: each call of the outer function makes a new wrapper, and the inner
// function makes the panel once it is called with a parent widget.
template <class TPanel> TZOLTPlugInFactoryProc PanelFactory() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTConfigurePanelPlugInWrapper>([](QWidget *AParent) {
                // The panel is created without an owner, so the Qt parent set next is what ties
                // its lifetime to the surrounding window.
                TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TPanel>(nullptr);
                Panel->setParent(AParent);
                return Panel;
            }));
    };
}

} // namespace

// -- the user's own ----------------------------------------------------------------------------

TfrmSchedulerSettings::TfrmSchedulerSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(QStringLiteral("Scheduler Settings"));
    QVBoxLayout *Layout = ClientLayout(this);
    auto *Group = new QGroupBox(QStringLiteral("Personal Scheduler Settings"));
    Group->setObjectName(QStringLiteral("grpPersonal"));
    auto *Form = new QFormLayout(Group);
    udHistorySize = new QSpinBox(Group);
    udHistorySize->setObjectName(QStringLiteral("udHistorySize"));
    udHistorySize->setRange(5, 50);
    // The box is for display only, yet DoSave still writes its value. A stored 3 is raised to 5 by
    // the range and is saved as 5.
    udHistorySize->setEnabled(false);
    auto *lblHistory = new QLabel(QStringLiteral("Size of history buffer (5 - 50)"), Group);
    lblHistory->setEnabled(false);
    Form->addRow(lblHistory, udHistorySize);
    chkAutoRefresh = new QCheckBox(QStringLiteral("Scheduler should auto-refresh"), Group);
    chkAutoRefresh->setObjectName(QStringLiteral("chkAutoRefresh"));
    Form->addRow(chkAutoRefresh);
    lblAutoRefresh = new QLabel(QStringLiteral("Auto-Refresh interval (in seconds)"), Group);
    udAutoRefresh = new QSpinBox(Group);
    udAutoRefresh->setObjectName(QStringLiteral("udAutoRefresh"));
    udAutoRefresh->setRange(30, 900);
    udAutoRefresh->setValue(60);
    // The editor is the spin box's own child widget. Three characters are enough for the upper
    // limit of 900.
    udAutoRefresh->findChild<QLineEdit *>()->setMaxLength(3);
    Form->addRow(lblAutoRefresh, udAutoRefresh);
    chkShowCanceled =
        new QCheckBox(QStringLiteral("Show canceled appointments on schedule"), Group);
    chkShowCanceled->setObjectName(QStringLiteral("chkShowCanceled"));
    Form->addRow(chkShowCanceled);
    cboOpenToTime = new QComboBox(Group);
    cboOpenToTime->setObjectName(QStringLiteral("cboOpenToTime"));
    // This extra entry takes index 0, so hour H sits at index H + 1. DoInit and DoSave depend on
    // that shift.
    cboOpenToTime->addItem(QStringLiteral("Current time"));
    // Hour 0 becomes "12 AM", 12 becomes "12 PM" and 13 becomes "1 PM"; with the entry above, the
    // list has indexes 0 to 24.
    for (int Hour = 0; Hour < 24; ++Hour)
        cboOpenToTime->addItem(QStringLiteral("%1 %2")
                                   .arg(Hour % 12 == 0 ? 12 : Hour % 12)
                                   .arg(Hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM")));
    Form->addRow(QStringLiteral("Open to time"), cboOpenToTime);
    // The group box was made without a parent; adding it to the layout gives it to the client
    // panel, which then deletes it.
    Layout->addWidget(Group);
    Layout->addStretch(1);
    // The signal comes only when the check state changes, so the direct call below is needed to
    // disable the interval for the initial unchecked state.
    connect(chkAutoRefresh, &QCheckBox::toggled, this, [this] { UpdateAutoRefresh(); });
    UpdateAutoRefresh();
}

TfrmSchedulerSettings::~TfrmSchedulerSettings() = default;

void TfrmSchedulerSettings::UpdateAutoRefresh() {
    const bool On = chkAutoRefresh->isChecked();
    lblAutoRefresh->setEnabled(On);
    udAutoRefresh->setEnabled(On);
}

void TfrmSchedulerSettings::DoInit() {
    udHistorySize->setValue(SettingInteger("SchedulerHistorySize", 5));
    const int OpenTo = SettingInteger("SchedulerOpenToTime", -1);
    // A stored -1 selects index 0, the current time, and 8 selects index 9, "8 AM". A stored 30
    // would give 31 and is held at 24, "11 PM".
    cboOpenToTime->setCurrentIndex(std::clamp(OpenTo + 1, 0, 24));
    // Zero, a negative value or a missing item all mean off, and the interval box then rests at
    // its minimum of 30. A stored 10 counts as on but shows as 30.
    const int Seconds = SettingInteger("SchedulerAutoRefresh", 0);
    chkAutoRefresh->setChecked(Seconds > 0);
    // The control keeps the value within its range.
    udAutoRefresh->setValue(Seconds > 0 ? Seconds : udAutoRefresh->minimum());
    // Read directly rather than through SettingInteger because it is a boolean; a missing item
    // counts as on.
    TZOLTDataListItem *Canceled = SettingItem("ShowCanceledAppointments");
    chkShowCanceled->setChecked(!Canceled || Canceled->AsBoolean());
    UpdateAutoRefresh();
}

void TfrmSchedulerSettings::DoSave() {
    SetSetting("SchedulerHistorySize", udHistorySize->value());
    // Undoes the shift made in DoInit: index 0 is stored as -1 and index 24 as 23.
    SetSetting("SchedulerOpenToTime", cboOpenToTime->currentIndex() - 1);
    // On and off share one number with the interval, so saving while off stores 0 and the interval
    // chosen earlier is not kept.
    SetSetting("SchedulerAutoRefresh", chkAutoRefresh->isChecked() ? udAutoRefresh->value() : 0);
    if (TZOLTDataListItem *Canceled = SettingItem("ShowCanceledAppointments"))
        Canceled->SetAsBoolean(chkShowCanceled->isChecked());
}

// -- every user's ------------------------------------------------------------------------------

TfrmGlobalSchedulerSettings::TfrmGlobalSchedulerSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(QStringLiteral("Global Scheduler Settings"));
    QVBoxLayout *Layout = ClientLayout(this);
    auto *Options = new QGroupBox(QStringLiteral("Scheduler Options (Affects All Users)"));
    auto *OptionsForm = new QFormLayout(Options);
    cboInterval = MinutesList(Options, "cboInterval");
    OptionsForm->addRow(QStringLiteral("Time slot display size"), cboInterval);
    Layout->addWidget(Options);
    auto *Defaults = new QGroupBox(QStringLiteral("Appointment Defaults (Affects All Users)"));
    auto *DefaultsForm = new QFormLayout(Defaults);
    cboDuration = MinutesList(Defaults, "cboDuration");
    DefaultsForm->addRow(QStringLiteral("Default new appointment duration"), cboDuration);
    chkUseChartNumber = new QCheckBox(QStringLiteral("Use Chart Number"), Defaults);
    chkUseChartNumber->setObjectName(QStringLiteral("chkUseChartNumber"));
    // It stores nothing, so it offers nothing.
    chkUseChartNumber->setEnabled(false);
    DefaultsForm->addRow(chkUseChartNumber);
    Layout->addWidget(Defaults);
    Layout->addStretch(1);
}

TfrmGlobalSchedulerSettings::~TfrmGlobalSchedulerSettings() = default;

void TfrmGlobalSchedulerSettings::DoInit() {
    // The two fallbacks differ: a missing item gives 15 and so index 2, while a stored value that
    // is not offered gives index 0, which is 5.
    cboInterval->setCurrentIndex(MinutesIndex(SettingInteger("AppointmentInterval", 15)));
    cboDuration->setCurrentIndex(MinutesIndex(SettingInteger("AppointmentDuration", 15)));
}

void TfrmGlobalSchedulerSettings::DoSave() {
    // A list with nothing selected reports index -1, which must not reach the array; it is saved
    // as the first entry, 5.
    const auto Chosen = [](const QComboBox *List) {
        return List->currentIndex() < 0 ? Minutes[0] : Minutes[size_t(List->currentIndex())];
    };
    SetSetting("AppointmentInterval", Chosen(cboInterval));
    SetSetting("AppointmentDuration", Chosen(cboDuration));
}

// -- data validation ---------------------------------------------------------------------------

TfrmScheduleDataValidation::TfrmScheduleDataValidation(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(QStringLiteral("Scheduling Data Validation"));
    QVBoxLayout *Layout = ClientLayout(this);
    insMain = new TInspector(this);
    insMain->setObjectName(QStringLiteral("insMain"));
    Layout->addWidget(insMain, 1);
    auto *Category = insMain->AddRow<TInspectorCategoryRow>();
    Category->SetCaption(QStringLiteral(" New Patient Appointment"));
    // The checked and unchecked texts set here are part of the save: DoSave compares the row's
    // text with its checked text to get the boolean.
    const auto Check = [&](const char *Caption) {
        auto *Row = insMain->AddRow<TInspectorCheckRow>(Category);
        Row->SetCaption(QLatin1String(Caption));
        Row->SetValueChecked(QStringLiteral("True"));
        Row->SetValueUnchecked(QStringLiteral("False"));
        return Row;
    };
    rowReqSSN = Check("Require SSN on new patient appointment");
    rowReqBirthDate = Check("Require birth date on new patient appointment");
}

TfrmScheduleDataValidation::~TfrmScheduleDataValidation() = default;

void TfrmScheduleDataValidation::DoInit() {
    // The same pairs of row and item name appear in DoSave; a new row has to be added to both, or
    // it would be shown without being saved or the reverse.
    for (const auto &[Row, Name] : {std::pair{rowReqSSN, "ScheduleReqSSNNewPat"},
                                    {rowReqBirthDate, "ScheduleReqBirthDateNewPat"}}) {
        TZOLTDataListItem *Item = SettingItem(Name);
        // A missing item leaves the row unchecked, so nothing is required by default, unlike the
        // option for canceled appointments, which defaults to on.
        Row->SetChecked(Item && Item->AsBoolean());
    }
}

void TfrmScheduleDataValidation::DoSave() {
    for (const auto &[Row, Name] : {std::pair{rowReqSSN, "ScheduleReqSSNNewPat"},
                                    {rowReqBirthDate, "ScheduleReqBirthDateNewPat"}})
        if (TZOLTDataListItem *Item = SettingItem(Name))
            Item->SetAsBoolean(Row->Text() == Row->ValueChecked());
}

void RegisterSchedulerSettingsPanels() {
    // Only factories are handed over here, so no widget is made at registration. Each ID has to
    // stay paired with its own panel type.
    ScheduleNeighbourWindows().SetOpener(QStringLiteral("DFAC3F42435D4790AFED178E80473318"),
                                         PanelFactory<TfrmSchedulerSettings>());
    ScheduleNeighbourWindows().SetOpener(QStringLiteral("E8787328ED054AE6A78B63DD1BB16FE9"),
                                         PanelFactory<TfrmGlobalSchedulerSettings>());
    ScheduleNeighbourWindows().SetOpener(QStringLiteral("945EF9D1966F4A1BAFAEEC02AA28CF6F"),
                                         PanelFactory<TfrmScheduleDataValidation>());
}

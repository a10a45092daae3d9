/*
 * Builds a page of four check boxes in code, fills them from configuration items of the login and
 * writes them back on save. The Checks table pairs a box's member pointer with its item name, and
 * both the constructor and DoSave walk it, so a new switch needs its box and one table row. Items
 * are looked up afresh on each pass and no pointer to them is kept. The wrapper passes its base a
 * factory that builds the page when called.
 */
#include "uConfigBillingSettings.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmBillingSettings, TfrmZOLTConfigurePanel)

namespace {

QString BillingSettingsText(const char *Text) {
    return QCoreApplication::translate("uConfigBillingSettings", Text);
}

// The logged-in user's item; nil without a login (the page then shows the boxes unchecked).
TZOLTDataListItem *BillingSetting(const char *Name) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login || !Globals->Login->LoggedIn())
        return nullptr;
    return Globals->Login->LookUpItem(QLatin1String(Name));
}

struct TCheck {
    QCheckBox *TfrmBillingSettings::*Box;
    const char *ItemName;
};

// The order the boxes are read and written in.
constexpr TCheck Checks[] = {
    {&TfrmBillingSettings::chkBlankRendProvOnNewVisits, "BlankRendProvOnNewVisits"},
    {&TfrmBillingSettings::chkCopyDiagPointers, "COPYTREATMENTDIAGPOINTERS"},
    {&TfrmBillingSettings::chkCopyVisitStartEndDate, "VISITCOPYSTARTENDONCOPYFROM"},
    {&TfrmBillingSettings::chkWarnExistingVisit, "WARNIFVISITEXISTSFORDOS"},
};

} // namespace

TConfigBillingSettingsWrapper::TConfigBillingSettingsWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        // The form gets no owner; setParent ties it to AParent, which under Qt's rules deletes it
        // along with its other children.
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmBillingSettings>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

TfrmBillingSettings::TfrmBillingSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(BillingSettingsText("Billing Settings"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Takes the member pointer by reference so the new group box lands in the field, and returns
    // the layout inside the box for Check to fill.
    const auto Group = [&](QGroupBox *&Box, const char *Name, const QString &Caption) {
        Box = new QGroupBox(Caption, Client);
        Box->setObjectName(QLatin1String(Name));
        QFont Bold = Box->font();
        Bold.setBold(true);
        Box->setFont(Bold);
        Layout->addWidget(Box);
        return new QVBoxLayout(Box);
    };
    const auto Check = [](QVBoxLayout *Into, QCheckBox *&Box, const char *Name,
                          const QString &Text) {
        Box = new QCheckBox(Text, Into->parentWidget());
        Box->setObjectName(QLatin1String(Name));
        // The group's caption alone is bold.
        QFont Plain = Box->font();
        // Qt widgets inherit their parent's font, so without this the boxes would take the bold of
        // the group.
        Plain.setBold(false);
        Box->setFont(Plain);
        Into->addWidget(Box);
    };
    QVBoxLayout *Application = Group(grpApplication, "grpApplication",
                                     BillingSettingsText("Billing Settings (Application Wide)"));
    Check(Application, chkBlankRendProvOnNewVisits, "chkBlankRendProvOnNewVisits",
          BillingSettingsText("Leave rendering provider blank on new visits"));
    QVBoxLayout *User =
        Group(grpUser, "grpUser", BillingSettingsText("Billing Settings (User Only)"));
    Check(User, chkCopyDiagPointers, "chkCopyDiagPointers",
          BillingSettingsText("Copy treatment diagnosis pointers on save and add"));
    Check(User, chkCopyVisitStartEndDate, "chkCopyVisitStartEndDate",
          BillingSettingsText("Copy start and end date of visit when using \"Copy From\" button"));
    Check(User, chkWarnExistingVisit, "chkWarnExistingVisit",
          BillingSettingsText(
              "Warn if visit already exists for date of service when adding new visit"));
    Layout->addStretch(1);
    // Has to follow the Check calls, because C.Box is dereferenced here. An item that is not found
    // leaves its box unchecked.
    for (const TCheck &C : Checks)
        if (TZOLTDataListItem *Setting = BillingSetting(C.ItemName))
            (this->*C.Box)->setChecked(Setting->AsBoolean());
}

TfrmBillingSettings::~TfrmBillingSettings() = default;

// Writes the state of the boxes into the items found at this moment. Without a login no lookup
// succeeds and nothing changes.
void TfrmBillingSettings::DoSave() {
    for (const TCheck &C : Checks)
        if (TZOLTDataListItem *Setting = BillingSetting(C.ItemName))
            Setting->SetAsBoolean((this->*C.Box)->isChecked());
}

/*
 * Shows four on/off settings as check rows and copies them to and from the login's configuration
 * items. The constructor builds the rows, and one table pairs each row with its item name. DoInit
 * and DoSave both walk that table, so the two directions cover the same settings. Both find an
 * item through DataValidationItem, which turns every kind of absence into a null pointer.
 */
#include "uDataValidationAdmin.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Inspector.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDataValidationAdmin, TfrmZOLTConfigurePanel)

namespace {

QString DataValidationTr(const char *Text) {
    return QCoreApplication::translate("uDataValidationAdmin", Text);
}

// An item no loaded module registered has nothing to show or keep.
TZOLTDataListItem *DataValidationItem(const char *Name) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    // A failed lookup arrives as an exception. Turning it into null here gives callers a single
    // test, and one unknown item doesn't stop the loops in DoInit and DoSave from reaching the
    // remaining rows.
    try {
        return Globals->Login->LookUpItem(QLatin1String(Name));
    } catch (const Exception &) {
        return nullptr;
    }
}

} // namespace

TDataValidationAdminWrapper::TDataValidationAdminWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        // The panel is created without an owner and then placed under the given widget, whose Qt
        // parentage deletes it along with its other children.
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmDataValidationAdmin>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

TfrmDataValidationAdmin::TfrmDataValidationAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(DataValidationTr("Billing Data Validation"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    insMain = new TInspector(this);
    insMain->setObjectName(QStringLiteral("insMain"));
    insMain->setParent(Client);
    Layout->addWidget(insMain, 1);
    const auto Category = [this](const char *Caption) {
        auto *Row = insMain->AddRow<TInspectorCategoryRow>();
        Row->SetCaption(DataValidationTr(Caption));
        return Row;
    };
    const auto Check = [this](TInspectorRow *Parent, const char *Caption) {
        auto *Row = insMain->AddRow<TInspectorCheckRow>(Parent);
        Row->SetCaption(DataValidationTr(Caption));
        return Row;
    };
    TInspectorRow *Patients = Category("Patients / Non-Patients");
    rowNoInsurance = Check(Patients, "Do not allow blank insurance or employment");
    rowNoAddress = Check(Patients, "Warn when no address or phone number");
    TInspectorRow *Address = Category("International Address Support");
    rowNoState = Check(Address, "Do not require state");
    rowZipLetters = Check(Address, "Allow letters in zipcodes");
}

TfrmDataValidationAdmin::~TfrmDataValidationAdmin() = default;

namespace {

// The row is held as a pointer to member, so one constant table serves every panel instance; it is
// resolved with this->* at the time of use. A new setting needs a row made in the constructor and
// an entry here, since DoInit and DoSave dereference the row without a null test.
struct TDataValidationRow {
    TInspectorCheckRow *TfrmDataValidationAdmin::*Row;
    const char *Item;
};

const TDataValidationRow DataValidationRows[] = {
    {&TfrmDataValidationAdmin::rowNoInsurance, "PatientWarnNoInsurance"},
    {&TfrmDataValidationAdmin::rowNoAddress, "PatientWarnNoAddress"},
    {&TfrmDataValidationAdmin::rowNoState, "DONOTREQUIRESTATE"},
    {&TfrmDataValidationAdmin::rowZipLetters, "ALLOWNONNUMERICZIPCODE"},
};

} // namespace

void TfrmDataValidationAdmin::DoInit() {
    for (const TDataValidationRow &R : DataValidationRows) {
        TZOLTDataListItem *Item = DataValidationItem(R.Item);
        (this->*R.Row)->SetChecked(Item && Item->AsBoolean());
    }
}

// An item that can't be found is skipped, so the unchecked state DoInit gave its row is never
// written anywhere. With three of the four items present, three are set and the fourth row has no
// effect.
void TfrmDataValidationAdmin::DoSave() {
    for (const TDataValidationRow &R : DataValidationRows)
        if (TZOLTDataListItem *Item = DataValidationItem(R.Item))
            Item->SetAsBoolean((this->*R.Row)->Checked());
}

/*
 * Collects the filters and sort order of the payment list and requests the report from the billing
 * service. The constructor builds the widgets with default states; FormCreate replaces most of
 * them with stored settings, and FormDestroy writes the current states back. PlBoolSettings pairs
 * setting names with check boxes, so that registering, loading and saving run over the same table.
 * GetReportFromServer copies the widgets into a TPaymentListOptions and passes back the file ID.
 */
#include "uPaymentList.h"

#include "uListDateRange.h"
#include "uZOLTDataList.h"

#include "KVSvrBilling_Intf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmPaymentListOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *PlItemID = "B8EF37B67AC14E738D4D2E526EBB82F8";
// These names and those in PlBoolSettings are the keys of the stored settings; after a rename the
// values saved under the old key would no longer be found.
const QString PlHideZeroItem = QStringLiteral("HideZeroDollarPayments");
const QString PlDateFilterItem = QStringLiteral("DateFilterField");
const QString PlSortByItem = QStringLiteral("SortBy");

QString PlText(const char *Source) {
    return QCoreApplication::translate("uPaymentList", Source);
}

QCheckBox *NewCheck(const char *Caption, const char *Name, QWidget *Parent) {
    auto *Box = new QCheckBox(PlText(Caption), Parent);
    Box->setObjectName(QLatin1String(Name));
    // Boxes start checked, so one that should be off by default has to be cleared after creation,
    // as chkOnlyNotApplied is.
    Box->setChecked(true);
    return Box;
}

} // namespace

TfrmPaymentListOptions::TfrmPaymentListOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(PlText("Payment List Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 420, 420);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);

    // The order of the two captions matters: index 0 is treated as the payment date and index 1 as
    // the check date, both in the stored setting and in the request.
    grpDates = new TListDateRange(this, Panel, {PlText("Payment Date"), PlText("Check Date")});
    Layout->addWidget(grpDates);

    grpPaymentTypes = new QGroupBox(PlText("Payment Types"), Panel);
    grpPaymentTypes->setObjectName(QStringLiteral("grpPaymentTypes"));
    auto *Types = new QGridLayout(grpPaymentTypes);
    chkCash = NewCheck("Cash", "chkCash", grpPaymentTypes);
    chkCheck = NewCheck("Check", "chkCheck", grpPaymentTypes);
    chkCreditCard = NewCheck("Credit Card", "chkCreditCard", grpPaymentTypes);
    chkInsurance = NewCheck("Insurance", "chkInsurance", grpPaymentTypes);
    chkEmployer = NewCheck("Employer", "chkEmployer", grpPaymentTypes);
    // Two of these captions repeat those of the general payment types; the object names tell the
    // boxes apart.
    chkInsuranceEFT = NewCheck("EFT", "chkInsuranceEFT", grpPaymentTypes);
    chkInsuranceCheck = NewCheck("Check", "chkInsuranceCheck", grpPaymentTypes);
    chkInsuranceCreditCard = NewCheck("Credit Card", "chkInsuranceCreditCard", grpPaymentTypes);
    Types->addWidget(chkCash, 0, 0);
    Types->addWidget(chkCheck, 1, 0);
    Types->addWidget(chkCreditCard, 2, 0);
    Types->addWidget(chkInsurance, 3, 0);
    Types->addWidget(chkEmployer, 4, 0);
    // The insurance payments' ways, beside "Insurance".
    auto *Ways = new QHBoxLayout;
    Ways->addWidget(chkInsuranceEFT);
    Ways->addWidget(chkInsuranceCheck);
    Ways->addWidget(chkInsuranceCreditCard);
    Ways->addStretch(1);
    Types->addLayout(Ways, 3, 1);
    Types->setColumnStretch(1, 1);
    Layout->addWidget(grpPaymentTypes);
    // Switching insurance off greys out its three ways but leaves their check marks, so they
    // return unchanged when it is switched on again. The initial states agree, and loading a
    // stored "off" in FormCreate triggers this handler as well.
    connect(chkInsurance, &QCheckBox::toggled, this, [this](bool On) {
        chkInsuranceEFT->setEnabled(On);
        chkInsuranceCheck->setEnabled(On);
        chkInsuranceCreditCard->setEnabled(On);
    });

    auto *Row = new QHBoxLayout;
    grpSortBy = new QGroupBox(PlText("Sort By"), Panel);
    grpSortBy->setObjectName(QStringLiteral("grpSortBy"));
    auto *Sort = new QVBoxLayout(grpSortBy);
    rdoSortPaymentDate = new QRadioButton(PlText("Payment Date"), grpSortBy);
    rdoSortPaymentDate->setObjectName(QStringLiteral("rdoSortPaymentDate"));
    rdoSortCheckDate = new QRadioButton(PlText("Check Date"), grpSortBy);
    rdoSortCheckDate->setObjectName(QStringLiteral("rdoSortCheckDate"));
    rdoSortPaymentDate->setChecked(true);
    Sort->addWidget(rdoSortPaymentDate);
    Sort->addWidget(rdoSortCheckDate);
    Row->addWidget(grpSortBy);
    grpOther = new QGroupBox(PlText("Other"), Panel);
    grpOther->setObjectName(QStringLiteral("grpOther"));
    auto *Other = new QVBoxLayout(grpOther);
    chkHideZero = NewCheck("Hide zero dollar payments", "chkHideZero", grpOther);
    chkOnlyNotApplied = NewCheck("Only not applied", "chkOnlyNotApplied", grpOther);
    chkOnlyNotApplied->setChecked(false);
    Other->addWidget(chkHideZero);
    Other->addWidget(chkOnlyNotApplied);
    Row->addWidget(grpOther, 1);
    Layout->addLayout(Row);
    Layout->addStretch(1);
    // Enlarges the window where needed and does not shrink it: a height of 400 becomes 450, while
    // 500 stays.
    resize(std::max(width(), 560), std::max(height(), 450));
}

TfrmPaymentListOptions::~TfrmPaymentListOptions() = default;

namespace {

// Holds a pointer to member rather than a widget, so one constant table serves any instance of the
// window through this->*Box.
struct TPlBoolSetting {
    const char *Name;
    QCheckBox *TfrmPaymentListOptions::*Box;
};
// A check box added here is registered with default true, loaded and saved without further code.
// It still needs its own line in GetReportFromServer.
const TPlBoolSetting PlBoolSettings[] = {
    {"IncludePayment_Check", &TfrmPaymentListOptions::chkCheck},
    {"IncludePayment_Cash", &TfrmPaymentListOptions::chkCash},
    {"IncludePayment_CreditCard", &TfrmPaymentListOptions::chkCreditCard},
    {"IncludePayment_Insurance", &TfrmPaymentListOptions::chkInsurance},
    {"IncludePayment_InsuranceEFT", &TfrmPaymentListOptions::chkInsuranceEFT},
    {"IncludePayment_InsuranceCheck", &TfrmPaymentListOptions::chkInsuranceCheck},
    {"IncludePayment_InsuranceCreditCard", &TfrmPaymentListOptions::chkInsuranceCreditCard},
    {"IncludePayment_Employer", &TfrmPaymentListOptions::chkEmployer},
};

} // namespace

void TfrmPaymentListOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    // The result may be null. The constructor's defaults then stay in place, and FormDestroy saves
    // nothing.
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    // Items are registered with their defaults before the storage is read, and the lookups below
    // rely on them being present.
    FSettings->AddConfigItem(PlHideZeroItem, true);
    for (const TPlBoolSetting &Setting : PlBoolSettings)
        FSettings->AddConfigItem(QLatin1String(Setting.Name), true);
    FSettings->AddConfigItem(PlDateFilterItem, 0);
    FSettings->AddConfigItem(PlSortByItem, 0);
    FSettings->ReadConfigFromStorage();
    chkHideZero->setChecked(FSettings->LookUp(PlHideZeroItem)->AsBoolean());
    for (const TPlBoolSetting &Setting : PlBoolSettings)
        (this->*Setting.Box)
            ->setChecked(FSettings->LookUp(QLatin1String(Setting.Name))->AsBoolean());
    // Keeps a stored index within the two choices: 5 becomes 1 and -1 becomes 0.
    grpDates->cboDateFilterField->setCurrentIndex(
        std::clamp(FSettings->LookUp(PlDateFilterItem)->AsInteger(), 0, 1));
    // 0 the payment date, anything else the check date.
    (FSettings->LookUp(PlSortByItem)->AsInteger() == 0 ? rdoSortPaymentDate : rdoSortCheckDate)
        ->setChecked(true);
}

// Saves the criteria when the window goes away, whether or not a report was requested.
// chkOnlyNotApplied is not among them, so it starts unchecked in each new window.
void TfrmPaymentListOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    FSettings->LookUp(PlHideZeroItem)->SetAsBoolean(chkHideZero->isChecked());
    for (const TPlBoolSetting &Setting : PlBoolSettings)
        FSettings->LookUp(QLatin1String(Setting.Name))
            ->SetAsBoolean((this->*Setting.Box)->isChecked());
    FSettings->LookUp(PlDateFilterItem)->SetAsInteger(grpDates->cboDateFilterField->currentIndex());
    // Matches the reading side in FormCreate, where 0 selects the payment date.
    FSettings->LookUp(PlSortByItem)->SetAsInteger(rdoSortPaymentDate->isChecked() ? 0 : 1);
    FSettings->WriteConfigToStorage();
    // Released after writing; a further call would stop at the null test above.
    FSettings.reset();
}

void TfrmPaymentListOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TPaymentListOptions>();
    Options->SetAllDates(grpDates->AllDates());
    // The range is filled in just when it applies; with all dates chosen, start and end keep the
    // values the options object was created with.
    if (!Options->AllDates()) {
        Options->SetStartDate(grpDates->StartDate());
        Options->SetEndDate(grpDates->EndDate());
    }
    // An index other than 1, including the -1 of an empty selection, means the payment date.
    Options->SetDateFilterField(grpDates->cboDateFilterField->currentIndex() == 1
                                    ? TPaymentListDateFilterField::pffPaymentCheckDate
                                    : TPaymentListDateFilterField::pffPaymentDate);
    Options->SetHideZeroDollarPayments(chkHideZero->isChecked());
    Options->SetOnlyPaymentsWithUnapplied(chkOnlyNotApplied->isChecked());
    Options->SetIncludeCheck(chkCheck->isChecked());
    Options->SetIncludeCash(chkCash->isChecked());
    Options->SetIncludeCreditCard(chkCreditCard->isChecked());
    Options->SetIncludeInsurance(chkInsurance->isChecked());
    Options->SetIncludeEmployer(chkEmployer->isChecked());
    // The three ways are sent as checked even while greyed out, so they have to be read together
    // with the insurance flag.
    Options->SetIncludeInsuranceEFT(chkInsuranceEFT->isChecked());
    Options->SetIncludeInsuranceCheck(chkInsuranceCheck->isChecked());
    Options->SetIncludeInsuranceCreditCard(chkInsuranceCreditCard->isChecked());
    Options->SetSortBy(rdoSortPaymentDate->isChecked()
                           ? TPaymentListOptionsSortBy::plsPaymentDate
                           : TPaymentListOptionsSortBy::plsPaymentCheckDate);
    // Options stays the owner and is freed on return; the service gets a plain pointer.
    FileID = ReportsBillingSvc->PaymentList(Options.get());
}

namespace {

// Registers the window's class during static initialisation and removes it at exit under the same
// item ID.
const struct TPaymentListRegistrar {
    TPaymentListRegistrar() {
        SetBillingReportOpener(PlItemID, TfrmZOLTReportOptions::ClassOf<TfrmPaymentListOptions>());
    }
    ~TPaymentListRegistrar() { ClearBillingReportOpener(PlItemID); }
} PaymentListRegistrar;

} // namespace

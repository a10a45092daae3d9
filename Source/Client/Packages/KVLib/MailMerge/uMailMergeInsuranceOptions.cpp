/*
 * Lets the user pick which insurance policy a set of merge items uses, and writes that choice as a
 * number into their option lists. The wrapper is the plug-in entry point: it creates the form and
 * calls Open, which loads the current choice through Prepare before showing. On OK, CheckValidity
 * guards against an empty choice and GoodClick stores the result in the same lists the caller
 * passed in.
 */
#include "uMailMergeInsuranceOptions.h"

#include "uMailMergeKVLib.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

KV_DEFINE_CLASS(TfrmMailMergeInsuranceOptions, TfrmZOLTChoice)

namespace {

// The context string is the lookup key for translations; a text without a matching entry comes
// back unchanged.
QString MMInsText(const char *Source) {
    return QCoreApplication::translate("uMailMergeInsuranceOptions", Source);
}

const QString &MMInsOrderName() {
    return MailMergeSharedConsts().ValColls->Patient->Options.InsuranceOptions.InsuranceOrderID;
}

} // namespace

TfrmMailMergeInsuranceOptions::TfrmMailMergeInsuranceOptions(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(MMInsText("Insurance Item Options"));
    SetClientWidth(300);
    SetClientHeight(90);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    lblPolicy = new QLabel(MMInsText("Insurance Policy"), this);
    lblPolicy->setObjectName(QStringLiteral("lblPolicy"));
    lblPolicy->setGeometry(12, 14, 120, 17);
    cboPolicy = new QComboBox(this);
    cboPolicy->setObjectName(QStringLiteral("cboPolicy"));
    cboPolicy->setGeometry(12, 34, 180, 22);
    // The order matters: position plus one is the stored number, so Primary is 1, Secondary 2 and
    // Tertiary 3.
    cboPolicy->addItems({MMInsText("Primary"), MMInsText("Secondary"), MMInsText("Tertiary")});
    // Adding items to an empty combo box selects the first one, so the selection is cleared again
    // until Prepare sets it.
    cboPolicy->setCurrentIndex(-1);
    lblPolicy->setBuddy(cboPolicy);
}

TfrmMailMergeInsuranceOptions::~TfrmMailMergeInsuranceOptions() = default;

void TfrmMailMergeInsuranceOptions::Prepare(const QList<TStrings *> &OptionList,
                                            IZOLTMailMergeEditorIntf *ModifiedCallback) {
    // Copies the pointers, not the lists, so the TStrings must stay alive until GoodClick has
    // written to them.
    FOptionList = OptionList;
    FCallback = TInterfacePtr<IZOLTMailMergeEditorIntf>(ModifiedCallback);
    bool IsNumber = false;
    // Only the first list decides what is shown, even when the others hold different values.
    const int Order =
        FOptionList.isEmpty()
            ? 0
            : FOptionList.first()->Values(MMInsOrderName()).trimmed().toInt(&IsNumber);
    // A stored "2" selects index 1, Secondary; a missing, non-numeric or out-of-range value such
    // as "7" falls back to index 0, Primary.
    cboPolicy->setCurrentIndex(IsNumber && Order >= 1 && Order <= cboPolicy->count() ? Order - 1
                                                                                     : 0);
}

void TfrmMailMergeInsuranceOptions::Open(const QList<TStrings *> &OptionList,
                                         IZOLTMailMergeEditorIntf *ModifiedCallback,
                                         QWidget *ParentForm) {
    Prepare(OptionList, ModifiedCallback);
    Center(ParentForm);
    ClassFormShow();
}

bool TfrmMailMergeInsuranceOptions::CheckValidity() {
    // Without a selection the index is -1, which GoodClick would turn into the order "0".
    if (cboPolicy->currentIndex() < 0) {
        IssueAtControl(cboPolicy, MMInsText("Problem"),
                       MMInsText("An insurance policy has not been selected.  Please select "
                                 "which insurance policy should be used."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return TfrmZOLTChoice::CheckValidity();
}

void TfrmMailMergeInsuranceOptions::GoodClick() {
    const QString Chosen = QString::number(cboPolicy->currentIndex() + 1);
    // Every list gets the one chosen value, so items that differed before end up the same.
    for (TStrings *Options : std::as_const(FOptionList)) {
        // Lists that already hold the value are skipped, so confirming an unchanged choice reports
        // no modification.
        if (Options->Values(MMInsOrderName()) == Chosen)
            continue;
        // The callback runs before the value changes, once for each list about to be altered.
        if (FCallback)
            FCallback->OptionsModified(this);
        Options->SetValues(MMInsOrderName(), Chosen);
    }
    TfrmZOLTChoice::GoodClick();
}

void TfrmMailMergeInsuranceOptions::FormNeedString(int Kind, QString &Text) {
    // The base runs first, so its text stands for every kind other than 2, 3 and 4.
    TfrmZOLTChoice::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text.clear();
    else if (Kind == 3)
        Text = MMInsText("Insurance Item Options");
    else if (Kind == 4)
        Text = MMInsText("insurance item options");
}

void TMailMergeInsuranceOptionsWrapper::EditOptions(const QList<TStrings *> &OptionList,
                                                    IZOLTMailMergeEditorIntf *ModifiedCallback,
                                                    QWidget *ParentForm) {
    // Prepare would accept an empty list and show Primary, but there would be nothing to write to,
    // so the call is refused before a form is created.
    if (OptionList.isEmpty())
        throw Exception(QStringLiteral("MailMergeInsuranceOptionsWrapper:  OptionList not "
                                       "properly passed in or initialized!"));
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmMailMergeInsuranceOptions>(&Application());
    Form->Open(OptionList, ModifiedCallback, ParentForm);
}

namespace {
const TZOLTPlugInRegistrar MailMergeInsuranceOptionsItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI;
    Item->Index = MailMergeSharedConsts().ValColls->Patient->Options.InsuranceOptions.EditorUIID;
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TMailMergeInsuranceOptionsWrapper>());
    });
});
} // namespace

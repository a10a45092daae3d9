#include "uZOLTWizardPanel.h"

#include "uZOLTSelectDataHandler.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const TClassRegistrar WizardPanelClasses({&TfrmZOLTWizardPanel::StaticClassInfo()});

} // namespace

KV_DEFINE_CLASS(TfrmZOLTWizardPanel, TfrmZOLTDBForm)

TfrmZOLTWizardPanel::TfrmZOLTWizardPanel(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetCaption(QString());
    SetClientWidth(454);
    SetClientHeight(286);
    SetAlign(TAlign::alClient);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    boxMain = new QGroupBox(QStringLiteral("Caption"), this);
    boxMain->setObjectName(QStringLiteral("boxMain"));
    layout->addWidget(boxMain);
}

TfrmZOLTWizardPanel::~TfrmZOLTWizardPanel() = default;

bool TfrmZOLTWizardPanel::CheckValidity() {
    return true;
}

void TfrmZOLTWizardPanel::Hide() {
    TfrmZOLTDBForm::Hide();
}

void TfrmZOLTWizardPanel::Show() {
    TfrmZOLTDBForm::Show();
}

void TfrmZOLTWizardPanel::SetParent(QWidget *AParent) {
    TControl::SetParent(AParent);
}

void TfrmZOLTWizardPanel::Free() {
    TfrmZOLTDBForm::Free();
}

void TfrmZOLTWizardPanel::SetFocus() {
    TControl::SetFocus();
}

void TfrmZOLTWizardPanel::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    SelectDataHandler()->GetData();
}

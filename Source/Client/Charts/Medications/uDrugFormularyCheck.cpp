/*
 * Asks the server whether a chosen drug is on a patient's formulary and shows the answer in bold.
 * Patient and drug arrive through Open or are changed later by the callbacks
 * PatientSelectionChanged and ZOLTSearchSelectResult. Both routes end in the same stored fields,
 * and CheckFormularyClick reads those fields, not the controls. Nothing is asked until the button
 * is pressed.
 */
#include "uDrugFormularyCheck.h"
#include "uDrugManager.h"

#include "uChartsSvcClients.h"

#include "uPatientSvcClient.h"
#include "uZOLTButtonEdit.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

KV_DEFINE_CLASS(TfrmDrugFormularyCheck, TfrmZOLTChoice)

namespace {

QString FcText(const char *Source) {
    return QCoreApplication::translate("uDrugFormularyCheck", Source);
}

} // namespace

TfrmDrugFormularyCheck::TfrmDrugFormularyCheck(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(FcText("Drug Formulary Check"));
    SetClientWidth(420);
    SetClientHeight(170);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbHelp}));
    // ChooseDrug hands this forwarder to the drug library, which answers through it into
    // ZOLTSearchSelectResult, so it has to exist before the first drug is chosen.
    FReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QFormLayout(Client);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->setParent(Client);
    Layout->addRow(FcText("Patient"), fraPatient);
    edtDrug = new TZOLTButtonEdit(this);
    edtDrug->setParent(Client);
    edtDrug->setObjectName(QStringLiteral("edtDrug"));
    // Read-only because typed text would have no key behind it; the shown name changes only
    // through ShowDrug.
    edtDrug->setReadOnly(true);
    edtDrug->OnButtonClick = [this] { ChooseDrug(); };
    Layout->addRow(FcText("Drug"), edtDrug);
    btnCheckFormulary = new QPushButton(FcText("Check Formulary"), Client);
    btnCheckFormulary->setObjectName(QStringLiteral("btnCheckFormulary"));
    connect(btnCheckFormulary, &QPushButton::clicked, this,
            [this] { Guarded([&] { CheckFormularyClick(); }); });
    Layout->addRow(QString(), btnCheckFormulary);
    lblResult = new QLabel(Client);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    QFont Bold = lblResult->font();
    Bold.setBold(true);
    lblResult->setFont(Bold);
    Layout->addRow(FcText("Result:"), lblResult);
    // No drug is stored yet, so the box starts with "< None Selected >".
    ShowDrug();
}

TfrmDrugFormularyCheck::~TfrmDrugFormularyCheck() = default;

// The fields are stored before ShowPatient and ShowDrug, which read them, and the window is shown
// last, with its controls already filled.
void TfrmDrugFormularyCheck::Open(std::int32_t PatientID, const QString &Ext_Drug_ID,
                                  const QString &DrugTradeName, QWidget *ParentForm) {
    Center(ParentForm);
    FPatientID = PatientID;
    FExtDrugID = Ext_Drug_ID;
    FDrugTradeName = DrugTradeName;
    ShowPatient();
    ShowDrug();
    ClassFormShow();
}

void TfrmDrugFormularyCheck::ShowPatient() {
    // Zero and negative ids, such as the -1 the plug-in passes, mean no patient: the frame is
    // cleared and the patient service is not called.
    if (FPatientID <= 0) {
        fraPatient->Clear();
        return;
    }
    TPatientSvcClient Client;
    const std::unique_ptr<TPatientName> Name = Client.PatientSvc->GetPatientName(FPatientID);
    // An id without a name from the server still goes into the frame, with empty text, so the
    // patient stays selected.
    if (Name && Name->Name())
        fraPatient->SetIDandName(FPatientID, Name->Name()->First(), Name->Name()->Middle(),
                                 Name->Name()->Last(), Name->Name()->GoBy());
    else
        fraPatient->SetIDandName(FPatientID, QString());
}

void TfrmDrugFormularyCheck::ShowDrug() {
    edtDrug->SetText(FDrugTradeName.isEmpty() ? FcText("< None Selected >") : FDrugTradeName);
}

int TfrmDrugFormularyCheck::DrugFormularyCheck(std::int32_t PatientID, const QString &Ext_Drug_ID) {
    TDrugCheckSvcClient Client;
    // The enum becomes a plain number that CheckFormularyClick turns into text: fcrNotInFormulary
    // gives 1, which shows "Not on Formulary". An answer added to the enum later would fall into
    // 0, "No formulary data".
    switch (Client.Svc()->FormularyCheck(PatientID, Ext_Drug_ID)) {
    case TFormularyCheckResult::fcrInFormulary:
        return 2;
    case TFormularyCheckResult::fcrNotInFormulary:
        return 1;
    default:
        return 0;
    }
}

void TfrmDrugFormularyCheck::CheckFormularyClick() {
    switch (DrugFormularyCheck(FPatientID, FExtDrugID)) {
    case 2:
        lblResult->setText(FcText("On Formulary"));
        break;
    case 1:
        lblResult->setText(FcText("Not on Formulary"));
        break;
    default:
        lblResult->setText(FcText("No formulary data"));
    }
}

void TfrmDrugFormularyCheck::ChooseDrug() {
    uDrugManager::SelectDrug(this, FReceiver.get());
}

void TfrmDrugFormularyCheck::PatientSelectionChanged(std::int32_t PatientID) {
    FPatientID = PatientID;
}

void TfrmDrugFormularyCheck::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                                    TZOLTSearchCancel &) {
    // The unnamed id argument is passed over: the check needs the external drug key and the trade
    // name, which are read from the drug library window itself. A result from another kind of
    // window changes nothing.
    auto *Manager = dynamic_cast<TfrmDrugManager *>(SearchForm);
    if (!Manager)
        return;
    FExtDrugID = Manager->Ext_Drug_ID();
    FDrugTradeName = Manager->TradeName();
    ShowDrug();
}

void uDrugFormularyCheck::OpenDrugFormularyCheck(std::int32_t PatientID, const QString &Ext_Drug_ID,
                                                 const QString &DrugTradeName,
                                                 QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmDrugFormularyCheck>(&Application())
        ->Open(PatientID, Ext_Drug_ID, DrugTradeName, ParentForm);
}

void TDrugFormularyCheckWrapper::Execute(const QString &) {
    uDrugFormularyCheck::OpenDrugFormularyCheck(-1, QString(), QString(), nullptr);
}

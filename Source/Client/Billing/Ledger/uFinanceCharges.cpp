/*
 * Starts a finance charge run from a small window and brings the balances up to date afterwards. A
 * click reduces the check box and the patient picker to one number, which goes to the server with
 * the profile's key and then decides which recalculation follows. The window is reached through an
 * opener that a static object registers under the item's ID when the program starts.
 */
#include "uFinanceCharges.h"
#include "uFinanceChargeProfileEditor.h"
#include "uFinanceChargesSvcClient.h"

#include "uBillingAdminTools.h"
#include "uBillingNeighbourWindows.h"
#include "uLedgerApplyEditor.h"

#include "uZOLTDBLookupComboBox.h"

#include "uAccounting.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"
#include "KelStatus.h"
#include "KVSvrBilling_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmFinanceCharges, TfrmZOLTChoice)

namespace {

QString FcText(const char *Source) {
    return QCoreApplication::translate("uFinanceCharges", Source);
}

const char QuickNavItemID[] = "34A47388A93840778F7EA620DC887A63";

} // namespace

TfrmFinanceCharges::TfrmFinanceCharges(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FClient(std::make_unique<TFinanceChargesSvcClient>()) {
    SetName(QStringLiteral("frmFinanceCharges"));
    SetCaption(FcText("Finance Charges"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    SetClientWidth(470);
    SetClientHeight(190);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(8, 8, 8, 8);
    lblProfile = new QLabel(FcText("&Profile to Create"), Client);
    Layout->addWidget(lblProfile);
    fraProfile = new TFinanceChargeProfileSelectDataFrame(this);
    fraProfile->SetName(QStringLiteral("fraProfile"));
    fraProfile->setParent(Client);
    // Called by hand once the frame has its name and parent; the frame's combo box is used only
    // after this.
    fraProfile->AfterConstruction();
    // The label's access key leads to the combo box inside the frame, not to the frame itself.
    lblProfile->setBuddy(fraProfile->cbxData);
    Layout->addWidget(fraProfile);

    chkSinglePatient = new QCheckBox(FcText("&Single Patient Only"), Client);
    chkSinglePatient->setObjectName(QStringLiteral("chkSinglePatient"));
    Layout->addWidget(chkSinglePatient);
    fraPatient = new TPatientSelectFrame(this);
    fraPatient->SetName(QStringLiteral("fraPatient"));
    fraPatient->setParent(Client);
    fraPatient->AfterConstruction();
    Layout->addWidget(fraPatient);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    bbnCreateCharges = new TKelButton(this);
    bbnCreateCharges->SetName(QStringLiteral("bbnCreateCharges"));
    bbnCreateCharges->setParent(Client);
    bbnCreateCharges->SetCaption(FcText("&Create Charges"));
    bbnCreateCharges->OnClick = [this](TObject *) { bbnCreateChargesClick(); };
    Buttons->addWidget(bbnCreateCharges);
    Layout->addLayout(Buttons);
    Layout->addStretch(1);

    connect(chkSinglePatient, &QCheckBox::toggled, this,
            [this] { Guarded([this] { chkSinglePatientClick(); }); });
    // The signal comes only when the box changes, so the first state is set by hand: the box
    // starts unchecked and the picker disabled.
    chkSinglePatientClick();
}

TfrmFinanceCharges::~TfrmFinanceCharges() = default;

// Only enables or disables the picker. A patient chosen earlier is not cleared here, which is why
// RunPatientID looks at the check box first.
void TfrmFinanceCharges::chkSinglePatientClick() {
    fraPatient->setEnabled(chkSinglePatient->isChecked());
}

// With patient 7 in the picker, an unchecked box gives -1 and a checked one gives 7. A checked box
// with no patient gives max(-1, 0) = 0.
std::int32_t TfrmFinanceCharges::RunPatientID() const {
    if (!chkSinglePatient->isChecked())
        return -1;
    // The picker's "none" is -1 too: sent as such it would charge every patient.
    return std::max(fraPatient->PatientID(), std::int32_t(0));
}

void TfrmFinanceCharges::bbnCreateChargesClick() {
    // The server checks the choices: an empty profile or patient comes back as its error.
    const std::int32_t PatientID = RunPatientID();
    {
        // Lives until the end of this block, so it is gone before the recalculation for all
        // patients and before the message box.
        const TWaitCursor Wait;
        // An exception here leaves the method at once: nothing is recalculated and the closing
        // message does not appear.
        FClient->FinanceChargesSvc()->CreateFinanceCharges(fraProfile->DataIDString(), PatientID);
        if (PatientID != -1) {
            TAccounting Accounting;
            Accounting.UpdateAllPatientTransactions(PatientID);
            Accounting.UpdateSinglePatientBalance(PatientID);
        }
    }
    if (PatientID == -1) {
        TdatRecalcBalances Recalc;
        // Set before Execute, which does the work; set later, it would have no effect on this run.
        Recalc.RecalcTrans = true;
        Recalc.stsBalances->Execute();
    }
    ZOLTShowMessage(FcText("Done!"));
}

void TFinanceChargesQuickNavWrapper::Execute(const QString &) {
    TfrmZOLTForm::CreateMDI<TfrmFinanceCharges>(&Application())->ClassFormShow();
}

namespace {

// The constructor registers the opener during static initialisation, and the destructor puts an
// empty one under the same ID, so no opener outlives this object.
const struct TFinanceChargesRegistrar {
    TFinanceChargesRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(QuickNavItemID),
                                            BillingOpener<TFinanceChargesQuickNavWrapper>());
    }
    ~TFinanceChargesRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(QuickNavItemID), {});
    }
} FinanceChargesRegistrar;

} // namespace

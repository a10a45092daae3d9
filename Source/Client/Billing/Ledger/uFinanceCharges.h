#pragma once

#include "uPatientSelectFrame.h"
#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class TFinanceChargeProfileSelectDataFrame;
class TFinanceChargesSvcClient;
class TKelButton;

// "Finance Charges": the profile to create, for one patient or for all; the server creates the
// charges, then the affected transactions and balances are recalculated here and "Done!" shown.
class TfrmFinanceCharges : public TfrmZOLTChoice, public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmFinanceCharges, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IPatientSelectCallback)

public:
    explicit TfrmFinanceCharges(TComponent *AOwner);
    ~TfrmFinanceCharges() override;

    void chkSinglePatientClick();
    void bbnCreateChargesClick();
    void PatientSelectionChanged(std::int32_t) override {}

    // The patient the run is for: the picker's when "Single Patient Only" is checked (0 when
    // none is chosen, which the server refuses), else -1: every patient.
    std::int32_t RunPatientID() const;

    QLabel *lblProfile = nullptr;
    TFinanceChargeProfileSelectDataFrame *fraProfile = nullptr;
    QCheckBox *chkSinglePatient = nullptr;
    TPatientSelectFrame *fraPatient = nullptr;
    TKelButton *bbnCreateCharges = nullptr;

private:
    std::unique_ptr<TFinanceChargesSvcClient> FClient;
};

// The QuickNav item's object: each run opens another window.
class TFinanceChargesQuickNavWrapper : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemIntf,
                                       public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

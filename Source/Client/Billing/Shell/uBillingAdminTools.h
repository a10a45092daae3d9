#pragma once

#include "uZOLTChoice.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Components.h"

#include <QString>

#include <cstdint>

class ILegacySvc;
class QLabel;
class TKelStatus;
class TZOLTButtonEdit;

// The billing admin tools: recalculating every stored balance on this workstation, and two
// repairs of one patient's records that the server makes.

// Recalculates, under the progress dialog, the owed totals of every charge (when RecalcTrans)
// and then every patient's balances; the abort button stops the current loop and the next.
class TdatRecalcBalances : public TComponent {
    KV_CLASS(TdatRecalcBalances, TComponent)

public:
    explicit TdatRecalcBalances(TComponent *AOwner = nullptr);
    ~TdatRecalcBalances() override;

    // The work, as the dialog's start event runs it.
    void stsBalancesStartProcessing();

    TKelStatus *stsBalances = nullptr;
    bool RecalcTrans = false;
};

// "Recalculate Balances": two questions, then the run. No to the first makes nothing.
class TRecalcBalancesWrapper : public TZOLTInterfacedObject,
                               public IZOLTPlugInItemIntf,
                               public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

// A repair of one patient's records by the server: the patient chosen through the patient
// search, OK asks the server and says what it found.
class TfrmAdminToolsPatientRepair : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAdminToolsPatientRepair, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    explicit TfrmAdminToolsPatientRepair(TComponent *AOwner);
    ~TfrmAdminToolsPatientRepair() override;

    // Modal, centred.
    void Open();
    std::int32_t PatientID() const { return FPatientID; }
    // The field shows "<ID> - <name>", only the name for an ID of 0 or less.
    void SetPatientID(std::int32_t Value);

    bool CheckValidity() override;
    // Asks the server, with the hourglass, and shows the result.
    void GoodClick() override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QLabel *lblPatientID = nullptr;
    TZOLTButtonEdit *bedPatientID = nullptr;
    QLabel *lblDescription = nullptr;

protected:
    // The number of problems the server found and fixed.
    virtual std::int32_t Repair(ILegacySvc &Svc, std::int32_t APatientID) = 0;
    // The message around the result text (one %s).
    virtual QString FinishedText() const = 0;
    void SetDescription(const QString &Caption, const QString &Text);

private:
    // -1: none chosen.
    std::int32_t FPatientID = -1;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

class TfrmAdminToolsRemoveSubtransOrphans : public TfrmAdminToolsPatientRepair {
    Q_OBJECT
    KV_CLASS(TfrmAdminToolsRemoveSubtransOrphans, TfrmAdminToolsPatientRepair)

public:
    explicit TfrmAdminToolsRemoveSubtransOrphans(TComponent *AOwner);

protected:
    std::int32_t Repair(ILegacySvc &Svc, std::int32_t APatientID) override;
    QString FinishedText() const override;
};

class TfrmAdminToolsFixPhantomInsurance : public TfrmAdminToolsPatientRepair {
    Q_OBJECT
    KV_CLASS(TfrmAdminToolsFixPhantomInsurance, TfrmAdminToolsPatientRepair)

public:
    explicit TfrmAdminToolsFixPhantomInsurance(TComponent *AOwner);

protected:
    std::int32_t Repair(ILegacySvc &Svc, std::int32_t APatientID) override;
    QString FinishedText() const override;
};

// The repairs' results as the dialogs say them: "No problems were found!" for 0 or less, else
// "<n> problems were found and have been fixed.".
QString AdminToolsRepairResultText(std::int32_t Count);

template <class TForm>
class TAdminToolsPatientRepairWrapper : public TZOLTInterfacedObject,
                                        public IZOLTPlugInItemIntf,
                                        public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override { TfrmZOLTForm::CreateAppModal<TForm>(nullptr)->Open(); }
};

using TRemoveSubtransOrphansWrapper =
    TAdminToolsPatientRepairWrapper<TfrmAdminToolsRemoveSubtransOrphans>;
using TFixPhantomInsuranceWrapper =
    TAdminToolsPatientRepairWrapper<TfrmAdminToolsFixPhantomInsurance>;

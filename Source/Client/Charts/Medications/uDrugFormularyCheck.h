#pragma once

#include "uPatientSelectFrame.h"
#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class TZOLTButtonEdit;

// "Drug Formulary Check": whether a drug is on a patient's formulary, as the server answers.
// Nothing is checked here: without a patient or a drug the server is asked all the same.
class TfrmDrugFormularyCheck : public TfrmZOLTChoice,
                               public IPatientSelectCallback,
                               public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmDrugFormularyCheck, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IPatientSelectCallback, IZOLTSearchSelectResult)

public:
    explicit TfrmDrugFormularyCheck(TComponent *AOwner);
    ~TfrmDrugFormularyCheck() override;

    void Open(std::int32_t PatientID, const QString &Ext_Drug_ID, const QString &DrugTradeName,
              QWidget *ParentForm);
    // 2 on the formulary, 1 not on it, 0 for no data (or any other answer).
    static int DrugFormularyCheck(std::int32_t PatientID, const QString &Ext_Drug_ID);
    // The result text of the server's answer for the stored patient and drug.
    void CheckFormularyClick();
    // The drug library choosing one drug for this window.
    void ChooseDrug();

    void PatientSelectionChanged(std::int32_t PatientID) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    QString ExtDrugID() const { return FExtDrugID; }

    TPatientSelectFrame *fraPatient = nullptr;
    TZOLTButtonEdit *edtDrug = nullptr;
    QPushButton *btnCheckFormulary = nullptr;
    QLabel *lblResult = nullptr;

private:
    void ShowPatient();
    void ShowDrug();

    std::int32_t FPatientID = -1;
    QString FExtDrugID;
    QString FDrugTradeName;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

namespace uDrugFormularyCheck {
// A new MDI window on the patient and drug given (-1 and empty for none).
void OpenDrugFormularyCheck(std::int32_t PatientID, const QString &Ext_Drug_ID,
                            const QString &DrugTradeName, QWidget *ParentForm);
} // namespace uDrugFormularyCheck

// QuickNav's "Drug Formulary Check": the window without a patient or drug.
class TDrugFormularyCheckWrapper : public TZOLTInterfacedObject,
                                   public IZOLTPlugInItemIntf,
                                   public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TClientDataSet;

// A report's "Insurance Options": every insurance company, one company or one insurance group.
// Each list is read when its choice is picked and closed while another is.
class KVLIB_EXPORT TfraInsuranceSelect : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraInsuranceSelect, TZOLTFrame)

public:
    explicit TfraInsuranceSelect(TComponent *AOwner);
    ~TfraInsuranceSelect() override;

    // Any of the three buttons: the chosen list shows and is open, the other closed.
    void rdoClick();
    // "All Insurances", "Insurance: <company>" or "Insurance Group: <group>".
    QString GenerateDesc() const;
    // The chosen row's key in the list of the chosen mode; 0 when none.
    int InsuranceID() const;
    int InsuranceGroupID() const;

    QGroupBox *grpInsurance = nullptr;
    QRadioButton *rdoAllInsurance = nullptr;
    QRadioButton *rdoSpecificInsurance = nullptr;
    QRadioButton *rdoInsuranceGroup = nullptr;
    QWidget *pnlInsurance = nullptr;
    QWidget *pnlInsuranceGroup = nullptr;
    QComboBox *cbxInsurance = nullptr;
    QComboBox *cbxInsuranceGroup = nullptr;
    TClientDataSet *cdsInsurance = nullptr;
    TClientDataSet *cdsInsuranceGroup = nullptr;

private:
    void Fill(TClientDataSet *Data, QComboBox *Box, const QString &KeyField,
              const QString &NameField);
};

#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordSelect.h"

// A report's provider criterion: all providers, or one chosen from the list, named "Last,
// First Middle (Alias)".
class KVLIB_EXPORT TfraDoctorSelect : public TfraRecordSelect {
    Q_OBJECT
    KV_CLASS(TfraDoctorSelect, TfraRecordSelect)

public:
    explicit TfraDoctorSelect(TComponent *AOwner);
    ~TfraDoctorSelect() override;

    // All providers, or only the active ones (DoctorInactive 'F'), by last, first and middle
    // name and alias.
    void Prepare(bool ShowInactive);
    // The chosen provider's key; 0 when none.
    int DoctorID() const { return SelectedID(); }
    QString FullName() const { return SelectedName(); }

    // Messages 9 and 52 read the list again while it shows.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    QRadioButton *rdoAllDoctors = nullptr;
    QRadioButton *rdoSpecificDoctor = nullptr;
    QWidget *pnlSelectDoctor = nullptr;
    QComboBox *cbxDoctorID = nullptr;
    TZOLTAbstractQuery *qryDoctors = nullptr;

protected:
    QString RowName(TDataSet &Row) const override;
};

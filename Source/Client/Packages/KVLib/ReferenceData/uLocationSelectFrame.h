#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordSelect.h"

// A report's location criterion: all locations, or one chosen from the list.
class KVLIB_EXPORT TfraLocationSelect : public TfraRecordSelect {
    Q_OBJECT
    KV_CLASS(TfraLocationSelect, TfraRecordSelect)

public:
    explicit TfraLocationSelect(TComponent *AOwner);
    ~TfraLocationSelect() override;

    // All locations, or only the active ones (LocationInactive 'F'), by name.
    void Prepare(bool ShowInactive);
    void rdoAllLocationsClick(TObject *Sender) { rdoAllClick(Sender); }
    // The chosen location's key; 0 when none.
    int LocationID() const { return SelectedID(); }

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QGroupBox *grpLocations = nullptr;
    QRadioButton *rdoAllLocations = nullptr;
    QRadioButton *rdoSpecificLocation = nullptr;
    QWidget *pnlSelectLocation = nullptr;
    QComboBox *cbxLocationID = nullptr;
    TZOLTAbstractQuery *qryLocation = nullptr;

protected:
    QString RowName(TDataSet &Row) const override;
};

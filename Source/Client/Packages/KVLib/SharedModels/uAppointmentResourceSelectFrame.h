#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordSelect.h"

#include <QString>

// A report's appointment-resource criterion: all resources, or one chosen from the list, read
// (with the text Prepare set) only while a specific resource is asked for.
class KVLIB_EXPORT TfraAppointmentResourceSelect : public TfraRecordSelect {
    Q_OBJECT
    KV_CLASS(TfraAppointmentResourceSelect, TfraRecordSelect)

public:
    explicit TfraAppointmentResourceSelect(TComponent *AOwner);
    ~TfraAppointmentResourceSelect() override;

    // All resources, or only the active ones (ResourceInactive 'F'), by name.
    void Prepare(bool ShowInactive);
    // -1 for all resources, else the chosen ResourceID (0 when none is chosen).
    int GetResourceID() const;
    // Empty for all resources, else the chosen ResourceName.
    QString GetResourceName() const;
    // Both buttons' click.
    void rdoAllResourcesClick(TObject *Sender) { rdoAllClick(Sender); }

    // The numbered messages 12 and 56 read an open list again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    QGroupBox *grpResources = nullptr;
    QRadioButton *rdoAllResources = nullptr;
    QRadioButton *rdoSpecificResource = nullptr;
    QWidget *pnlSelectResource = nullptr;
    QComboBox *cbxAppointmentResourceID = nullptr;
    TZOLTAbstractQuery *qryApptRsrc = nullptr;

protected:
    QString RowName(TDataSet &Row) const override;
};

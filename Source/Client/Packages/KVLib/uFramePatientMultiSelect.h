#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTSearchInclude.h"

#include <cstdint>

class QAction;
class QGroupBox;
class QLabel;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;

// "Patients / Non-Patients Selected": a list of people that report and mail-merge windows
// embed; owners walk memList (PatientID, ResponsiblePatientID, the name parts ...).
class KVLIB_EXPORT TfraPatientMultiSelect : public TZOLTFrame, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfraPatientMultiSelect, TZOLTFrame)
    KV_INTERFACES(TZOLTFrame, IZOLTSearchSelectResult)

public:
    explicit TfraPatientMultiSelect(TComponent *AOwner);
    ~TfraPatientMultiSelect() override;

    // The person's row added, or refreshed when listed.
    void AddOrUpdatePatient(std::int32_t PatientID);
    // 3 refreshes or adds the saved person, 44 takes the deleted one away.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The patient manager's rows, one call each.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void AddToListClick();
    void RemoveFromListClick();
    void EditPersonClick();

    QGroupBox *grpSelected = nullptr;
    QToolBar *barSelect = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmEdit = nullptr;
    TdxDBGrid *grdList = nullptr;
    QLabel *lblEmpty = nullptr;
    TClientDataSet *memList = nullptr;
    TDataSource *dsrList = nullptr;

private:
    void PutRow(std::int32_t PatientID, std::int32_t ResponsiblePatientID, const QString &Sex,
                const QString &ChartNumber, const QString &FirstName, const QString &MiddleName,
                const QString &LastName, const QString &GoByName);
    void UpdateState();
};

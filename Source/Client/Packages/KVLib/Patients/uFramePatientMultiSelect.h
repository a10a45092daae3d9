#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordMultiSelect.h"

#include <cstdint>


// "Patients / Non-Patients Selected": a list of people that report and mail-merge windows
// embed; owners walk memList (PatientID, ResponsiblePatientID, the name parts ...).
class KVLIB_EXPORT TfraPatientMultiSelect : public TfraRecordMultiSelect {
    Q_OBJECT
    KV_CLASS(TfraPatientMultiSelect, TfraRecordMultiSelect)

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

    void AddToListClick() override;
    void EditClick() override;
    void EditPersonClick() { EditClick(); }

private:
    void PutRow(std::int32_t PatientID, std::int32_t ResponsiblePatientID, const QString &Sex,
                const QString &ChartNumber, const QString &FirstName, const QString &MiddleName,
                const QString &LastName, const QString &GoByName);
};

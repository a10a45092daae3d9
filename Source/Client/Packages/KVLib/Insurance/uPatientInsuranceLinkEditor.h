#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <cstdint>

class QAbstractButton;
class QLabel;
class QWidget;
class TClientDataSet;
class TDataSetProvider;
class TdxDBGrid;
class TfraPatientInsurance;
class TKelButton;
class TKelDBIDComboBox;
class TZOLTAbstractQuery;

// A link of the person's period to a policy somebody else holds (the responsible party, a
// family member, anyone): who, which policy of theirs, and the relationship.
class KVLIB_EXPORT TfrmPatientInsuranceLinkEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientInsuranceLinkEditor, TfrmZOLTEditor)

public:
    enum class TLinkOption { loResponsible, loFamily, loOther };

    explicit TfrmPatientInsuranceLinkEditor(TComponent *AOwner);
    ~TfrmPatientInsuranceLinkEditor() override;

    bool Add(std::int32_t PatientInsuranceHistoryID, std::int32_t PatientID, QWidget *AParentForm);
    // The frame's current (filtered) link row; only inside the patient editor.
    bool Edit(int ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    void SetOption(TLinkOption Value);
    TLinkOption Option() const { return FOption; }
    // Shows the person's insurance to pick from; 0 hides it.
    void ChoosePerson(std::int32_t PatientID);
    std::int32_t ChosenPatientID() const { return FChosenPatientID; }
    // The Select button: the patient search, refusing the person being edited.
    void SelectClick();
    // A click on a family member.
    void FamilyMemberClick();

    QAbstractButton *rbnResponsible = nullptr;
    QAbstractButton *rbnFamily = nullptr;
    QAbstractButton *rbnOther = nullptr;
    QLabel *lblResponsible = nullptr;
    QLabel *lblSelectedPerson = nullptr;
    QWidget *pnlSelect = nullptr;
    TKelButton *bbnSelect = nullptr;
    TdxDBGrid *grdFamily = nullptr;
    TZOLTAbstractQuery *qryFamily = nullptr;
    TDataSetProvider *dspFamily = nullptr;
    TClientDataSet *cdsFamily = nullptr;
    TfraPatientInsurance *fraInsurance = nullptr;
    TKelDBIDComboBox *cbxRelationship = nullptr;

private:
    void FormSetup();
    void EnsureParent(QWidget *AParentForm);

    TfraPatientInsurance *FFrame = nullptr;
    std::int32_t FPatientID = 0;
    std::int32_t FRespPatientID = 0;
    std::int32_t FFamilyKey = 0;
    std::int32_t FChosenPatientID = 0;
    std::int32_t FHistoryID = 0;
    TLinkOption FOption = TLinkOption::loOther;
    bool FSettingUp = false;
    // While an edited link is shown first: the option keeps the chosen holder.
    bool FKeepChosen = false;
};

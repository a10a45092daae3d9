#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

class QFormLayout;
class QLabel;
class QRadioButton;
class QWidget;
class TDBComboBox;
class TDBEdit;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTButtonEdit;

// One allergy of a patient (ChAlrg): a drug of the drug library, or an allergy named freely
// (offered from the quick allergy names), with its onset, severity and reaction. A row of a
// category is kept to its category. Saving a drug allergy clears the patient's "no known drug
// allergies" in the same transaction; every save tells the open windows (message 65).
class TfrmAllergyEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAllergyEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmAllergyEditor(TComponent *AOwner);
    ~TfrmAllergyEditor() override;

    bool Add(std::int32_t PatientID, QWidget *AParentForm);
    // The row's patient becomes the editor's.
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // 2 "PATIENTALLERGY", 3 "Allergy", 4 "allergy".
    void FormNeedString(int Kind, QString &Text) override;
    // The drug manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    // The chosen drug's trade name; empty when none.
    const QString &DrugTradeName() const { return FDrugTradeName; }

    // The drug library in select mode.
    void SelectDrugClick();
    // A kind chosen by the user: "D", "C" or "O".
    void KindClick(const QString &AllergyType);

    QRadioButton *rbDrug = nullptr;
    QRadioButton *rbOther = nullptr;
    QRadioButton *rbCategory = nullptr;
    QWidget *pnlDrug = nullptr;
    QWidget *pnlCategory = nullptr;
    QWidget *pnlOther = nullptr;
    TZOLTButtonEdit *edtDrug = nullptr;
    TKelDBIDComboBox *cbxCategory = nullptr;
    TDBComboBox *cbxAllergyName = nullptr;
    TKelDBDatePicker *fdpAllergyDate = nullptr;
    TKelDBIDComboBox *cbxSeverity = nullptr;
    TDBEdit *edtReaction = nullptr;

private:
    void BuildControls();
    void LoadQuickNames();
    void LoadCategories();
    // The radio buttons and panels for the row's type, without their handlers.
    void ShowKind();
    void ShowDrug();
    QString TypeCode() const;
    // What the log names: the trade name, the category or the typed name.
    QString ShownAllergy() const;

    QFormLayout *FDetails = nullptr;
    std::int32_t FPatientID = 0;
    QString FDrugTradeName;
    bool FInserting = false;
    bool FShowingKind = false;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uAllergyEditor {
// The editor already open on the allergy to the front, else a new one editing it.
void EditAllergy(const QString &AllergyID);
// Marks the allergy removed (today, by the user logged in) after the delete right of
// "PATIENTALLERGY" and, with Verify, the user's consent; message 66. False when refused.
bool RemoveAllergy(const QString &AllergyID, std::int32_t PatientID, bool Verify,
                   QWidget *ParentForm);
} // namespace uAllergyEditor

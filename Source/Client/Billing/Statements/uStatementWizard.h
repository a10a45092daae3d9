/*
 * Declares the pages of a wizard that gathers the choices for a batch of statements, and the
 * controller that gives them somewhere to put those choices. The two functions at the bottom are
 * the entry points, one for each kind of parameter object. A page reaches that object through
 * Patient() or Employer() of the common page class and stores its values in WriteParams. Pages
 * whose input can be wrong also override CheckValidity. The control pointers are public and start
 * as null.
 */
#pragma once

#include "uStatementInclude.h"

#include "uZOLTWizard.h"
#include "uZOLTWizardPanel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TKelDatePicker;

// The statement wizards: the criteria of a batch statement set, written into the caller's
// parameter object page by page as each page is left. Each is a wizard of the framework,
// caption "Statement Wizard".

// The controller; the pages ask it for the parameters of their kind (nullptr: the other kind).
class TStatementWizard : public TZOLTWizard {
    KV_CLASS(TStatementWizard, TZOLTWizard)

public:
    TStatementWizard(TForm *AMasterForm, TStatementSelectParamsPatient *Patient,
                     TStatementSelectParamsEmployer *Employer);
    TStatementSelectParamsPatient *PatientParams() const { return FPatient; }
    TStatementSelectParamsEmployer *EmployerParams() const { return FEmployer; }

private:
    // Raw pointers to the caller's objects, not copies: what a page writes shows up there
    // directly, so the object has to outlive the wizard's run.
    TStatementSelectParamsPatient *FPatient;
    TStatementSelectParamsEmployer *FEmployer;
};

// The main form: the "StatementWizard" picture beside the pages; Cancel asks first.
class TfrmStatementWizard : public TZOLTWizardMainForm {
    Q_OBJECT
    KV_CLASS(TfrmStatementWizard, TZOLTWizardMainForm)

public:
    explicit TfrmStatementWizard(TComponent *AOwner);
    void FormCreate(TObject *Sender) override;
    void CancelClick();

    QLabel *imgStatement = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitPicture();
};

// A page that knows its wizard's parameters.
class TfrmStatementWizardPage : public TfrmZOLTWizardPanel {
    Q_OBJECT
    KV_CLASS(TfrmStatementWizardPage, TfrmZOLTWizardPanel)

public:
    explicit TfrmStatementWizardPage(TComponent *AOwner);
    void Hide() override;

protected:
    // Empty by default, so a page with nothing to store, such as the finished page, needs no
    // override.
    virtual void WriteParams() {}
    // Either accessor can give nullptr in a wizard of the other kind, so test the pointer on a
    // page that serves both.
    TStatementSelectParamsPatient *Patient() const;
    TStatementSelectParamsEmployer *Employer() const;
    bool Refuse(QWidget *At, const QString &Message);
};

// Dates are entered freely, so this page overrides CheckValidity; pages that offer only fixed
// choices do without it.
class TfrmStatementDateInformation final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementDateInformation, TfrmStatementWizardPage)
public:
    explicit TfrmStatementDateInformation(TComponent *AOwner);
    bool CheckValidity() override;
    TKelDatePicker *dtpStartDate = nullptr;
    TKelDatePicker *dtpEndDate = nullptr;

protected:
    void WriteParams() override;
};

class TfrmStatementPatientClass final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementPatientClass, TfrmStatementWizardPage)
public:
    explicit TfrmStatementPatientClass(TComponent *AOwner);
    QComboBox *cbxPatientClass = nullptr;
    QComboBox *cbxProvider = nullptr;

protected:
    void WriteParams() override;
};

// A plain choice between two radio buttons: there is no input to reject, only a value to write.
class TfrmStatementFamilyPatient final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementFamilyPatient, TfrmStatementWizardPage)
public:
    explicit TfrmStatementFamilyPatient(TComponent *AOwner);
    QRadioButton *rdoFamily = nullptr;
    QRadioButton *rdoPatient = nullptr;

protected:
    void WriteParams() override;
};

// The two letters belong to the name range choice and mean nothing when all patients are printed.
class TfrmStatementPatientNameCriteria final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementPatientNameCriteria, TfrmStatementWizardPage)
public:
    explicit TfrmStatementPatientNameCriteria(TComponent *AOwner);
    bool CheckValidity() override;
    void Show() override;
    QRadioButton *rdoPrintAllPatients = nullptr;
    QRadioButton *rdoSelectNameRange = nullptr;
    QComboBox *cbxStartLetter = nullptr;
    QComboBox *cbxEndLetter = nullptr;

protected:
    void WriteParams() override;

private:
    void RangeChosen();
    QWidget *FRange = nullptr;
};

class TfrmStatementBalanceSelection final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementBalanceSelection, TfrmStatementWizardPage)
public:
    explicit TfrmStatementBalanceSelection(TComponent *AOwner);
    QRadioButton *rdoBalanceAnticipatied = nullptr;
    QRadioButton *rdoBalance = nullptr;

protected:
    void WriteParams() override;
};

// Four ways to limit the balance: no limit, a lower one, an upper one, or both. The amounts are
// typed as text in line edits, so they have to be checked before WriteParams can use them as
// numbers.
class TfrmStatementBalance final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementBalance, TfrmStatementWizardPage)
public:
    explicit TfrmStatementBalance(TComponent *AOwner);
    bool CheckValidity() override;
    QRadioButton *rdoAmountAll = nullptr;
    QRadioButton *rdoAmountMinimum = nullptr;
    QRadioButton *rdoAmountMaximum = nullptr;
    QRadioButton *rdoAmountBoth = nullptr;
    QLineEdit *edtMinimum = nullptr;
    QLineEdit *edtMaximum = nullptr;

protected:
    void WriteParams() override;

private:
    void CriteriaChosen();
    QLabel *FMinimumLabel = nullptr;
    QLabel *FMaximumLabel = nullptr;
};

// Since the first entry of the employer list stands for no employer, the real ones begin at index
// 1; index 0 is not a usable choice for a single employer.
class TfrmStatementEmployerInformation final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementEmployerInformation, TfrmStatementWizardPage)
public:
    explicit TfrmStatementEmployerInformation(TComponent *AOwner);
    bool CheckValidity() override;
    QRadioButton *rdoAllEmployers = nullptr;
    QRadioButton *rdoSingleEmployer = nullptr;
    // The employers by name; the first entry is "No Employer Selected".
    QComboBox *edtEmployer = nullptr;
    // A second choice, independent of the employer one. Qt makes radio buttons with the same
    // parent exclude each other, so the two pairs need separate parents or button groups.
    QRadioButton *rdoOpenOnly = nullptr;
    QRadioButton *rdoAllTrans = nullptr;

protected:
    void WriteParams() override;
};

// Only closes the sequence: it overrides neither WriteParams nor CheckValidity.
class TfrmStatementFinished final : public TfrmStatementWizardPage {
    Q_OBJECT
    KV_CLASS(TfrmStatementFinished, TfrmStatementWizardPage)
public:
    explicit TfrmStatementFinished(TComponent *AOwner);
};

// Raise "No SelectParams passed!" without parameters; true when the wizard was finished.
bool RunStatementPatientWizard(TForm *MasterForm, TStatementSelectParamsPatient *Params);
// The pages write as they are left, so a false result can still leave the parameter object partly
// changed.
bool RunStatementEmployerWizard(TForm *MasterForm, TStatementSelectParamsEmployer *Params);

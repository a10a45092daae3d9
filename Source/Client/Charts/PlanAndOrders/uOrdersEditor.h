#pragma once
#include <QString>
class QWidget;
namespace uOrdersEditor {
void EditOrder(const QString &EncOrderID, QWidget *ParentForm);
bool DeleteOrder(const QString &EncOrderID, const QString &EncounterID, bool Verify, QWidget *ParentForm);
}

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QToolBar;
class QToolButton;
class TClientDataSet;
class TDataSource;
class TdatProcedureData;
class TdxDBGrid;
class TZOLTDataList;

namespace uOrdersEditor {
// A new order of the encounter, numbered NextOrderID; a SelectedProcedureCodeID above 0 is
// chosen already.
void AddOrder(const QString &EncounterID, std::int32_t PatientID, int NextOrderID,
              int SelectedProcedureCodeID, QWidget *ParentForm);
// The procedure a select-mode procedure search handed over: its key, else the search's
// current row; 0 for none.
int ChosenProcedureCodeID(TForm *SearchForm, const Variant &ID);
} // namespace uOrdersEditor

// What the orders and quick-pick windows tell the open windows; the first parameter a
// TGUIDNotifier with the encounter's ID (orders) or the quick pick's ID.
namespace OrderMessages {
inline constexpr int Saved = 120;
inline constexpr int Deleted = 121;
inline constexpr int QuickSaved = 160;
inline constexpr int QuickDeleted = 161;
// To every open window, the ID in a TGUIDNotifier.
void Send(int Msg, const QString &ID);
} // namespace OrderMessages

// One procedure order of an encounter (ChOrder) with its links to at most four of the
// encounter's assessments (ChOrd2Pr). The procedure is typed by code or description, picked
// from the user's quick list, searched or taken from the E&M coder.
class TfrmOrdersEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmOrdersEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmOrdersEditor(TComponent *AOwner);
    ~TfrmOrdersEditor() override;

    bool Add(const QString &AEncounterID, std::int32_t APatientID, QWidget *AParentForm,
             int NextOrderID, int SelectedProcedureCodeID);
    bool Edit(const QString &EncOrderID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    const QString &EncounterID() const { return FEncounterID; }
    std::int32_t PatientID() const { return FPatientID; }
    int NextOrderID() const { return FNextOrderID; }

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormDestroy(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The procedure search's choice: code and description kept, the modifiers left alone.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // A drop-down or quick-list choice: the procedure with its default modifiers.
    void ChooseProcedure(int ProcedureCodeID);
    void LoadQuickList();
    void SetShowByGroup(bool Value);
    void RemoveQuickClick();
    void ManageQuickItemsClick();
    void SearchForProcedureClick();
    void EandMCoderClick();
    // What the coder hands back: typed into the code edit, looked up when the edit is left.
    void EandMCodeAccepted(const QString &Code);

    TClientDataSet *memQuick = nullptr;
    TDataSource *dsrQuick = nullptr;
    TdxDBGrid *grdQuick = nullptr;
    QToolBar *tbrQuick = nullptr;
    QAction *itmManageQuick = nullptr;
    QAction *itmRemoveQuick = nullptr;
    QAction *itmShowByGroup = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtProcedure = nullptr;
    QToolButton *btnMoreOptions = nullptr;
    QAction *itmSearchProcedure = nullptr;
    QAction *itmEandMCoder = nullptr;
    QCheckBox *chkIncludeQuick = nullptr;
    TDBEdit *edtModifiers[4] = {};
    QCheckBox *chkInHouse = nullptr;
    TDBEdit *edtQuantity = nullptr;
    TClientDataSet *memAssessments = nullptr;
    TDataSource *dsrAssessments = nullptr;
    TdxDBGrid *grdAssessments = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildControls();
    void LoadAssessments();
    void ShowProcedure();
    // The code edit (ByName false) or the description edit left or stepped out of: the
    // drop-down for changed text, a blank one clears the procedure.
    bool LeaveProcedureEdit(QLineEdit *Edit, bool ByName, bool Open);
    void OpenDropDown(QLineEdit *Edit, bool ByName);
    void SetProcedureCodeID(int ProcedureCodeID, bool WithModifiers);
    bool InQuickList(int ProcedureCodeID) const;

    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FSelectedProcedureCodeID = 0;
    int FNextOrderID = 0;
    bool FLoading = false;
    bool FCodeChanged = false;
    bool FNameChanged = false;
    // Links read with the order, and those whose assessment left the encounter.
    QStringList FLinked;
    QStringList FStaleLinks;
    std::unique_ptr<TdatProcedureData> FProcedureData;
    std::unique_ptr<TZOLTDataList> FSettings;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class QWidget;
class TDBComboBox;
class TZOLTButtonEdit;

// One quick pick of the current user's order quick list (ChProcQk): a procedure and a free
// group name. A user lists each procedure once.
class TfrmOrdersQuickEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmOrdersQuickEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmOrdersQuickEditor(TComponent *AOwner);
    ~TfrmOrdersQuickEditor() override;

    // ProcedureCodeID 0: none chosen yet.
    bool Add(int ProcedureCodeID, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The procedure search in select mode.
    void SelectProcedureClick();

    TZOLTButtonEdit *edtProcedure = nullptr;
    TDBComboBox *cbxGroup = nullptr;

private:
    void ShowProcedure();
    void LoadGroups();

    int FPreselectedProcedureCodeID = 0;
    bool FAdding = false;
    int FOpenedProcedureCodeID = 0;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uOrdersQuickEditor {
// Opens a quick-pick editor on that row.
void EditOrderQuick(const QString &ProcedureQuickID, QWidget *ParentForm);
// A new quick pick, with ProcedureCodeID chosen when above 0.
void AddOrderQuick(int ProcedureCodeID, QWidget *ParentForm);
// Asks (with Verify), deletes the row and sends 161. True when deleted.
bool DeleteOrderQuick(const QString &ProcedureQuickID, bool Verify, QWidget *ParentForm);
} // namespace uOrdersQuickEditor

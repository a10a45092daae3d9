#pragma once

#include "uZOLTEditor.h"

#include <QString>

class IAllergyQuickSvc;
class QWidget;
class TDBEdit;
class TKelDBIDComboBox;
class TfrmZOLTEditorBaseClass;

// One name of the practice's quick allergy list (ChAlrgQk): the name and its kind. A save tells
// the windows with an "ALLERGYQUICK" change; an editor whose entry is deleted closes.
class TfrmAllergyQuickEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmAllergyQuickEditor, TfrmZOLTEditor)

public:
    explicit TfrmAllergyQuickEditor(TComponent *AOwner);
    ~TfrmAllergyQuickEditor() override;

    // Deletes without an editor: the manager's delete (uAllergyQuickEditor::DeleteAllergyQuick).
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);

    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    void NewRecord() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // 2 "ALLERGYQUICK", 3 "Allergy Quick", 4 "allergy quick".
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    TDBEdit *edtAllergyTo = nullptr;
    TKelDBIDComboBox *cbxAllergyType = nullptr;

private:
    bool FInserting = false;
};

namespace uAllergyQuickEditor {
// A new entry in an editor of its own; Manager is the window that asked.
void AddAllergyQuick(QWidget *Manager);
void EditAllergyQuick(const QString &ID, QWidget *Manager);
// After the delete right of "ALLERGYQUICK" and, with Verify, the user's consent, the server
// deletes the entry and the windows hear of it. False when refused.
bool DeleteAllergyQuick(IAllergyQuickSvc &Svc, const QString &ID, QWidget *Manager, bool Verify);
} // namespace uAllergyQuickEditor

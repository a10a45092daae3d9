#pragma once

#include "uZOLTEditor.h"

#include <QString>

class QWidget;
class TClientDataSet;
class TDBEdit;

// What quick picks tell the open windows: each message carries two TGUIDNotifiers, the quick
// pick's ID first and its broker's second.
namespace QuickPickMessages {
inline constexpr int Saved = 133;
inline constexpr int Deleted = 134;
} // namespace QuickPickMessages

// A quick pick (ChTmpQPk): a user's named copy of one broker's answers (ChTmpQIt), with the
// section label to apply with it. A new one is made only from a template selection form, whose
// answers it takes; the manager edits the name and label.
class TfrmQuickPickEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmQuickPickEditor, TfrmZOLTEditor)

public:
    explicit TfrmQuickPickEditor(TComponent *AOwner);
    ~TfrmQuickPickEditor() override;

    // A new quick pick of the broker with the label; a template selection form as
    // AParentForm gives it its answers.
    bool Add(const QString &TemplateBrokerID, const QString &TemplateBrokerLabel,
             QWidget *AParentForm);
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    // The quick pick and its answers in one transaction, then message 133.
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    TDBEdit *edtQuickPickName = nullptr;
    TDBEdit *edtTemplateLabel = nullptr;
    TClientDataSet *cdsItems = nullptr;

private:
    QString FTemplateBrokerID;
    QString FTemplateBrokerLabel;
};

namespace uQuickPickEditor {
// A new MDI editor on a new quick pick.
void AddQuickPick(const QString &TemplateBrokerID, const QString &TemplateBrokerLabel,
                  QWidget *ParentForm);
// The open editor of that quick pick brought to front, else a new one.
void EditQuickPick(const QString &QuickPickID);
// Asks (with Verify), deletes the quick pick and its answers in one transaction (logged when
// the user's LogDeletes is on) and sends 134. True when deleted.
bool DeleteQuickPick(const QString &QuickPickID, bool Verify, QWidget *Form);
// Message Msg with the quick pick and its broker to every open window.
void AnnounceQuickPick(int Msg, const QString &QuickPickID, const QString &TemplateBrokerID);
} // namespace uQuickPickEditor

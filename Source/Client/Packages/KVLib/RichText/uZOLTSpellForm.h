#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TSpellCheckController;

// The spelling dialog: shows each word the check stops at, with suggestions, and answers
// through the check's controller (DialogControl).
class KVLIB_EXPORT TfrmZOLTSpellForm : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSpellForm, TfrmZOLTForm)

public:
    // With a parent form the dialog stays above that form's window.
    TfrmZOLTSpellForm(TComponent *AOwner, QWidget *AParentForm);
    ~TfrmZOLTSpellForm() override;

    // Enables or disables the answering controls together; Undo, Add and Auto-Correct only
    // where they can act.
    void FullEnable(bool Enable);
    // The check stopped at Word.
    void Prompt(const QString &Word, bool Repeated);

    TSpellCheckController *DialogControl = nullptr; // not owned
    QWidget *ParentForm = nullptr;

    QLabel *lblNotFound = nullptr;
    QLabel *lblReplaceWith = nullptr;
    QLabel *lblSuggestions = nullptr;
    QLineEdit *NotFoundEdit = nullptr;
    QLineEdit *ReplaceWithEdit = nullptr;
    QListWidget *SuggestionsListbox = nullptr;
    QPushButton *btnUndo = nullptr;
    QPushButton *btnOptions = nullptr;
    QPushButton *btnIgnoreAll = nullptr;
    QPushButton *btnIgnore = nullptr;
    QPushButton *btnChangeAll = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnAutoCorrect = nullptr;
    QPushButton *btnCancel = nullptr;

    // "Options": the configuration dialog of the checker; tests replace it.
    std::function<void()> OnOptions;

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void ApplyPromptState();
    void ReplaceTextChanged();
    bool CustomDictionaryActive() const;
    void ShowOptions();

    bool FRepeated = false;
    bool FPrompted = false;
};

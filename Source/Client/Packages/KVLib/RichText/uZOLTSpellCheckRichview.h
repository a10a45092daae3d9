#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TfrmZOLTSpellForm;
class TRichViewEdit;
class TSpellChecker;
class TSpellCheckController;

// The spell module rich-text editors attach to: its checker (with the thesaurus) judges words
// for live spelling and checks a whole document through the spelling dialog. The dialog is
// modeless: CheckRichViewEdit returns while the dialog asks.
class KVLIB_EXPORT TdatZOLTSpellCheckRichview : public TComponent {
    KV_CLASS(TdatZOLTSpellCheckRichview, TComponent)

public:
    explicit TdatZOLTSpellCheckRichview(TComponent *AOwner);
    ~TdatZOLTSpellCheckRichview() override;

    // Checks the whole document of RVEdit; a check still running is cancelled first.
    void CheckRichViewEdit(TRichViewEdit *RVEdit, QWidget *aParentForm);
    // The editor whose live-spelling marks follow what the user accepts.
    void SetActiveRichView(TRichViewEdit *RV);
    bool WordAcceptable(const QString &aWord) const;

    TSpellChecker &splchkRichView() { return *FChecker; }
    TSpellCheckController &Controller() { return *FController; }
    // The dialog of the running check; nullptr when none runs.
    TfrmZOLTSpellForm *SpellForm() const;
    QWidget *ParentForm = nullptr;

    // Shown after a check that was not cancelled; the default tells the user it is complete.
    std::function<void()> OnCheckComplete;

protected:
    // A dialog to use in place of the system's own; nullptr here.
    virtual TfrmZOLTSpellForm *NeedSpellForm();

private:
    void CreateDialog();
    void DestroyDialog();
    void SelectWord();
    void Finished(bool Cancelled);

    std::unique_ptr<TSpellChecker> FChecker;
    std::unique_ptr<TSpellCheckController> FController;
    QPointer<TRichViewEdit> FLastRichView;
    QPointer<TfrmZOLTSpellForm> FSpellForm;
    int FCaretBefore = 0;
};

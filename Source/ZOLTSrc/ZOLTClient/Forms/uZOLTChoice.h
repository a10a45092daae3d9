#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoiceInclude.h"
#include "uZOLTDBForm.h"

class TKelButton;
class TZOLTChoiceOptions;
class TZOLTSideBarPanel;

// The base of every OK/Cancel style dialog: a side bar of Yes, No, Ok, Cancel, Close and Help
// buttons chosen by a set, and validation before the accepting buttons close it.
class KVLIB_EXPORT TfrmZOLTChoice : public TfrmZOLTDBForm, public IZOLTChoiceOptionsCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTChoice, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTChoiceOptionsCallback)

public:
    explicit TfrmZOLTChoice(TComponent *AOwner);
    ~TfrmZOLTChoice() override;

    // The options' OnGoodClick and OnBadClick, when assigned.
    virtual void GoodClick();
    virtual void BadClick();
    // The options' OnCheckValidity, Valid starting true; true without a handler.
    virtual bool CheckValidity();
    // Shows the buttons of the set, Yes and Ok first, then (after a gap) Cancel, No, Close and
    // Help; Help only with a help file and a click handler.
    void UpdateButtons() override;

    TZOLTChoiceButtons GetButtons() const;
    void SetButtons(TZOLTChoiceButtons Value);
    void SetButtonEnable(bool Value);

    // Yes and Ok: closes with mrOk when the dialog is valid.
    void bbnOkClick(TObject *Sender);
    // No, Cancel and Close: closes with mrCancel.
    void bbnCancelClick(TObject *Sender);
    // The options' OnHelp, else the window's help context.
    void bbnHelpClick(TObject *Sender);

    void FormCreate(TObject *Sender) override;
    // Fetches the lookup data of the registered consumers once.
    void AfterConstruction() override;

    TZOLTSideBarPanel *pnlSideBar = nullptr;
    TKelButton *bbnYes = nullptr;
    TKelButton *bbnNo = nullptr;
    TKelButton *bbnOk = nullptr;
    TKelButton *bbnCancel = nullptr;
    TKelButton *bbnClose = nullptr;
    TKelButton *bbnHelp = nullptr;
    TZOLTChoiceOptions *ZOLTChoiceOptions = nullptr;
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTSelectDataIncludeClient.h"

#include <QChar>
#include <QFrame>
#include <QString>

#include <initializer_list>
#include <memory>

class TField;
class TKelButton;
class TZOLTSelectDataHandler;

// The right-aligned button bar of the choice dialogs and editors: a lowered panel, 93 wide.
class KVLIB_EXPORT TZOLTSideBarPanel : public QFrame, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTSideBarPanel, TControl)

public:
    explicit TZOLTSideBarPanel(TComponent *AOwner = nullptr);
    ~TZOLTSideBarPanel() override;

    // A button of Form on the bar, 85 x 25 at the top, wired to the form's shared handlers.
    TKelButton *NewButton(TfrmZOLTForm *Form, const QString &Name);
    // Stacks the visible buttons from the top, Step apart, with a gap after the upper group
    // when it shows any.
    static void StackButtons(std::initializer_list<TControl *> Upper,
                             std::initializer_list<TControl *> Lower, int Step);
};

// Disables a side-bar window's buttons (its SetButtonEnable) for the length of a handler and
// enables them again however the handler ends.
template <class T> class TZOLTButtonsDisabled {
public:
    explicit TZOLTButtonsDisabled(T *Form)
        : FForm(Form) {
        FForm->SetButtonEnable(false);
    }
    ~TZOLTButtonsDisabled() { FForm->SetButtonEnable(true); }
    TZOLTButtonsDisabled(const TZOLTButtonsDisabled &) = delete;
    TZOLTButtonsDisabled &operator=(const TZOLTButtonsDisabled &) = delete;

private:
    T *FForm;
};

// The base of every window that shows or edits data: a read-only flag, the select-data
// handler through which its lookup controls are filled in one server call, the shared handlers
// of data fields (trimmed text, currency with an implied decimal point) and the closing of its
// datasets.
class KVLIB_EXPORT TfrmZOLTDBForm : public TfrmZOLTForm, public IZOLTSelectDataHandler {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDBForm, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTSelectDataHandler)

public:
    explicit TfrmZOLTDBForm(TComponent *AOwner);
    ~TfrmZOLTDBForm() override;

    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);

    // The window's handler, made when missing.
    TZOLTSelectDataHandler *SelectDataHandler();
    // IZOLTSelectDataHandler, handed to the handler (register and update make it first).
    void SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) override;
    void SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) override;
    void SelectDataUpdateNow(IZOLTSelectDataConsumer *Consumer) override;

    // Closes every dataset the window owns, in component order.
    void CloseDBConnections();
    // Every data-aware edit the window owns takes its field's size as its length limit; a
    // string field without an OnSetText handler gets ParentTrimStringSetText.
    void PrepareEditFields();

    // OnSetText of string fields: the text without its leading and trailing blanks.
    void ParentTrimStringSetText(TField *Sender, const QString &Text);
    // OnSetText of currency fields. While somebody is logged in with the AutoDecimal
    // preference on, a text without a "." is an amount in cents (1234 stores 12.34) and an
    // empty text stores 0.00; otherwise the text is stored as typed.
    void ParentCurrencySetText(TField *Sender, const QString &Text);

    // Enter on a combo box whose list is open takes the highlighted entry and closes the list;
    // then the base form's Enter handling.
    void ParentKeyPress(TObject *Sender, QChar &Key) override;

    void FormCreate(TObject *Sender) override;
    void BeforeDestruction() override;

private:
    bool FReadOnly = false;
    std::unique_ptr<TZOLTSelectDataHandler> FSelectDataHandler;
};

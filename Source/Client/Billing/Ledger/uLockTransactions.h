#pragma once

#include "uZOLTChoice.h"

class QLabel;
class QWidget;
class TKelDatePicker;

// "Lock Transactions Through": the server locks every transaction dated on or before the day
// chosen (today unless changed). Users without "LOCKTRANSACTIONS" never see it; the server
// checks the right again.
class TfrmLockTransactions : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmLockTransactions, TfrmZOLTChoice)

public:
    explicit TfrmLockTransactions(TComponent *AOwner);
    ~TfrmLockTransactions() override;

    void FormCreate(TObject *Sender) override;
    // Refused: the "Error" box, the dialog cancelled and EAbort. Granted: centred on the parent
    // and shown.
    void Open(QWidget *ParentForm);

    void ZOLTChoiceOptionsCheckValidity(TObject *Sender, bool &Valid);
    // The server's refusal shows the "Error" box and keeps the dialog open (EAbort); any other
    // error passes on.
    void ZOLTChoiceOptionsGoodClick(TObject *Sender);

    QLabel *lblLockThroughDate = nullptr;
    TKelDatePicker *fdpLockThroughDate = nullptr;
};

// What the daysheet's "Lock Trans" button does: the dialog as an MDI child, opened for the
// parent.
void OpenLockTransactions(QWidget *ParentForm);

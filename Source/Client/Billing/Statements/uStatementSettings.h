#pragma once

#include "uKelvaRecordKindEditor.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TRichViewEdit;
class TZOLTDBPhoneEdit;
struct TKelvaRecordKind;

// The statement settings ("STATEMENTSETTINGS": table "StatementSettingsEditor" of
// "StatementSettingsSvc" over STATESET, by STATESETID; the statements read row 1).
const TKelvaRecordKind &StatementSettingsRecordKind();

// "Statement Settings": the six rich-text messages of printed statements (each shown read-only
// and edited in the rich-text editor, in place on the row), what the statements show, the days
// after a patient payment without dunning, the payment types the office accepts (refreshed when
// the office information is saved) and the phone number printed instead of the office's.
class TfrmStatementSettings final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmStatementSettings, TfrmKelvaRecordKindEditor)

public:
    static constexpr int MessageCount = 6;

    explicit TfrmStatementSettings(TComponent *AOwner);
    ~TfrmStatementSettings() override;

    void OpenDatasets() override;
    void SaveChanges() override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // Opens the rich-text editor on message Index (0 "Print on All" ... 5 "121+ days").
    void EditMessage(int Index);
    void RefreshPaymentTypes();

    std::array<TRichViewEdit *, MessageCount> rveMessages{};
    std::array<QPushButton *, MessageCount> btnMessages{};
    QCheckBox *chkShowProcedures = nullptr;
    QCheckBox *chkShowDiagnosis = nullptr;
    QCheckBox *chkShowAging = nullptr;
    QSpinBox *speSuppressDays = nullptr;
    QLabel *lblPaymentTypes = nullptr;
    QPushButton *btnPaymentTypes = nullptr;
    TZOLTDBPhoneEdit *edtPhone = nullptr;

private:
    void ShowMessages();
    bool FShowing = false;
};

// Opens the settings (row 1) modally over Parent; true when saved.
bool EditStatementSettings(QWidget *Parent);

#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uZOLTSearchInclude.h"

class QCheckBox;
class TDBEdit;
class TKelDBDatePicker;
class TZOLTButtonEdit;

// One lot of a vaccine from one manufacturer: number, quantity, received and expiration dates.
// The vaccine and the manufacturer are chosen in their managers.
class TfrmVaccineLotEditor final : public TfrmKelvaRecordKindEditor,
                                   public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmVaccineLotEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmVaccineLotEditor(TComponent *AOwner);
    ~TfrmVaccineLotEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteVaccineLot.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active, received by the logged-in user.
    void NewRecord() override;
    void OpenDatasets() override;
    // A vaccine manager's or manufacturer manager's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // The two boxes from the record: the names, or "< None Selected >".
    void ShowChoices();

    TZOLTButtonEdit *bedVaccine = nullptr;
    TZOLTButtonEdit *bedManufacturer = nullptr;
    TDBEdit *edtLotNumber = nullptr;
    TKelDBDatePicker *dtpReceived = nullptr;
    TDBEdit *edtQuantity = nullptr;
    TKelDBDatePicker *dtpExpiration = nullptr;
    QCheckBox *chkInactive = nullptr;

private:
    void Choose(const char *IDField, const char *NameField, const QString &ID, const QString &Name);

    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

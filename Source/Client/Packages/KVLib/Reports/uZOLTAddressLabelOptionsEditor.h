#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

class TDBEdit;

// One address of the label-options window, edited in that window's own table.
class KVLIB_EXPORT TfrmZOLTAddressLabelOptionsEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAddressLabelOptionsEditor, TfrmZOLTEditor)

public:
    explicit TfrmZOLTAddressLabelOptionsEditor(TComponent *AOwner);
    ~TfrmZOLTAddressLabelOptionsEditor() override;

    // The options window's table when the parent is one.
    void CheckDatasetDataSource() override;
    // Posts the row into that table.
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    TDBEdit *edtName = nullptr;
    TDBEdit *edtStreet = nullptr;
    TDBEdit *edtStreet2 = nullptr;
    TDBEdit *edtCSZ = nullptr;
};

class KVLIB_EXPORT TfrmAddressLabelOptionsEditor : public TfrmZOLTAddressLabelOptionsEditor {
    Q_OBJECT
    KV_CLASS(TfrmAddressLabelOptionsEditor, TfrmZOLTAddressLabelOptionsEditor)

public:
    explicit TfrmAddressLabelOptionsEditor(TComponent *AOwner);
    ~TfrmAddressLabelOptionsEditor() override;
};

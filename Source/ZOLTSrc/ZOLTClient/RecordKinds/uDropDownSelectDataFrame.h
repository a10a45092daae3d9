#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindSelectDataFrame.h"

// A lookup of the logged-in user's drop-down values of one list type (data ID "DROPDOWN", text
// keys); it lists nothing until it is given the type.
class KVLIB_EXPORT TDropDownSelectDataFrame final : public TKelvaRecordKindSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TDropDownSelectDataFrame, TKelvaRecordKindSelectDataFrame)

public:
    explicit TDropDownSelectDataFrame(TComponent *AOwner);
    ~TDropDownSelectDataFrame() override;

    // Before the window fetches.
    void SetDropDownTypeID(const QString &DropDownTypeID);

    // A change of a value of another list type (its related "DROPDOWNTYPE") is not read.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

private:
    QString FDropDownTypeID;
};

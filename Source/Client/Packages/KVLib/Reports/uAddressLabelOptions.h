#pragma once

#include "KVLibGlobal.h"
#include "uZOLTAddressLabelOptions.h"

#include <QString>

#include <functional>

// The office's address as the office data gives it.
struct TAddressLabelOfficeAddress {
    QString OfficeName;
    QString OfficeStreet;
    QString OfficeStreet2;
    QString OfficeCSZ;
};
// Where the return address comes from: the office data, once it exists, registers here;
// until then the return address is empty.
using TAddressLabelOfficeData = std::function<TAddressLabelOfficeAddress()>;
KVLIB_EXPORT void SetAddressLabelOfficeData(TAddressLabelOfficeData OfficeData);

class KVLIB_EXPORT TfrmAddressLabelOptions : public TfrmZOLTAddressLabelOptions {
    Q_OBJECT
    KV_CLASS(TfrmAddressLabelOptions, TfrmZOLTAddressLabelOptions)

public:
    using TfrmZOLTAddressLabelOptions::TfrmZOLTAddressLabelOptions;
    ~TfrmAddressLabelOptions() override;

    TfrmZOLTAddressLabelOptionsEditor *NeedAddressLabelOptionsEditor() override;
    // The office's name, street, second street and city-state-zip.
    void NeedReturnAddress(QString &Name, QString &Street, QString &Street2, QString &CSZ) override;
};

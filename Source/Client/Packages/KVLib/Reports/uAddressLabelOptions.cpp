/*
 * Supplies the return address for address labels from one program-wide callback, and opens the
 * program's own options editor.
 */
#include "uAddressLabelOptions.h"

#include "uZOLTAddressLabelOptionsEditor.h"

KV_DEFINE_CLASS(TfrmAddressLabelOptions, TfrmZOLTAddressLabelOptions)

namespace {
TAddressLabelOfficeData &OfficeDataSlot() {
    // Created on first use, so a callback can be registered even while other static objects are
    // still being set up.
    static TAddressLabelOfficeData OfficeData;
    return OfficeData;
}
} // namespace

void SetAddressLabelOfficeData(TAddressLabelOfficeData OfficeData) {
    OfficeDataSlot() = std::move(OfficeData);
}

TfrmAddressLabelOptions::~TfrmAddressLabelOptions() = default;

TfrmZOLTAddressLabelOptionsEditor *TfrmAddressLabelOptions::NeedAddressLabelOptionsEditor() {
    return TfrmZOLTForm::CreateMDI<TfrmAddressLabelOptionsEditor>(this);
}

void TfrmAddressLabelOptions::NeedReturnAddress(QString &Name, QString &Street, QString &Street2,
                                                QString &CSZ) {
    // With no callback registered, the caller's four strings are left untouched.
    if (!OfficeDataSlot())
        return;
    const TAddressLabelOfficeAddress Office = OfficeDataSlot()();
    Name = Office.OfficeName;
    Street = Office.OfficeStreet;
    Street2 = Office.OfficeStreet2;
    CSZ = Office.OfficeCSZ;
}

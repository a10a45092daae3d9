#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPrinterOptions.h"

class QComboBox;
class QLabel;

// The printer-options dialog with the output bin as well.
class KVLIB_EXPORT TfrmPrinterOptions : public TfrmZOLTPrinterOptions {
    Q_OBJECT
    KV_CLASS(TfrmPrinterOptions, TfrmZOLTPrinterOptions)

public:
    explicit TfrmPrinterOptions(TComponent *AOwner);
    ~TfrmPrinterOptions() override;

    // The bins in the report library's order; the item index is the bin's ordinal.
    static QStringList OutputBinNames();

    // True when closed with Print.
    bool Open(const TRptDocument *QRPrinter, QWidget *ParentForm);
    // Also the output bin.
    void StoreChoices(TQuickRepPrinterSettings &Settings) const override;

    QLabel *lblOutputBin = nullptr;
    QComboBox *cbxOutputBin = nullptr;
};

namespace uPrinterOptions {
// The report's printer settings and pages.
KVLIB_EXPORT bool OpenPrinterOptions(TCustomQuickRep *Report, QWidget *ParentForm);
// True at once, without a dialog, when there are no settings; else as the other one, with the
// output bin.
KVLIB_EXPORT bool OpenPrinterOptions(TQuickRepPrinterSettings *Settings,
                                     const TRptDocument *QRPrinter, QWidget *ParentForm);
} // namespace uPrinterOptions

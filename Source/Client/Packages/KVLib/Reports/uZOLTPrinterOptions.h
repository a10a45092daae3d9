#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TCustomQuickRep;
class TKelButton;
class TQuickRepPrinterSettings;
class TRptPrinter;
struct TRptDocument;

// "Printer Options": the printer and the page range of a report's print. The page range is
// checked when Print is pressed: whole numbers of 1 or more, from not after to; the dialog stays
// open until it is right.
class KVLIB_EXPORT TfrmZOLTPrinterOptions : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPrinterOptions, TfrmZOLTForm)

public:
    // Lists the report printer's printers and selects its default one.
    explicit TfrmZOLTPrinterOptions(TComponent *AOwner);
    ~TfrmZOLTPrinterOptions() override;

    // Raises "No Report Object!" without a report. True when closed with Print.
    bool Open(TCustomQuickRep *Report, QWidget *ParentForm);

    TKelButton *bbnPrint = nullptr;
    TKelButton *bbnCancel = nullptr;
    TKelButton *bbnHelp = nullptr;
    QGroupBox *boxPrinter = nullptr;
    QLabel *lblSelectPrinter = nullptr;
    QComboBox *cbxPrinters = nullptr;
    QGroupBox *boxPageRange = nullptr;
    QRadioButton *rdoAllPages = nullptr;
    QRadioButton *rdoRange = nullptr;
    QLabel *lblFrom = nullptr;
    QLineEdit *edtFrom = nullptr;
    QLabel *lblTo = nullptr;
    QLineEdit *edtTo = nullptr;

    // The choices into the settings: the printer, and the pages when "Pages" is checked.
    virtual void StoreChoices(TQuickRepPrinterSettings &Settings) const;

protected:
    // Centres over ParentForm, offers 1 to the page count (10000 without pages) and shows the
    // dialog modally.
    bool OpenOver(const TRptDocument *QRPrinter, QWidget *ParentForm);
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void edtRangeChange();
    void rdoClick();
    void bbnPrintClick();
    // Asks the platform's print dialog for the chosen printer's properties.
    void boxPrinterClick();

    // Only lists the printers; the report prints through the same one.
    TRptPrinter *Printer = nullptr;
    TCustomQuickRep *CustomQuickRep = nullptr;
    // While Open fills the range, typing is not what changed it.
    bool FFillingRange = false;
};

// Shows a printer-options dialog through Show and, when confirmed, stores its choices in
// Settings; the dialog is freed in every case.
KVLIB_EXPORT bool RunPrinterOptions(TfrmZOLTPrinterOptions *Dialog,
                                    const std::function<bool()> &Show,
                                    TQuickRepPrinterSettings &Settings);

// Both dialog units have an OpenPrinterOptions of this form: each lives in its unit's name.
namespace uZOLTPrinterOptions {
// Shows the dialog for the report and, when confirmed, writes the choices into its printer
// settings. The dialog is freed in every case.
KVLIB_EXPORT bool OpenPrinterOptions(TCustomQuickRep *Report, QWidget *ParentForm);
} // namespace uZOLTPrinterOptions

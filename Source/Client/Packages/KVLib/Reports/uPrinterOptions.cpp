/*
 * Extends the inherited printer dialog with an output-bin list and carries the chosen bin into the
 * report's printer settings. The free functions create the dialog and pass it to RunPrinterOptions
 * with a callback that opens it and the settings to fill. The combo box index is itself the stored
 * value, so the list must stay in step with the report library's order.
 */
#include "uPrinterOptions.h"

#include "KelButton.h"

#include "Report/QuickRpt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

KV_DEFINE_CLASS(TfrmPrinterOptions, TfrmZOLTPrinterOptions)

TfrmPrinterOptions::TfrmPrinterOptions(TComponent *AOwner)
    : TfrmZOLTPrinterOptions(AOwner) {
    // The bin goes under the printer's list.
    boxPrinter->setGeometry(8, 8, 314, 100);
    // Label and list are children of boxPrinter, so their positions count from the box's corner,
    // not the window's.
    lblOutputBin =
        new QLabel(QCoreApplication::translate("uPrinterOptions", "Output bin"), boxPrinter);
    lblOutputBin->setObjectName(QStringLiteral("lblOutputBin"));
    lblOutputBin->setGeometry(10, 70, 80, 20);
    cbxOutputBin = new QComboBox(boxPrinter);
    cbxOutputBin->setObjectName(QStringLiteral("cbxOutputBin"));
    cbxOutputBin->setGeometry(92, 70, 212, 22);
    cbxOutputBin->addItems(OutputBinNames());
    cbxOutputBin->setCurrentIndex(0);
    lblOutputBin->setBuddy(cbxOutputBin);
    // The printer box now ends at 8 + 100 = 108, so the page range starts below it at 114. The
    // window grows by 28 and the buttons move down by the same 28, which keeps their distance to
    // the bottom edge.
    boxPageRange->move(8, 114);
    SetClientHeight(ClientHeight() + 28);
    for (QWidget *Button : {static_cast<QWidget *>(bbnPrint), static_cast<QWidget *>(bbnCancel),
                            static_cast<QWidget *>(bbnHelp)})
        Button->move(Button->x(), Button->y() + 28);
}

TfrmPrinterOptions::~TfrmPrinterOptions() = default;

QStringList TfrmPrinterOptions::OutputBinNames() {
    // Position carries the meaning: First is 0, Auto is 7 and Last is 13. Inserting or sorting
    // names would change the bin that StoreChoices saves.
    return {QStringLiteral("First"),       QStringLiteral("Upper"),
            QStringLiteral("Lower"),       QStringLiteral("Middle"),
            QStringLiteral("Manual"),      QStringLiteral("Envelope"),
            QStringLiteral("EnvManual"),   QStringLiteral("Auto"),
            QStringLiteral("Tractor"),     QStringLiteral("SmallFormat"),
            QStringLiteral("LargeFormat"), QStringLiteral("LargeCapacity"),
            QStringLiteral("Cassette"),    QStringLiteral("Last")};
}

bool TfrmPrinterOptions::Open(const TRptDocument *QRPrinter, QWidget *ParentForm) {
    return OpenOver(QRPrinter, ParentForm);
}

void TfrmPrinterOptions::StoreChoices(TQuickRepPrinterSettings &Settings) const {
    TfrmZOLTPrinterOptions::StoreChoices(Settings);
    Settings.OutputBin = cbxOutputBin->currentIndex();
}

namespace uPrinterOptions {

// Report must not be null, though its settings may be.
bool OpenPrinterOptions(TCustomQuickRep *Report, QWidget *ParentForm) {
    return OpenPrinterOptions(Report->PrinterSettings(), &Report->QRPrinter(), ParentForm);
}

bool OpenPrinterOptions(TQuickRepPrinterSettings *Settings, const TRptDocument *QRPrinter,
                        QWidget *ParentForm) {
    if (!Settings)
        return true;
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmPrinterOptions>(&Application());
    // The callback borrows Dialog, QRPrinter and ParentForm by reference, so it must run before
    // this function returns.
    return RunPrinterOptions(
        Dialog, [&] { return Dialog->Open(QRPrinter, ParentForm); }, *Settings);
}

} // namespace uPrinterOptions

#pragma once

#include "uZOLTChoice.h"
#include "uZOLTForm.h"

#include "Report/QuickRpt.h"
#include "Report/ReportPages.h"

#include <QString>
#include <QStringList>

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class TfrxPreview;
class TfrmZOLTReportExport;
class TKelGauge;

// The banded reports' preview window: the finished pages with page navigation, the page box,
// three zooms, print and save. The window keeps its own copy of the pages.
class TfrmZOLTReportPreview : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportPreview, TfrmZOLTForm)

public:
    // With pages: they are shown and their title becomes the caption.
    explicit TfrmZOLTReportPreview(TComponent *AOwner, const TRptDocument *APrinter = nullptr);
    ~TfrmZOLTReportPreview() override;

    // The pages shown; nullptr before any were given.
    const TRptDocument *QRPrinter() const { return FQRPrinter; }
    void SetQRPrinter(const TRptDocument &APrinter);
    // Where a print goes (printer, bin, pages, copies), the report's own when it had some.
    TQuickRepPrinterSettings &PrinterSettings() { return FPrinterSettings; }

    int CurrentPage() const;
    int PageCount() const;
    // The buttons, the page box and the "of" text after a page change.
    void UpdatePageState();
    // While pages are made: the gauge shows between 1 and 99 percent only.
    void SetProgress(int Percent);

    // Print: the request when there is one, else the pages shown.
    virtual void PrintClick();
    virtual void SaveToFileClick();
    virtual void HelpClick();
    // A new save dialog, owned by this window.
    virtual TfrmZOLTReportExport *NeedExportForm();

    void FormShow(TObject *Sender) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // The report's own print (TfrmZOLTReport::PreviewPrintRequest), for a report whose paper
    // differs from its preview; empty prints the pages shown.
    std::function<void()> PrintRequest;

    TfrxPreview *qrpPreview = nullptr;
    TKelGauge *gagProgress = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmPrintSetup = nullptr;
    QAction *itmSaveToFile = nullptr;
    QAction *itmFirstPage = nullptr;
    QAction *itmPreviousPage = nullptr;
    QAction *itmNextPage = nullptr;
    QAction *itmLastPage = nullptr;
    QAction *itmZoomToWidth = nullptr;
    QAction *itmZoomToFit = nullptr;
    QAction *itmZoom1To1 = nullptr;
    QAction *itmStatus = nullptr;
    QLabel *lblPages = nullptr;
    QLineEdit *edtPages = nullptr;
    QLabel *stcPages = nullptr;
    QAction *itmHelp = nullptr;
    QAction *itmClose = nullptr;
    QMenu *popPreview = nullptr;

protected:
    // A toolbar entry with the resource image of that name; Click runs guarded.
    QAction *AddToolbarItem(const char *Name, const QString &Caption, const char *ImageName,
                            std::function<void()> Click);
    // Prints the pages through the report printer with PrinterSettings.
    void PrintPages();
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // The typed page, kept inside the report; the box then shows the page shown.
    void GoToTypedPage();
    void Zoom(std::function<void()> Apply);

    const TRptDocument *FQRPrinter = nullptr;
    TQuickRepPrinterSettings FPrinterSettings;
    // What the page box held when it got the focus, or was last rewritten with.
    int FTmpPage = 0;
};

// "Save / Export Report": the pages as a saved report that can be loaded again, a spreadsheet,
// RTF or plain text.
class TfrmZOLTReportExport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportExport, TfrmZOLTChoice)

public:
    explicit TfrmZOLTReportExport(TComponent *AOwner);
    ~TfrmZOLTReportExport() override;

    // Raises "There is no printer object to save!" without pages; shows the dialog modally
    // and, after OK, asks for the file and writes it. The dialog's result.
    int Open(QWidget *ParentForm, const TRptDocument *APrinter);
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    QGroupBox *grpFormat = nullptr;
    QRadioButton *rdoSaveToFile = nullptr;
    QRadioButton *rdoExcel = nullptr;
    QRadioButton *rdoWord = nullptr;
    QRadioButton *rdoTextFile = nullptr;
    QRadioButton *rdoHTML = nullptr;
    QLabel *lblSaveToFile = nullptr;
    QLabel *lblExcel = nullptr;
    QLabel *lblWord = nullptr;
    QLabel *lblTextFile = nullptr;
    QLabel *lblHTML = nullptr;
    QFileDialog *SaveDialog = nullptr;

protected:
    // The file chosen in SaveDialog prepared with that title, filter ("Text|*.txt|..." pairs)
    // and default extension; empty when cancelled.
    virtual QString AskFileName(const QString &Title, const QString &Filter,
                                const QString &Extension);
    // The chosen output written to a file the user picks.
    void SaveChosenOutput();

    QString FAppName = QStringLiteral("Application");
    QString FAppFileExt = QStringLiteral("ARP");
    const TRptDocument *FQRPrinter = nullptr;
};

// A file-dialog filter of "description|pattern" pairs as the dialog's name filters.
QStringList ReportFileNameFilters(const QString &Filter);

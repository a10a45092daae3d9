#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QString>

#include <memory>

class QFileDialog;
class QGroupBox;
class QLabel;
class QRadioButton;
class TForm;
class TfrxPreview;
class TZOLTExportFastReport;

// "Save Report to File": the format, then the file. The native format keeps the pages exactly
// (".rpt", the stored page form); the others go through the export module.
class KVLIB_EXPORT TfrmZOLTPreviewFastReportExport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPreviewFastReportExport, TfrmZOLTChoice)

public:
    explicit TfrmZOLTPreviewFastReportExport(TComponent *AOwner);
    ~TfrmZOLTPreviewFastReportExport() override;

    // Shows the dialog over ParentForm; after OK asks for the file and writes it. The opener
    // releases the dialog afterwards.
    virtual void Open(TfrxPreview *APreview, TForm *ParentForm);
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    QGroupBox *grpFormat = nullptr;
    QRadioButton *rdoNative = nullptr;
    QRadioButton *rdoPDF = nullptr;
    QRadioButton *rdoExcel = nullptr;
    QRadioButton *rdoXML = nullptr;
    QRadioButton *rdoHTML = nullptr;
    QRadioButton *rdoRTF = nullptr;
    QRadioButton *rdoTXT = nullptr;
    QRadioButton *rdoTIFF = nullptr;
    QFileDialog *SaveDialog = nullptr;

protected:
    // The chosen format written to a file the user picks.
    void SaveChosenFormat();

    // The file SaveDialog gave, with Extension when the user typed none; empty when cancelled.
    virtual QString AskFileName(const QString &Caption, const QString &Extension);

    TfrxPreview *Preview = nullptr;
    std::unique_ptr<TZOLTExportFastReport> ExportFastReport;
};

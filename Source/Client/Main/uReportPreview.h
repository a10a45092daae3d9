#pragma once

#include "uZOLTReportPreview.h"

// The program's "Print Preview": at least 635 x 470, with Fax and Route/File; Print asks for
// the printer options first.
class TfrmReportPreview : public TfrmZOLTReportPreview {
    Q_OBJECT
    KV_CLASS(TfrmReportPreview, TfrmZOLTReportPreview)

public:
    explicit TfrmReportPreview(TComponent *AOwner, const TRptDocument *APrinter = nullptr);
    ~TfrmReportPreview() override;

    // Cancelling the printer options prints nothing.
    void PrintClick() override;
    TfrmZOLTReportExport *NeedExportForm() override;
    // All pages as one multi-page TIFF, handed to the globals' fax interface.
    void FaxClick();
    // All pages as one multi-page TIFF, handed to the globals' routing.
    void RouteFileClick();
    void GetFormSizeAndPos(const QRect &R, int &AWidth, int &AHeight, int &ALeft,
                           int &ATop) override;

    QAction *itmFax = nullptr;
    QAction *itmRouteFile = nullptr;
};

// The program's save dialog: saved reports are "Kelvaro Report Files" (*.KRP).
class TfrmReportExport : public TfrmZOLTReportExport {
    Q_OBJECT
    KV_CLASS(TfrmReportExport, TfrmZOLTReportExport)

public:
    explicit TfrmReportExport(TComponent *AOwner);
    ~TfrmReportExport() override;
};

// What every banded report's preview of this process opens: registered when the program's code
// is loaded.
class TfrmReportPreviewInterface {
public:
    // A new preview as an MDI child, captioned "Print Preview - " and the report's title.
    static TfrmReportPreview *Show(const TRptDocument &APrinter);
    // The same as a modal window; returns when it is closed.
    static void ShowModal(const TRptDocument &APrinter);
};

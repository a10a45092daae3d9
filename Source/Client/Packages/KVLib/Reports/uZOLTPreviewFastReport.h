#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManagerTBX.h"
#include "uZOLTPreview.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QToolBar;
class TfrmZOLTPreviewFastReportExport;
class TfrxPreview;
class TfrxReport;
class TMemoryStream;
class TZOLTPreviewFastReportFactory;

// A preview's plug-in toolbar group: a chosen item's object is handed to ExecuteObject.
class KVLIB_EXPORT TZOLTPreviewToolbarPlugInHelper : public TZOLTPlugInConsumerHelperTBX {
public:
    explicit TZOLTPreviewToolbarPlugInHelper(const QString &PlugInTypeID);
    ~TZOLTPreviewToolbarPlugInHelper() override;

protected:
    void DoExecute(TZOLTPlugInItem *PlugInItem) override;
    // An object that is no item of the preview's kind does nothing.
    virtual void ExecuteObject(const TInterfacePtr<IZOLTPlugInItemIntf> &Object) = 0;
};

// The report preview's group: a chosen item's object gets the preview control.
class KVLIB_EXPORT TZOLTPreviewFastReportToolbarPlugInHelper
    : public TZOLTPreviewToolbarPlugInHelper {
public:
    TZOLTPreviewFastReportToolbarPlugInHelper(const QString &PlugInTypeID, TfrxPreview *Preview);
    ~TZOLTPreviewFastReportToolbarPlugInHelper() override;

protected:
    void ExecuteObject(const TInterfacePtr<IZOLTPlugInItemIntf> &Object) override;

private:
    TfrxPreview *FPreview;
};

// The preview of finished report pages: the base's navigation and print, zoom, "Save" and the
// modules' toolbar items. Owns the factory that filled it.
class KVLIB_EXPORT TfrmZOLTPreviewFastReport : public TfrmZOLTPreview {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPreviewFastReport, TfrmZOLTPreview)

public:
    explicit TfrmZOLTPreviewFastReport(TComponent *AOwner);
    ~TfrmZOLTPreviewFastReport() override;

    int CurrentPage() override;
    void First() override;
    void Last() override;
    void Next() override;
    int PageCount() override;
    void Previous() override;
    void PrevPrint() override;
    // The save dialog, made for one use.
    virtual TfrmZOLTPreviewFastReportExport *NeedExportForm() = 0;

    void itmZoom1to1Click();
    void itmZoomToWidthClick();
    void itmZoomToFitClick();
    void itmExportClick();

    TfrxPreview *FRPreview = nullptr;
    QAction *itmZoom1to1 = nullptr;
    QAction *itmZoomToWidth = nullptr;
    QAction *itmZoomToFit = nullptr;
    QToolBar *grpPlugIns = nullptr;
    QAction *itmExport = nullptr;
    // The modules' toolbar items, for windows that run one themselves.
    TZOLTPreviewFastReportToolbarPlugInHelper *ToolbarHelper() const {
        return FToolbarHelper.get();
    }
    // Whose pages are shown; freed with the window.
    TZOLTPreviewFastReportFactory *FactoryToFree = nullptr;

protected:
    // The wheel anywhere in the window scrolls the pages, with Ctrl it zooms them.
    void wheelEvent(QWheelEvent *event) override;

private:
    std::unique_ptr<TZOLTPreviewFastReportToolbarPlugInHelper> FToolbarHelper;
    bool FForwardingWheel = false;
};

// Carries prepared pages to the printer or to a new preview window, and frees itself: at once
// after a print, with its window after a preview, at once when the pages cannot be loaded. Made
// with new for exactly one Print; the caller never frees it.
class KVLIB_EXPORT TZOLTPreviewFastReportFactory : public TObject {
public:
    TZOLTPreviewFastReportFactory();
    // Freeing a factory from outside is a programming error: said, then it goes all the same.
    ~TZOLTPreviewFastReportFactory() override;
    TZOLTPreviewFastReportFactory(const TZOLTPreviewFastReportFactory &) = delete;
    TZOLTPreviewFastReportFactory &operator=(const TZOLTPreviewFastReportFactory &) = delete;

    void Print(bool Preview, TfrxReport *Report);
    void Print(bool Preview, TMemoryStream *Report);
    // DeleteFile: the file goes with the factory, however it ends.
    void Print(bool Preview, const QString &ReportFilename, bool DeleteFile);

    TfrxReport *Report() const { return FReport.get(); }
    TfrmZOLTPreviewFastReport *Preview() const { return FPreview; }

    // Once the pages went to the printer (a direct print, or Print in the preview): how many.
    std::function<void(int Pages)> OnPagesPrinted;

protected:
    // A new preview window.
    virtual TfrmZOLTPreviewFastReport *NeedPreviewForm() = 0;

private:
    friend class TfrmZOLTPreviewFastReport;
    void InternalPrint(bool Preview);
    // The only way a factory goes.
    void FreeSelf();

    std::unique_ptr<TfrxReport> FReport;
    QPointer<TfrmZOLTPreviewFastReport> FPreview;
    QString FFileToDelete;
    bool FReadyToFree = false;
};

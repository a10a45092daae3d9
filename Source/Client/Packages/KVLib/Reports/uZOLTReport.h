#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <functional>

class QTimer;
class TCustomQuickRep;
class TQuickRep;

// The base of every banded report: a hidden window holding the report. The caller creates it
// (owner the application), may set it up, and calls PrintReport, which returns at once; the
// job runs from tmrReport once the caller is back in the event loop: the data is opened under
// the hourglass, the report previewed, or printed after the printer options were confirmed,
// and the window releases itself. Derived reports set LoggingName, put their bands on
// qrpReport and override OpenDatasets.
class KVLIB_EXPORT TfrmZOLTReport : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReport, TfrmZOLTForm)

public:
    // Letter, portrait, 0.5 in margins, one column, Arial 10, the last page's footer, nothing
    // printed for an empty data set.
    explicit TfrmZOLTReport(TComponent *AOwner);
    ~TfrmZOLTReport() override;

    // Opens the report's data; nothing in the base. An override calls the inherited one.
    virtual void OpenDatasets();
    // Arms the one-shot timer for a preview or a print; nothing else happens now.
    virtual void PrintReport(bool APreview);

    // Runs the job once: a silent abort ends it quietly, any other error reaches the caller;
    // the window is released either way. An override calls the inherited one first and leaves
    // the data alone afterwards.
    virtual void tmrReportTimer(TObject *Sender);
    // Each generation, previews included: the user-action log line when LoggingName is set. A
    // derived report's own handler calls this first.
    virtual void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport);
    // Asked by the preview while it is made: what its Print runs in place of printing the
    // shown pages; empty (the base) prints them. It outlives this window, which is released
    // once the preview shows.
    virtual std::function<void()> PreviewPrintRequest();

    TQuickRep *qrpReport = nullptr;
    QTimer *tmrReport = nullptr;

protected:
    // The text of the user-action log line; empty writes none.
    QString LoggingName;
    // The mode of the pending job.
    bool Preview = false;
};

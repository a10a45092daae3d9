#pragma once

#include "uFastReportPlugIn.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTReportFastReportServerSideHelper.h"

#include <QByteArray>
#include <QPointer>

#include <functional>

class QLabel;

// The document-object viewer of lab results: the object's first stream is the lab result's ID
// (8-bit text, nothing else), whose report the server makes; the prepared report is shown in
// this preview, printed and faxed by the host. An ID that is no lab result says so.
class TfrmLabResultsPlugIn : public TfrmFastReportPlugIn,
                             public IZOLTReportFastReportServerSideHelperConsumer {
    Q_OBJECT
    KV_CLASS(TfrmLabResultsPlugIn, TfrmFastReportPlugIn)
    KV_INTERFACES(TfrmFastReportPlugIn, IZOLTReportFastReportServerSideHelperConsumer)

public:
    explicit TfrmLabResultsPlugIn(TComponent *AOwner);
    ~TfrmLabResultsPlugIn() override;

    // Stream 1 read whole as the ID, then the server's report of it.
    void ShowLabResult(TMemoryStream *Stream1);
    const QByteArray &LabResultID() const { return FLabResultID; }

    // ReportsChartsSvc.LabResultReport with GroupID the lab result's ID.
    void GetReportFromServer(QString &FileID) override;
    // A result always has a report: none means the ID names no lab result.
    void ReportEmpty() override;

    QLabel *lblNotFound = nullptr;

private:
    QByteArray FLabResultID;
};

// The viewer's plug-in object (item of the document-object viewers, index "16").
class TLabResultsPlugInWrapper : public TZOLTObjectEditorPlugInWrapper {
public:
    TLabResultsPlugInWrapper();
    ~TLabResultsPlugInWrapper() override;

    QWidget *GetWinControl() override { return nullptr; }
    void FreePanel() override {}
    // The window once, embedded in Owner; later calls keep it.
    void Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly) override;
    bool Print(bool ShowPrintOptions) override;
    bool Fax() override;
    bool IsModified() override { return false; }
    bool IsEmpty() override { return false; }
    void SetModified(bool Value) override;
    void SetReadOnly(bool Value) override;
    void SetMinimalUI(bool Value) override;
    void GetObjectInStreams(TMemoryStream *, TMemoryStream *,
                            TZOLTObjectEditorCopyToNewStreamOption) override {}
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) override;
    // Empties both: a lab result's document never holds content of its own.
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified) override;

    TfrmLabResultsPlugIn *Window() const { return Form.data(); }

private:
    TfrmLabResultsPlugIn &Viewer() const;
    QPointer<TfrmLabResultsPlugIn> Form;
};

// The viewer's item of the document-object viewers, with the module's plug-in object.
void RegisterLabResultsViewer();

/*
 * Declares a report plug-in window and the wrapper through which a document-object host drives it.
 * The host talks to the wrapper through the editor plug-in interface, moving a stored report in
 * and out as a pair of streams, while the window itself is reached through a weak pointer.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFastReportPlugIn.h"
#include "uZOLTObjectInclude.h"

#include "uZOLTInterfacedObjects.h"

#include <QPointer>

class TComponent;

class KVLIB_EXPORT TfrmFastReportPlugIn : public TfrmZOLTFastReportPlugIn {
    Q_OBJECT
    KV_CLASS(TfrmFastReportPlugIn, TfrmZOLTFastReportPlugIn)

public:
    using TfrmZOLTFastReportPlugIn::TfrmZOLTFastReportPlugIn;
    ~TfrmFastReportPlugIn() override;

    TfrmZOLTPreviewFastReportExport *NeedExportForm() override;
};

// The document-object viewer of stored prepared reports (data type FastReport).
class KVLIB_EXPORT TFastReportPlugInWrapper : public TZOLTObjectEditorPlugInWrapper {
public:
    TFastReportPlugInWrapper();
    ~TFastReportPlugInWrapper() override;

    // The host gets no control to embed and has no panel to free, so these two overrides stay
    // empty.
    QWidget *GetWinControl() override { return nullptr; }
    void FreePanel() override {}
    void Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly) override;
    bool Print(bool ShowPrintOptions) override;
    bool Fax() override;
    bool IsModified() override;
    // Answers false whatever has been loaded, so a host can't use it to detect a missing report.
    bool IsEmpty() override { return false; }
    void SetModified(bool Value) override;
    void SetReadOnly(bool Value) override;
    void SetMinimalUI(bool Value) override;
    void GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                            TZOLTObjectEditorCopyToNewStreamOption Option) override;
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) override;
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified) override;

    // Held weakly: the host's window may free it first.
    QPointer<TfrmFastReportPlugIn> Form;

private:
    // Gives a reference, whereas Form turns null by itself once the window is destroyed.
    TfrmFastReportPlugIn &Window() const;
};

/*
 * Declares the chart viewer window and the wrapper through which a host drives it. Init must come
 * before the calls that load, save or switch modes, because these need the window. The remaining
 * calls give fixed answers and work without it.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTTeeChartPlugIn.h"

#include "uZOLTInterfacedObjects.h"

#include <QPointer>

class KVLIB_EXPORT TfrmTeeChartPlugIn : public TfrmZOLTTeeChartPlugIn {
    Q_OBJECT
    KV_CLASS(TfrmTeeChartPlugIn, TfrmZOLTTeeChartPlugIn)

public:
    using TfrmZOLTTeeChartPlugIn::TfrmZOLTTeeChartPlugIn;
    ~TfrmTeeChartPlugIn() override;

    // Returns a new object on each call and keeps no pointer to it.
    TZOLTTeeChartFastReport *NeedTeeChartFastReport() override;
};

// The document-object viewer of stored charts (data type TeeChart). Printing is the viewer's
// own toolbar's: the wrapper's Print and Fax do nothing.
class KVLIB_EXPORT TTeeChartPlugInWrapper : public TZOLTObjectEditorPlugInWrapper {
public:
    TTeeChartPlugInWrapper();
    ~TTeeChartPlugInWrapper() override;

    // The host gets no control from here; the form is placed through the Owner given to Init.
    QWidget *GetWinControl() override { return nullptr; }
    void FreePanel() override {}
    void Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly) override;
    bool Print(bool) override { return false; }
    bool Fax() override { return false; }
    // A constant that does not ask the form, so SetModified has nothing to store.
    bool IsModified() override { return false; }
    bool IsEmpty() override { return false; }
    void SetModified(bool) override {}
    void SetReadOnly(bool Value) override;
    void SetMinimalUI(bool Value) override;
    bool FuncSupported(int FuncNum) override { return FuncNum == 0; }
    void GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                            TZOLTObjectEditorCopyToNewStreamOption Option) override;
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) override;
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified) override;

    // Held weakly: the host's window may free it first.
    QPointer<TfrmTeeChartPlugIn> Form;

private:
    // The form, or an exception when there is none.
    TfrmTeeChartPlugIn &Window() const;
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFastReportPlugIn.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTPreviewTeeChart.h"

#include "RTL/Interfaces.h"

#include <functional>

class TMemoryStream;

// The document windows' viewer of stored charts: the chart preview embedded in the host, its
// chart loaded from and saved to the object's first stream in the stored chart form.
class KVLIB_EXPORT TfrmZOLTTeeChartPlugIn : public TfrmZOLTPreviewTeeChart {
    Q_OBJECT
    KV_CLASS(TfrmZOLTTeeChartPlugIn, TfrmZOLTPreviewTeeChart)

public:
    using TfrmZOLTPreviewTeeChart::TfrmZOLTPreviewTeeChart;
    ~TfrmZOLTTeeChartPlugIn() override;

    // Made with CreateObjectViewer.
    void Setup(TComponent *AOwner, std::function<void()> ModifyEvent,
               IZOLTObjectEditorCallback *Callback, bool ReadOnly);
    // The page buttons; "Edit Graph" unless read-only; the modules' items hidden.
    void UpdateFormActions() override;
    void SetReadOnly(bool Value) override;
    bool ReadOnly() const { return FReadOnly; }
    void SetMinimalUI(bool Value);

    // Stream1 from its start holds the chart; raises EChartError for anything else, with the
    // chart shown left as it was.
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2);
    // The chart with its data into Stream1, rewound.
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified);

private:
    bool FMinimalUI = false;
    bool FModified = false;
    bool FReadOnly = false;
    std::function<void()> FModifyEvent;
    TInterfacePtr<IZOLTObjectEditorCallback> FPrintCallback;
};

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTPreviewFastReport.h"

#include "RTL/Interfaces.h"

#include <functional>
#include <memory>

class TfrxReport;
class TMemoryStream;

// A document-object viewer window embedded in AParent and shown; AOwner, when given, owns it.
template <class T>
T *CreateObjectViewer(TComponent *AOwner, QWidget *AParent, std::function<void()> ModifyEvent,
                      IZOLTObjectEditorCallback *Callback, bool ReadOnly) {
    T *Form = TfrmZOLTForm::CreateEmbedded<T>(AParent);
    Form->Setup(AOwner, std::move(ModifyEvent), Callback, ReadOnly);
    return Form;
}

// The document-object viewers' shared steps: a viewer window joins AOwner (when given) and fills
// its host; the modules' toolbar group is hidden, its items still reachable by index.
KVLIB_EXPORT void EmbedObjectViewer(TfrmZOLTForm *Form, TComponent *AOwner);
KVLIB_EXPORT void HideToolbarGroup(QToolBar *Toolbar, QToolBar *Group);

// The document windows' viewer of stored prepared reports: the preview embedded in the host,
// its pages loaded from and saved to the object's first stream in the stored page form.
class KVLIB_EXPORT TfrmZOLTFastReportPlugIn : public TfrmZOLTPreviewFastReport {
    Q_OBJECT
    KV_CLASS(TfrmZOLTFastReportPlugIn, TfrmZOLTPreviewFastReport)

public:
    explicit TfrmZOLTFastReportPlugIn(TComponent *AOwner);
    ~TfrmZOLTFastReportPlugIn() override;

    template <class T>
    static T *CreatePlugIn(TComponent *AOwner, QWidget *AParent, std::function<void()> ModifyEvent,
                           IZOLTObjectEditorCallback *Callback, bool ReadOnly) {
        return CreateObjectViewer<T>(AOwner, AParent, std::move(ModifyEvent), Callback, ReadOnly);
    }
    void Setup(TComponent *AOwner, std::function<void()> ModifyEvent,
               IZOLTObjectEditorCallback *Callback, bool ReadOnly);

    void UpdateFormActions() override;
    void SetReadOnly(bool Value) override;
    bool ReadOnly() const { return FReadOnly; }
    void SetMinimalUI(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    // Stream1 from its start holds the pages; Stream2 is not used. Raises for what is no page
    // file, with the shown pages left as they were.
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2);
    // The pages into Stream1, rewound.
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified);
    // Runs the document module's fax item among the hidden toolbar items, when it is there.
    void FaxThroughToolbar();

    TfrxReport *Report() const { return FReport.get(); }

private:
    std::unique_ptr<TfrxReport> FReport;
    bool FMinimalUI = false;
    bool FModified = false;
    bool FReadOnly = false;
    std::function<void()> FModifyEvent;
    TInterfacePtr<IZOLTObjectEditorCallback> FCallback;
};

// The index of the document module's "Fax" item of the preview toolbar.
inline constexpr char ZOLTDocumentFaxPreviewItem[] = "37F26A1C4A324B72B27003187B2AA683";

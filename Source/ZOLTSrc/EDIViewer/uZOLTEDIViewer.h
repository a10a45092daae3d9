#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTEDIViewerInclude.h"

#include <QString>

class QAction;
class QToolBar;
class TfraZOLTEDIViewerFrame;
class TMemoryStream;

// The EDI viewer window: the viewer frame under a toolbar that opens a file or the clipboard and
// makes a scrubbed copy in a new window of the same class.
class KVLIB_EXPORT TfrmZOLTEDIViewer : public TfrmZOLTChoice, public IZOLTEDIViewerCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEDIViewer, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTEDIViewerCallback)

public:
    explicit TfrmZOLTEDIViewer(TComponent *AOwner);
    ~TfrmZOLTEDIViewer() override;

    // Centred on the parent form; the text goes in as 8-bit text of the system code page.
    void Open(const QString &Text, QWidget *AParentForm);
    // No stream: an empty viewer.
    void Open(TMemoryStream *Stream, QWidget *AParentForm);
    // A window of class T: a sizeable MDI child for fssMDI, else one owned by the application.
    template <class T = TfrmZOLTEDIViewer>
    static T *OpenNewWithStream(TMemoryStream *Stream, TZOLTFormShowStyle ShowStyle,
                                QWidget *AParentForm) {
        T *Form = ShowStyle == TZOLTFormShowStyle::fssMDI
                      ? TfrmZOLTForm::CreateMDISizeable<T>(ApplicationComponent())
                      : TfrmZOLTForm::Create<T>(ApplicationComponent());
        Form->Open(Stream, AParentForm);
        return Form;
    }

    void NewDataLoaded(bool CanScrub) override;

    void itmOpenFileClick();
    void itmOpenClipboardClick();
    // The scrubbed copy in a new window of this window's class and show style.
    void itmScrubClick();

    TfraZOLTEDIViewerFrame *fraViewer = nullptr;
    QToolBar *tbrEDIViewer = nullptr;
    QAction *itmOpenFile = nullptr;
    QAction *itmOpenClipboard = nullptr;
    QAction *itmScrub = nullptr;

protected:
    // The open dialog ("All Files (*.*)"); empty when cancelled.
    virtual QString PromptForFileName();
    // A new window of this class for the scrubbed copy: a descendant answers its own class.
    virtual TfrmZOLTEDIViewer *OpenNewOfThisClass(TMemoryStream *Stream,
                                                  TZOLTFormShowStyle ShowStyle);

private:
    static TComponent *ApplicationComponent();
};

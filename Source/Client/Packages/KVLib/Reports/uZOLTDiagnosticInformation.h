#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QString>

class QAction;
class QToolBar;
class TRichViewEdit;
class TZOLTFastReportRichViewClient;

// System and session facts for support, as headed name-value lines; printed through the
// rich-text report client, copied whole with "Copy All".
class KVLIB_EXPORT TfrmZOLTDiagnosticInformation : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDiagnosticInformation, TfrmZOLTChoice)

public:
    explicit TfrmZOLTDiagnosticInformation(TComponent *AOwner);
    ~TfrmZOLTDiagnosticInformation() override;

    // Clears the view and lists every header and detail.
    virtual void FillInfo();
    void AddHeader(const QString &Text);
    void AddDetail(const QString &Name, const QString &Value);

    // Previews the text with the caption as its title.
    void itmPrintClick();
    // Everything to the clipboard, the selection cleared again.
    void itmCopyAllClick();

    QToolBar *tbrMain = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmCopyAll = nullptr;
    TRichViewEdit *rvwMain = nullptr;

    // The style sheet's numbers.
    static constexpr int FieldValueStyle = 0;
    static constexpr int FieldNameStyle = 1;
    static constexpr int HeaderStyle = 2;
    static constexpr int FieldPara = 0;
    static constexpr int HeaderPara = 1;

protected:
    // The rich-text report client that prints; the caller frees it.
    virtual TZOLTFastReportRichViewClient *NeedZOLTFastReportViewClient() = 0;

    bool FFirstHeader = true;
};

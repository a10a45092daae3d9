#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFastReportClient.h"

class TfrxMasterData;
class TfrxReportPage;
class TfrxRichViewView;
class TRichViewEdit;

// Prints any rich-text document through a one-band report: the band is stretched, so the
// document grows it and splits across as many pages as it needs.
class KVLIB_EXPORT TZOLTFastReportRichViewClient : public TZOLTFastReportClient {
    KV_CLASS(TZOLTFastReportRichViewClient, TZOLTFastReportClient)

public:
    explicit TZOLTFastReportRichViewClient(TComponent *AOwner = nullptr);
    ~TZOLTFastReportRichViewClient() override;

    // The document is not owned; the report takes the title.
    void Print(TRichViewEdit *RichView, bool Preview, const QString &ReportTitle);
    void Fax(TRichViewEdit *RichView, const QString &ReportTitle);

    TfrxReportPage *Page1 = nullptr;
    TfrxMasterData *MasterData = nullptr;
    TfrxRichViewView *RichView = nullptr;

protected:
    // The document into the view "RichView", in the native form.
    void BeforePrint() override;

private:
    void Take(TRichViewEdit *ARichView, const QString &ReportTitle);

    TRichViewEdit *FRichView = nullptr;
};

#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

#include <functional>

struct TRptDocument;
class TfrxReport;
class TZOLTPreviewFastReportFactory;

// Sends prepared pages as a fax: the fax layer's report module sets it. Without one, faxing
// raises the fax layer's "ZOLTGlobals does not support IZOLTGlobalsFax!".
using TZOLTFastReportFaxProc = std::function<void(const TRptDocument &Pages)>;
KVLIB_EXPORT void SetZOLTFastReportFaxProc(TZOLTFastReportFaxProc Proc);
KVLIB_EXPORT void ZOLTFastReportFax(const TRptDocument &Pages);

// A data module carrying a designed report that it fills, then prints, previews or faxes.
// Every page of the report is on Letter paper.
class KVLIB_EXPORT TZOLTFastReportClient : public TComponent {
    KV_CLASS(TZOLTFastReportClient, TComponent)

public:
    explicit TZOLTFastReportClient(TComponent *AOwner = nullptr);
    ~TZOLTFastReportClient() override;

    // Fills the report, prepares it and shows it in a preview or prints it.
    void Print(bool Preview);
    void Fax();
    // The report's component of that name; raises "Could not find component: " and the name.
    TComponent *FindReportComponent(const QString &Name) const;

    TfrxReport *frxReport = nullptr;
    TComponent *frxCheckBoxObject = nullptr;

protected:
    // A new factory, which frees itself after its one print.
    virtual TZOLTPreviewFastReportFactory *NeedPreviewFactory() = 0;
    // Fills the report before it is prepared; nothing in the base.
    virtual void BeforePrint() {}
    // Every report page to Letter paper.
    void SetLetterPages();

private:
    void Prepare();
};

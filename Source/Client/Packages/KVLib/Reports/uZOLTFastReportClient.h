#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TfrxReport;
class TZOLTPreviewFastReportFactory;

// A data module carrying a designed report that it fills, then prints, previews or faxes.
// Every page of the report is on Letter paper.
class KVLIB_EXPORT TZOLTFastReportClient : public TComponent {
    KV_CLASS(TZOLTFastReportClient, TComponent)

public:
    explicit TZOLTFastReportClient(TComponent *AOwner = nullptr);
    ~TZOLTFastReportClient() override;

    // Fills the report, prepares it and shows it in a preview or prints it.
    void Print(bool Preview);
    // Through the fax module, one page per hand-over; without the globals' fax interface it
    // raises "ZOLTGlobals does not support IZOLTGlobalsFax!" before anything is filled.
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

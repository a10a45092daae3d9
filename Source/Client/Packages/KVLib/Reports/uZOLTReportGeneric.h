#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReport.h"

class TQRBand;
class TQRCustomBand;
class TQRCustomLabel;
class TQRLabel;
class TQRMemo;
class TQRPrintable;
class TQRShape;
class TQRSysData;

// The ready layout of list reports, 7.5 in wide: a title band (title, page, printed date and
// time, a rule and the report's description), a page header from the second page on (title
// and page), and an empty detail band for the derived report's fields.
class KVLIB_EXPORT TfrmZOLTReportGeneric : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportGeneric, TfrmZOLTReport)

public:
    explicit TfrmZOLTReportGeneric(TComponent *AOwner);
    ~TfrmZOLTReportGeneric() override;

    // The report's Description into the memo.
    virtual void TitleBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand);
    // The date and time of printing, "mm/dd/yyyy hh:mm ampm".
    virtual void txtPrintedTitlePrint(TQRCustomLabel *Sender, QString &Value);

    // Helpers for the fields derived reports place on their bands (inches, the band's font
    // unless a size is given).
    TQRLabel *AddLabel(TQRCustomBand *Band, const QString &Name, const QString &Caption,
                       double Left, double Top, double Width, double FontSize = 0);
    // The application's report header colour as Band's background (the globals' BandColor, the
    // same light grey without them).
    static void SetHeaderColor(TQRCustomBand *Band);

    TQRBand *TitleBand1 = nullptr;
    TQRSysData *sysReportTitle = nullptr;
    TQRLabel *lblPageTitle = nullptr;
    TQRSysData *sysPageNumberTitle = nullptr;
    TQRLabel *lblPrintedTitle = nullptr;
    TQRLabel *txtPrintedTitle = nullptr;
    TQRShape *QRShape1 = nullptr;
    TQRMemo *mmoReportDescription = nullptr;
    TQRBand *PageHeaderBand1 = nullptr;
    TQRSysData *sysReportTitleHeader = nullptr;
    TQRLabel *lblPageHeader = nullptr;
    TQRSysData *sysPageNumberHeader = nullptr;
    TQRBand *DetailBand1 = nullptr;

    // The clock txtPrintedTitle reads; the current time unless set (tests).
    std::function<QDateTime()> Now;
};

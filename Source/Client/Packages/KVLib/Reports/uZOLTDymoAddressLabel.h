#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReport.h"

#include <QString>

#include <memory>

class TMemDataSet;
class TQRBand;
class TQRCustomBand;
class TQRLabel;
class TQRShape;

enum class TDymoLabelSize { dlsAddress30251, dlsLargeAddress30256, dlsFolder30327 };

class KVLIB_EXPORT TDymoLabelOptions : public TObject {
public:
    bool Preview = false;
    TDymoLabelSize LabelSize = TDymoLabelSize::dlsAddress30251;
    QString ReturnName;
    QString ReturnStreet;
    QString ReturnStreet2;
    QString ReturnCSZ;
};

// One label per row of memMain on the small label printer, the lines turned to run along the
// label; the large label carries the return address beside a divider.
class KVLIB_EXPORT TfrmZOLTDymoAddressLabel : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDymoAddressLabel, TfrmZOLTReport)

public:
    explicit TfrmZOLTDymoAddressLabel(TComponent *AOwner);
    ~TfrmZOLTDymoAddressLabel() override;

    virtual void PrepareReport();
    // PrepareReport, then PrintReport with the options' Preview.
    virtual void DymoLabel();
    void DetailBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    TDymoLabelOptions *Options() const { return FOptions.get(); }

    TMemDataSet *memMain = nullptr;
    TQRBand *DetailBand1 = nullptr;
    TQRLabel *lblLine1 = nullptr;
    TQRLabel *lblLine2 = nullptr;
    TQRLabel *lblLine3 = nullptr;
    TQRLabel *lblLine4 = nullptr;
    TQRShape *shpLine = nullptr;
    TQRLabel *lblReturnName = nullptr;
    TQRLabel *lblReturnStreet = nullptr;
    TQRLabel *lblReturnStreet2 = nullptr;
    TQRLabel *lblReturnCSZ = nullptr;

private:
    std::unique_ptr<TDymoLabelOptions> FOptions;
};

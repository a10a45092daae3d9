#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReport.h"

#include <QString>

#include <memory>

class TMemDataSet;
class TQRBand;
class TQRCustomBand;
class TQRLabel;

enum class TAddressLabelSize { als5160, als5161, als5162 };

class KVLIB_EXPORT TAddressLabelOptions : public TObject {
public:
    bool Preview = false;
    TAddressLabelSize LabelSize = TAddressLabelSize::als5160;
    // Copies per address; 0 and 1 print one.
    int LabelCount = 0;
    // The first position used on the first sheet; 0 is the first position.
    int StartRow = 0;
    int StartCol = 0;
    QString ReturnName;
    QString ReturnStreet;
    QString ReturnStreet2;
    QString ReturnCSZ;
};

// The layout of one sheet, in inches.
struct TAddressLabelSheet {
    double TopMargin;
    double LabelHeight;
    int Rows;
    double SideMargin;
    double ColumnGap;
    int Columns;
};
KVLIB_EXPORT TAddressLabelSheet AddressLabelSheet(TAddressLabelSize Size);

// The four lines of an address: the second street only when there is one.
KVLIB_EXPORT QStringList AddressLabelLines(const QString &Name, const QString &Street,
                                           const QString &Street2, const QString &CSZ);

// Sheets of laser labels filled column by column; addresses come in memMain (Name, Street,
// Street2, CSZ), positions before the start position stay blank and each address repeats
// LabelCount times.
class KVLIB_EXPORT TfrmZOLTAddressLabel : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAddressLabel, TfrmZOLTReport)

public:
    explicit TfrmZOLTAddressLabel(TComponent *AOwner);
    ~TfrmZOLTAddressLabel() override;

    // Page and band from the options' label size.
    virtual void PrepareReport();
    // PrepareReport, then PrintReport with the options' Preview.
    virtual void AddressLabel();

    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    void qrpReportNeedData(TObject *Sender, bool &MoreData);
    void bndDetailBeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    TAddressLabelOptions *Options() const { return FOptions.get(); }

    TMemDataSet *memMain = nullptr;
    TQRBand *bndDetail = nullptr;
    TQRLabel *lblLine1 = nullptr;
    TQRLabel *lblLine2 = nullptr;
    TQRLabel *lblLine3 = nullptr;
    TQRLabel *lblLine4 = nullptr;

private:
    void EnableLines(bool Enabled);

    int LabelCount = 0;
    int Count = 0;
    bool Flag = false;
    int FRows = 10;
    int FCols = 3;
    std::unique_ptr<TAddressLabelOptions> FOptions;
};

// The in-memory table of the label forms: Name, Street, Street2 and CSZ of 50 characters.
KVLIB_EXPORT TMemDataSet *NewAddressLabelTable(TComponent *Owner);

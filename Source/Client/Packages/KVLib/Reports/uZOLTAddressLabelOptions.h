#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptions.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TDataSource;
class TMemDataSet;
class TdxDBGrid;
class TfrmZOLTAddressLabel;
class TfrmZOLTAddressLabelOptionsEditor;
class TfrmZOLTDymoAddressLabel;

// Mailing labels: the caller adds the addresses, the user corrects them and prints full sheets
// of laser labels or small-printer labels (each optionally followed by a return-address label).
class KVLIB_EXPORT TfrmZOLTAddressLabelOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAddressLabelOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmZOLTAddressLabelOptions(TComponent *AOwner);
    ~TfrmZOLTAddressLabelOptions() override;

    // The report forms and editor to use; nil makes the base's own.
    virtual TfrmZOLTAddressLabel *NeedAddressLabel();
    virtual TfrmZOLTDymoAddressLabel *NeedDymoAddressLabel();
    virtual TfrmZOLTAddressLabelOptionsEditor *NeedAddressLabelOptionsEditor();
    // The return address; empty in the base.
    virtual void NeedReturnAddress(QString &Name, QString &Street, QString &Street2, QString &CSZ);

    // No addresses: the balloon at the grid, and false.
    bool CheckValidity() override;
    void OpenDataSets() override;
    void Print(bool Preview) override;

    void AddAddress(const QString &AName, const QString &Street, const QString &Street2,
                    const QString &CSZ);
    void rdoFullSheetClick();
    void rdoSmallAddressClick();
    void btnEditClick();
    void btnManualClick();
    void btnDeleteClick();

    QGroupBox *boxOptions = nullptr;
    QRadioButton *rdoFullSheet = nullptr;
    QRadioButton *rdoDymo = nullptr;
    QWidget *pnlFullSheet = nullptr;
    QRadioButton *rdo5160 = nullptr;
    QRadioButton *rdo5161 = nullptr;
    QRadioButton *rdo5162 = nullptr;
    QWidget *pnlDymo = nullptr;
    QRadioButton *rdoSmallAddress = nullptr;
    QRadioButton *rdoLargeAddress = nullptr;
    QCheckBox *chkReturn = nullptr;
    QGroupBox *boxLabels = nullptr;
    TdxDBGrid *grdMain = nullptr;
    TMemDataSet *memMain = nullptr;
    TDataSource *dsrMain = nullptr;

private:
    void CopyAddress(TMemDataSet *To) const;
};

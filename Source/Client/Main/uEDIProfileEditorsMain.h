#pragma once

#include "uEDIProfileEditor.h"
#include "uZOLTSelectDataFrame.h"

#include <QString>

#include <memory>

class QDateEdit;
class QGroupBox;
class QVBoxLayout;
class TZOLTDBTimeEdit;

// The payor ID groups ("PAYORIDGROUP"), keys of 32 hexadecimal digits.
class TEDIProfilePayorIDGroupFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TEDIProfilePayorIDGroupFrame, TZOLTSelectDataFrame)

public:
    explicit TEDIProfilePayorIDGroupFrame(TComponent *AOwner);
    ~TEDIProfilePayorIDGroupFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
};

// What both of the program's profile types add: a row of the type's own table with an outgoing
// format and its options.
class TfrmEDIProfileEditorOutgoing : public TfrmEDIProfileEditor {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorOutgoing, TfrmEDIProfileEditor)

public:
    TfrmEDIProfileEditorOutgoing(TComponent *AOwner, const QString &TypeTable);
    ~TfrmEDIProfileEditorOutgoing() override;

    void AfterConstruction() override;
    void OpenDatasets() override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;
    void LoadOutgoingOptions();

    TClientDataSet *cdsType = nullptr;
    TDataSource *dsrType = nullptr;
    QGroupBox *boxOutgoing = nullptr;
    QVBoxLayout *layOutgoing = nullptr;
    // "Format": "< None >" and the server's outgoing formats.
    TKelDBIDComboBox *cboOutgoingFormat = nullptr;
    TInspector *insOutgoingOptions = nullptr;

protected:
    void SaveProfileTypeData() override;
    // A new row of the type's table, its key set; nothing else in the base.
    virtual void InitTypeRow();

    std::unique_ptr<TZOLTParamCollectionInspector> FOutgoingFormatOptions;

private:
    bool FOpeningType = false;
};

class TfrmEDIProfileEditorEligibility final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorEligibility, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorEligibility(TComponent *AOwner);
    ~TfrmEDIProfileEditorEligibility() override;

    void OpenDatasets() override;

    // "Payor IDs", on INSURANCEPAYORID.
    TEDIProfilePayorIDGroupFrame *sdfPayorIDs = nullptr;
};

class TfrmEDIProfileEditorDemographicsSync final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorDemographicsSync, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorDemographicsSync(TComponent *AOwner);
    ~TfrmEDIProfileEditorDemographicsSync() override;

    void OpenDatasets() override;

    // "Last Update Date" and "Last Update Time", both on LASTUPDATE.
    QDateEdit *edtLastUpdateDate = nullptr;
    TZOLTDBTimeEdit *edtLastUpdateTime = nullptr;

protected:
    // LASTUPDATE: now.
    void InitTypeRow() override;

private:
    void ShowLastUpdateDate();
    bool FShowingDate = false;
};

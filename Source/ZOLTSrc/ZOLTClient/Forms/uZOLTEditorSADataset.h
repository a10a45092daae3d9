#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorSA.h"

#include "RTL/Variants.h"

#include <QPointer>
#include <QString>

class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TDataSource;

// Edits one row of the caller's dataset on a copy: the caller's dataset is filtered to that row
// (or to none, for a new one) while the copy is read, then put back as it was; saving applies
// the copy's changes (SaveChanges: post cdsMain, ApplyUpdates) into the caller's dataset. The
// descendant sets the key field.
class KVLIB_EXPORT TfrmZOLTEditorSADataset : public TfrmZOLTEditorSA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEditorSADataset, TfrmZOLTEditorSA)

public:
    explicit TfrmZOLTEditorSADataset(TComponent *AOwner);
    ~TfrmZOLTEditorSADataset() override;

    using TfrmZOLTEditorSA::Add;
    using TfrmZOLTEditorSA::Edit;
    // A new row for Dataset, read while the caller's dataset is filtered to no row; its filter
    // and position are back before the window shows, and in any case on failure.
    virtual bool Add(TDataSet *Dataset, QWidget *AParentForm);
    // The caller's current row.
    virtual bool Edit(TDataSet *Dataset, QWidget *AParentForm);

    void NewRecord() override;
    void PrepareToEdit(QWidget *AParentForm) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    void dsrMainStateChange(TObject *Sender);
    void bbnHelpClick(TObject *Sender);

    TDataSource *dsrMain = nullptr;
    TClientDataSet *cdsMain = nullptr;
    TDataSetProvider *dspMain = nullptr;

private:
    // "Keyfield not found: ", "At dataset EOF" (FilterEdit), "Unsupported field type on field: ".
    void FilterAdd();
    void FilterEdit();
    void Filter(bool ForEdit);
    void Unfilter();
    TDataSet *Caller() const;

    QString FOldFilter;
    bool FOldFiltered = false;
    Variant FKeyValueSelectedPreUnfilter;
    bool FFilterSaved = false;
    // Set between Filter and Unfilter, which run within one call.
    TDataSet *FFilteredDataset = nullptr;
};

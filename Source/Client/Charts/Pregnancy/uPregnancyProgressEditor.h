#pragma once

#include "uZOLTEditorSADataset.h"

#include "RTL/DateTime.h"

#include <QString>

#include <memory>

class QPlainTextEdit;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSet;
class TDoctorSelectDataFrame;
class TInspector;
class TKelDBDatePicker;
class TZOLTROSvcClientDataModule;

namespace PregnancyRows {
class TRowBinding;
}

// The gestational age at a visit from the pregnancy's final EDD: the pregnancy started 280 days
// before it, and the age is the whole weeks and the days left over from then to the visit's
// date. False (nothing to show) without a final EDD and when the start lies after the visit.
bool PregnancyGestationalAge(TDateTime FinalEDD, TDateTime RecordDate, int &Weeks, int &Days);

// One progress visit of the pregnancy editor's table; the visit is stored with the pregnancy.
class TfrmPregnancyProgressEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyProgressEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmPregnancyProgressEditor(TComponent *AOwner);
    ~TfrmPregnancyProgressEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    bool Add(const QString &PregnancyID, TDataSet *Dataset, QWidget *AParentForm);
    // A new visit dated from the final EDD (0: none).
    bool Add(const QString &PregnancyID, TDataSet *Dataset, TDateTime FinalEDD,
             QWidget *AParentForm);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    QString NeedDataName(bool Capitalised) override;
    void FormNeedString(int Kind, QString &Text) override;

    TKelDBDatePicker *dtpRecordDate = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    QPlainTextEdit *memComments = nullptr;
    TInspector *insProgress = nullptr;
    PregnancyRows::TRowBinding *Rows() const { return FRows.get(); }

private:
    QString FPregnancyID;
    TDateTime FFinalEDD = 0;
    std::unique_ptr<PregnancyRows::TRowBinding> FRows;
};

// One postpartum interim contact. Opened from the pregnancy editor it writes into that
// editor's table; opened elsewhere it reads and saves the contact through the pregnancy
// service itself, under the same rules.
class TfrmPregnancyInterimContactEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyInterimContactEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmPregnancyInterimContactEditor(TComponent *AOwner);
    ~TfrmPregnancyInterimContactEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    using TfrmZOLTEditorSADataset::Edit;
    // Into Dataset (the pregnancy editor's contacts); none: through the service.
    bool Add(const QString &PregnancyID, TDataSet *Dataset, QWidget *AParentForm);
    // The contact of that key, of Dataset or (none) read from the service.
    bool Edit(const QString &PregnancyID, const QString &ContactID, TDataSet *Dataset,
              QWidget *AParentForm);

    void NewRecord() override;
    void SaveChanges() override;
    QString NeedDataName(bool Capitalised) override;
    void FormNeedString(int Kind, QString &Text) override;

    TKelDBDatePicker *dtpContactDate = nullptr;
    QPlainTextEdit *memComments = nullptr;

private:
    // The service's table of the pregnancy's contacts, when no dataset was given.
    TDataSet *OwnTable(const QString &PregnancyID);

    QString FPregnancyID;
    TZOLTROSvcClientDataModule *FClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    TDAMemDataTable *FTable = nullptr;
};

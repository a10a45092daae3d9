#pragma once

#include "uStatement.h"
#include "uStatementEmployer.h"
#include "uStatementEmployerInvoice.h"
#include "uStatementInclude.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportOptions.h"

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TDataSource;
class TKelButton;
class TKelDatePicker;
class TMemDataSet;
class TdxDBGrid;
class TfraPatientMultiSelect;

// "Statement Options": where statement sets are generated, reviewed and printed. The first page
// keeps the sets of the wizards (their batches, the patients included and excluded, printing,
// employer invoices, export, billing history, deletion); the second prints statements at once
// for patients picked by hand. One window of the class: opening again brings it forward.
class TfrmStatementOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmStatementOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmStatementOptions(TComponent *AOwner);
    ~TfrmStatementOptions() override;

    int Execute(QWidget *ParentForm) override;
    // The due date of the page shown (and the individual page's list and dates) at its control.
    bool CheckValidity() override;
    // The framework's Print and Preview on the individual page; the batch page's own buttons.
    void Print(bool Preview) override;
    // 64: a batch of the selected set was marked printed.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void pgeStatementsChange();
    void pgeBatchesChange();
    void RefreshSets();
    void GenerateSet(TStatementTarget Target);
    void DeleteSelectedSet();
    void ExportBatch();
    void UpdateHistory();
    void actIncludeExecute();
    void actExcludeExecute();
    void actEditPersonExecute();
    void actOpenInCentralExecute();
    void EditSettings();
    // "Print Batch", "Preview" and "Print All" of the batch page.
    void BatchButtonClick(TKelButton *Sender);
    // "Print Invoices", its "Print All" and the invoice preview.
    void bbnPreviewInvoicesClick(TKelButton *Sender);

    // The selected set: its number (0 for none) and target code ("P", "E").
    int SelectedStatementID() const;
    QString SelectedTarget() const;

    // Where the prints go; the real reports unless a test sets them. False: not printed (the
    // error, if any, has been shown).
    std::function<bool(const TStatementPatientOptionSet &, QWidget *)> PrintPatientStatements;
    std::function<bool(const TStatementEmployerOptionSet &, QWidget *)> PrintEmployerStatements;
    std::function<bool(const TStatementEmployerInvoiceOptions &, QWidget *)> PrintEmployerInvoices;
    // The file "Export Batch" saves to; empty: cancelled. The save dialog unless set.
    std::function<QString()> ChooseExportFile;
    // The moment statements are generated at (individual statements); now unless set.
    std::function<TDateTime()> Now;

    QTabWidget *pgeStatements = nullptr;
    QWidget *tabBatch = nullptr;
    QWidget *tabIndividual = nullptr;
    // -- the batch page
    QToolButton *bbnGenerate = nullptr;
    QAction *actGeneratePatient = nullptr;
    QAction *actGenerateEmployer = nullptr;
    TKelButton *bbnDeleteSet = nullptr;
    TKelButton *bbnExport = nullptr;
    TKelButton *bbnUpdateHistory = nullptr;
    QLabel *lblNoSets = nullptr;
    QLabel *lblSettings = nullptr;
    TdxDBGrid *grdBatchSets = nullptr;
    QTabWidget *pgeBatches = nullptr;
    QWidget *tabPrintBatches = nullptr;
    QWidget *tabIncluded = nullptr;
    QWidget *tabExcluded = nullptr;
    TdxDBGrid *grdBatches = nullptr;
    TKelDatePicker *fdpDueDate = nullptr;
    TKelButton *bbnPrintBatch = nullptr;
    TKelButton *bbnPreviewBatch = nullptr;
    TKelButton *bbnPrintAll = nullptr;
    TKelButton *bbnPrintInvoices = nullptr;
    TKelButton *bbnPrintAllInvoices = nullptr;
    TKelButton *bbnPreviewInvoices = nullptr;
    TdxDBGrid *grdIncluded = nullptr;
    TdxDBGrid *grdExcluded = nullptr;
    QGroupBox *boxExcluded = nullptr;
    QLabel *lblNoExcluded = nullptr;
    QAction *actInclude = nullptr;
    QAction *actExclude = nullptr;
    QAction *actEditPerson = nullptr;
    QAction *actOpenInCentral = nullptr;
    // -- the individual page
    TKelDatePicker *fdpDueDateInd = nullptr;
    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QRadioButton *rdoFamily = nullptr;
    QRadioButton *rdoIndividual = nullptr;
    TfraPatientMultiSelect *fraPatientMultiSelect = nullptr;
    QLabel *lblSettingsInd = nullptr;
    // -- both
    QLineEdit *edtPayableTo = nullptr;

    // The lists: the sets, the selected set's batches, its included or excluded patients.
    TMemDataSet *cdsSets = nullptr;
    TMemDataSet *cdsBatches = nullptr;
    TMemDataSet *cdsIncluded = nullptr;
    TMemDataSet *cdsExcluded = nullptr;

private:
    void BuildBatchPage();
    void BuildIndividualPage();
    void LoadBatches();
    void LoadPatients(bool Included);
    void SetPrintStatement(bool Include);
    bool PrintBatch(int BatchID, bool Preview);
    bool PrintInvoices(bool Preview);
    bool PrintIndividual(bool Preview);
    bool ShowStarted(const std::function<bool()> &Start);
    bool NeedSelectedSet() const;
    void ShowAllPrinted();
    TKelDatePicker *ShownDueDate() const;

    TDataSource *dsrSets = nullptr;
    TDataSource *dsrBatches = nullptr;
    TDataSource *dsrIncluded = nullptr;
    TDataSource *dsrExcluded = nullptr;
    // The set the lower pages were loaded for.
    int FLoadedSet = -1;
    // The button that started the current print (the framework's Print and Preview included).
    TKelButton *FClicked = nullptr;
};

// Opens the window on "Individual Patient Statements" with the patient listed (when above 0),
// or brings an open one forward and does nothing else. AccountTab may be null.
void OpenStatementOptions(std::int32_t PatientID, QWidget *AccountTab);
// Opens the window on its own page, or brings an open one forward.
void OpenStatementOptionsWithoutPatient(QWidget *ParentForm);

// The "Statements" report item's object: "PATIENTID" of the name=value lines chooses.
class TStatementWrapper : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemIntf,
                          public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

#pragma once

#include "uZOLTChoice.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>

class QAction;
class QPushButton;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;
class TfraZOLTObjectFrame;
class TInspector;
class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorImageComboRow;

// "Records Request": the patient's stored documents, of which the ticked ones are printed
// through their viewers and their comments faxed to the chosen recipient. Releasing records
// needs the "RECORDSREQUEST" right (the server refuses the disclosure to a session without it),
// and what was released is written to the data log once it has left.
class TfrmExportChart : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmExportChart, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    explicit TfrmExportChart(TComponent *AOwner);
    ~TfrmExportChart() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    // Sets the patient and shows the window.
    void Open(std::int32_t PatientID, QWidget *ParentForm);
    std::int32_t PatientID() const { return FPatientID; }
    void SetPatientID(std::int32_t Value);
    // Where the comments are faxed to; the "Fax To" row's button asks the contacts for it.
    void SetRecipient(const QString &Name, const QString &FaxNumber);
    const QString &RecipientName() const { return FRecipientName; }
    const QString &RecipientFax() const { return FRecipientFax; }

    // "Click to Search": every document of the patient, not selected.
    void Search();
    void SetAllSelected(bool Value);

    bool CheckValidity() override;
    // Refused without the right; prints and faxes each ticked document, then logs what left. A
    // recipient is asked for only when some comments will be faxed.
    void GoodClick() override;

    // The patient search's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    TInspector *insSearch = nullptr;
    TInspectorCategoryRow *rowStandard = nullptr;
    TInspectorImageComboRow *rowOrderBy = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorButtonRow *rowFaxTo = nullptr;
    TInspectorCategoryRow *rowDates = nullptr;
    QPushButton *pnlSearch = nullptr;
    QWidget *pnlResults = nullptr;
    QToolBar *barResults = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *itmClearAll = nullptr;
    TdxDBGrid *grdSelect = nullptr;
    TClientDataSet *memSelect = nullptr;
    TDataSource *dsrSelect = nullptr;
    TfraZOLTObjectFrame *fraObject = nullptr;

private:
    void ChooseRecipient();
    void UpdateSelectButtons();

    std::int32_t FPatientID = 0;
    QString FRecipientName;
    QString FRecipientFax;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

// The Summary tab's "Records Request (BETA)": a sizeable MDI window for the patient, unless the
// user lacks the right (he is told so).
void OpenExportChart(std::int32_t PatientID, QWidget *ParentForm);

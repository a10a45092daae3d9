#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TDBChart;
class TDBEdit;
class TKelDBIDComboBox;
class TReadGraphManagerSearch;
class TZOLTButtonEdit;
class TdxDBGrid;
struct TKelvaRecordKind;

// "Reading Graphs": a patient's reading (Y) against his age or another reading (X), over the
// practice's reference series ("data readings", each for one sex) and their points (table
// "ReadGraphEditor" with "ReadGraphDataByReadGraph" and "ReadGraphDataItemsByReadGraph" of
// "ReadGraphSvc"; manager table "ReadGraphManager").
const TKelvaRecordKind &ReadGraphRecordKind();

namespace uReadGraphPoints {
// The points of a point file: one "X=Y" a line, the text before the first "=" X and after it
// Y, numbers always written with "." (a file reads the same on every workstation). The whole
// text is read before anything is used: false, with the number (from 1) of the first line that
// is no point, when any is not; a final line break ends the last line.
bool Parse(const QString &Text, std::vector<std::pair<double, double>> &Points, int &BadLine);
} // namespace uReadGraphPoints

// "Reading Graph": the graph's name, its X (the age or a reading) and Y readings with their
// axes, and on the page "Data" its data readings, each with its points.
class TfrmReadGraphEditor final : public TfrmKelvaRecordKindEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmReadGraphEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    enum class TReadDefinitionSelectionType { rdstNone, rdstXValue, rdstYValue };

    explicit TfrmReadGraphEditor(TComponent *AOwner);
    ~TfrmReadGraphEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // ReadGraphSvc.DeleteReadGraph.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // "Age" or "Reading" chosen by a click: the X reading and its target unit follow.
    void XKindClicked(bool Age);
    void ChooseReading(TReadDefinitionSelectionType Axis);
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void AddDataReading();
    // After "Are you sure ...": the reading's points, then the reading.
    void DeleteDataReading();
    void AddDataItem();
    void DeleteDataItem();
    // The points of the file replace the current data reading's, only when every line reads;
    // else the line's number is shown and nothing changes.
    void LoadPointFile(const QString &FileName);
    void UpdateDataState();
    void RefreshReadingNames();
    // The current data reading's points as "x=y".
    QStringList CurrentPoints() const;

    // Asks the point file; the open dialog unless a test sets its own.
    std::function<QString(QWidget *Parent)> OnChoosePointFile;

    QTabWidget *pgcMain = nullptr;
    TDBEdit *edtName = nullptr;
    QRadioButton *rbAge = nullptr;
    QRadioButton *rbReading = nullptr;
    TZOLTButtonEdit *edtReadingX = nullptr;
    QLabel *lblReadingX = nullptr;
    QLabel *lblNativeUnitX = nullptr;
    QLabel *lblYears = nullptr;
    TKelDBIDComboBox *cbxAgeUnits = nullptr;
    TKelDBIDComboBox *cbxTargetUnitX = nullptr;
    TKelDBIDComboBox *cbxTargetUnitY = nullptr;
    TZOLTButtonEdit *edtReadingY = nullptr;
    QLabel *lblNativeUnitY = nullptr;
    QToolBar *barData = nullptr;
    QAction *itmDataAdd = nullptr;
    QAction *itmDataDelete = nullptr;
    TdxDBGrid *grdData = nullptr;
    QLabel *lblNoData = nullptr;
    QToolBar *barItems = nullptr;
    QAction *itmItemAdd = nullptr;
    QAction *itmItemDelete = nullptr;
    QAction *itmItemLoad = nullptr;
    TdxDBGrid *grdItems = nullptr;
    QLabel *lblNoItems = nullptr;
    TDAMemDataTable *tblData = nullptr;
    TDataSource *dsrData = nullptr;
    TDAMemDataTable *tblItems = nullptr;
    TDataSource *dsrItems = nullptr;

private:
    void ApplyXKind();
    void FilterItems();

    TReadDefinitionSelectionType FReadDefSelectionType = TReadDefinitionSelectionType::rdstNone;
    bool FUpdating = false;
    QString FNameX, FUnitX, FNameY, FUnitY;
    QList<QPair<QString, QString>> FUnitCaptions;
};

// "Reading Graph Manager": the graphs by name and active status; "Export" writes the chosen ones
// into one XML file the server makes.
class TfrmReadGraphManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmReadGraphManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmReadGraphManager(TComponent *AOwner);
    ~TfrmReadGraphManager() override;

    // The chosen rows' graphs into the file; nothing without a row.
    void ExportTo(const QString &FileName);
    void ExportClick();
    QStringList SelectedGraphIDs() const;

    // Asks where the export goes; the save dialog unless a test sets its own.
    std::function<QString(QWidget *Parent)> OnChooseExportFile;

    QToolBar *barImportExport = nullptr;
    QAction *itmExport = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<TReadGraphManagerSearch> FSearch;
};

// "Read Graph": a patient and a graph chosen, "Graph" draws the patient's chart as the server
// makes it.
class TfrmReadGraphPreview final : public TfrmZOLTForm, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmReadGraphPreview, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTSearchSelectResult)

public:
    explicit TfrmReadGraphPreview(TComponent *AOwner);
    ~TfrmReadGraphPreview() override;

    void Open(std::int32_t PatientID, QWidget *ParentForm);
    void SetPatient(std::int32_t PatientID, const QString &PatientName);
    void GraphClick();
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    QString SelectedGraphID() const;

    TZOLTButtonEdit *edtPatient = nullptr;
    QComboBox *cbxReadGraph = nullptr;
    QPushButton *btnGraph = nullptr;
    TDBChart *chtPreview = nullptr;

private:
    std::int32_t FPatientID = 0;
    QString FPatientName;
};

namespace uReadGraphPreview {
TfrmReadGraphPreview *ShowReadGraphPreview(std::int32_t PatientID, QWidget *ParentForm);
} // namespace uReadGraphPreview

// The graph item "Reading Graphs" and the current encounter's "Read Graphs": the custom data's
// line PATIENTID (0 when missing or not a number) opens the preview for that patient.
class TReadGraphWrapper : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemIntf,
                          public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

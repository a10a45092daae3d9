#pragma once

#include "uZOLTChoice.h"

class QFileDialog;
class QLabel;
class QPushButton;
class TDAMemDataTable;
class TDataSource;
class TZOLTROSvcClientDataModule;
class TdxDBGrid;

// "Unit Export": the active units in a multi-select grid; the chosen ones go to an XML file
// that the server builds.
class TfrmUnitsExport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmUnitsExport, TfrmZOLTChoice)

public:
    explicit TfrmUnitsExport(TComponent *AOwner);
    ~TfrmUnitsExport() override;

    void ExportClicked();

    QLabel *lblInstructions = nullptr;
    QPushButton *btnExport = nullptr;
    TdxDBGrid *grdUnits = nullptr;
    TDAMemDataTable *tblUnits = nullptr;
    TDataSource *dsrUnits = nullptr;
    QFileDialog *dlgSave = nullptr;

private:
    TZOLTROSvcClientDataModule *FUnitSvc = nullptr;
};

// Brings an open "Unit Export" window forward, else opens one.
void OpenUnitsExport();

// Downloads the server file to the path through the session's file queue; raises when it does
// not arrive whole.
void MainDownloadServerFile(const QString &FileID, const QString &Path);

#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTEditorSADataset.h"

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TClientDataSet;
class TDBEdit;
class TDataSource;
class TKelDBIDComboBox;
class TZOLTFormHandler;
class TZOLTScanManager;
class TZOLTScannerSettingList;
class TdxDBGrid;
class TfrmZOLTScannerSettingEditor;

// The workstation's scanner settings, kept with its persisted configuration: a list in a working
// dataset, edited row by row, stored when the host saves its panels.
class KVLIB_EXPORT TfrmZOLTAdminScannerSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAdminScannerSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmZOLTAdminScannerSettings(TComponent *AOwner);
    ~TfrmZOLTAdminScannerSettings() override;

    // The panel's save, then the list written and every receiver told
    // ("FA527946932A44459F4213BAE04364C8").
    void Save() override;
    void AddClick();
    void EditClick();
    void DeleteClick();
    void UpdateActions();

    virtual TfrmZOLTScannerSettingEditor *NeedScannerSettingEditor(TZOLTFormHandler *Handler) = 0;
    virtual void ReadScannerSettings() = 0;
    virtual void WriteScannerSettings() = 0;

    TClientDataSet *memSettings = nullptr;
    TDataSource *dsrSettings = nullptr;
    TdxDBGrid *grdSettings = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QAction *itmImport = nullptr;
    QLabel *lblNoSettings = nullptr;

protected:
    // Opens the working dataset, reads the settings, goes to the first row.
    void Start();
};

// The settings of the globals' list (or the one given), with the one-time import.
class KVLIB_EXPORT TfrmScannerSettingsAdmin : public TfrmZOLTAdminScannerSettings {
    Q_OBJECT
    KV_CLASS(TfrmScannerSettingsAdmin, TfrmZOLTAdminScannerSettings)

public:
    explicit TfrmScannerSettingsAdmin(TComponent *AOwner, TZOLTScannerSettingList *List = nullptr,
                                      TZOLTScanManager *ScanManager = nullptr);
    ~TfrmScannerSettingsAdmin() override;

    TfrmZOLTScannerSettingEditor *NeedScannerSettingEditor(TZOLTFormHandler *Handler) override;
    void ReadScannerSettings() override;
    void WriteScannerSettings() override;

    // Rows of an old "scanset.xml" whose IDs the list lacks, without their duplex flag and test
    // scan; nothing is stored until the panel is saved. The number of rows added.
    int ImportFromFile(const QString &FileName);
    void ImportClick();

private:
    TZOLTScannerSettingList *List() const;
    TZOLTScannerSettingList *FList;
    TZOLTScanManager *FScanManager;
};

// One scanner setting of the panel's working dataset, with a test scan.
class KVLIB_EXPORT TfrmZOLTScannerSettingEditor : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmZOLTScannerSettingEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmZOLTScannerSettingEditor(TComponent *AOwner);
    ~TfrmZOLTScannerSettingEditor() override;

    virtual TZOLTScanManager *NeedScanManager() = 0;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    // Scans with the row's setting into the preview; the image is not kept.
    void TestSettingsClick();
    void SetZoom(int Percent);

    QTabWidget *pgcMain = nullptr;
    TDBEdit *edtName = nullptr;
    TKelDBIDComboBox *cbxScanType = nullptr;
    TKelDBIDComboBox *cbxColorRes = nullptr;
    TKelDBIDComboBox *cbxDataSource = nullptr;
    TDBEdit *edtTop = nullptr;
    TDBEdit *edtLeft = nullptr;
    TDBEdit *edtHeight = nullptr;
    TDBEdit *edtWidth = nullptr;
    TDBEdit *edtDPI = nullptr;
    TDBEdit *edtBrightness = nullptr;
    TDBEdit *edtContrast = nullptr;
    QCheckBox *chkShowUI = nullptr;
    QCheckBox *chkUseADF = nullptr;
    QCheckBox *chkUseSaveAhead = nullptr;
    QPushButton *btnTest = nullptr;
    QScrollArea *scrPreview = nullptr;
    QLabel *imgPreview = nullptr;
    QAction *itmZoom100 = nullptr;
    QAction *itmZoomToWidth = nullptr;
    QAction *itmZoomToFit = nullptr;

private:
    void Bind(QCheckBox *Box, const QString &Field);
    void ShowFlags();
    QImage FTestImage;
};

class KVLIB_EXPORT TfrmScannerSettingEditor : public TfrmZOLTScannerSettingEditor {
    Q_OBJECT
    KV_CLASS(TfrmScannerSettingEditor, TfrmZOLTScannerSettingEditor)

public:
    explicit TfrmScannerSettingEditor(TComponent *AOwner, TZOLTScanManager *ScanManager = nullptr);
    ~TfrmScannerSettingEditor() override;
    // The one given, else the globals'.
    TZOLTScanManager *NeedScanManager() override;

private:
    TZOLTScanManager *FScanManager;
};

#pragma once

#include "uZOLTChoice.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QFileDialog;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKelStatus;
class TZOLTLongProcessQueueSpecificEventHandler;
class TZOLTROSvcClientDataModule;
class TZOLTTmpFileStorageSvcHelper;

// "Import Data": a chosen file is sent to the server's temporary storage and the server's import
// of it follows as a long process, its status texts listed as rows (a text repeated moves only
// its row's progress). The import starts only after a complete upload.
class TfrmZOLTImport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTImport, TfrmZOLTChoice)

public:
    explicit TfrmZOLTImport(TComponent *AOwner);
    ~TfrmZOLTImport() override;

    void AfterConstruction() override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void SelectFileClicked();

    const QString &ImportFileID() const { return FImportFileID; }
    const QString &ProcessID() const { return FProcessID; }

    QPushButton *btnSelectFile = nullptr;
    QTreeWidget *tvResults = nullptr;
    QFileDialog *dlgOpen = nullptr;
    TKelStatus *stsTransfer = nullptr;

protected:
    TZOLTROSvcClientDataModule *FImportSvc = nullptr;
    TZOLTROSvcClientDataModule *FTmpFileStorageSvc = nullptr;

private:
    void Upload();
    void StartImport();
    void StopFollowing();
    QTreeWidgetItem *AddRow(const QString &Text);
    void SetProgress(QTreeWidgetItem *Row, int Curr, int Max, int Percent);
    std::unique_ptr<TZOLTTmpFileStorageSvcHelper> NewStorageHelper();

    QString FImportFile;
    QString FImportFileID;
    QString FProcessID;
    QString FLastStatusMsg;
    QTreeWidgetItem *FCurrNode = nullptr;
    TZOLTLongProcessQueueSpecificEventHandler *FEvt = nullptr;
    bool FUploaded = false;
};

class TfrmImport : public TfrmZOLTImport {
    Q_OBJECT
    KV_CLASS(TfrmImport, TfrmZOLTImport)
public:
    explicit TfrmImport(TComponent *AOwner);
};

// Opens a new import window as a document window.
void OpenImportMDI();

#pragma once

#include "uZOLTConfigureInclude.h"

#include "UI/Forms.h"
#include "RTL/Interfaces.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TDADataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TSynEdit;
class TSynSQLSyn;
class IZOLTSQLDirectSvc_Async;
class TZOLTROSvcClientDataModule;
class TZOLTSchema;
class TZOLTWaitROAsyncResponseThread;
class TdxDBGrid;
class TfrmZOLTAdminSQLDirect;

// One open query: its SQL, run as a command (F8) or as a dataset (F9), and the result.
class TfraZOLTAdminSQLDirectQueryPage : public QWidget {
    Q_OBJECT

public:
    TfraZOLTAdminSQLDirectQueryPage(TfrmZOLTAdminSQLDirect *AOwner, QWidget *ATab, int APageID);
    ~TfraZOLTAdminSQLDirectQueryPage() override;

    int PageID() const { return FPageID; }
    QWidget *Tab() const { return FTab; }

    void RunAsDataset();
    void RunAsCommand();
    // The whole grid as text, a line per record, tabs between the values.
    QString GridText() const;
    void CopyAllRecords();
    // Asks for the file unless one is given.
    void ExportCSV(const QString &FileName = QString());
    // The BLOB viewer for the grid's focused column.
    void ShowBlobViewer();

    TSynEdit *edtSQL = nullptr;
    QPushButton *btnRunCommand = nullptr;
    QPushButton *btnRunDataset = nullptr;
    QLabel *lblRecordCount = nullptr;
    QLabel *lblRowsAffected = nullptr;
    // Shown when the server left rows out.
    QLabel *lblRowLimit = nullptr;
    QTabWidget *tabResults = nullptr;
    TdxDBGrid *grdResults = nullptr;
    QPushButton *btnCopyAll = nullptr;
    QPushButton *btnExportCSV = nullptr;
    QLabel *lblBlobTitle = nullptr;
    QPlainTextEdit *memBlob = nullptr;
    QLabel *lblNoTextBlob = nullptr;
    std::unique_ptr<TDADataTable> tblResult;
    std::unique_ptr<TDADataTable> tblResultInfo;
    std::unique_ptr<TDataSource> dsResult;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ResetCounters();

    TfrmZOLTAdminSQLDirect *FOwner;
    QWidget *FTab;
    int FPageID;
};

// "SQL Direct": the server database's tables and their fields, and query pages that run the
// administrator's SQL on the server.
class TfrmZOLTAdminSQLDirect : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAdminSQLDirect, TfrmZOLTConfigurePanel)

public:
    explicit TfrmZOLTAdminSQLDirect(TComponent *AOwner);
    ~TfrmZOLTAdminSQLDirect() override;

    bool CheckValidity() override { return true; }
    void DoSave() override {}

    void LoadDatabaseSchema();
    void LoadDatabaseSchemaEnd();
    // "New Query"; from a table, with "SELECT * FROM " and its name.
    TfraZOLTAdminSQLDirectQueryPage *NewQuery(const QString &TableName = QString());
    void CloseCurrentQuery();
    void ShowTable(const QString &TableName);
    void UpdateControls();
    // Raises "Pages object is undefined" without the list.
    TfraZOLTAdminSQLDirectQueryPage *PageOfTag(int Tag) const;
    const std::vector<std::unique_ptr<TfraZOLTAdminSQLDirectQueryPage>> &Pages() const;
    bool LoadingSchema() const { return FLoadingSchema; }
    int NextPageID() const { return FNextPageID; }

    TZOLTROSvcClientDataModule *SvcComp() const { return FSvc.get(); }
    TDARemoteDataAdapter *DataAdapter() const { return FAdapter.get(); }
    TSynSQLSyn *Highlighter() const { return FHighlighter; }

    QPushButton *btnLoadSchema = nullptr;
    QPushButton *btnNewQuery = nullptr;
    QPushButton *btnCloseQuery = nullptr;
    QListWidget *lstTables = nullptr;
    QLabel *lblTableSchema = nullptr;
    QLabel *lblSelectTable = nullptr;
    QTreeWidget *grdTableSchema = nullptr;
    QTabWidget *tabQueries = nullptr;
    QLabel *pnlWaiting = nullptr;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void CenterWaitingPanel();

    std::unique_ptr<std::vector<std::unique_ptr<TfraZOLTAdminSQLDirectQueryPage>>> FPages;
    int FNextPageID = 1;
    std::unique_ptr<TZOLTSchema> FSchema;
    bool FLoadingSchema = false;
    std::shared_ptr<TZOLTWaitROAsyncResponseThread> FLoadSchemaThread;
    TInterfacePtr<IZOLTSQLDirectSvc_Async> FPendingSchema;
    std::unique_ptr<TZOLTROSvcClientDataModule> FSvc;
    std::unique_ptr<TDARemoteDataAdapter> FAdapter;
    TSynSQLSyn *FHighlighter = nullptr;
};

class TfrmSQLDirectAdmin : public TfrmZOLTAdminSQLDirect {
    Q_OBJECT
    KV_CLASS(TfrmSQLDirectAdmin, TfrmZOLTAdminSQLDirect)

public:
    explicit TfrmSQLDirectAdmin(TComponent *AOwner);
    ~TfrmSQLDirectAdmin() override;
};

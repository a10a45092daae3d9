#pragma once

#include "uKelvaSearchExGridDA.h"

#include <QList>
#include <QString>

#include <memory>

class IAuditTrailSvc;
class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class TAuditTrailManagerSearch;
class TCustomImageList;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TMemDataSet;
class TZOLTPendingTimerCall;
class TdxDBTreeList;

// "Audit Trail Manager": the audit trails the readers stored, found by the audit-trail service's
// AuditTrailManager. Under the results, the selected audit trail's claims and lines as a tree
// (loaded 300 ms after the row last changed), or the stored text of a plain-text report. It
// marks audit trails processed, rejected claims corrected, opens the patient and the stored file,
// prints, and loads a new file; it adds, edits and deletes nothing. Embedded in the Claims
// Workshop's "Audit Trails" page, and the picker of the audit-trail report options.
class TfrmAuditTrailManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmAuditTrailManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmAuditTrailManager(TComponent *AOwner);
    ~TfrmAuditTrailManager() override;

    void FormNeedString(int Kind, QString &Text) override;
    void FormDestroy(TObject *Sender) override;

    // The selected row's PLAINTEXT is "T".
    bool PlainText() const;
    // "Date: <date>; " (none without a date), "Recv. Date: <date>; ", the claim profile's name.
    QString AuditTrailDesc() const;
    // The search the last query sent; nullptr before the first.
    const TAuditTrailManagerSearch *Search() const { return FSearch.get(); }

    // -- the commands
    void itmLoadFromFileClick();
    void itmPrintClick();
    void itmMarkProcessedClick();
    void itmMarkUnprocessedClick();
    void itmEDIViewerClick();
    void itmToggleCorrectedClick();
    void itmOpenInCentralClick();
    void itmEditPatientClick();
    void btnOpenInNewWindowClick();
    // What the commands may do now.
    void UpdateCommands();
    void UpdateDetailButtons();
    // The details of the selected row, at once.
    void LoadDetails();
    // How many times the details were read (a test's count).
    int DetailLoads() const { return FDetailLoads; }

    TInspectorCategoryRow *catAuditTrailDate = nullptr;
    TInspectorDateRow *rowAuditTrailDateStart = nullptr;
    TInspectorDateRow *rowAuditTrailDateEnd = nullptr;
    TInspectorPickRow *rowStatus = nullptr;
    TInspectorPickRow *rowClaimProfile = nullptr;
    TInspectorCategoryRow *catDateReceived = nullptr;
    TInspectorDateRow *rowDateReceivedStart = nullptr;
    TInspectorDateRow *rowDateReceivedEnd = nullptr;
    TInspectorTextRow *rowOriginalFileName = nullptr;

    QToolBar *barCommands = nullptr;
    QAction *itmLoadFromFile = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmMarkProcessed = nullptr;
    QAction *itmMarkUnprocessed = nullptr;
    QAction *itmEDIViewer = nullptr;
    QMenu *mnuGrid = nullptr;

    QSplitter *splDetails = nullptr;
    QWidget *pnlTree = nullptr;
    QToolBar *barDetails = nullptr;
    QAction *itmToggleCorrected = nullptr;
    QAction *itmOpenInCentral = nullptr;
    QAction *itmEditPatient = nullptr;
    TdxDBTreeList *tlsDetails = nullptr;
    TMemDataSet *memDetails = nullptr;
    QWidget *pnlText = nullptr;
    QPlainTextEdit *mmoText = nullptr;
    QPushButton *btnOpenInNewWindow = nullptr;
    TDAMemDataTable *dtDetails = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

private:
    TInterfacePtr<IAuditTrailSvc> AuditTrailSvc() const;
    bool HasRows() const;
    QString CurrentStatus() const;
    QString RowText(const char *Field) const;
    void RowChanged();
    void SetStatus(bool Processed);
    void LoadTree(const QString &AuditTrailID);
    void LoadText();
    void ShowStates();
    int FocusedPatientID() const;

    std::unique_ptr<TAuditTrailManagerSearch> FSearch;
    std::unique_ptr<TZOLTPendingTimerCall> FDetailTimer;
    TDARemoteDataAdapter *FDetailAdapter = nullptr;
    TCustomImageList *FImages = nullptr;
    TCustomImageList *FStateImages = nullptr;
    QList<int> FProfileIDs;
    int FDetailLoads = 0;
    bool FLoading = true;
};

#pragma once

#include "uKelvaSearchExGridDA.h"

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorImageComboRow;
class TInspectorTextRow;
class TRemitManagerSearch;
class IZOLTSearchSelectResult;

// The electronic remittances read into the database, found through the remit service's
// RemitManager: view one, print its remit report, post it through the payment editor, mark it
// posted by hand, load another from a file. It runs as the Claims Workshop's "Electronic Remits"
// page and, through SelectRemit, as the remit report's single-selection dialog.
class TfrmRemitManager : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmRemitManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmRemitManager(TComponent *AOwner);
    ~TfrmRemitManager() override;

    void FormNeedString(int Kind, QString &Text) override;
    // 128 a remittance posted: the results again when it is one of them.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void UpdateFormInfo(bool Requery) override;

    // The search the last query sent; nullptr before the first.
    const TRemitManagerSearch *Search() const { return FSearch.get(); }
    // The current row's field as text; empty without a row.
    QString CurrentText(const char *FieldName) const;

    void itmPrintRemitReportClick();
    void itmViewClick();
    void itmPostRemitClick();
    void itmViewLinkedPaymentClick();
    void itmPostedManuallyClick();
    void itmLoadFromFileClick();
    void itmEDIViewerClick();
    void itmSaveToFileClick();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorImageComboRow *rowEFT = nullptr;
    TInspectorImageComboRow *rowClaimProfile = nullptr;
    TInspectorImageComboRow *rowRemitStatus = nullptr;
    TInspectorTextRow *rowOriginalFilename = nullptr;

    QAction *itmPrint = nullptr;
    QAction *itmView = nullptr;
    QAction *itmPostRemit = nullptr;
    QAction *itmViewLinkedPayment = nullptr;
    QAction *itmPostedManually = nullptr;
    QAction *itmLoadFromFile = nullptr;
    QAction *itmPrintRemitReport = nullptr;
    QAction *itmViewPopup = nullptr;
    QAction *itmEDIViewer = nullptr;
    QAction *itmSaveToFile = nullptr;
    QMenu *mnuResults = nullptr;
    QToolBar *tbrRemit = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    // The manager registers no data ID: adding, editing and deleting do nothing.
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

    // The file the user saves the stored remittance to; empty for a cancel.
    virtual QString PromptForSaveFileName(const QString &Suggested);

private:
    void UpdateRowButtons();
    void FillClaimProfiles();

    std::unique_ptr<TRemitManagerSearch> FSearch;
};

// The remit manager as a single-selection dialog for Parent; the receiver reads the chosen
// row's key, PAYOR, REMITDATE and REMITAMOUNT from the form it is handed.
void SelectRemit(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);

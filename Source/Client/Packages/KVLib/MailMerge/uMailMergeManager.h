#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TMailMergeManagerSearch;

// Runs a template: the merge window of a later part of the system sets it. Empty: "Execute
// Merge" says the merge is not available yet.
using TMailMergeExecuteProc =
    std::function<void(const QString &MailMergeID, const QString &MailMergeName, QWidget *Parent)>;
KVLIB_EXPORT TMailMergeExecuteProc &MailMergeExecuteMerge();

// "Mail Merge Manager": the templates by name and status. "&Add" offers one submenu per
// document type with one entry per merge type; "Execute Merge" runs the focused template and
// "Export" writes the selected ones to a file.
class KVLIB_EXPORT TfrmMailMergeManager : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmMailMergeManager(TComponent *AOwner);
    ~TfrmMailMergeManager() override;

    // The focused row's name; empty without one.
    QString MailMergeName() const;
    // Fills the "&Add" menu from the plug-in items of document and merge types.
    void BuildAddMenu();
    void ExecuteMerge();
    void ExportTemplates();
    void UpdateFormInfo(bool Requery) override;
    // Several rows may be selected for an export.
    bool Manage(QWidget *ParentForm) override;

    QToolBar *barImportExport = nullptr;
    QAction *itmAddMenu = nullptr;
    QMenu *mnuAdd = nullptr;
    QAction *itmExecuteMerge = nullptr;
    QAction *itmImport = nullptr;
    QAction *itmExport = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The base's Add has nothing to add here: the submenus do.
    void Add() override;
    // The export file's name; empty when the user cancels.
    virtual QString PromptForExportFileName();

private:
    std::unique_ptr<TMailMergeManagerSearch> FSearch;
};

KVLIB_EXPORT void ManageMailMergeMDI(QWidget *ParentForm);

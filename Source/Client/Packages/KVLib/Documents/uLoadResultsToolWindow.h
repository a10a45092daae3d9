#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QString>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// "Compendium Load Results": the outcome lines of a bulk load in a tree. The node "Results"
// holds the groups "Already Existed", "Matched", "Added" and "Not Matched"; free messages,
// warnings and errors are top-level lines. A stay-on-top tool window that closing only hides.
class KVLIB_EXPORT TfrmLoadResultsToolWindow : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmLoadResultsToolWindow, TfrmZOLTForm)

public:
    explicit TfrmLoadResultsToolWindow(TComponent *AOwner);
    ~TfrmLoadResultsToolWindow() override;

    void AddAlreadyExists(const QString &Message);
    void AddMatched(const QString &Message);
    void AddAdded(const QString &Message);
    void AddNotMatched(const QString &Message);
    void AddMessage(const QString &Message);
    void AddWarning(const QString &Message);
    // The line first; with Abort the caller's action then ends in the silent abort.
    void AddError(const QString &Message, bool Abort);

    void BeginUpdate();
    // "Results" after the last top-level line, opened one level, each group's caption followed
    // by " (" and its number of lines ")".
    void EndUpdate();
    // No lines; "Results" and its groups again, without counts.
    void Clear();

    QToolBar *barMain = nullptr;
    QAction *itmExpandAll = nullptr;
    QAction *itmCollapseAll = nullptr;
    QTreeWidget *tvwResults = nullptr;
    QTreeWidgetItem *Results() const { return FResults; }
    QTreeWidgetItem *AlreadyExisted() const { return FAlreadyExisted; }
    QTreeWidgetItem *Matched() const { return FMatched; }
    QTreeWidgetItem *Added() const { return FAdded; }
    QTreeWidgetItem *NotMatched() const { return FNotMatched; }

protected:
    void DoClose(TCloseAction &Action) override;

private:
    QTreeWidgetItem *Line(QTreeWidgetItem *Parent, const QString &Text, int Image);
    QTreeWidgetItem *FResults = nullptr;
    QTreeWidgetItem *FAlreadyExisted = nullptr;
    QTreeWidgetItem *FMatched = nullptr;
    QTreeWidgetItem *FAdded = nullptr;
    QTreeWidgetItem *FNotMatched = nullptr;
    int FUpdating = 0;
};

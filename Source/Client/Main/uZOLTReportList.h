#pragma once

#include "uZOLTChoice.h"

#include "uZOLTPlugInManager.h"

#include "RTL/Objects.h"

#include <QString>

#include <memory>
#include <vector>

class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TZOLTDataList;

// One report of the most-used list and how often it ran (one less than its runs).
class TMostUsed : public TObject {
public:
    QString Idx;
    QString Title;
    int ImageIndex = 0;
    QString PlugInFilename;
    int Used = 0;
};

// "Report List": every report item of the loaded files the user may view, filtered by title as
// the user types, with the user's five recent and six most-used reports beside it. Running a
// report, from any of the lists, checks the item's permission first.
class TfrmZOLTReportList : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportList, TfrmZOLTChoice)

public:
    explicit TfrmZOLTReportList(TComponent *AOwner);
    ~TfrmZOLTReportList() override;

    // LoadReports, then the window is shown.
    void Open(QWidget *ParentForm);
    void LoadReports();
    // The file chosen with "Load from file..."; nothing in the base.
    virtual void LoadReportFile(const QString &FileName);

    void AddToRecent(const QString &ItemID, const QString &Title, int ImageIndex,
                     const QString &PlugInFileName);
    void AddToMostUsed(const QString &ItemID, const QString &Title, int ImageIndex,
                       const QString &PlugInFileName);
    // Shows the six most used: higher counts first, equal counts by title from Z to A.
    void RefreshMostUsed();
    const std::vector<std::unique_ptr<TMostUsed>> &MostUsed() const { return FMostUsed; }
    // 2 a report and graph, 1 a graph only, 0 anything else.
    static int ReportImageIndex(const TZOLTPlugInItem *Item);

    // The focused row of a list run as a double-click runs it.
    void tlsMainRun();
    void tlsRecentRun();
    void tlsMostUsedRun();
    void itmLoadClick();

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    QLabel *lblAllReports = nullptr;
    QLabel *lblFiltered = nullptr;
    QToolBar *tbrMain = nullptr;
    QLineEdit *edtFilter = nullptr;
    QAction *itmClearFilter = nullptr;
    QAction *itmLoad = nullptr;
    QTreeWidget *tlsMain = nullptr;
    QLabel *lblRecent = nullptr;
    QTreeWidget *tlsRecent = nullptr;
    QLabel *lblMostUsed = nullptr;
    QTreeWidget *tlsMostUsed = nullptr;
    QMenu *popRecent = nullptr;
    QMenu *popMostUsed = nullptr;
    QFileDialog *OpenDialog = nullptr;

protected:
    // The file chosen in OpenDialog; empty when cancelled.
    virtual QString AskReportFile();
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ApplyFilter();
    bool Filtered() const;
    // The item's permission checked, the refusal shown, then the item run in its file.
    bool MayRun(const QString &ItemID);
    void ExecuteReport(const QString &ItemID, const QString &PlugInFileName);
    // The list row's ID, title, image and file, from the columns that list keeps them in.
    void RunFromSide(QTreeWidget *List, int IDColumn);
    const TZOLTPlugInItem *LoadedItem(const QString &ItemID) const;
    static void SetNodeImage(QTreeWidgetItem *Node, int ImageIndex);

    std::unique_ptr<TZOLTDataList> FSettings;
    std::vector<std::unique_ptr<TMostUsed>> FMostUsed;
    QString FFilter;
    TZOLTPlugInGroupList FGroups{false};
    TZOLTPlugInItemList FItems{false};
    // When the main list last took a letter for its own search.
    qint64 FLastSearchKey = 0;
};

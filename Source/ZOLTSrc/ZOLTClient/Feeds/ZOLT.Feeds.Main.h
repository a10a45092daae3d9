#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBTreeList;
class TImageList;
class TRichViewEdit;
class TTreeListColumn;
class TZOLTDataList;
class TZOLTFastReportRichViewClient;
class TZOLTFeedSvcClient;

// The logged-in user's feeds, newest first, and the selected one as a document; read marks,
// printing and the server's check for new feeds. Unread subjects are bold. The left panel's
// width is a per-user setting of the window's class.
class KVLIB_EXPORT TfrmZOLTFeedMain : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTFeedMain, TfrmZOLTForm)

public:
    // The setting and its default.
    static constexpr const char *PanelWidthItem = "FeedHeaderPanelWidth";
    static constexpr int DefaultPanelWidth = 233;
    // A feed document larger than this is not read.
    static constexpr qsizetype MaxFeedSize = 16 * 1024 * 1024;

    TfrmZOLTFeedMain(TComponent *AOwner, const QString &OpenToFeedID);
    ~TfrmZOLTFeedMain() override;

    // A sizeable MDI child owned by the application, to select OpenToFeedID once loaded.
    template <class T> static T *CreateMDISizeable(const QString &OpenToFeedID) {
        return TfrmZOLTForm::CreateMDISizeable<T>(&Application(), OpenToFeedID);
    }
    // A new window of class T on the feed, shown.
    template <class T> static T *OpenToFeed(const QString &FeedID) {
        T *Form = CreateMDISizeable<T>(FeedID);
        Form->ClassFormShow();
        return Form;
    }

    void LoadFeedHeaders();
    void ShowSelectedFeed();
    void MarkRead();
    void MarkUnread();
    void CheckForNew();
    void Print();
    void UpdateActions();
    // The current record's feed ID; empty without records.
    QString CurrentFeedID() const;
    int PanelWidth() const;
    void SetPanelWidth(int Width);

    // Shows a document of the server's: FeedFormat "RTF" or "RVF" (the native form; empty:
    // by its first bytes). Too large, of another format or damaged, the view shows why.
    void LoadFeedDocument(const QByteArray &Data, const QString &FeedFormat);

    TClientDataSet *cdsFeedHeaders = nullptr;
    TDataSource *dsFeedHeaders = nullptr;
    TImageList *ilFeeds = nullptr;
    QToolBar *tbrMain = nullptr;
    QToolBar *tbrFeeds = nullptr;
    QAction *actPrint = nullptr;
    QAction *actCheckForNew = nullptr;
    QAction *actHelp = nullptr;
    QAction *actClose = nullptr;
    QAction *actMarkUnread = nullptr;
    QAction *actMarkRead = nullptr;
    QAction *actRefresh = nullptr;
    QSplitter *splMain = nullptr;
    QWidget *pnlLeft = nullptr;
    TdxDBTreeList *tlsFeedHeaders = nullptr;
    TTreeListColumn *colSubject = nullptr;
    TTreeListColumn *colPublished = nullptr;
    TTreeListColumn *colBeenRead = nullptr;
    QMenu *pmFeeds = nullptr;
    QLabel *lblNoFeeds = nullptr;
    TRichViewEdit *rvwFeed = nullptr;

protected:
    // The report client "Print" prints the view with; the caller frees it.
    virtual TZOLTFastReportRichViewClient *NeedRichViewReportClient() = 0;
    // The application help; this system has none to open.
    virtual void ShowHelpContext(int HelpContext);

    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SetBeenRead(bool Value);
    bool BeenRead() const;
    void ShowFeedMessage(const QString &Text);

    std::unique_ptr<TZOLTFeedSvcClient> FSvc;
    std::unique_ptr<TZOLTDataList> FSettings;
    bool FUpdating = false;
    QString FOpenToFeedID;
    bool FSelectAllFeedText = false;
    int FPanelWidth = DefaultPanelWidth;
};

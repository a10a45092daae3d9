#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QString>

#include <functional>

class QAction;
class QTextBrowser;
class QToolBar;
class QUrl;

// "Infobutton Viewer": an infobutton answer (an Atom feed) as headings, links and summaries in an
// HTML pane, with "View Raw Data" for the feed itself, which a descendant shows. A click on a link
// opens it in the user's web browser when it is an http or https address; any other is not
// followed.
class KVLIB_EXPORT TfrmZOLTInfobuttonViewer : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTInfobuttonViewer, TfrmZOLTChoice)

public:
    explicit TfrmZOLTInfobuttonViewer(TComponent *AOwner);
    ~TfrmZOLTInfobuttonViewer() override;

    // Raises "Infobutton XML is blank" for a blank text, the XML library's error for a text that
    // is not XML; else shows the feed centred over ParentForm.
    void Open(const QString &InfobuttonXML, QWidget *ParentForm);
    const QString &XML() const { return FXML; }

    // A link of the pane clicked.
    void LinkClicked(const QUrl &Link);
    // Where a web link goes; the user's browser until set (tests hand in their own).
    static void SetWebsiteOpener(std::function<void(QWidget *, const QString &)> Opener);

    QToolBar *barMain = nullptr;
    QAction *itmViewRawData = nullptr;
    QTextBrowser *htmlMain = nullptr;

protected:
    virtual void ViewRawData() = 0;

private:
    QString FXML;
};

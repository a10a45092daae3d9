#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QString>

class QAction;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;
class TfrmObjectCommentViewerSubForm;

// The tracking rows of a stored document object (who created, filed, routed or signed it, to
// whom, with comments): page "Itemized" lists them and shows the focused row's comments, page
// "Continuous" shows every row's comments one after another; "Print" prints the comments.
class KVLIB_EXPORT TfrmObjectCommentViewerSubForm : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmObjectCommentViewerSubForm, TfrmZOLTForm)

public:
    explicit TfrmObjectCommentViewerSubForm(TComponent *AOwner);
    ~TfrmObjectCommentViewerSubForm() override;

    // Parents the sub-form into Parent and shows it.
    void Init(QWidget *Parent);
    void LoadComments(const QString &ObjManID, const QString &Title);
    // The continuous text: the title, an empty line, and per row "date - user - action", its
    // comments and an empty line.
    QString ContinuousText() const;
    void Print();

    QToolBar *barMain = nullptr;
    QAction *itmPrint = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabItemized = nullptr;
    QWidget *tabContinuous = nullptr;
    TdxDBGrid *grdComments = nullptr;
    QTextBrowser *rvwItemized = nullptr;
    QTextBrowser *rvwContinuous = nullptr;
    TClientDataSet *memComments = nullptr;
    TDataSource *dsrComments = nullptr;

private:
    void ShowCurrent();
    void ShowContinuous();
    QString FTitle;
};

// "History / Comment Viewer".
class KVLIB_EXPORT TfrmObjectCommentViewer : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmObjectCommentViewer, TfrmZOLTForm)

public:
    explicit TfrmObjectCommentViewer(TComponent *AOwner);
    ~TfrmObjectCommentViewer() override;

    // The sub-form in the client area with the object's comments, centred on the parent and
    // shown; the show's answer.
    TModalResult Open(const QString &ObjManID, QWidget *ParentForm);
    TfrmObjectCommentViewerSubForm *SubForm() const { return FSubForm; }

protected:
    // None in the base: a TfrmObjectCommentViewerSubForm is made.
    virtual TfrmObjectCommentViewerSubForm *NeedObjectCommentViewerSubForm();

private:
    TfrmObjectCommentViewerSubForm *FSubForm = nullptr;
};

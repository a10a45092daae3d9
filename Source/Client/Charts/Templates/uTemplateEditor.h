#pragma once

#include "uZOLTEditor.h"

#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QToolBar;
class QWidget;
class TDBEdit;
class TDataSource;
class TMemDataSet;
class TdxDBTreeList;

// The structured template editor: a template's name, its inactive flag and its ordered brokers
// (ChTmp2Bk). Brokers are dragged from the list of all brokers onto the template's list, and
// reordered there by dragging; "Remove" takes one out again. The nine brokers the product
// brings are never opened in the broker editor.
class TfrmTemplateEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmTemplateEditor, TfrmZOLTEditor)

public:
    explicit TfrmTemplateEditor(TComponent *AOwner);
    ~TfrmTemplateEditor() override;

    // Kind 2: "Templates", whose add and edit bits the base checks.
    void FormNeedString(int Kind, QString &Text) override;
    // 88 and 89 read the list of all brokers again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    // The template row and its links in one transaction, then message 86.
    void SaveChanges() override;

    // The brokers of the template in their order, and their names.
    QStringList LinkedBrokerIDs() const;
    QString BrokerName(const QString &TemplateBrokerID) const;
    // A broker of the list of all brokers added last (a broker listed already is not added
    // twice): it takes the template's ID and the next ORDERID.
    void AddLink(const QString &TemplateBrokerID);
    // The focused link goes.
    void RemoveLink();
    // The links with these brokers placed before the link of Before (last when empty), then
    // every link numbered 0, 1, ... in display order.
    void MoveLinks(const QStringList &TemplateBrokerIDs, const QString &Before);
    // Whether the broker may be opened in the broker editor.
    static bool IsFixedBroker(const QString &TemplateBrokerID);
    void UpdateActions();

    TDBEdit *edtTemplateName = nullptr;
    QCheckBox *chkInactive = nullptr;
    QToolBar *barLinks = nullptr;
    QToolBar *barBrokers = nullptr;
    QAction *actRemove = nullptr;
    QAction *actAddBroker = nullptr;
    QAction *actEditBroker = nullptr;
    QAction *actManage = nullptr;
    TMemDataSet *tblLinks = nullptr;
    TMemDataSet *tblBrokers = nullptr;
    TDataSource *dsrLinks = nullptr;
    TDataSource *dsrBrokers = nullptr;
    TdxDBTreeList *tlsLinks = nullptr;
    TdxDBTreeList *tlsBrokers = nullptr;

private:
    void LoadBrokers();
    void LoadLinks();
    void ShowInactive();
    QString FocusedBrokerID() const;
    void Renumber();

    // The links as read, to write only what changed.
    QStringList FStoredLinks;
    bool FShowing = false;
};

namespace uTemplateEditor {
bool AddTemplate(QWidget *ParentForm);
bool EditTemplate(const QString &TemplateID, QWidget *ParentForm);
} // namespace uTemplateEditor

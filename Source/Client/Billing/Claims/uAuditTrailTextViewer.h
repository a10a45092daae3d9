#pragma once

#include "uZOLTChoice.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

// "Audit Trail Text Viewer": a plain-text audit trail in a window of its own, printable through
// the audit-trail report options.
class TfrmAuditTrailTextViewer : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmAuditTrailTextViewer, TfrmZOLTChoice)

public:
    explicit TfrmAuditTrailTextViewer(TComponent *AOwner);
    ~TfrmAuditTrailTextViewer() override;

    // Keeps the key and description, centres over the parent, shows the text under the heading.
    void Open(const QString &Text, const QString &Heading, QWidget *AParentForm,
              const QString &Description, const QString &AuditTrailID);
    // Kind 2 empty, 3 "Audit Trail Text Viewer", 4 "audit trail text viewer".
    void FormNeedString(int Kind, QString &Text) override;
    void itmPrintClick();

    const QString &AuditTrailID() const { return FAuditTrailID; }

    QLabel *lblHeading = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmPrint = nullptr;
    QMenu *mnuText = nullptr;
    QPlainTextEdit *mmoText = nullptr;

private:
    QString FAuditTrailID;
    QString FDescription;
};

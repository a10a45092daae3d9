#pragma once

#include "uZOLTReportOptions.h"

#include <QString>

class TKelEditButton;

// "Audit Trail Report Options": the audit trail to print, chosen in the audit-trail manager or
// preset by it and by the text viewer. A plain-text audit trail prints its stored text, any
// other the structured report.
class TfrmAuditTrailReportOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmAuditTrailReportOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmAuditTrailReportOptions(TComponent *AOwner);
    ~TfrmAuditTrailReportOptions() override;

    // Presets the audit trail and shows the window over the parent.
    void ExecuteSingle(const QString &AuditTrailID, const QString &Description,
                       QWidget *AParentForm, bool PlainText);
    // The audit trail, its description shown in the field and its hint; empty: none chosen.
    void SetAuditTrail(const QString &AuditTrailID, const QString &Description, bool PlainText);
    // Opens the audit-trail manager to choose one.
    void edtAuditTrailClick();

    bool CheckValidity() override;
    void Print(bool Preview) override;
    // Kinds 2 and 3001 "Audit Trail Report".
    void FormNeedString(int Kind, QString &Text) override;

    const QString &AuditTrailID() const { return FAuditTrailID; }
    bool IsPlainText() const { return FPlainText; }

    TKelEditButton *edtAuditTrail = nullptr;

private:
    class TReceiver;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    QString FAuditTrailID;
    bool FPlainText = false;
};

// An open options window brought to front, else a new one as an MDI child; then preset.
void OpenAuditTrailReportOptions(const QString &AuditTrailID, const QString &Description,
                                 QWidget *AParentForm, bool PlainText);

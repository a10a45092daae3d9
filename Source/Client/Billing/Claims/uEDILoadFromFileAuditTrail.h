#pragma once

#include "uEDILoadFromFileLegacy.h"

class QComboBox;

// "Load Audit Trail File": the format (preset from the profile's audit-trail format) and the
// reader of that format run on the file.
class TfrmEDILoadFromFileAuditTrail : public TfrmEDILoadFromFile {
    Q_OBJECT
    KV_CLASS(TfrmEDILoadFromFileAuditTrail, TfrmEDILoadFromFile)

public:
    explicit TfrmEDILoadFromFileAuditTrail(TComponent *AOwner);
    ~TfrmEDILoadFromFileAuditTrail() override;

    // Reads the file with the chosen format's reader; an error keeps the window open.
    void GoodClick() override;
    // The chosen format's EDIID.
    QString AuditTrailFormat() const;

    QComboBox *cboFormat = nullptr;

protected:
    void ProfileChanged() override;
};

// Opens the window as an MDI child, as the audit-trail manager's "Load from File" does.
TfrmEDILoadFromFileAuditTrail *OpenEDILoadFromFileAuditTrail(int ClaimProfileID = -1,
                                                             const QString &FileName = {});

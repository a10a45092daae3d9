#pragma once

#include "uZOLTForm.h"

#include "RTL/Currency.h"

#include <QString>

class TDARemoteDataAdapter;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

// The remit viewer: one imported remittance's claims (by provider) and the service lines of
// the current claim, read-only, with counts and sums under the columns. The three tables come
// from the remit service ("RemitViewer", "RemitViewerClaims", "RemitViewerLineItems").
class TfrmRemitViewer : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmRemitViewer, TfrmZOLTForm)

public:
    explicit TfrmRemitViewer(TComponent *AOwner);
    ~TfrmRemitViewer() override;

    static bool IsMDISizable() { return true; }

    // Centred over ParentForm, the remittance loaded, shown.
    void Open(const QString &RemitID, QWidget *ParentForm);

    QString RemitID() const { return FRemitID; }

    TDAMemDataTable *dtRemit = nullptr;
    TDAMemDataTable *dtClaims = nullptr;
    TDAMemDataTable *dtLineItems = nullptr;
    TDataSource *dsrClaims = nullptr;
    TDataSource *dsrLineItems = nullptr;
    TdxDBGrid *grdClaims = nullptr;
    TdxDBGrid *grdLineItems = nullptr;

private:
    // The lines of the current claim alone.
    void FilterLineItems();

    TDARemoteDataAdapter *FAdapter = nullptr;
    QString FRemitID;
};

// The name the viewer and the report show for a provider: last name, a comma, first and
// middle names, the alias in parentheses.
QString RemitDoctorName(const QString &First, const QString &Middle, const QString &Last,
                        const QString &Alias);

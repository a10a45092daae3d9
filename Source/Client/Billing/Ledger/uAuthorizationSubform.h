/*
 * Declares a panel that shows one patient's authorizations and can be driven through
 * IBillingAccountSubform like its neighbours. A host calls LoadFor with an ID, which goes straight
 * on to LoadAuthorizations.
 */
#pragma once

#include "uBillingNeighbourWindows.h"

#include "uZOLTDBForm.h"

#include <cstdint>

class QAction;
class QLabel;
class QToolBar;
class TDARemoteDataAdapter;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

// One patient's authorizations in the Account tab ("AuthorizationsByPatient"), with Add, Edit
// and Delete; reloaded when an authorization of the patient changes.
class TfrmAuthorizationSubform : public TfrmZOLTDBForm, public IBillingAccountSubform {
    Q_OBJECT
    KV_CLASS(TfrmAuthorizationSubform, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IBillingAccountSubform)

public:
    explicit TfrmAuthorizationSubform(TComponent *AOwner);
    ~TfrmAuthorizationSubform() override;

    // The ID is a patient's here, whereas the billing history panel takes the same argument as a
    // charge. It is passed on unchanged, so a host's -1 for no row reaches LoadAuthorizations as
    // -1.
    void LoadFor(std::int32_t ID) override { LoadAuthorizations(ID); }
    void LoadAuthorizations(std::int32_t PatientID);
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void itmAddClick();
    void itmEditClick();
    void itmDeleteClick();

    std::int32_t PatientID() const { return FPatientID; }

    QLabel *lblTitle = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QLabel *lblNoAuthorizations = nullptr;
    TdxDBGrid *grdAuthorizations = nullptr;
    TDAMemDataTable *dtAuthorizationsByPatient = nullptr;
    TDataSource *dsrAuthorizations = nullptr;

private:
    void Reload();
    QString CurrentKey() const;

    TDARemoteDataAdapter *FAdapter = nullptr;
    std::int32_t FPatientID = 0;
};

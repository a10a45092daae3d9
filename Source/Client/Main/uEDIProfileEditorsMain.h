/*
 * Declares the two profile editors and the payor ID group selector that the eligibility editor
 * places on its form. Both editors are final and extend the outgoing editor by overriding
 * OpenDatasets, where they read the opened row.
 */
#pragma once

#include "uEDIProfileEditorOutgoing.h"
#include "uZOLTSelectDataFrame.h"

#include <QString>

#include <memory>

class QDateEdit;
class QGroupBox;
class QVBoxLayout;
class TZOLTDBTimeEdit;

// The payor ID groups ("PAYORIDGROUP"), keys of 32 hexadecimal digits.
class TEDIProfilePayorIDGroupFrame : public TZOLTSelectDataFrame {
    Q_OBJECT
    KV_CLASS(TEDIProfilePayorIDGroupFrame, TZOLTSelectDataFrame)

public:
    explicit TEDIProfilePayorIDGroupFrame(TComponent *AOwner);
    ~TEDIProfilePayorIDGroupFrame() override;
    QString DataID() const override;
    // The keys are hexadecimal strings, so they must not be treated as numbers.
    bool IsInteger() const override { return false; }
};

class TfrmEDIProfileEditorEligibility final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorEligibility, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorEligibility(TComponent *AOwner);
    ~TfrmEDIProfileEditorEligibility() override;

    void OpenDatasets() override;

    // "Payor IDs", on INSURANCEPAYORID.
    TEDIProfilePayorIDGroupFrame *sdfPayorIDs = nullptr;
};

class TfrmEDIProfileEditorDemographicsSync final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorDemographicsSync, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorDemographicsSync(TComponent *AOwner);
    ~TfrmEDIProfileEditorDemographicsSync() override;

    void OpenDatasets() override;

    // "Last Update Date" and "Last Update Time", both on LASTUPDATE.
    QDateEdit *edtLastUpdateDate = nullptr;
    // Bound to the field directly, whereas the date edit is filled by ShowLastUpdateDate and
    // written back by a signal handler.
    TZOLTDBTimeEdit *edtLastUpdateTime = nullptr;

protected:
    // LASTUPDATE: now.
    void InitTypeRow() override;

private:
    void ShowLastUpdateDate();
    // True while ShowLastUpdateDate sets the date edit, so that the edit's change signal is not
    // taken for user input and written back to the row.
    bool FShowingDate = false;
};

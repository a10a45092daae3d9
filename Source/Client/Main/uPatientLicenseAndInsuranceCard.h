#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include <memory>

class QLabel;
class TDataSet;
class TDataSource;
class TMemDataSet;
class TQRChildBand;
class TQRImage;
class TQRLabel;
class TQRSubDetail;
class TZOLTAbstractQuery;
class TZOLTButtonEdit;
class TdxDBGrid;

class TPatientLicenseAndInsuranceCardOptionSet {
public:
    bool Preview = false;
};

// The chosen person's card images, each ticked card with its front and back side by side at
// credit-card size.
class TfrmPatientLicenseAndInsuranceCard : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmPatientLicenseAndInsuranceCard, TfrmZOLTReportGeneric)

public:
    explicit TfrmPatientLicenseAndInsuranceCard(TComponent *AOwner);
    ~TfrmPatientLicenseAndInsuranceCard() override;

    // Every row of a cards table (memAllCards' fields) into the report's own.
    void CopyCards(TDataSet &Cards);
    // An unticked card prints nothing, its spacer neither; a side without a picture has no
    // caption; a picture that cannot be decoded leaves a note in its place.
    void bndCardsBeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    std::unique_ptr<TPatientLicenseAndInsuranceCardOptionSet> FOptions;
    TMemDataSet *memAllCards = nullptr;
    TQRSubDetail *bndCards = nullptr;
    TQRLabel *lblImage1 = nullptr;
    TQRImage *imgImage1 = nullptr;
    TQRLabel *lblNote1 = nullptr;
    TQRLabel *lblImage2 = nullptr;
    TQRImage *imgImage2 = nullptr;
    TQRLabel *lblNote2 = nullptr;
    TQRChildBand *bndSpacer = nullptr;
};

// "License and Insurance Card(s)": one person's cards to print, all ticked at first.
class TfrmPatientLicenseAndInsuranceCardOptions : public TfrmZOLTReportOptions,
                                                  public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPatientLicenseAndInsuranceCardOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmPatientLicenseAndInsuranceCardOptions(TComponent *AOwner);
    ~TfrmPatientLicenseAndInsuranceCardOptions() override;

    int PatientID() const { return FPatientID; }
    // Shows the person ("number - name", or "No Person Selected") and the notes.
    void SetPatientID(int Value);

    void OpenDataSets() override;
    bool CheckValidity() override;
    void Print(bool Preview) override;
    // The patient manager's choice; the manager holds FPatientReceiver, not the window, as it
    // may stay open after the window has gone.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The person's cards of the current insurance, the license scan and the additional cards.
    void LoadCards();
    // Which of the two notes shows.
    void UpdateNotes();

    TZOLTButtonEdit *bedPatientID = nullptr;
    TdxDBGrid *grdCards = nullptr;
    QLabel *lblNoPerson = nullptr;
    QLabel *lblNoCards = nullptr;
    TMemDataSet *memAllCards = nullptr;
    TDataSource *dsrAllCards = nullptr;
    TZOLTAbstractQuery *qryInsCards = nullptr;
    TZOLTAbstractQuery *qryLicense = nullptr;
    TZOLTAbstractQuery *qryAdditionalCards = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int FPatientID = 0;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

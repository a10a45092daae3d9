#pragma once

#include "uZOLTReportGeneric.h"

#include <QString>

#include <memory>

class QTextDocument;
class TDataSet;
class TMemDataSet;
class TQRChildBand;
class TQRImage;
class TQRItemsPrintable;
class TRVStyle;
class TdatDoctorsData;
class TdatEncounterData;
class TdatOfficeData;
class TdatReferData;

class TReferralDirectionsOptionSet : public TObject {
public:
    bool Preview = false;
};

// The patient's referral appointment sheet: the office, the patient and who referred them, the
// specialist's address with the map and directions of the place, the notes and the appointment.
// One detail band per cdsMain row (the field ReferralID); the map, directions and notes bands
// hang under it as the referral has them.
class TfrmReferralDirections : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmReferralDirections, TfrmZOLTReportGeneric)

public:
    explicit TfrmReferralDirections(TComponent *AOwner);
    ~TfrmReferralDirections() override;

    // From the first row; previews when the options say so. The window releases itself after.
    void ReferralDirections();
    void DetailBand1BeforePrint(TQRCustomBand *Sender, bool &PrintBand);

    std::unique_ptr<TReferralDirectionsOptionSet> FOptions;
    TMemDataSet *cdsMain = nullptr;
    TdatOfficeData *datOfficeData = nullptr;
    TdatEncounterData *datEncounterData = nullptr;
    TdatDoctorsData *datDoctorsData = nullptr;
    TdatReferData *datReferData = nullptr;

    TQRChildBand *bndOffice = nullptr;
    TQRLabel *txtOfficeName = nullptr;
    TQRLabel *txtOfficeStreet = nullptr;
    TQRLabel *txtOfficeStreet2 = nullptr;
    TQRLabel *txtOfficeCSZ = nullptr;
    TQRLabel *txtOfficePhone = nullptr;
    TQRLabel *txtOfficeFax = nullptr;
    TQRLabel *txtDate = nullptr;

    TQRLabel *txtPatient = nullptr;
    TQRLabel *txtReferredBy = nullptr;
    TQRLabel *txtPIN = nullptr;
    TQRLabel *txtProvider = nullptr;
    TQRLabel *txtLocationName = nullptr;
    TQRLabel *txtLocationStreet = nullptr;
    TQRLabel *txtLocationStreet2 = nullptr;
    TQRLabel *txtLocationCSZ = nullptr;
    TQRLabel *txtLocationPhone = nullptr;
    TQRLabel *txtLocationFax = nullptr;
    TQRLabel *txtAppointment = nullptr;
    TQRLabel *lblApptDate = nullptr;
    TQRLabel *txtApptDate = nullptr;
    TQRLabel *lblApptTime = nullptr;
    TQRLabel *txtApptTime = nullptr;

    TQRChildBand *bndMap = nullptr;
    TQRImage *imgMap = nullptr;
    TQRChildBand *bndDirections = nullptr;
    TQRItemsPrintable *rtfDirections = nullptr;
    TQRChildBand *bndNotes = nullptr;
    TQRMemo *mmoNotes = nullptr;

private:
    void FillOffice();
    // The referred-to place's lines, map and directions; nothing for an unknown location.
    void FillLocation(int ReferLocationID);
    void FillAppointment(TDataSet &Referral);
    void HangNotes(const QString &Notes);

    std::unique_ptr<QTextDocument> FDirections;
    std::unique_ptr<TRVStyle> FDirectionsStyle;
};

// Prints (or previews) the sheet of one referral; the report belongs to the application and
// releases itself once it has run.
void PrintReferralDirections(const QString &ReferralID, bool Preview);

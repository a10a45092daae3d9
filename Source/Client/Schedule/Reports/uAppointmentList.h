#pragma once

#include "uZOLTReportGeneric.h"

#include "RTL/DateTime.h"

#include <QString>

#include <functional>

class TMemDataSet;
class TQRGroup;
class TZOLTAbstractQuery;
class TdatInsuranceData;
class TdatPatientData;
class TdatReferData;
namespace uAppointmentDataSchedule {
class TdatAppointmentData;
}

// What the appointment list prints.
struct TAppointmentListOptionSet {
    // Both inclusive.
    TDateTime StartDate{};
    TDateTime EndDate{};
    // Below 1: all resources.
    int ResourceID = 0;
    // Below 1: all patients.
    int PatientID = 0;
    bool Preview = false;
    bool PageBreak = false;
    // Below 1: no custom field.
    int CustomFieldDefID = 0;
    QString CustomFieldName;
};

// The texts of one printed line.
struct TAppointmentListLine {
    QString ID, Name, Phone, ChartNumber, ReferredBy, AppointmentType, PrimaryInsurance, Copay,
        PatientBalance, InsuranceBalance, Age, BirthDate, CustomField, Contract;
};

// "Appointment List": the bookings and events of a range by resource and day, each booking with
// its patient's phone, chart number, insurance, balances and age.
class TfrmAppointmentList : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentList, TfrmZOLTReportGeneric)

public:
    explicit TfrmAppointmentList(TComponent *AOwner);
    ~TfrmAppointmentList() override;

    // The rows and the description; with nothing to list, the information box and a silent
    // abort.
    void Fill();
    // The line of the current row of cdsAppointments.
    TAppointmentListLine CurrentLine();
    // Each generation starts without the break between resource groups.
    void qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) override;
    // Fill, then the print or preview.
    void AppointmentList();

    TAppointmentListOptionSet Options;
    // The day ages are counted to; today unless set (tests).
    std::function<TDateTime()> Today;

    TMemDataSet *cdsAppointments = nullptr;
    TQRGroup *grpResource = nullptr;
    TQRBand *bndResourceFooter = nullptr;
    TQRGroup *grpDate = nullptr;
    TQRLabel *lblResource = nullptr;
    TQRLabel *lblDate = nullptr;
    TQRBand *bndColumnHeader = nullptr;
    TQRLabel *lblCustomFieldHeader = nullptr;

private:
    void AddEvents();
    void AddEventRow(TDataSet &Event, int ResourceID, TDateTime Day);
    void CopyTimes(TDataSet &From);
    QString ResourceName(int ResourceID);
    void FillLabels();

    // Owned as components of the form.
    TdatPatientData *datPatientData = nullptr;
    uAppointmentDataSchedule::TdatAppointmentData *datAppointmentData = nullptr;
    TdatInsuranceData *datInsuranceData = nullptr;
    TdatReferData *datReferData = nullptr;
    TZOLTAbstractQuery *qryCustomField = nullptr;
    // The detail band's values, by column.
    QList<TQRLabel *> FColumns;
};

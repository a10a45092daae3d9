#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportGeneric.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TdatInsuranceData;
class TdatPatientData;
class TMemDataSet;
class TQRChildBand;
class TQRGroup;
class TQRSubDetail;

// The two printable patient lists other reports embed: the generic one with the patients'
// insurance and the class one without. The caller fills cdsPatients (PatientID, PatientName,
// ChartNumber), sets the options and calls SetupPatientReport; PrintedRows then gives what each
// row prints, looked up through the report's own patient and insurance modules, and the bands
// print exactly those rows.

enum class TPatientReportType { prtPartial, prtComplete };
enum class TPatientReportSort { prsPatientID, prsPatientName, prsChartNumber };

// Owned by the caller. The reports read ReportType, SortBy and ShowInsurance only.
class KVLIB_EXPORT TPatientReportOptionSet : public TObject {
public:
    TPatientReportType ReportType = TPatientReportType::prtPartial;
    TPatientReportSort SortBy = TPatientReportSort::prsPatientID;
    bool ShowAddress = false;
    bool ShowPhoneNumber = false;
    bool ShowDemographics = false;
    bool ShowInsurance = false;
    bool Preview = false;
};

// One policy line of the insurance sub-detail.
struct KVLIB_EXPORT TPatientReportInsuranceLine {
    // "Primary", "Secondary" or "Tertiary".
    QString Order;
    QString CompanyName;
    QString GroupNumber;
    // The policy's ClaimIDNumber.
    QString ContractNumber;
    QString Copay;
};

// What one patient's row prints; a field whose row is missing prints empty.
struct KVLIB_EXPORT TPatientReportRow {
    int PatientID = 0;
    QString PatientName;
    QString ChartNumber;
    // "mm/dd/yyyy".
    QString BirthDate;
    QString SocialSecurity;
    QString DriversLicense;
    // The generic report only.
    QString MaritalStatus;
    QString Sex;
    QString Phone;
    QString PhoneType;
    // Street, the second street line when there is one, then the city line.
    QStringList AddressLines;
    std::vector<TPatientReportInsuranceLine> Insurance;
};

class KVLIB_EXPORT TfrmClassPatientReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmClassPatientReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmClassPatientReport(TComponent *AOwner = nullptr);
    ~TfrmClassPatientReport() override;

    // Raises "PatientReport: Data is nil!" without options. Enables the bands of the report
    // type and sorts cdsPatients by "PatientID", "PatientName" or "ChartNumber".
    virtual void SetupPatientReport(const TPatientReportOptionSet *Options);
    // The rows in the list's order, as the enabled bands print them.
    std::vector<TPatientReportRow> PrintedRows();
    // What the current row of cdsPatients prints.
    TPatientReportRow CurrentRow();

    // The bands in use after SetupPatientReport.
    bool ColumnHeaderEnabled() const;
    bool PartialRowEnabled() const;
    bool CompleteRowEnabled() const;
    bool DemographicsEnabled() const;

    // The day whose coverage the insurance lines show; today unless set.
    TDateTime Today;

    TMemDataSet *cdsPatients = nullptr;
    TdatPatientData *datPatientData = nullptr;
    TdatInsuranceData *datInsuranceData = nullptr;

    TQRBand *ColumnHeaderBand1 = nullptr;
    TQRChildBand *bndPartialRow = nullptr;
    TQRChildBand *bndCompleteRow = nullptr;
    TQRChildBand *bndDemographics = nullptr;
    TQRLabel *lblStreet = nullptr;
    TQRLabel *lblStreet2 = nullptr;
    TQRLabel *lblCityLine = nullptr;

protected:
    virtual bool ShowsMaritalStatus() const { return false; }
    virtual void AddInsurance(TPatientReportRow &) {}
    // The demographics band ends at the bottom of the city line.
    virtual bool FitsDemographicsToAddress() const { return true; }

    // A caption of the demographics band.
    void AddCaption(const QString &Name, const char *Source, double Left, double Top);

    // The row the bands print now.
    TPatientReportRow FRow;

private:
    // Value labels, filled from FRow before their band prints.
    TQRLabel *Value(TQRCustomBand *Band, const QString &Name, double Left, double Top, double Width,
                    std::function<QString(const TPatientReportRow &)> Text);
    void FillValues(TQRCustomBand *Band);
    void PlaceAddress();
    std::vector<std::pair<TQRLabel *, std::function<QString(const TPatientReportRow &)>>> FValues;
};

class KVLIB_EXPORT TfrmGenericPatientReport : public TfrmClassPatientReport {
    Q_OBJECT
    KV_CLASS(TfrmGenericPatientReport, TfrmClassPatientReport)

public:
    explicit TfrmGenericPatientReport(TComponent *AOwner = nullptr);
    ~TfrmGenericPatientReport() override;

    // Also the patient group and footer with the demographics, and whether insurance prints.
    void SetupPatientReport(const TPatientReportOptionSet *Options) override;
    bool PatientGroupEnabled() const;
    bool PrintsInsurance() const { return FPrintInsurance; }

    TQRGroup *grpPatient = nullptr;
    TQRBand *bndPatientFooter = nullptr;
    // One line per policy of the row, from cdsInsurance.
    TQRSubDetail *bndInsurance = nullptr;
    TMemDataSet *cdsInsurance = nullptr;

protected:
    bool ShowsMaritalStatus() const override { return true; }
    bool FitsDemographicsToAddress() const override { return false; }
    // The links of the period in force on Today, from the primary one on.
    void AddInsurance(TPatientReportRow &Row) override;

private:
    void FillInsurance();
    bool FPrintInsurance = false;
};

#pragma once

#include "uPatientReports.h"
#include "uPeriodReports.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QGroupBox;
class QRadioButton;
class TDataSource;
class TQRSubDetail;
class TfraDoctorSelect;
class TfraRecordMultiSelect;

// What tells Diagnosis by Patient from Procedures by Patient.
struct TCodesByPatientKind {
    // The item's caption: the report's title, permission key and usage-log text.
    QString Caption;
    // The options window's caption.
    QString OptionsCaption;
    // The condition on the visit transaction that names one code through :CodeID.
    QString CodeCondition;
    // The code list's key and code fields.
    QString KeyField;
    QString CodeField;
    QString EmptyListMessage;
    QString NoDataMessage;

    static TCodesByPatientKind Diagnoses();
    static TCodesByPatientKind Procedures();
};

// A chosen code as the code list holds it.
struct TChosenCode {
    int ID = 0;
    QString Code;
};

// The matching codes of one visit, comma-separated, kept under the field's 200 characters: a
// text that would pass them ends with ", ..." and takes no further codes.
QString AddMatch(const QString &Matches, const QString &Code);

// The patients who had visits with any of the chosen codes, each listed once, and under each the
// visits (Visit Date, Matches) with the codes that matched, in the list's order.
class TfrmCodesByPatient : public TfrmGenericPatientReport {
    Q_OBJECT
    KV_CLASS(TfrmCodesByPatient, TfrmGenericPatientReport)

public:
    class TOptionSet : public TPatientReportOptionSet {};

    TfrmCodesByPatient(TComponent *AOwner, const TCodesByPatientKind &Kind);
    ~TfrmCodesByPatient() override;

    // The visit transactions of the range and provider with the code bound to :CodeID.
    TReportSql Sql(const TPeriodCriteria &Criteria) const;
    // One query prepared for all codes; Progress gets the code's place (from 0) and the whole
    // percent of its rows. CodesLine gets "Selected Codes: " and the codes read. False when
    // Progress stopped it.
    bool Collect(const TPeriodCriteria &Criteria, const QList<TChosenCode> &Codes,
                 QString &CodesLine, const std::function<bool(int Code, int Percent)> &Progress);
    void OpenDatasets() override;
    // The usage-log entry, the patient report set up from the options, then the print.
    void Run(const QStringList &Description);

    TCodesByPatientKind Kind;
    TOptionSet Options;
    // PatientID, TransactionDate, TransactionID, Matches; a detail of cdsPatients.
    TMemDataSet *cdsVisits = nullptr;
    TQRSubDetail *bndVisitHeadings = nullptr;
    TQRSubDetail *bndVisits = nullptr;

private:
    TDataSource *FPatientSource = nullptr;
};

class TfrmDiagnosisByPatient : public TfrmCodesByPatient {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisByPatient, TfrmCodesByPatient)

public:
    explicit TfrmDiagnosisByPatient(TComponent *AOwner);
};

class TfrmProceduresByPatient : public TfrmCodesByPatient {
    Q_OBJECT
    KV_CLASS(TfrmProceduresByPatient, TfrmCodesByPatient)

public:
    explicit TfrmProceduresByPatient(TComponent *AOwner);
};

// The options of both: the code list, the dates (one year back), the provider and "Sort By".
class TfrmCodesByPatientOptions : public TfrmPeriodReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmCodesByPatientOptions, TfrmPeriodReportOptions)

public:
    TfrmCodesByPatientOptions(TComponent *AOwner, const TCodesByPatientKind &Kind,
                              TfraRecordMultiSelect *Codes);
    ~TfrmCodesByPatientOptions() override;

    bool CheckValidity() override;
    TPeriodCriteria Criteria() const override;
    QList<TChosenCode> Codes() const;
    void Print(bool Preview) override;
    // The report window of the kind, owned by the application.
    virtual TfrmCodesByPatient *NewReport();

    TCodesByPatientKind Kind;
    TfraRecordMultiSelect *fraCodes = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QGroupBox *grpSortBy = nullptr;
    QRadioButton *rdoPatientName = nullptr;
    QRadioButton *rdoUniqueID = nullptr;
    QRadioButton *rdoChartNumber = nullptr;
};

class TfrmDiagnosisByPatientOptions : public TfrmCodesByPatientOptions {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisByPatientOptions, TfrmCodesByPatientOptions)

public:
    explicit TfrmDiagnosisByPatientOptions(TComponent *AOwner);
    TfrmCodesByPatient *NewReport() override;
};

class TfrmProceduresByPatientOptions : public TfrmCodesByPatientOptions {
    Q_OBJECT
    KV_CLASS(TfrmProceduresByPatientOptions, TfrmCodesByPatientOptions)

public:
    explicit TfrmProceduresByPatientOptions(TComponent *AOwner);
    TfrmCodesByPatient *NewReport() override;
};

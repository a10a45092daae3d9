#pragma once

#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <cstdint>
#include <memory>

class TZOLTButtonEdit;

// What the options of a pregnancy's printed records share: the patient ("ID - name") and the
// pregnancy and provider the record is printed for, set when the window is opened from a row of
// the Pregnancies tab. Choosing another patient forgets the pregnancy and the provider, so that
// one patient's name never heads another's record; printing then asks for a pregnancy of the
// patient, and a pregnancy of another patient is refused.
class TfrmPregnancyRecordOptions : public TfrmZOLTReportOptions, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPregnancyRecordOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    TfrmPregnancyRecordOptions(TComponent *AOwner, const QString &Permission,
                               const QString &NoPatientText);
    ~TfrmPregnancyRecordOptions() override;

    // The patient shown, then the pregnancy and its provider, then the framework's execute.
    int Execute(std::int32_t APatientID, std::int32_t ADoctorID, const QString &APregID,
                QWidget *ParentForm);
    using TfrmZOLTReportOptions::Execute;

    std::int32_t PatientID() const { return FPatientID; }
    std::int32_t DoctorID() const { return FDoctorID; }
    const QString &PregID() const { return FPregID; }
    // Shows the patient as "ID - name" (only the lookup's text for no patient).
    void SetPatientID(std::int32_t Value);

    bool CheckValidity() override;
    void Print(bool Preview) override;
    // The patient search's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    TZOLTButtonEdit *bedPatient = nullptr;

protected:
    // The record's own print job for the window's patient, provider and pregnancy.
    virtual void PrintRecord(bool Preview) = 0;

private:
    void SearchPatient();

    QString FNoPatientText;
    std::int32_t FPatientID = 0;
    std::int32_t FDoctorID = 0;
    QString FPregID;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

// "Antepartum Record Options": prints or previews the pregnancy's antepartum record.
class TfrmACOGOptions : public TfrmPregnancyRecordOptions {
    Q_OBJECT
    KV_CLASS(TfrmACOGOptions, TfrmPregnancyRecordOptions)

public:
    explicit TfrmACOGOptions(TComponent *AOwner);
    ~TfrmACOGOptions() override;

protected:
    void PrintRecord(bool Preview) override;
};

// "Postpartum Record Options": prints or previews the pregnancy's postpartum record.
class TfrmACOGPostPartumOptions : public TfrmPregnancyRecordOptions {
    Q_OBJECT
    KV_CLASS(TfrmACOGPostPartumOptions, TfrmPregnancyRecordOptions)

public:
    explicit TfrmACOGPostPartumOptions(TComponent *AOwner);
    ~TfrmACOGPostPartumOptions() override;

protected:
    void PrintRecord(bool Preview) override;
};

namespace uACOGOptions {
// The options window of the record for the pregnancy, opened over Parent.
void OpenAntepartum(std::int32_t PatientID, std::int32_t DoctorID, const QString &PregID,
                    QWidget *Parent);
void OpenPostpartum(std::int32_t PatientID, std::int32_t DoctorID, const QString &PregID,
                    QWidget *Parent);
} // namespace uACOGOptions

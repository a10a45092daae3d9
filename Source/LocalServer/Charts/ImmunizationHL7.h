#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;

// The immunization messages that leave the practice for a registry: VXU^V04 of HL7 2.5.1 as the
// public-health immunization messaging guide (release 1.5) lays it out, one message per patient
// (PID, PD1 with publicity and protection, NK1 for the responsible party, then per dose ORC, RXA,
// RXR and the OBX of VFC eligibility and of the information statements), written as UTF-8.
// Dates are day numbers (0 none).

struct TImmunizationHL7Statement {
    QString CVXCode;
    QString Name;
    double Published = 0;
};

struct TImmunizationHL7Dose {
    QString VaccinationID;
    double AdministrationDate = 0;
    // The day and the time of day; 0: only the day is known.
    double AdministrationTime = 0;
    int CVXCode = 0;
    QString VaccineName;
    std::optional<double> Amount;
    bool Historical = false;
    // The codes of the vaccine code tables (information source, refusal reason, VFC
    // eligibility, route, site).
    QString InformationSource;
    bool Refused = false;
    QString RefusalReason;
    QString VFCEligibility;
    QString Route;
    QString Site;
    QString LotNumber;
    double LotExpiration = 0;
    QString MVXCode;
    QString ManufacturerName;
    int AdministeredByID = 0;
    QString AdministeredByLast, AdministeredByFirst;
    int OrderedByID = 0;
    QString OrderedByLast, OrderedByFirst;
    QString LocationName;
    // The day the statements were handed out.
    double VISDate = 0;
    QList<TImmunizationHL7Statement> Statements;
};

struct TImmunizationHL7Patient {
    int PatientID = 0;
    QString First, Middle, Last, Generation;
    double BirthDate = 0;
    QString Sex;
    QString Street, Street2, City, State, Zip;
    // Digits only.
    QString Phone;
    // The patient's settings: the codes of the vaccine code tables.
    QString VFCEligibility, Publicity, Protection;
    // The responsible party when another patient.
    QString GuardianFirst, GuardianMiddle, GuardianLast;
    QList<TImmunizationHL7Dose> Doses;
};

// MSH-3 to MSH-6 (and the batch and file headers'), the time of the messages.
struct TImmunizationHL7Envelope {
    QString SendingApplication, SendingFacility, ReceivingApplication, ReceivingFacility;
    QDateTime Now;
};

// One message per patient in a batch of a file (FHS, BHS, ... BTS, FTS with their counts);
// empty without patients.
QByteArray ImmunizationHL7Batch(const QList<TImmunizationHL7Patient> &Patients,
                                const TImmunizationHL7Envelope &Envelope);
// The patient's message alone; empty without doses.
QByteArray ImmunizationHL7Message(const TImmunizationHL7Patient &Patient,
                                  const TImmunizationHL7Envelope &Envelope);

// The patients with their doses given, recorded or refused (orders not yet given are left out):
// of one patient (PatientID above 0) or of every patient, all days or those from Start to End
// (both included); patients by ID, doses oldest first.
QList<TImmunizationHL7Patient> LoadImmunizationHL7Patients(const QSqlDatabase &Database,
                                                           int PatientID, bool AllDates,
                                                           double Start, double End);

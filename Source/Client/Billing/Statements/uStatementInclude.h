#pragma once

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QChar>
#include <QString>

// The criteria of a statement run and the enumerations they are made of. The wizards, the
// options window and the receipt options fill them; the statement builder reads them.

enum class TStatementType { stGroup, stSingle, stReceipt };
enum class TStatementPrintType { sptPatient, sptFamily };
enum class TBalanceType { btWithIns, btWithoutIns };
enum class TBalanceCriteria { bcAll, bcMin, bcMax, bcBoth };
enum class TStatementTransFilter { stfAll, stfOnlyOpen };

// A patient run. StartLetter '!' means no name range; PatientClassID "-1" every class; a
// negative DoctorID every provider. TempSearchID: the TmpSrch key of the chosen patients for
// stSingle, the decimal patient ID for stReceipt.
struct TStatementSelectParamsPatient {
    TDateTime StartDate;
    TDateTime EndDate;
    TStatementPrintType StatementPrintType = TStatementPrintType::sptFamily;
    TStatementType StatementType = TStatementType::stGroup;
    TBalanceType BalanceType = TBalanceType::btWithIns;
    TBalanceCriteria BalanceCriteria = TBalanceCriteria::bcAll;
    Currency MinBalance;
    Currency MaxBalance;
    int NumberPerBatch = 0;
    QChar StartLetter = u'!';
    QChar EndLetter = u'!';
    QString PatientClassID = QStringLiteral("-1");
    int DoctorID = -1;
    QString TempSearchID;
};

// An employer run; an empty EmployerID means every employer. TempSearchID is not read.
struct TStatementSelectParamsEmployer {
    TDateTime StartDate;
    TDateTime EndDate;
    TStatementTransFilter TransFilter = TStatementTransFilter::stfOnlyOpen;
    int NumberPerBatch = 0;
    QString TempSearchID;
    QString EmployerID;
};

// Who a listed statement set is for: StateInf.StatementTarget.
enum class TStatementTarget { Patient, Employer };

class TStatementConsts {
public:
    // "P" / "E".
    QString Code(TStatementTarget Target) const;
    // "Patient" / "Employer".
    QString Caption(TStatementTarget Target) const;
    // The caption of a stored code; empty for an unknown one.
    QString GetItemName(const QString &Code) const;
};

// Made on first use, freed when the module unloads.
TStatementConsts &StatementConsts();

// The statement tables keep the last four digits of a social security number only.
QString StatementSocialSecurity(const QString &SocialSecurity);

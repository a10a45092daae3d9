#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>

class TStrings;

// "Refer doctor not found", with the key asked for.
class KVLIB_EXPORT EReferDocNotFound : public Exception {
public:
    EReferDocNotFound(const QString &Message, int AReferDocID);
    ~EReferDocNotFound() override;
    KV_EXCEPTION_CLASS(EReferDocNotFound)

    int ReferDocID = 0;
};

// Referral numbers and manager choices as they pass between windows.
class KVLIB_EXPORT TReferNum : public TObject {
public:
    int ReferNumberID = 0;
    int ReferDoctorID = 0;
    QString ReferNumber;
    int ReferNumberTypeID = 0;
    QString ReferNumberTypeName;
    bool Modified = false;
};

class KVLIB_EXPORT TReferNumType : public TObject {
public:
    int ReferNumberTypeID = 0;
    QString ReferNumberTypeName;
};

class KVLIB_EXPORT TReferManagerSelectResultObj : public TObject {
public:
    int LocID = 0;
    int DocID = 0;
};

// The referral priorities and time frames: codes and captions in two parallel lists, each
// cleared first.
KVLIB_EXPORT void FillReferPriority(TStrings *Codes, TStrings *Captions);
KVLIB_EXPORT void FillReferTimeframe(TStrings *Codes, TStrings *Captions);
// The time frame's caption by the code's first character; "Unknown" for any other or none.
KVLIB_EXPORT QString GetReferTimeframeName(const QByteArray &Code);
// "Patient Needs to Call", "Has Appointment", "No Appointment Information", "Pending" for C, H,
// N, P; "Unknown" otherwise.
KVLIB_EXPORT QString GetReferApptStatusName(const QString &Code);

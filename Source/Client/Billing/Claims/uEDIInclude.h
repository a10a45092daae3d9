#pragma once

#include "uZOLTInclude.h"
#include "uZOLTParamCollection.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class TStringList;
class TdatClaimData;

// The interfaces of the billing module's EDI plug-ins, one for each of its registries
// (uEDIPlugInManager), and the sink of a claim writer's validation messages. A registry hands
// out only implementations of its own interface.

enum class TEDIMsgType { mtWarning, mtError, mtInformation };

// How the claims script engine reports; the format interfaces take a TZOLTStatusProc instead.
using TEDIStatusProc =
    std::function<void(int MessageType, int Progress, const QString &Status, bool &Cancel)>;

// Receives a claim writer's validation messages. MsgID numbers the message within its writer;
// Values holds Name=Value context (patient, visit, transaction) and may be nil.
class IEDIMsgs : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9E855B58-443C-4298-BA5A-589CD721D0B9}")
    virtual void AddMsg(int MsgID, TEDIMsgType MsgType, const QString &Msg,
                        TStringList *Values) = 0;
};

// A claim file writer.
class IEDIClaim : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7157AEB8-BAAB-495E-8347-FAABF0085AE4}")
    // Appends the writer's profile parameters.
    virtual void RequestParams(TZOLTParamCollection &RetParams) = 0;
    // One claim file for the claims selected in datClaims. RcvParams holds the profile's values
    // and the run's own keys as Name=Value lines; RetParams gets "FILENAME", the file written.
    // Status and EDIMsgs may be empty.
    virtual void PrepareClaimFile(const TStringList &RcvParams, TStringList &RetParams,
                                  TdatClaimData *datClaims, const TZOLTStatusProc &Status,
                                  IEDIMsgs *EDIMsgs) = 0;
};

// A remittance (835) reader.
class IEDIRemit : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E9886559-F192-4C8D-A9E2-C7EE9AA3790D}")
    virtual void RequestParams(TZOLTParamCollection &RetParams) = 0;
    virtual void ParseRemitFile(const QString &FileName, const QString &OrigFileName,
                                int ClaimProfileID, const TZOLTStatusProc &Status) = 0;
};

// A functional-acknowledgement (999) reader.
class IEDIFuncAck : public virtual IInterface {
public:
    KV_INTERFACE_ID("{D598AEF2-69B3-45AB-BD40-211FF8794D5D}")
    virtual void ProcessFuncAckFile(const QString &FileName, const QString &OrigFileName,
                                    int ClaimProfileID, const TZOLTStatusProc &Status) = 0;
};

// An audit-trail reader (277 and the payers' text reports).
class IEDIAuditTrail : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E4B0C5E6-D84B-40EE-BC51-6C68EC185DDC}")
    virtual void RequestParams(TZOLTParamCollection &RetParams) = 0;
    virtual void ParseAuditTrailFile(const QString &FileName, const QString &OrigFileName,
                                     int ClaimProfileID, const TZOLTStatusProc &Status) = 0;
};

// The parameters every claim writer declares first: the claim file's name and the name of its
// compressed copy.
void RequestClaimFileParams(TZOLTParamCollection &RetParams);

// Appends one parameter item; Choices are "value=caption" pairs of a choice item.
void AddEDIParam(TZOLTParamCollection &RetParams, const QString &ID, const QString &Caption,
                 TZOLTParamCollItemType ParamType, const QString &Default = {},
                 std::initializer_list<std::pair<const char *, const char *>> Choices = {});

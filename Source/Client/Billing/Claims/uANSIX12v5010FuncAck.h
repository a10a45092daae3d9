#pragma once

#include "uEDIInclude.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

class TANSIX12v5010_999;

// What an acknowledgement says of the batch it answers: its control number (the first AK102,
// or the TA101 of a TA1, which outranks it; -1 without either) and one status letter: "R" when
// an IK5 or an AK9 is "R", "M", "W" or "X", or the file says nothing; else "E" when an IK5 is
// "E"; else "A". A TA1 alone takes its TA104.
struct TFuncAckResult {
    int ControlNumber = -1;
    QString BatchStatus;
};
TFuncAckResult ReadFuncAck(const TANSIX12v5010_999 &File, const TZOLTStatusProc &Status = {});

// The acknowledgement (999, TA1) reader, registered as "ANSI X12 999 5010": the status, the file
// in the object manager and its name onto the billing history of the batch, in one transaction.
// A control number that no batch carries is an error and nothing is stored.
class TIANSI9995010 : public TZOLTInterfacedObject, public IEDIFuncAck {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIFuncAck)

public:
    void ProcessFuncAckFile(const QString &FileName, const QString &OrigFileName,
                            int ClaimProfileID, const TZOLTStatusProc &Status) override;
};

namespace ANSIX12v5010 {
inline constexpr const char *FuncAck999EDIID = "D37ECB1905D846DBB15B62619DF45AF1";
} // namespace ANSIX12v5010

#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class TClinicalSummaryOptions;
class TLocalFileTransfers;
class TLocalServer;
struct TROServerSession;

// "HealthInfoExchangeSvc" and "SyndromicSurveillanceSvc" on the local server.
//
// A patient's record is exchanged as a C-CDA continuity-of-care document (HealthExchangeCCDA);
// received documents are read with no network, DTD or entity. The export of every patient's
// record ("Data Portability") is an administrator's only and is audited. DIRECT: an address
// that does not read as one is refused; a send is audited and answered as not supported on
// this system, and no mailbox is read (the message list is empty). The mailbox password is
// stored sealed and never handed back (an empty one given keeps the stored one).
//
// Syndromic surveillance answers an encounter's ADT^A04 (admit) and ADT^A03 (discharge) in
// HL7 2.5.1.
void RegisterHealthExchangeServices(TLocalServer &server,
                                    std::shared_ptr<TLocalFileTransfers> transfers);

// The clinical summary of an encounter of the patient: the document, or its HTML. An
// encounter of another patient is refused.
QString ClinicalSummaryOfEncounter(TLocalServer &server, const QString &encounterID, int patientID,
                                   const TClinicalSummaryOptions *options, bool humanReadable);

// The summary of care of a referral's patient, as a document.
QString SummaryOfCareOfReferral(TLocalServer &server, const QString &referralID);

// Every DIRECT send is written to the log, address and all, then refused: an address that does
// not read as one as such, any other as not supported on this system.
[[noreturn]] void RefuseDIRECTSend(TLocalServer &server, TROServerSession &session,
                                   const QString &operation, const QString &key, qint32 patientID,
                                   const QString &address);

// Whether the text reads as a DIRECT (mail) address: one "@", a local part and a domain with a
// dot, no blanks or control characters.
bool IsDIRECTAddress(const QString &address);

#pragma once

#include <QString>

class TLocalReportOperations;
class TLocalServer;
struct TROServerSession;

// "EligibilitySvc" (data ID and permission "ELIGREQ"): the tables
// "EligibilityRequestEditor" (EligReq; the server numbers a new request and records the
// requesting user), "EligibilityRequestEditorPatIns" (the policies of :PATIENTID) and
// "EligibilityManager" (read by the EligibilityManager search); AddRequest. A request is pending
// until a response is stored: the server takes the responses handed into EligRespInbox (by the
// request's number) as they come, stores each and raises the "response received" notification
// to the requesting user.
// "EDITransSvc": the EDI transactions, none kept by this server.
void RegisterEligibilityServices(TLocalServer &server);

// Stores the responses waiting in EligRespInbox now; how many were stored.
int TakeEligibilityResponses(TLocalServer &server);

// The core report "EligibilityResponseReport": the stored 271 of the response, read whole by
// the X12 reader (its subscriber, dates and benefit lines), or refused as damaged.
void RegisterEligibilityReportOperations(TLocalReportOperations &operations);

// The report gate's part for the eligibility response: a 271 carries patient data, so it needs
// the view bit of "ELIGIBILITYRESPONSE". Other reports pass.
void CheckEligibilityReportRight(TLocalServer &server, const QString &name,
                                 TROServerSession &session);

#pragma once

class TLocalServer;

// "PregnanciesSvc" (data ID and permission "Pregnancies"): the pregnancy record of schema 135.
//
// Tables, every column of their stored table, each for the parameter PREGNANCYID:
// "PEditor_CHPRGNCY" (the pregnancy), "PEditor_CHPRGNCY1" to "PEditor_CHPRGNCY5",
// "PEditor_CHPRGNCYPOST1", "PEditor_CHPRGNCYPOST2" (its sections), "PEditor_CHPRGNCYDTAIL" (the
// progress visits by date, with the provider's FIRSTNAME, MIDDLENAME, LASTNAME, NAMEALIAS and
// FULLNAME joined and never written; the client may fill FULLNAME in the rows it adds) and
// "PEditor_CHPRGNCYPOSTDTAIL" (the interim contacts by date). "PregnanciesByPatient": the
// pregnancies of the parameter PATIENTID, newest first, with DELIVERYTYPENAME and ANESTHESIANAME
// (the captions of the codes: empty for none, "Unknown" for a code of no list), read-only.
//
// Reading needs the view bit of "Pregnancies"; an update applies all its tables' changes in one
// transaction, and needs the add, edit or delete bit for the pregnancy row and add or edit for
// the rows of its sections, visits and contacts. The signatures of the sections are the
// server's (PregnancySignatures.h). DeletePregnancy (delete bit) removes the pregnancy with its
// sections, visits and contacts in one transaction; an unknown pregnancy is refused.
//
// Every change of any of the ten tables is a "Pregnancies" data change of the pregnancy, related
// to ("PATIENT", its patient). The client's SQL reads the tables and never writes them.
void RegisterPregnancyServices(TLocalServer &server);

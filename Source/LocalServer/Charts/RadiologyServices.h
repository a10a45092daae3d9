#pragma once

class TLocalServer;

// Radiology on the local server: the EMR library's "RadiologySvc" and "RadiologyOrderSvc".
//
// "RadiologySvc": the facility and test editors' tables and their managers' searches by name
// and active status, and the deletes, refused while an order names the facility or test (mark
// it inactive instead). "RadiologyOrderSvc": an order with its tests, a patient's orders newest
// first, and DeleteRadiologyOrder, which takes the order with its tests in one transaction.
//
// Rights, per table: the facilities need "RADIOLOGYFACILITY", the tests "RADIOLOGYTEST", an
// order and its tests "RADIOLOGYORDER" (a read the view bit, a change of the order its add, edit
// or delete bit, of its tests add or edit).
//
// An order names a patient and an existing facility, an encounter only of its own patient; each
// test row an existing test and, when it has one, an existing diagnosis.
void RegisterRadiologyServices(TLocalServer &server);

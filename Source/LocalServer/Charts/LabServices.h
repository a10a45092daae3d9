#pragma once

class TLocalServer;

// The lab set-up of the EMR library: "LabSvc" with the lab editor's and manager's tables (rights
// of "Labs"), the lab test editor's test with its items in order, the lab items it may take and
// the test manager's search (rights of "Lab Tests"), the tests-and-items editor's lab with the
// tests it offers and its identifiers of their items (rights of "Labs"), the tests a compendium
// load creates ("Lab Tests", added only), and DeleteLab and DeleteLabTest.
//
// The server keeps the set-up sound: a lab test's items are active or inactive lab readings, each
// once per test; a lab offers a test once, and keeps identifiers only for items of the tests it
// offers. Labs and tests are deleted only through their operations: a lab or test that lab orders
// name is refused (mark it inactive instead); otherwise what the lab offers, or the test's items
// and every lab's identifiers of it, go with it.
//
// The select-data sources "Labs" (active labs; a request naming "IH" or "LT" in its custom data
// gets each lab's in-house flag as "IH=T|F" and its type as "LT=L|G") and "Lab Tests" (active
// tests).
void RegisterLabServices(TLocalServer &server);

#pragma once

#include <vector>

class TLocalServer;
class TSqlExecutor;
struct TDAServerTable;

// "TemplateSvc" of the EMR library: the template managers' tables and IsSystemBroker, which
// answers from the broker's SYSTEMTEMPLATE flag (false for a broker that does not exist). The
// broker and template tables (ChTmpBrk, ChTmpItm, ChTmpLst, ChTmpBCR, ChTemplt, ChTmp2Bk) take
// the clients' writes only with the "Templates" rights: a broker or template row by its own
// bit, the rows that go with one by add or edit.
void RegisterTemplateServices(TLocalServer &server, std::vector<TDAServerTable> managerTables);

// The clients' SQL on the executor's connection never changes a system broker, its items or
// their pick-list values, and never sets or clears the flag itself: the product brings those
// brokers, whoever is logged in.
void PrepareTemplateSql(TSqlExecutor &executor);

#pragma once

#include <QString>

class TCustomChart;
class TLocalFileTransfers;
struct TRptDocument;

// Finished report pages queued for a client to pull (the answer of a report service is the
// file ID): the stored page form, which the client's preview and print read.
QString QueueReportPages(TLocalFileTransfers &transfers, const TRptDocument &pages);
// A stored chart queued the same way (the answer of a graph operation).
QString QueueChart(TLocalFileTransfers &transfers, const TCustomChart &chart);

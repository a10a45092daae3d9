#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// The reading graphs ("ReadGraphSvc", rights of "Reading Graphs"): the editor's tables with the
// graph's data readings and their points, the manager's search and the delete (one
// transaction); the export of chosen graphs as one XML file and the patient's chart, drawn
// over the graph's reference series in the stored chart form, both queued for download.
//
// The chart: the graph's axes as its start, end and increment say; one line per data reading
// of the patient's sex (or of all), the highlighted ones red and wider; the patient's values as
// points, X his age at the reading (in months or years as the graph's primary unit says) or the
// X reading of the same set. Values are drawn as stored: the graph's units are taken to be the
// readings' own.
void RegisterReadGraphServices(TLocalServer &server,
                               std::shared_ptr<TLocalFileTransfers> transfers);

#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// "UnitSvc" (data ID and permission "Units of Measure"): the tables "UnitEditor" (Units),
// "UnitConversionsByUnit" (the conversions of :UNITID with the target unit's name),
// "UnitManager" (read by the UnitManager search: the name anywhere in any letter case and the
// active status) and "ActiveUnits" (what the export offers); DeleteUnit removes a unit with the
// conversions from and to it; ExportUnits queues an XML file of the units named (a root "Units"
// of "Unit" elements: the columns as attributes, the scripts as child elements, a "Conversion"
// element per conversion). Every write needs the permission's bit for it. The select-data
// source "Units of Measure" lists the active units by name.
void RegisterUnitServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers);

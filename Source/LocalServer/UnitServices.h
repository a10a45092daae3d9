#pragma once

class TLocalServer;

// "UnitSvc" (data ID and permission "Units of Measure"): the tables "UnitEditor" (Units),
// "UnitConversionsByUnit" (the conversions of :UNITID with the target unit's name) and
// "UnitManager" (read by the UnitManager search: the name anywhere in any letter case and the
// active status); DeleteUnit removes a unit with the conversions from and to it. Every write
// needs the permission's bit for it. The select-data source "Units of Measure" lists the active
// units by name.
void RegisterUnitServices(TLocalServer &server);

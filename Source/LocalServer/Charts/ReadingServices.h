#pragma once

class TLocalServer;

// The reading definitions ("ReadDefinitionSvc", rights of "Vital/Lab Readings") and the vital
// groups ("VitalGroupSvc", rights of "Vital Groups") of the EMR library.
//
// A definition's name is unique among the active definitions of its kind (without regard to
// case), since formulas as the user writes them name readings by it. A definition is deleted
// only through DeleteReadDefinition, and not while readings are stored for it, another
// definition's formula names it or it is an item of a lab test; its places in vital groups go
// with it, the groups numbered again from 0, and so do the identifiers labs kept for it. Deleting a
// vital group removes its links; the stored readings keep the group's ID.
void RegisterReadingServices(TLocalServer &server);

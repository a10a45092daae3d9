#pragma once

class TLocalServer;

// The e-prescribing network's profile types on the server: their tables
// (EDIPROFILESEPRESCRIBE, EDIPROFILESMEDHIST, EDIPROFILESPRESCRIPTIONBENEFITS) take the client's
// writes only with the "EDIPROFILES" add or edit right, as the profile's own rows; their
// outgoing formats are the definitions of schema 110, offered to these types only.
void RegisterEPrescribingProfileServices(TLocalServer &server);

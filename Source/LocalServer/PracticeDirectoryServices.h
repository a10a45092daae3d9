#pragma once

class TLocalServer;

// Pharmacies (the practice's own, the network's master directory, each patient's favourites),
// contacts, employers, locations and payor ID groups.
void RegisterPracticeDirectoryServices(TLocalServer &server);

#pragma once

class TLibraryServices;

// RemitSvc: the remit manager's search RemitManager (a TRemitManagerSearch: remit dates, EFT,
// status, claim profile, a text within the original file name), the remit viewer's tables
// "RemitViewer", "RemitViewerClaims" and "RemitViewerLineItems" (each by :REMITID) and
// UpdateRemitStatus, which marks a remittance by hand. Reads need the view right of "Electronic
// Remits", the status change its edit right.
void RegisterRemitSvc(TLibraryServices &library);

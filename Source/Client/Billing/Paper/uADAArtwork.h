#pragma once

class TQRCustomBand;

// The ADA dental claim form's own artwork (1994 revision): its title, box captions, the section
// letters down the left edge and the ruling. It is a layer apart from the data: the form is the
// association's, and whether a practice may print it on plain paper is the owner's decision.
// Switched off, the data prints alone, to go on bought stock.
bool &ADADrawArtwork();

// Puts the artwork on a claim band (millimetres as the form has them, from the band's corner).
void AddADAArtwork(TQRCustomBand &Band);

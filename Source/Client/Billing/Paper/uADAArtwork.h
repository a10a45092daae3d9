#pragma once

#include <array>

class TQRCustomBand;

// The ADA dental claim form's own artwork (1994 revision): its title, box captions, the section
// letters down the left edge and the ruling. It is a layer apart from the data: the form is the
// association's, and whether a practice may print it on plain paper is the owner's decision.
// Switched off, the data prints alone, to go on bought stock.
bool &ADADrawArtwork();

// Puts the artwork on a claim band (millimetres as the form has them, from the band's corner).
void AddADAArtwork(TQRCustomBand &Band);

// The relation boxes of boxes 5 and 18: self over spouse and, Column millimetres to the right,
// child over other; each box's word and its offset (millimetres) from the self box.
struct TADARelationBox {
    const char *Word;
    double Right;
    double Down;
};
std::array<TADARelationBox, 4> ADARelationBoxes(double Column);

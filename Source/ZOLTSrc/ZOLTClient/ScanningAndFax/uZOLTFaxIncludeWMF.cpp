/*
 * Leaves the temporary TIFF as the base constructor made it, empty.
 */
#include "uZOLTFaxIncludeWMF.h"

TZOLTNewFaxWMF::TZOLTNewFaxWMF() = default;
TZOLTNewFaxWMF::~TZOLTNewFaxWMF() = default;

void TZOLTNewFaxWMF::AddNewMetafilePage(const QPicture &) {}

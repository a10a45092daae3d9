/*
 * Ties a scrubber to the file it works on, refusing nil, and gives it a parameter collection of
 * its own.
 */
#include "uZOLTFlatFileScrubber.h"

#include "uZOLTParamCollection.h"

#include "RTL/SysUtils.h"

TZOLTFlatFileScrubber::TZOLTFlatFileScrubber(TZOLTFlatFile *aFlatFile)
    : FFlatFile(aFlatFile)
    , FParams(std::make_unique<TZOLTParamCollection>()) {
    if (!aFlatFile)
        throw EAssertionFailed(QStringLiteral("A scrubber needs a file"));
}

TZOLTFlatFileScrubber::~TZOLTFlatFileScrubber() = default;

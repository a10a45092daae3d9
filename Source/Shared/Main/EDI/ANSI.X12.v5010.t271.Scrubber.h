#pragma once

#include "KVLibGlobal.h"

#include "uZOLTFlatFileScrubber.h"

// Scrubs a 271: names and street addresses of every NM1 and N3, and what identifies the
// member (its ID, birth date, city and postal code, contact numbers and its loops' REF02).
class KVLIB_EXPORT TANSIX12v5010t271Scrubber : public TZOLTFlatFileScrubber {
public:
    using TZOLTFlatFileScrubber::TZOLTFlatFileScrubber;

protected:
    // EInvalidCast when the file is not a TANSIX12v5010_271.
    void DoScrub() override;
};

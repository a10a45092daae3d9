// libFuzzer target for the NCPDP SCRIPT file and the payer's audit-trail and eligibility files;
// built and run by scripts/fuzz with clang.

#include "../NCPDPReaderInput.h"

#include "FuzzSeeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    WriteFuzzSeeds(NCPDPReaderSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadNCPDPInput(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

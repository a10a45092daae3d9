// libFuzzer target for the HL7 reader and the two message classes; built and run by
// scripts/fuzz with clang.

#include "../HL7ReaderInput.h"

#include "FuzzSeeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    WriteFuzzSeeds(HL7ReaderSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadHL7Input(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

// libFuzzer target for the X12 reader; built and run by scripts/fuzz with clang.

#include "../X12ReaderInput.h"

#include "FuzzSeeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    WriteFuzzSeeds(X12ReaderSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadX12Input(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

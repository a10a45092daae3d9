// libFuzzer target for the message reader; built and run by scripts/fuzz with clang.

#include "../ROMessageReaderInput.h"

#include "FuzzSeeds.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    WriteFuzzSeeds(MessageReaderSeeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadMessageInput(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

#pragma once

// The reference that serializer figures stand beside: memcpy of the same message's bytes.

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <cstring>

inline void CopyMessageBytes(benchmark::State &state, const QByteArray &source) {
    QByteArray target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(source.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

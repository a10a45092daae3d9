#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <memory>

class TZOLTFlatFile;
class TZOLTParamCollection;

// Overwrites the identifying content of a parsed file in memory, so that a copy can leave the
// practice. Made through Create<T>, which runs DefineParams once the object is whole.
class KVLIB_EXPORT TZOLTFlatFileScrubber : public TObject {
public:
    // The file is not owned; nil is a programming error.
    explicit TZOLTFlatFileScrubber(TZOLTFlatFile *aFlatFile);
    ~TZOLTFlatFileScrubber() override;
    TZOLTFlatFileScrubber(const TZOLTFlatFileScrubber &) = delete;
    TZOLTFlatFileScrubber &operator=(const TZOLTFlatFileScrubber &) = delete;

    template <class T> static std::unique_ptr<T> Create(TZOLTFlatFile *aFlatFile) {
        auto Result = std::make_unique<T>(aFlatFile);
        static_cast<TZOLTFlatFileScrubber *>(Result.get())->DefineParams();
        return Result;
    }

    TZOLTFlatFile *FlatFile() const { return FFlatFile; }
    TZOLTParamCollection &Params() const { return *FParams; }
    void Scrub() { DoScrub(); }

protected:
    virtual void DoScrub() = 0;
    virtual void DefineParams() {}

    // The file as the kind this scrubber reads; EInvalidCast for another kind.
    template <class T> T *FlatFileAs() const {
        if (auto *Result = dynamic_cast<T *>(FFlatFile))
            return Result;
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }

    TZOLTFlatFile *FFlatFile;
    std::unique_ptr<TZOLTParamCollection> FParams;
};

struct TZOLTFlatFileScrubberClassInfo {
    std::unique_ptr<TZOLTFlatFileScrubber> (*Create)(TZOLTFlatFile *aFlatFile);
};
using TZOLTFlatFileScrubberClass = const TZOLTFlatFileScrubberClassInfo *;

template <class T> TZOLTFlatFileScrubberClass ZOLTFlatFileScrubberClass() {
    static const TZOLTFlatFileScrubberClassInfo Info{
        [](TZOLTFlatFile *aFlatFile) -> std::unique_ptr<TZOLTFlatFileScrubber> {
            return TZOLTFlatFileScrubber::Create<T>(aFlatFile);
        }};
    return &Info;
}

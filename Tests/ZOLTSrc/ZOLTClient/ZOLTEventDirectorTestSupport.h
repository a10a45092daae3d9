#pragma once

#include "ZOLTSessionTestSupport.h"

#include "uZOLTEventDirector.h"

// The session's test globals with the framework's own event director in place of the recording
// one, made and initialised as the application object would, and taken down with the test.
class TDirectorGlobals : public TTestSessionGlobals {
public:
    using TTestSessionGlobals::TTestSessionGlobals;

protected:
    std::unique_ptr<IZOLTSessionEventDirector> OnNeedEventDirector() override {
        return TZOLTGlobalsMW::OnNeedEventDirector();
    }
};

class TDirectorGlobalsHolder {
public:
    TDirectorGlobalsHolder()
        : FGlobals(CreateZOLTGlobals<TDirectorGlobals>(nullptr, nullptr)) {
        SetZOLTGlobals(FGlobals.get());
        FGlobals->Initialize();
    }
    TDirectorGlobalsHolder(const TDirectorGlobalsHolder &) = delete;
    TDirectorGlobalsHolder &operator=(const TDirectorGlobalsHolder &) = delete;
    ~TDirectorGlobalsHolder() {
        FGlobals->Finalize();
        SetZOLTGlobals(nullptr);
    }

    TDirectorGlobals *operator->() const { return FGlobals.get(); }
    TDirectorGlobals &operator*() const { return *FGlobals; }

private:
    std::unique_ptr<TDirectorGlobals> FGlobals;
};

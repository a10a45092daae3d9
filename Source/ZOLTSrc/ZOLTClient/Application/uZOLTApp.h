#pragma once

#include "KVLibGlobal.h"

#include "UI/Forms.h"

#include "RTL/Components.h"

#include <memory>

class QWidget;
class TfrmZOLTSplash;
class TZOLTGlobals;

// The object through which a client program enters the framework. The program entry creates
// the main form, then a descendant of this class, and calls Run, which shows the splash,
// creates and initialises the globals, runs the message loop and takes the client down again
// in a fixed order. No step catches: an exception before the message loop leaves Run at once
// and no shut-down step runs.
class KVLIB_EXPORT TZOLTApp : public TObject {
public:
    TZOLTApp();
    ~TZOLTApp() override;

    // Called once per process.
    void Run();
    // Harmless when there is no splash.
    void FreeSplash();
    TfrmZOLTSplash *Splash() const { return FSplash.get(); }

protected:
    // A new splash, or nil for none; the application object owns it.
    virtual TfrmZOLTSplash *OnNeedSplash();
    // The application globals, made with CreateZOLTGlobals, with no owner and this object as
    // their AppVar.
    virtual TZOLTGlobals *OnNeedGlobals() = 0;
    // Called once, after the main form exists.
    virtual void InitDatabase() = 0;
    // The program entry has made the main form already.
    virtual void CreateMainForm();

private:
    std::unique_ptr<TfrmZOLTSplash> FSplash;
};

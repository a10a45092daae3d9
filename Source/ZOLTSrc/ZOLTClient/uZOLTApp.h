#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class QWidget;
class TfrmZOLTSplash;
class TZOLTGlobals;

// The application component, as the class library has it: owner of the application's forms,
// which shut-down destroys before the globals, and keeper of the main form, whose closing ends
// the message loop. One per process.
class KVLIB_EXPORT TApplication : public TComponent {
    KV_CLASS(TApplication, TComponent)

public:
    TApplication();
    ~TApplication() override;

    QWidget *MainForm() const { return FMainForm; }
    void SetMainForm(QWidget *Value);
    // While off, no tool tip shows.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    // Shows the main form and dispatches events until it closes; returns at once without a
    // main form. The program entry makes the application a TGuardedApplication (UI/Guard.h),
    // so that exceptions raised while events are dispatched go to the application's exception
    // handler (an abort silently) and do not leave the loop.
    void Run();
    // Dispatches what is pending once: posted calls, due timers, deferred deletes.
    void ProcessMessages();
    // Hides (Show false) every visible top-level window; nothing without a widget application.
    void ShowOwnedPopups(bool Show);
    // Marks the component as destroying and frees every component it owns.
    void DestroyOwnedComponents();

private:
    class TMainFormWatch;

    QPointer<QWidget> FMainForm;
    std::unique_ptr<TMainFormWatch> FWatch;
    QMetaObject::Connection FMainFormGone;
    bool FShowHint = true;
};

// The process's application component, made on first use.
KVLIB_EXPORT TApplication &Application();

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

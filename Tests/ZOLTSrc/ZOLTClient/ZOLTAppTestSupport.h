#pragma once

#include "ZOLTClientTestGlobals.h"

#include "uZOLTApp.h"
#include "uZOLTSplash.h"

#include "uZOLTMessageInclude.h"

#include "UI/Controls.h"

#include "Log/CodeSite.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

// A form as the window framework will make them: a widget that is a component, owned by the
// application, noting in the log when it goes.
class TTestForm : public QWidget, public TControl {
public:
    TTestForm(TComponent *Owner, const QString &Name)
        : QWidget(nullptr)
        , TControl(Owner, this) {
        SetName(Name);
        setWindowTitle(Name);
    }
    ~TTestForm() override { CodeSite().Send(QStringLiteral("Form destroyed: ") + Name()); }
};

// The main form: the first receiver of the message bus, which it leaves when it goes, as every
// form of the window framework does. It refuses as many closes as asked.
class TTestMainForm : public TTestForm, public IZOLTMessageReceiver {
    KV_INTERFACES(TControl, IZOLTMessageReceiver)

public:
    using TTestForm::TTestForm;
    ~TTestMainForm() override {
        if (ZOLTGlobals() && ZOLTGlobals()->MessageReceiverList)
            ZOLTGlobals()->MessageReceiverList->Remove(this);
    }
    void HandMessageEx(TObject *, TZOLTMessage *) override {}
    int RefuseCloses = 0;

protected:
    void closeEvent(QCloseEvent *Event) override {
        if (RefuseCloses > 0) {
            --RefuseCloses;
            Event->ignore();
        }
    }
};

// An application object over the noting globals.
class TTestApp : public TZOLTApp {
public:
    bool WithSplash = true;
    // Changes the globals before they initialise.
    std::function<void(TNotingGlobals &)> SetUpGlobals;
    // Runs once the message loop is running.
    std::function<void()> InLoop;

protected:
    TfrmZOLTSplash *OnNeedSplash() override {
        NoteStep(QStringLiteral("OnNeedSplash"), this);
        return WithSplash ? new TfrmZOLTSplash : nullptr;
    }
    TZOLTGlobals *OnNeedGlobals() override {
        auto *Globals = CreateZOLTGlobals<TNotingGlobals>(nullptr, this);
        if (SetUpGlobals)
            SetUpGlobals(*Globals);
        return Globals;
    }
    void CreateMainForm() override { NoteStep(QStringLiteral("CreateMainForm"), this); }
    void InitDatabase() override {
        NoteStep(QStringLiteral("InitDatabase"), this);
        if (InLoop)
            QTimer::singleShot(0, InLoop);
    }
};

// What the shut-down logs, in its order, from the message loop on.
inline QStringList ShutDownMessages() {
    return {"Calling Application.Run",
            "Calling Application.ProcessMessage 1",
            "Calling ZOLTGlobals.PlugInManager.ReleaseKeepLoaded",
            "Calling Application.ProcessMessage 2",
            "Free Login",
            "Free PlugInManager",
            "Free DLLManager",
            "Begin OnFreeDatabaseLayer",
            "End OnFreeDatabaseLayer",
            "Free TimerPool",
            "Free PersistedConfig",
            "Set Encryption := nil",
            "Free Compression"};
}

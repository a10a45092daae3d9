#pragma once

#include "KelvaTestWorkstation.h"

#include "uKelvaAppGlobals.h"
#include "uKelvaLogin.h"
#include "uZOLTMessageBox.h"

#include "ZOLTPersistedConfigLib_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "QStringPrinting.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

// Answers the modal windows of a login as a user would, one scripted step per window shown:
// each step names the class of the window it expects and acts on it. A step runs from an
// event of its own, so that the windows it opens in turn are answered as well.
class TModalDriver {
public:
    using TAction = std::function<void(QWidget *Window)>;

    TModalDriver() {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start(20);
    }

    void Then(const char *ClassName, TAction Action) {
        FSteps.push_back({ClassName, std::move(Action)});
    }
    bool Done() const { return FSteps.empty(); }
    // The class names of the windows it met that no step expected.
    QStringList Unexpected;

private:
    struct TStep {
        const char *ClassName;
        TAction Action;
    };

    void Tick() {
        QWidget *Window = QApplication::activeModalWidget();
        if (!Window || FActing || !Window->isVisible())
            return;
        if (FSteps.empty() || !Window->inherits(FSteps.front().ClassName)) {
            // A window just answered can still be closing under load: not a new one.
            if (Window == FLastActed)
                return;
            const QString Name = QString::fromLatin1(Window->metaObject()->className());
            if (!Unexpected.contains(Name))
                Unexpected << Name;
            return;
        }
        FActing = true;
        FLastActed = Window;
        TStep Step = std::move(FSteps.front());
        FSteps.pop_front();
        QPointer<QWidget> Target = Window;
        QTimer::singleShot(0, [this, Step = std::move(Step), Target] {
            FActing = false;
            // As a click from Qt would: what the window raises goes to the application.
            if (Target)
                Guarded([&] { Step.Action(Target); });
        });
    }

    QTimer FTimer;
    std::deque<TStep> FSteps;
    bool FActing = false;
    QPointer<QWidget> FLastActed;
};

// The product's login with its message boxes noted and answered by the test.
class TTestKelvaLogin : public TKelvaLogin {
public:
    using TKelvaLogin::TKelvaLogin;

    QStringList Messages;
    TZOLTMessageBoxResult Answer = TZOLTMessageBoxResult::frYes;

protected:
    TZOLTMessageBoxResult LoginMessageBox(const QString &Caption, const QString &,
                                          const QString &Message, const QString &, const QString &,
                                          TZOLTMessageBoxKind, TZOLTMessageBoxButtons Buttons,
                                          int) override {
        Messages << Caption + QStringLiteral(": ") + Message;
        return Buttons == TZOLTMessageBoxButtons::fbOk ? TZOLTMessageBoxResult::frOk : Answer;
    }
};

// The product's globals as the program makes them, but for the main window: the status of
// connection changes and the session's messages are noted.
class TLoginTestGlobals : public TKelvaAppGlobals {
public:
    using TKelvaAppGlobals::TKelvaAppGlobals;

    TTestKelvaLogin &TestLogin() { return static_cast<TTestKelvaLogin &>(*Login); }
    QStringList SessionMessages;

protected:
    TZOLTLogin *OnNeedLogin() override {
        return new TTestKelvaLogin(QStringLiteral("USERS"), QStringLiteral("DBMain"),
                                   QStringLiteral("EMAILSET"), QStringLiteral("GROUPS"));
    }
    IZOLTGlobalsStatus *NeedGlobalsStatus() override { return &FStatus; }
    TZOLTMessageBoxResult SessionMessageBox(const QString &, const QString &,
                                            const QString &Message, const QString &,
                                            const QString &, TZOLTMessageBoxKind,
                                            TZOLTMessageBoxButtons, bool) override {
        SessionMessages << Message;
        return TZOLTMessageBoxResult::frOk;
    }

private:
    class TStatus : public IZOLTGlobalsStatus {
    public:
        HRESULT QueryInterface(const TGUID &, void **) override { return E_NOINTERFACE; }
        int _AddRef() override { return -1; }
        int _Release() override { return -1; }
        void BeginStatus() override {}
        void Status(const QString &) override {}
        void EndStatus() override {}
    } FStatus;
};

// A workstation that knows one connection, to a server on a loopback port, and the product's
// globals made on it; they are the process's globals while they live.
class TLoginTestSession {
public:
    // Prepare sees the workstation before the globals start on it.
    explicit TLoginTestSession(quint16 ServerPort,
                               const std::function<void(TKelvaTestWorkstation &)> &Prepare = {}) {
        if (Prepare)
            Prepare(FWorkstation);
        auto Connection = std::make_unique<TZOLTConnectionMW>();
        Connection->SetConnectionName(QStringLiteral("Practice server"));
        Connection->SetConnectionType(TZOLTConnectionConnectionTypeMW::MWsctTCP);
        Connection->SetServerAddr(QStringLiteral("127.0.0.1"));
        Connection->SetPort(ServerPort);
        Connection->SetBandwidthType(TZOLTConnectionBandwidthTypeMW::MWcbtHigh);
        FWorkstation.Service().Connections.push_back(std::move(Connection));
        FGlobals.reset(CreateZOLTGlobals<TLoginTestGlobals>(nullptr, nullptr));
        SetZOLTGlobals(FGlobals.get());
        FGlobals->Initialize();
    }
    ~TLoginTestSession() {
        FGlobals->Finalize();
        SetZOLTGlobals(nullptr);
        FGlobals.reset();
    }
    TLoginTestSession(const TLoginTestSession &) = delete;
    TLoginTestSession &operator=(const TLoginTestSession &) = delete;

    TLoginTestGlobals &Globals() const { return *FGlobals; }
    TTestKelvaLogin &Login() const { return FGlobals->TestLogin(); }
    TKelvaTestWorkstation &Workstation() { return FWorkstation; }

private:
    TKelvaTestWorkstation FWorkstation;
    std::unique_ptr<TLoginTestGlobals> FGlobals;
};

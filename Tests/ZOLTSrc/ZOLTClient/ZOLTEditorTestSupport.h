#pragma once

#include "ZOLTClientTestGlobals.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionBits.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTUIHelper.h"

#include "UI/Forms.h"

#include "RTL/SysUtils.h"
#include "QStringPrinting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The login's permission list as the editors see it: values by key, and every question noted
// as "key:flag" with "!" when the refusal was to be shown.
class TTestPermissionsLogin : public TNotingLogin,
                              public IZOLTPermissions,
                              public IZOLTPermissionBits {
    KV_INTERFACES(TNotingLogin, IZOLTPermissions, IZOLTPermissionBits)

public:
    bool GetPermission(const QString &ItemName, TZOLTPermissionFlag Flag, bool Silent) override {
        Asked << QStringLiteral("%1:%2%3").arg(ItemName).arg(int(Flag)).arg(
            Silent ? QString() : QStringLiteral("!"));
        if (!Values.contains(ItemName))
            throw Exception(QStringLiteral("Permission not found: ") + ItemName);
        return Values.value(ItemName) & (1 << int(Flag));
    }

    bool HoldsBits(const QString &ItemName, std::int32_t Bits) const override {
        return (Values.value(ItemName) & Bits) == Bits;
    }

    QMap<QString, int> Values;
    QStringList Asked;
    // The action log's entries ("action|user|patient|details"), kept when NoteLog is set
    // before the session's log is first asked for.
    bool NoteLog = false;
    QStringList LogEntries;

protected:
    std::unique_ptr<TZOLTLogging> OnNeedLoggingObject() override {
        if (!NoteLog)
            return nullptr;
        struct TNotedLog : TZOLTLogging {
            using TZOLTLogging::TZOLTLogging;
            void AddLogEntry(int Action, const QString &UserName, int PatientID,
                             const QString &Details) override {
                static_cast<TTestPermissionsLogin *>(Login())->LogEntries
                    << QStringLiteral("%1|%2|%3|%4")
                           .arg(Action)
                           .arg(UserName)
                           .arg(PatientID)
                           .arg(Details);
            }
        };
        return std::make_unique<TNotedLog>(this);
    }
};

class TEditorTestGlobals : public TNotingGlobals {
public:
    using TNotingGlobals::TNotingGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TTestPermissionsLogin; }
};

// Globals of the given kind with the UI helper and a logged-in user, an MDI main window of the
// given size, and no sounds (each one noted). Windows are owned by the application, as the
// registry makes them; the main window by the fixture.
template <class TGlobals, int MainWidth, int MainHeight>
class TZOLTGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        FPlayer = SetZOLTSoundPlayer([this](const QString &Alias) { Sounds << Alias; });
        FGlobals.reset(CreateZOLTGlobals<TGlobals>(nullptr, nullptr));
        FGlobals->PlugInClasses = {ZOLTGlobalsPlugInClassOf<TZOLTUIHelper>};
        SetZOLTGlobals(FGlobals.get());
        FGlobals->Initialize();
        FGlobals->Login->GenericLogin();

        Main = TForm::CreateForm<TForm>(FOwner.get());
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, MainWidth, MainHeight);
        Application().SetMainForm(Main);
        Main->Show();
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        // Not the other way round: a main form freed while it is the main form asks the
        // application to quit, and outside its loop Qt then ends every later modal loop at once.
        Application().SetMainForm(nullptr);
        FOwner.reset();
        Application().ProcessMessages();
        FGlobals->Finalize();
        SetZOLTGlobals(nullptr);
        FGlobals.reset();
        SetZOLTSoundPlayer(FPlayer);
    }

    TTestPermissionsLogin &Login() const {
        return static_cast<TTestPermissionsLogin &>(*FGlobals->Login);
    }
    // The open window of class T, not one on its way out; nullptr for none.
    template <class T> static T *Last() {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Found = dynamic_cast<T *>(Form.data()); Found && !Found->Releasing())
                return Found;
        return nullptr;
    }
    // Deferred frees (Release, a closed window) happen now.
    static void FreeReleased() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TComponent> FOwner = std::make_unique<TComponent>();
    TForm *Main = nullptr;
    QStringList Sounds;

private:
    TZOLTSoundPlayer FPlayer;
};

class ZOLTEditorTest : public TZOLTGlobalsTest<TEditorTestGlobals, 900, 700> {
protected:
    TZOLTUIHelper &Preferences() const { return *ZOLTUIHelper(); }
};

// Answers the framework's message boxes as they open, in order, and notes each one's caption
// and texts ("Caption|text|text").
class TMessageBoxAnswerer {
public:
    explicit TMessageBoxAnswerer(QList<TModalResult> Answers)
        : FAnswers(std::move(Answers)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(10);
    }

    QStringList Shown;

private:
    void Poll() {
        for (const QPointer<TForm> &Form : Screen().FormList()) {
            if (!Form || !Form->Visible() ||
                FormClassName(Form) != QLatin1String("TfrmMessageBox") || Form == FLast)
                continue;
            FLast = Form;
            QString Note = Form->Caption();
            for (const QLabel *Label : Form->findChildren<QLabel *>())
                if (!Label->text().isEmpty())
                    Note += QLatin1Char('|') + Label->text();
            Shown << Note;
            Form->SetModalResult(FAnswers.isEmpty() ? mrCancel : FAnswers.takeFirst());
        }
    }

    QList<TModalResult> FAnswers;
    QTimer FTimer;
    QPointer<TForm> FLast;
};

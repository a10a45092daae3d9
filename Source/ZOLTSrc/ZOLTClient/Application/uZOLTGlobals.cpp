#include "uZOLTGlobals.h"

#include "uZOLTApp.h"
#include "uZOLTClientPersistedConfig.h"
#include "uZOLTDLLManager.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSplash.h"
#include "uZOLTTimerPool.h"

#include "qnResImageList.h"
#include "uZOLTCompression.h"
#include "uZOLTEncryption.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTVersionLib.h"

#include "UI/Controls.h"
#include "UI/Resources.h"
#include "UI/ThemeIcons.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <iterator>

// The images are asked for while the library's units load, perhaps before its resources are in.
static void InitFrameworkImages() {
    static const bool Done = [] {
        Q_INIT_RESOURCE(ZOLTImages);
        return true;
    }();
    (void)Done;
}

namespace {

// The framework's own pictures: PNG data under the bitmap type, which decodes by content.
const char *const FrameworkImages[] = {"ConfigureSmall", "LogLarge", "ZOLTChangePasswordLarge",
                                       "ZOLTCommentsNo", "ZOLTCommentsYes"};

TZOLTGlobals *&GlobalsVar() {
    static TZOLTGlobals *Globals = nullptr;
    return Globals;
}

void Log(const QString &Msg) {
    CodeSite().Send(Msg);
}

} // namespace

IZOLTLoginCallback::~IZOLTLoginCallback() = default;
IZOLTGlobalsStatus::~IZOLTGlobalsStatus() = default;

// TZOLTGlobalsPlugIn

TZOLTGlobalsPlugIn::TZOLTGlobalsPlugIn() = default;
TZOLTGlobalsPlugIn::~TZOLTGlobalsPlugIn() = default;

void TZOLTGlobalsPlugIn::Initialize() {
    DoIntialize();
}
void TZOLTGlobalsPlugIn::BeforeLogin() {
    DoBeforeLogin();
}
void TZOLTGlobalsPlugIn::AfterLogin() {
    DoAfterLogin();
}
void TZOLTGlobalsPlugIn::BeforeLogout() {
    DoBeforeLogout();
}
void TZOLTGlobalsPlugIn::AfterLogout() {
    DoAfterLogout();
}
void TZOLTGlobalsPlugIn::Finalize() {
    DoFinalize();
}

void TZOLTGlobalsPlugIn::DoIntialize() {}
void TZOLTGlobalsPlugIn::DoBeforeLogin() {}
void TZOLTGlobalsPlugIn::DoAfterLogin() {}
void TZOLTGlobalsPlugIn::DoBeforeLogout() {}
void TZOLTGlobalsPlugIn::DoAfterLogout() {}
void TZOLTGlobalsPlugIn::DoFinalize() {}

// The lists

void TZOLTGlobalsPlugInClassList::Add(TZOLTGlobalsPlugInClass AClass) {
    if (AClass)
        FItems.append(AClass);
}

TZOLTGlobalsPlugInList::TZOLTGlobalsPlugInList() = default;
TZOLTGlobalsPlugInList::~TZOLTGlobalsPlugInList() = default;

void TZOLTGlobalsPlugInList::Add(std::unique_ptr<TZOLTGlobalsPlugIn> PlugIn) {
    FItems.push_back(std::move(PlugIn));
}

void TZOLTGlobalsPlugInList::Clear() {
    FItems.clear();
}

// TZOLTGlobals

KV_DEFINE_CLASS(TZOLTGlobals, TComponent)

TZOLTGlobals::TZOLTGlobals(TComponent *AOwner, TZOLTApp *AAppVar)
    : TComponent(AOwner)
    , AppVar(AAppVar) {}

TZOLTGlobals::~TZOLTGlobals() {
    // Without Finalize (a start-up that failed) what was made is freed here, the latest first.
    TimerPool.reset();
    Compression.reset();
    Login.reset();
    PlugInManager.reset();
    DLLManager.reset();
    PPersistedConfig.reset();
    Encryption.reset();
    // The plug-ins go without their Finalize.
    FPlugInList.reset();
    FPlugInClassList.reset();
    MessageReceiverList.reset();
    FormatSettings.reset();
}

void TZOLTGlobals::Create() {
    if (FCreated)
        throw EAssertionFailed(QStringLiteral("TZOLTGlobals.Create: already created"));
    FCreated = true;
    OnInitCodeSite();
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Create"));
    // The components of the data module's form data.
    ResImageRootPath = new TqnResImageRootPath(this);
    ResImageRootPath->SetName(QStringLiteral("ResImageRootPath"));
    ResImageMasterZOLT = new TqnResImageMaster(this);
    ResImageMasterZOLT->SetName(QStringLiteral("ResImageMasterZOLT"));
    ResImageMasterZOLT->SetRootPath(ResImageRootPath);
    ResImageMasterZOLT->SetResourceHandle(ResourceModule(QStringLiteral("KVLib")));
    InitFrameworkImages();
    for (const char *Name : FrameworkImages) {
        TqnResImageMasterItem *Item = ResImageMasterZOLT->Items()->Add();
        Item->SetResName(QLatin1String(Name));
        Item->SetFileType(TqnResImageMasterItemType::qnitBitmap);
    }

    MessageReceiverList = std::make_unique<TZOLTMessageReceiverList>();
    // The main form is the first receiver of the message bus; a main form that cannot receive
    // messages fails here, as the interface cast would.
    if (QWidget *MainForm = Application().MainForm()) {
        TControl *Control = ControlOf(MainForm);
        if (!Control)
            RaiseIntfCastError();
        MessageReceiverList->Add(As<IZOLTMessageReceiver>(Control));
    }

    FormatSettings = std::make_unique<TZOLTFormatSettings>();
    FPlugInClassList = std::make_unique<TZOLTGlobalsPlugInClassList>();
    FPlugInList = std::make_unique<TZOLTGlobalsPlugInList>();
    Version = ZOLTVersionLib::GetFileVersion(ZOLTLib::GetModuleFileName(nullptr));
}

HRESULT TZOLTGlobals::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IZOLTLoginCallback>(this, IID, Obj))
        return S_OK;
    const HRESULT Result = TComponent::QueryInterface(IID, Obj);
    if (Succeeded(Result) || !FPlugInList)
        return Result;
    // The first plug-in that implements it answers.
    for (int I = 0; I < FPlugInList->Count(); ++I)
        if (Succeeded(FPlugInList->Items(I)->QueryInterface(IID, Obj)))
            return S_OK;
    return Result;
}

void TZOLTGlobals::Initialize() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Initialize"));
    if (!FCreated)
        throw EAssertionFailed(QStringLiteral("TZOLTGlobals.Initialize: Create was not called"));
    IncSplash();
    InitPlugInClassList();

    OnNeedEncryption(Encryption);
    if (!Encryption)
        throw EAssertionFailed(QStringLiteral("Encryption cannot be nil"));
    PPersistedConfig.reset(OnNeedPersistedConfig());
    DLLManager = std::make_unique<TZOLTDLLManager>();
    PlugInManager.reset(OnNeedPlugInManager());
    if (!PlugInManager)
        PlugInManager = std::make_unique<TZOLTPlugInManager>(DLLManager.get());
    Login.reset(OnNeedLogin());
    if (!Login)
        throw EAssertionFailed(QStringLiteral("Login cannot be nil"));
    Login->AddCallback(this);
    Compression = std::make_unique<TZOLTCompression>();
    TimerPool = std::make_unique<TZOLTTimerPool>();
    TabletMode = false;
    IncSplash();

    OnInitDatabaseLayer();
    AppInst = ResourceModule(QStringLiteral("KVLib"));
    IncSplash();

    Login->Initialize();
    InitPlugIns();
    IncSplash();
}

void TZOLTGlobals::Finalize() {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("Finalize"));
    if (Login && Login->LoggedIn())
        Login->LogOut(false);

    Log(QStringLiteral("Free Login"));
    Login.reset();
    Log(QStringLiteral("Free PlugInManager"));
    PlugInManager.reset();
    Log(QStringLiteral("Free DLLManager"));
    DLLManager.reset();

    TApplication &App = Application();
    for (int I = 0; I < App.ComponentCount(); ++I)
        Log(QStringLiteral("Application Components: ") + App.Components(I)->Name());

    Log(QStringLiteral("Begin OnFreeDatabaseLayer"));
    OnFreeDatabaseLayer();
    App.ProcessMessages();
    Log(QStringLiteral("End OnFreeDatabaseLayer"));

    Log(QStringLiteral("Free TimerPool"));
    TimerPool.reset();
    Log(QStringLiteral("Free PersistedConfig"));
    PPersistedConfig.reset();
    Log(QStringLiteral("Set Encryption := nil"));
    Encryption.reset();
    Log(QStringLiteral("Free Compression"));
    Compression.reset();
}

void TZOLTGlobals::InitPlugInClassList() {
    DoInitPlugInClassList(*FPlugInClassList);
}

void TZOLTGlobals::InitPlugIns() {
    for (int I = 0; I < FPlugInClassList->Count(); ++I) {
        std::unique_ptr<TZOLTGlobalsPlugIn> PlugIn = FPlugInClassList->Items(I)();
        TZOLTGlobalsPlugIn *Created = PlugIn.get();
        FPlugInList->Add(std::move(PlugIn));
        Created->Initialize();
    }
}

int TZOLTGlobals::PlugInCount() const {
    return FPlugInList ? FPlugInList->Count() : 0;
}

TZOLTGlobalsPlugIn *TZOLTGlobals::PlugIns(int Index) const {
    return FPlugInList->Items(Index);
}

void TZOLTGlobals::BeforeLogin() {
    for (int I = 0; I < PlugInCount(); ++I)
        PlugIns(I)->BeforeLogin();
}

void TZOLTGlobals::AfterLogin() {
    for (int I = 0; I < PlugInCount(); ++I)
        PlugIns(I)->AfterLogin();
}

void TZOLTGlobals::BeforeLogout() {
    for (int I = 0; I < PlugInCount(); ++I)
        PlugIns(I)->BeforeLogout();
}

void TZOLTGlobals::AfterLogout() {
    for (int I = 0; I < PlugInCount(); ++I)
        PlugIns(I)->AfterLogout();
}

TZOLTPlugInManager *TZOLTGlobals::OnNeedPlugInManager() {
    return nullptr;
}

TZOLTClientPersistedConfig *TZOLTGlobals::OnNeedPersistedConfig() {
    return nullptr;
}

void TZOLTGlobals::OnInitDatabaseLayer() {}
void TZOLTGlobals::OnFreeDatabaseLayer() {}
void TZOLTGlobals::OnInitCodeSite() {}

void TZOLTGlobals::IncSplash() {
    if (AppVar && AppVar->Splash())
        AppVar->Splash()->IncSplashList();
}

TZOLTGlobals *ZOLTGlobals() {
    return GlobalsVar();
}

QImage ZOLTResImage(const QString &Name) {
    QImage Image;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->ResImageMasterZOLT)
        Globals->ResImageMasterZOLT->RetrieveBitmap(Name, &Image);
    else if (std::find_if(std::begin(FrameworkImages), std::end(FrameworkImages),
                          [&Name](const char *I) {
                              return Name.compare(QLatin1String(I), Qt::CaseInsensitive) == 0;
                          }) != std::end(FrameworkImages)) {
        // Plug-in items take their pictures as their units load, before there are globals.
        InitFrameworkImages();
        LoadResourceImage(ResourceModule(QStringLiteral("KVLib")), Name, QStringLiteral("BITMAP"),
                          Image);
    }
    if (Image.isNull())
        ThemeImage(Name, Image);
    return Image;
}

QString ZOLTPhoneNumberText(const QString &Stored) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings && !Stored.trimmed().isEmpty()
               ? Globals->FormatSettings->FormatPhoneNumber(Stored.trimmed(), QString())
               : Stored;
}

void SetZOLTGlobals(TZOLTGlobals *Value) {
    GlobalsVar() = Value;
}

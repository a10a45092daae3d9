/*
 * Turns a report's item ID into a plug-in item that opens the report's options window. A fixed
 * launch table gives each ID its way of opening and the function that makes its wrapper. A
 * separate registry, filled by the registrars near the end, gives the same ID its window class
 * and, for some reports, a callback that hands over a patient. Table and registry meet only
 * through the ID string, and an ID without registered options gets the "not available yet" answer
 * instead of a window. The patient of a run arrives as text in the custom data. One more item
 * reports a performance issue to the server and thanks the user.
 */
#include "uMainReports.h"
#include "uMainItems.h"

#include "uExcuseOptions.h"
#include "uFramePatientMultiSelect.h"
#include "uListReportOptions.h"
#include "uNewPatientFormOptions.h"
#include "uNewPatients.h"
#include "uPatientBreakdowns.h"
#include "uPatientListReports.h"
#include "uProfilingSvcClient.h"

#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <iterator>

namespace {

// The context string is part of the lookup key: with another one, Qt finds no translation and
// returns Text itself.
QString MrpText(const char *Text) {
    return QCoreApplication::translate("uMainReports", Text);
}

// A function-local static is built on first use, so the registry exists even when another file's
// static initializer registers options first.
QHash<QString, TMainReportOptions> &OptionsRegistry() {
    static QHash<QString, TMainReportOptions> Registry;
    return Registry;
}

// How running a report opens its options window.
enum class TOpenWay {
    // An open window of the class comes forward, else a new one is executed.
    Generic,
    // The same, found by class name among the MDI children.
    OpenOrShow,
    // With a patient: a new window gets the patient before it is executed.
    PatientFirst,
    // With a patient: a new window is executed, then gets the patient.
    PatientAfter,
    // With a patient: always a new window, given the patient and the patient's name.
    PatientNew,
};

// The custom data's value of Name ("name=value" lines, any case in the name).
QString CustomValue(const QString &CustomStrData, const QString &Name) {
    // The first matching line wins and the split is at the first '=', so a value may hold more of
    // them. "PatientID = 42" has its '=' at index 10; the trimmed name matches PATIENTID and the
    // value is "42". Trimming also drops the '\r' of Windows line ends. A line that starts with
    // '=' or has none is skipped.
    for (const QString &Line : CustomStrData.split(QLatin1Char('\n'))) {
        const int Eq = Line.indexOf(QLatin1Char('='));
        if (Eq > 0 && Line.left(Eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Eq + 1).trimmed();
    }
    // A missing name and an empty value both come back as an empty text.
    return QString();
}

// The fallback of -1 means "no patient": it fails the PatientID > 0 tests that decide whether a
// patient is applied.
int CustomPatientID(const QString &CustomStrData) {
    return MainNumberOr(CustomValue(CustomStrData, QStringLiteral("PATIENTID")), -1);
}

// Shared by three ways of opening. PatientFirst only matters when there is a positive PatientID
// and the report has an ApplyPatient callback; otherwise the window just executes.
void OpenOrShow(const TMainReportOptions &Options, int PatientID, const QString &PatientName,
                bool PatientFirst) {
    // An open window ends the run here, so it keeps the patient it has and the one passed in is
    // not applied.
    if (ShowExistingWindow(Options.Class.ClassName))
        return;
    // The form may be destroyed while it executes. The QPointer turns null then, which the test
    // after Execute relies on; a plain pointer would dangle.
    QPointer<TfrmZOLTReportOptions> Form = Options.Class.Create();
    const bool WithPatient = PatientID > 0 && Options.ApplyPatient;
    if (WithPatient && PatientFirst)
        Options.ApplyPatient(Form, PatientID, PatientName);
    Form->Execute(nullptr);
    // Reached with a live form only: a null pointer means it is gone, and Releasing() rules out
    // one that is already on its way out.
    if (WithPatient && !PatientFirst && Form && !Form->Releasing())
        Options.ApplyPatient(Form, PatientID, PatientName);
}

// The base of the report wrappers: each run opens the report's options window its way.
class TMainReportWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    TMainReportWrapper(QString AItemID, QString ATitle, TOpenWay AWay)
        : FItemID(std::move(AItemID))
        , FTitle(std::move(ATitle))
        , FWay(AWay) {}

    // Looks the options up anew on each run, so a wrapper made before its report was registered
    // starts working once the registration is there, and stops after it is removed.
    void Execute(const QString &CustomStrData) override {
        const TMainReportOptions *Options = MainReportOptions(FItemID);
        if (!Options) {
            ShowMainNotAvailableYet(FTitle);
            return;
        }
        const int PatientID = CustomPatientID(CustomStrData);
        const QString PatientName = CustomValue(CustomStrData, QStringLiteral("PATIENTNAME"));
        switch (FWay) {
        case TOpenWay::Generic:
            Options->Class.GenericOpen(nullptr);
            return;
        case TOpenWay::OpenOrShow:
            // Passes -1 and an empty name on purpose: these reports ignore a patient in the custom
            // data, and the final true then has no effect.
            OpenOrShow(*Options, -1, QString(), true);
            return;
        case TOpenWay::PatientFirst:
            OpenOrShow(*Options, PatientID, PatientName, true);
            return;
        case TOpenWay::PatientAfter:
            OpenOrShow(*Options, PatientID, PatientName, false);
            return;
        case TOpenWay::PatientNew:
            // Without a patient there is nothing to keep apart, so the generic opening applies and
            // an open window may be reused.
            if (PatientID <= 0) {
                Options->Class.GenericOpen(nullptr);
                return;
            }
            // A letter per patient: an open one is not reused.
            TfrmZOLTReportOptions *Form = Options->Class.Create();
            // The patient goes in before Execute, and Form is not touched afterwards, so a plain
            // pointer is enough here. Form is declared without braces of its own, which compiles
            // only while this is the last case; a case added below needs a block around this one.
            if (Options->ApplyPatient)
                Options->ApplyPatient(Form, PatientID, PatientName);
            Form->Execute(nullptr);
            return;
        }
    }

private:
    // The key is kept rather than a pointer to the options, because the registry entry may move or
    // vanish between runs.
    QString FItemID;
    // Used only to name the report in the "not available yet" message.
    QString FTitle;
    TOpenWay FWay;
};

// The wrappers by the reports' names.
#define KV_MAIN_REPORT_WRAPPER(Name)                                                               \
    class Name final : public TMainReportWrapper {                                                 \
    public:                                                                                        \
        using TMainReportWrapper::TMainReportWrapper;                                              \
    };
// Each line makes a distinct type that adds no behaviour. The inherited constructor takes the ID,
// title and way in the order MakeWrapper passes them.
KV_MAIN_REPORT_WRAPPER(TDiagnosisListWrapper)
KV_MAIN_REPORT_WRAPPER(TNewPatientsWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientAgeBreakdownWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientCardsWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientFolderLabelsWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientMailingLabelsWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientMaritalStatusWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientListWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientSexGraphWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientsByInsuranceWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientZipcodeBreakdownWrapper)
KV_MAIN_REPORT_WRAPPER(TPharmacyListWrapper)
KV_MAIN_REPORT_WRAPPER(TProcedureListWrapper)
KV_MAIN_REPORT_WRAPPER(TReferListWrapper)
KV_MAIN_REPORT_WRAPPER(TReturnAddressLabelsWrapper)
KV_MAIN_REPORT_WRAPPER(TEmployerListReportWrapper)
KV_MAIN_REPORT_WRAPPER(TInsuranceGroupListWrapper)
KV_MAIN_REPORT_WRAPPER(TInsuranceListWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientChartNumberIndexWrapper)
KV_MAIN_REPORT_WRAPPER(TPatientsByEmployerReportWrapper)
KV_MAIN_REPORT_WRAPPER(TZipcodeListWrapper)
KV_MAIN_REPORT_WRAPPER(TExcuseWrapper)
#undef KV_MAIN_REPORT_WRAPPER

using TMakeWrapper = TInterfacePtr<IZOLTPlugInItemIntf> (*)(const QString &ItemID,
                                                            const QString &Title, TOpenWay Way);

// Each instance has the TMakeWrapper signature, so its address fits in a launch row.
template <class W>
TInterfacePtr<IZOLTPlugInItemIntf> MakeWrapper(const QString &ItemID, const QString &Title,
                                               TOpenWay Way) {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<W>(ItemID, Title, Way));
}

// The framework's generic wrapper over the options class, once the report has one.
TInterfacePtr<IZOLTPlugInItemIntf> MakeGenericWrapper(const QString &ItemID, const QString &Title,
                                                      TOpenWay) {
    // The class is looked up when the item is made, not when it runs: an item made before
    // registration stays the "not available yet" one. The way is ignored, so the Way of a row
    // using this function has no effect.
    if (const TMainReportOptions *Options = MainReportOptions(ItemID))
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTReportOptionsPlugInWrapper>(Options->Class));
    return MainNotAvailableYetFactory(Title)();
}

// A row is two pointers and an enum, with ID pointing at a string literal that lives as long as
// the program, so rows can be copied freely.
struct TLaunchRow {
    const char *ID;
    TOpenWay Way;
    TMakeWrapper Make;
};

using TWay = TOpenWay;
// clang-format off
const TLaunchRow Launches[] = {
    {"798C900E425A4E1D846297E704653E41", TWay::Generic, &MakeWrapper<TDiagnosisListWrapper>},
    {"D0D1EAF59805483E8187DF17ED1E40B0", TWay::OpenOrShow, &MakeWrapper<TNewPatientsWrapper>},
    {"3915CDBCBDE54A75A97472A96CB3BE2A", TWay::Generic, &MakeGenericWrapper}, // New Patient Form
    {"FC97CC60A3F5458A874B3F8388F21EC2", TWay::OpenOrShow, &MakeWrapper<TPatientAgeBreakdownWrapper>},
    {"A301B9A3868C4915B3A596F7CCB2F413", TWay::PatientFirst, &MakeWrapper<TPatientCardsWrapper>},
    {"BBF1CBBA1FA1496D9262304F97D9B3CF", TWay::PatientFirst, &MakeWrapper<TPatientFolderLabelsWrapper>},
    {"B8E8B40901114AC28E413F3D23CE9470", TWay::PatientFirst, &MakeWrapper<TPatientMailingLabelsWrapper>},
    {"820D40FE782F441096D65475F94AE443", TWay::OpenOrShow, &MakeWrapper<TPatientMaritalStatusWrapper>},
    {"CCD0F64A11C14383891E2E09B9686DB5", TWay::PatientAfter, &MakeWrapper<TPatientListWrapper>},
    {"ACF7042118F24C498F812D16F9F19B6B", TWay::OpenOrShow, &MakeWrapper<TPatientSexGraphWrapper>},
    {"0D93B64EAE3A4F19AE029B5F56E713DD", TWay::OpenOrShow, &MakeWrapper<TPatientsByInsuranceWrapper>},
    {"2B345FDD865444CA8B942C2968AAE6B0", TWay::OpenOrShow, &MakeWrapper<TPatientZipcodeBreakdownWrapper>},
    {"8A80A7A4E08D4E8FA5A023EC6FFB6F66", TWay::Generic, &MakeWrapper<TPharmacyListWrapper>},
    {"33A463F2FE5245A59EA54144FE538D6D", TWay::Generic, &MakeWrapper<TProcedureListWrapper>},
    {"91A3B28F7E584F068AAF1C76B0C30749", TWay::Generic, &MakeGenericWrapper}, // Sign-in Sheet
    {"C1F645FFCEE8452D9EF1D3E52CC72643", TWay::Generic, &MakeWrapper<TReferListWrapper>},
    {"453DB154FD2A44C4B9EC22623EB815F1", TWay::OpenOrShow, &MakeWrapper<TReturnAddressLabelsWrapper>},
    {"E5AD01A87E5F47CBAC1E28C43AB9762F", TWay::Generic, &MakeWrapper<TEmployerListReportWrapper>},
    {"1285C9AEDB4448CB9E6349D99AC22C8C", TWay::Generic, &MakeWrapper<TInsuranceGroupListWrapper>},
    {"0919663A490947CD9059F66706CBE1D4", TWay::Generic, &MakeWrapper<TInsuranceListWrapper>},
    {"D422DC711B42417B85E5A19BEDD9C633", TWay::Generic, &MakeWrapper<TPatientChartNumberIndexWrapper>},
    {"EAD5418D44694109BDA06E549D209A4A", TWay::Generic, &MakeWrapper<TPatientsByEmployerReportWrapper>},
    {"CDD5748D86B0445CBC6917B0775B6C6F", TWay::Generic, &MakeWrapper<TZipcodeListWrapper>},
    {"B1D6E3FA10854144AF9056A612FFC9AD", TWay::PatientNew, &MakeWrapper<TExcuseWrapper>},
    {"79F31A086E1D4E1BA2B62B9C68630BE4", TWay::Generic, &MakeGenericWrapper}, // Meaningful Use Report
};
// clang-format on

} // namespace

// A second registration under the same ID replaces the first. Inserting may also move entries,
// which invalidates pointers returned by MainReportOptions.
void RegisterMainReportOptions(const QString &ItemID, TMainReportOptions Options) {
    OptionsRegistry().insert(ItemID, std::move(Options));
}

// An unknown ID is ignored. Removal goes by ID alone, whoever registered it.
void UnregisterMainReportOptions(const QString &ItemID) {
    OptionsRegistry().remove(ItemID);
}

// Returns null for an unregistered ID. The pointer leads into the registry itself, so use it at
// once and do not keep it across a registration or removal.
const TMainReportOptions *MainReportOptions(const QString &ItemID) {
    const auto Found = OptionsRegistry().constFind(ItemID);
    return Found == OptionsRegistry().constEnd() ? nullptr : &Found.value();
}

// The comparison is exact: the table's IDs are 32 upper-case hex digits without dashes, and an ID
// in lower case or with braces matches no row.
TZOLTPlugInFactoryProc MainReportFactory(const QString &ItemID, const QString &Title) {
    for (const TLaunchRow &Row : Launches)
        if (ItemID == QLatin1String(Row.ID))
            return [ItemID, Title, Row] { return Row.Make(ItemID, Title, Row.Way); };
    return MainNotAvailableYetFactory(Title);
}

namespace {
// The server-made reports whose windows the shared library holds.
template <class T> TMainReportOptions ListReportOptions() {
    // The empty braces leave ApplyPatient unset, so these windows open without being given a
    // patient.
    return {TfrmZOLTReportOptions::ClassOf<T>(), {}};
}
// Paired by position with the Options array in the registrar below: index 4, "ACF7...", belongs to
// TfrmPatientSexGraphOptions. Insert, remove or reorder in both places alike, or an ID opens
// another report's window.
const char *const ListReportItems[] = {
    "798C900E425A4E1D846297E704653E41", "E5AD01A87E5F47CBAC1E28C43AB9762F",
    "0919663A490947CD9059F66706CBE1D4", "C1F645FFCEE8452D9EF1D3E52CC72643",
    "ACF7042118F24C498F812D16F9F19B6B", "CDD5748D86B0445CBC6917B0775B6C6F",
    "D422DC711B42417B85E5A19BEDD9C633", "33A463F2FE5245A59EA54144FE538D6D",
    "8A80A7A4E08D4E8FA5A023EC6FFB6F66", "EAD5418D44694109BDA06E549D209A4A",
    "1285C9AEDB4448CB9E6349D99AC22C8C", "79F31A086E1D4E1BA2B62B9C68630BE4"};
const TZOLTPlugInRegistrar ListReportOptionsRegistrar(
    [] {
        const TMainReportOptions Options[] = {
            ListReportOptions<TfrmDiagnosisListOptions>(),
            ListReportOptions<TfrmEmployerListOptions>(),
            ListReportOptions<TfrmInsuranceListOptions>(),
            ListReportOptions<TfrmReferListOptions>(),
            ListReportOptions<TfrmPatientSexGraphOptions>(),
            ListReportOptions<TfrmZipcodeListOptions>(),
            ListReportOptions<TfrmPatientChartNumberIndexOptions>(),
            ListReportOptions<TfrmProcedureListOptions>(),
            ListReportOptions<TfrmPharmacyListOptions>(),
            ListReportOptions<TfrmPatientsByEmployerOptions>(),
            ListReportOptions<TfrmInsuranceGroupListOptions>(),
            ListReportOptions<TfrmMeaningfulUseReportOptions>()};
        // The bound comes from Options, so the ID array must hold at least as many entries.
        for (std::size_t I = 0; I < std::size(Options); ++I)
            RegisterMainReportOptions(QLatin1String(ListReportItems[I]), Options[I]);
    },
    [] {
        for (const char *ItemID : ListReportItems)
            UnregisterMainReportOptions(QLatin1String(ItemID));
    });

// The front desk's forms; the excuse letter takes the patient of a patient context.
constexpr char NewPatientFormItem[] = "3915CDBCBDE54A75A97472A96CB3BE2A";
// These IDs must equal the ones in the launch table character for character, or the options sit
// under a key that no row looks up.
constexpr char SigninSheetItem[] = "91A3B28F7E584F068AAF1C76B0C30749";
constexpr char ExcuseItem[] = "B1D6E3FA10854144AF9056A612FFC9AD";
const TZOLTPlugInRegistrar FrontDeskFormsRegistrar(
    [] {
        RegisterMainReportOptions(QLatin1String(NewPatientFormItem),
                                  ListReportOptions<TfrmNewPatientFormOptions>());
        RegisterMainReportOptions(QLatin1String(SigninSheetItem),
                                  ListReportOptions<TfrmSigninSheetOptions>());
        RegisterMainReportOptions(
            QLatin1String(ExcuseItem),
            {TfrmZOLTReportOptions::ClassOf<TfrmExcuseOptions>(),
             [](TfrmZOLTReportOptions *Form, int PatientID, const QString &PatientName) {
                 // The cast has no runtime check. It holds because the form comes from the class
                 // registered in this same entry, so class and callback must change together.
                 static_cast<TfrmExcuseOptions *>(Form)->SetPatient(PatientID, PatientName);
             }});
    },
    [] {
        for (const char *ItemID : {NewPatientFormItem, SigninSheetItem, ExcuseItem})
            UnregisterMainReportOptions(QLatin1String(ItemID));
    });

// The patient statistics counted on the client.
const char *const PatientStatisticsItems[] = {
    "D0D1EAF59805483E8187DF17ED1E40B0", "FC97CC60A3F5458A874B3F8388F21EC2",
    "2B345FDD865444CA8B942C2968AAE6B0", "820D40FE782F441096D65475F94AE443",
    "CCD0F64A11C14383891E2E09B9686DB5", "0D93B64EAE3A4F19AE029B5F56E713DD"};
// Pairs IDs and options by position, as the list reports do; index 4, "CCD0...", is the patient
// list, the one entry here with a callback.
const TZOLTPlugInRegistrar PatientStatisticsRegistrar(
    [] {
        const TMainReportOptions Options[] = {
            ListReportOptions<TfrmNewPatientsOptions>(),
            ListReportOptions<TfrmPatientAgeBreakdownOptions>(),
            ListReportOptions<TfrmPatientZipcodeBreakdownOptions>(),
            ListReportOptions<TfrmPatientMaritalStatusGraph>(),
            {TfrmZOLTReportOptions::ClassOf<TfrmPatientListOptions>(),
             [](TfrmZOLTReportOptions *Form, int PatientID, const QString &) {
                 // Only the ID is passed on; the name is not used. The report's row says
                 // PatientAfter, so this runs on a window that has already been executed.
                 static_cast<TfrmPatientListOptions *>(Form)
                     ->fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
             }},
            ListReportOptions<TfrmPatientsByInsuranceOptions>()};
        for (std::size_t I = 0; I < std::size(Options); ++I)
            RegisterMainReportOptions(QLatin1String(PatientStatisticsItems[I]), Options[I]);
    },
    [] {
        for (const char *ItemID : PatientStatisticsItems)
            UnregisterMainReportOptions(QLatin1String(ItemID));
    });
} // namespace

void TReportPerformanceIssueWrapper::Execute(const QString &) {
    {
        // The inner block ends the client's life before the message box opens, so it is not held
        // while the user reads. If the call throws, the success message is never shown.
        const TProfilingSvcClient Client;
        Client.ProfilingSvc()->ReportPerformanceIssue();
    }
    AppMsgBox(
        MrpText("Report Performance Issue"), MrpText("Performance Issue Successfully Reported"),
        MrpText("You have made a note for our technical support team detailing the exact date "
                "and time you were having a problem.  The technical support team will be able "
                "to use this information to help track the source of performance problems.") +
            QStringLiteral("\n\n") + MrpText("Thanks for your help!"),
        QString(), QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1,
        0, ZOLTSoundOn(), nullptr);
}

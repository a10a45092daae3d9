/*
 * Builds the code and caption pairs of the pregnancy record in two ways. Eight lists are objects
 * whose constructors register their items; TPregnancyConsts owns them and PregnancyConsts hands
 * out the single instance. The remaining choices have no object: their functions pass literal
 * pairs to FillChoices, which rewrites the caller's two string lists on each call. Captions of the
 * objects are looked up once, when the instance is first asked for, so a translator has to be
 * installed before that; those of FillChoices are looked up afresh each time.
 */
#include "uPregnancyInclude.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

// The English text is also the lookup key within the "uPregnancyInclude" context, so rewording a
// caption detaches it from its translation. Qt returns the text itself when it finds no
// translation.
QString PregnancyCaption(const char *Text) {
    return QCoreApplication::translate("uPregnancyInclude", Text);
}

// One row of a drop-down. The pointers refer to literals, so rows can be copied freely and own
// nothing.
struct TPregnancyChoice {
    const char *Code;
    const char *Caption;
};

// The blank entry: an empty code and caption.
constexpr TPregnancyChoice Blank{"", ""};

// Index i of Vals and index i of Desc always describe the same choice, which is how a caller gets
// from a picked caption back to its code. The two arguments must be different lists, or codes and
// captions would end up interleaved in one.
void FillChoices(TStrings &Vals, TStrings &Desc, std::initializer_list<TPregnancyChoice> Choices) {
    Vals.Clear();
    Desc.Clear();
    for (const TPregnancyChoice &Choice : Choices) {
        Vals.Add(QLatin1String(Choice.Code));
        // An empty caption skips the translator and still adds an entry; leaving it out would
        // shift the later captions against their codes.
        Desc.Add(*Choice.Caption ? PregnancyCaption(Choice.Caption) : QString());
    }
}

} // namespace

// Items are added in the order the members are declared in the class, because C++ initialises
// members in that order whatever the order written here. Reordering the declarations therefore
// reorders the drop-down. The number given to the base equals the number of items added, here and
// in the lists below, so adding an item means raising it too.
TPregnancyDeliveryTypes::TPregnancyDeliveryTypes()
    : TZOLTConstListStr(6)
    , Vaginal(AddItem(QStringLiteral("V"), PregnancyCaption("Vaginal")))
    , CSection(AddItem(QStringLiteral("C"), PregnancyCaption("C-Section")))
    , Forceps(AddItem(QStringLiteral("F"), PregnancyCaption("Forceps")))
    , Vacuum(AddItem(QStringLiteral("U"), PregnancyCaption("Vacuum")))
    , SAB(AddItem(QStringLiteral("S"), PregnancyCaption("Spontaneous Miscarriage or Abortion")))
    , EAB(AddItem(QStringLiteral("E"), PregnancyCaption("Elective Abortion"))) {}

TPregnancyDeliveryTypes::~TPregnancyDeliveryTypes() = default;

// Codes have a meaning only within their own list: "S" is Spinal here but a miscarriage among the
// delivery types, and "E" is Epidural here but Elective Abortion there.
TPregnancyAnesthesiaTypes::TPregnancyAnesthesiaTypes()
    : TZOLTConstListStr(6)
    , General(AddItem(QStringLiteral("G"), PregnancyCaption("General")))
    , Spinal(AddItem(QStringLiteral("S"), PregnancyCaption("Spinal")))
    , Epidural(AddItem(QStringLiteral("E"), PregnancyCaption("Epidural")))
    , None(AddItem(QStringLiteral("N"), PregnancyCaption("None")))
    , Local(AddItem(QStringLiteral("L"), PregnancyCaption("Local")))
    , Other(AddItem(QStringLiteral("O"), PregnancyCaption("Other"))) {}

TPregnancyAnesthesiaTypes::~TPregnancyAnesthesiaTypes() = default;

TPregnancyPresentation::TPregnancyPresentation()
    : TZOLTConstListStr(3)
    , Breech(AddItem(QStringLiteral("B"), PregnancyCaption("Breech")))
    , Vertex(AddItem(QStringLiteral("V"), PregnancyCaption("Vertex")))
    , Tr(AddItem(QStringLiteral("T"), PregnancyCaption("TR"))) {}

TPregnancyPresentation::~TPregnancyPresentation() = default;

TPregnancyLMP::TPregnancyLMP()
    : TZOLTConstListStr(3)
    , Definite(AddItem(QStringLiteral("D"), PregnancyCaption("Definite")))
    , Approx(AddItem(QStringLiteral("A"), PregnancyCaption("Approx")))
    , Unknown(AddItem(QStringLiteral("U"), PregnancyCaption("Unknown"))) {}

TPregnancyLMP::~TPregnancyLMP() = default;

TPregnancyPostpartumDisposition::TPregnancyPostpartumDisposition()
    : TZOLTConstListStr(6)
    , HomeWithMother(AddItem(QStringLiteral("H"), PregnancyCaption("Home with Mother")))
    , Transfer(AddItem(QStringLiteral("T"), PregnancyCaption("Transfer")))
    , StillBirth(AddItem(QStringLiteral("S"), PregnancyCaption("Still Birth")))
    , InHospital(AddItem(QStringLiteral("I"), PregnancyCaption("In Hospital")))
    , NeonatalDeath(AddItem(QStringLiteral("N"), PregnancyCaption("Neonatal Death")))
    , Other(AddItem(QStringLiteral("O"), PregnancyCaption("Other"))) {}

TPregnancyPostpartumDisposition::~TPregnancyPostpartumDisposition() = default;

// "B" belongs to Bottle, so Breast is stored as "R"; mixing them up would swap the meaning of
// saved records.
TPregnancyPostpartumFeeding::TPregnancyPostpartumFeeding()
    : TZOLTConstListStr(2)
    , Breast(AddItem(QStringLiteral("R"), PregnancyCaption("Breast")))
    , Bottle(AddItem(QStringLiteral("B"), PregnancyCaption("Bottle"))) {}

TPregnancyPostpartumFeeding::~TPregnancyPostpartumFeeding() = default;

// Fixed texts, not translated.
TPregnancySex::TPregnancySex()
    : TZOLTConstListStr(2)
    , Male(AddItem(QStringLiteral("M"), QStringLiteral("Male")))
    , Female(AddItem(QStringLiteral("F"), QStringLiteral("Female"))) {}

TPregnancySex::~TPregnancySex() = default;

TPregnancyLabor::TPregnancyLabor()
    : TZOLTConstListStr(4)
    , None(AddItem(QStringLiteral("N"), QStringLiteral("None")))
    , Spontaneous(AddItem(QStringLiteral("S"), QStringLiteral("Spontaneous")))
    , Induced(AddItem(QStringLiteral("I"), QStringLiteral("Induced")))
    , Augmented(AddItem(QStringLiteral("A"), QStringLiteral("Augmented"))) {}

TPregnancyLabor::~TPregnancyLabor() = default;

// Each list is complete before the next is made, and the unique_ptr members free them in the
// reverse order.
TPregnancyConsts::TPregnancyConsts()
    : DeliveryTypes(std::make_unique<TPregnancyDeliveryTypes>())
    , AnesthesiaTypes(std::make_unique<TPregnancyAnesthesiaTypes>())
    , Presentation(std::make_unique<TPregnancyPresentation>())
    , LMP(std::make_unique<TPregnancyLMP>())
    , Disposition(std::make_unique<TPregnancyPostpartumDisposition>())
    , Feeding(std::make_unique<TPregnancyPostpartumFeeding>())
    , Sex(std::make_unique<TPregnancySex>())
    , Labor(std::make_unique<TPregnancyLabor>()) {}

TPregnancyConsts::~TPregnancyConsts() = default;

// The local static is built by the first call, and C++ makes that construction happen once even if
// several threads arrive together.
TPregnancyConsts &PregnancyConsts() {
    static TPregnancyConsts Instance;
    return Instance;
}

// The code is one character, so the two-letter group AB is stored as "C".
void FillBloodTypeList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"A", "A"}, {"B", "B"}, {"C", "AB"}, {"O", "O"}});
}

void FillHIVResultList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"P", "Positve"}, {"N", "Negative"}, {"D", "Declined"}});
}

// The codes are digits in text form, not numbers, and say nothing of the caption: "4" stands for
// AC.
void FillHgbElectrophoresisList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc,
                {{"1", "AA"},
                 {"2", "AS"},
                 {"3", "SS"},
                 {"4", "AC"},
                 {"5", "SC"},
                 {"6", "AF"},
                 {"7", "^A2"}});
}

void FillAmnioticFluidResultList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {Blank, {"N", "Normal"}, {"A", "Abnormal"}});
}

void FillExamFindingList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {Blank, {"N", "Normal"}, {"A", "Abnormal"}});
}

void FillAdnexaList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"N", "Normal"}, {"M", "Mass"}});
}

void FillDiagonalConjugateList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"R", "Reached"}, {"X", "No"}});
}

void FillSpinesList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"G", "Average"}, {"P", "Prominent"}, {"B", "Blunt"}});
}

// "N" is taken by Normal, which leaves "O" for Narrow.
void FillSubpubicArchList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"N", "Normal"}, {"W", "Wide"}, {"O", "Narrow"}});
}

void FillGynecoidPelvicTypeList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"Y", "Yes"}, {"X", "No"}});
}

void FillAppointmentIntervalUnitList(TStrings &Vals, TStrings &Desc) {
    FillChoices(Vals, Desc, {{"D", "Days"}, {"W", "Weeks"}});
}

void FillPresentationList(TStrings &Vals, TStrings &Desc) {
    PregnancyConsts().Presentation->FillList(Vals, Desc);
    // The blank goes in after the fill, so that it stands first and the codes read "", "B", "V",
    // "T". Both lists need it, or each caption would sit one place away from its code.
    Vals.Insert(0, QString());
    Desc.Insert(0, QString());
}

void FillUrineDipstickList(TStrings &Vals, TStrings &Desc) {
    FillChoices(
        Vals, Desc,
        {Blank, {"0", "Neg"}, {"1", "+1"}, {"2", "+2"}, {"3", "+3"}, {"4", "+4"}, {"-1", "Trace"}});
}

// Turns the stored integer back into the caption that FillUrineDipstickList offers for it.
QString UrineDipstickCaption(int Value) {
    switch (Value) {
    case -1:
        return PregnancyCaption("Trace");
    case 0:
        return PregnancyCaption("Neg");
    case 1:
    case 2:
    case 3:
    case 4:
        // The digit is put behind a plus sign, so 3 gives "+3".
        return QStringLiteral("+%1").arg(Value);
    default:
        return QString::number(Value);
    }
}

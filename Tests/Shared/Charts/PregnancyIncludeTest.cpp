// The pregnancy record's code lists: each list's codes and captions in the order of the
// drop-downs, the captions of unknown codes, the fill procedures' parallel lists and the urine
// captions.
#include "uPregnancyInclude.h"

#include "QStringPrinting.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Code=caption, in order.
QStringList Pairs(const TStrings &Vals, const TStrings &Desc) {
    QStringList pairs;
    // A difference in length is reported here, while the loop stops at the shorter list, so the
    // pairs that do exist are still returned and printed.
    EXPECT_EQ(Vals.GetCount(), Desc.GetCount());
    for (int i = 0; i < Vals.GetCount() && i < Desc.GetCount(); ++i)
        pairs << Vals.Get(i) + u'=' + Desc.Get(i);
    return pairs;
}

// A fill that only appended would be caught twice over: for the three HIV results the stale entry
// and two runs would leave seven codes against six captions.
QStringList Filled(const std::function<void(TStrings &, TStrings &)> &fill) {
    TStringList vals, desc;
    // Each fill clears both lists first: what stood there, and the fill before.
    vals.Add(QStringLiteral("stale"));
    fill(vals, desc);
    fill(vals, desc);
    return Pairs(vals, desc);
}

// Adapts a constant list to the same double fill that the free procedures go through.
QStringList Listed(const TZOLTConstListStr &list) {
    return Filled([&](TStrings &vals, TStrings &desc) { list.FillList(vals, desc); });
}

} // namespace

TEST(PregnancyInclude, TheListsHoldTheirCodesAndCaptionsInDropDownOrder) {
    const TPregnancyConsts &consts = PregnancyConsts();
    struct TCase {
        const char *List;
        // A reference, so the case looks at the shared list itself and not at a copy of it.
        const TZOLTConstListStr &Items;
        QStringList Expected;
    };
    const TCase cases[] = {
        {"delivery types",
         *consts.DeliveryTypes,
         {"V=Vaginal", "C=C-Section", "F=Forceps", "U=Vacuum",
          "S=Spontaneous Miscarriage or Abortion", "E=Elective Abortion"}},
        {"anesthesia",
         *consts.AnesthesiaTypes,
         {"G=General", "S=Spinal", "E=Epidural", "N=None", "L=Local", "O=Other"}},
        {"presentation", *consts.Presentation, {"B=Breech", "V=Vertex", "T=TR"}},
        {"LMP", *consts.LMP, {"D=Definite", "A=Approx", "U=Unknown"}},
        {"disposition",
         *consts.Disposition,
         {"H=Home with Mother", "T=Transfer", "S=Still Birth", "I=In Hospital", "N=Neonatal Death",
          "O=Other"}},
        {"feeding", *consts.Feeding, {"R=Breast", "B=Bottle"}},
        {"sex", *consts.Sex, {"M=Male", "F=Female"}},
        {"labor", *consts.Labor, {"N=None", "S=Spontaneous", "I=Induced", "A=Augmented"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.List);
        EXPECT_EQ(Listed(c.Items), c.Expected);
        // Count is compared apart from the filled lists, since it is answered by the list object
        // and not by FillList.
        EXPECT_EQ(c.Items.Count(), c.Expected.size());
    }
    // The members are the items their codes name.
    EXPECT_EQ(consts.LMP->GetItemByID(QStringLiteral("D")), consts.LMP->Definite);
    EXPECT_EQ(consts.Feeding->Breast->ID, "R");
    EXPECT_EQ(consts.DeliveryTypes->Vacuum->ID, "U");
    // A second call gives the same object, so references and item pointers taken from it may be
    // kept and compared by address.
    EXPECT_EQ(&PregnancyConsts(), &consts);
}

TEST(PregnancyInclude, AnEmptyOrForeignCodeIsUnknown) {
    const TPregnancyConsts &consts = PregnancyConsts();
    // The lower-case "v" stands for the case rule: "V" is Vaginal, but "v" matches nothing. The
    // empty code is looked up like any other and has no item in these two lists.
    for (const QString &code : {QString(), QStringLiteral("X"), QStringLiteral("v")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(consts.DeliveryTypes->GetItemName(code), "Unknown");
        EXPECT_EQ(consts.AnesthesiaTypes->GetItemName(code), "Unknown");
        // The two lookups fail differently: the name falls back to "Unknown", while the item is
        // null and has to be tested before use.
        EXPECT_EQ(consts.DeliveryTypes->GetItemByID(code), nullptr);
    }
    // Codes have a meaning only within their list: "E" is Epidural here and Elective Abortion
    // among the delivery types.
    EXPECT_EQ(consts.AnesthesiaTypes->GetItemName(QStringLiteral("E")), "Epidural");
}

TEST(PregnancyInclude, TheFillProceduresGiveTheirChoicesInStep) {
    struct TCase {
        const char *Procedure;
        void (*Fill)(TStrings &, TStrings &);
        QStringList Expected;
    };
    // A pair written "=" is a choice with an empty code and an empty caption, offered first where
    // a list has one. The code need not resemble its caption, as with C for AB. The dipstick list
    // keeps -1 for Trace at its end, after 4, so its order is not numeric.
    const TCase cases[] = {
        {"blood type", FillBloodTypeList, {"A=A", "B=B", "C=AB", "O=O"}},
        {"HIV", FillHIVResultList, {"P=Positve", "N=Negative", "D=Declined"}},
        {"HGB electrophoresis",
         FillHgbElectrophoresisList,
         {"1=AA", "2=AS", "3=SS", "4=AC", "5=SC", "6=AF", "7=^A2"}},
        {"amniotic fluid", FillAmnioticFluidResultList, {"=", "N=Normal", "A=Abnormal"}},
        {"exam finding", FillExamFindingList, {"=", "N=Normal", "A=Abnormal"}},
        {"adnexa", FillAdnexaList, {"N=Normal", "M=Mass"}},
        {"diagonal conjugate", FillDiagonalConjugateList, {"R=Reached", "X=No"}},
        {"spines", FillSpinesList, {"G=Average", "P=Prominent", "B=Blunt"}},
        {"subpubic arch", FillSubpubicArchList, {"N=Normal", "W=Wide", "O=Narrow"}},
        {"gynecoid pelvic type", FillGynecoidPelvicTypeList, {"Y=Yes", "X=No"}},
        {"appointment interval", FillAppointmentIntervalUnitList, {"D=Days", "W=Weeks"}},
        {"presentation", FillPresentationList, {"=", "B=Breech", "V=Vertex", "T=TR"}},
        {"urine dipstick",
         FillUrineDipstickList,
         {"=", "0=Neg", "1=+1", "2=+2", "3=+3", "4=+4", "-1=Trace"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Procedure);
        EXPECT_EQ(Filled(c.Fill), c.Expected);
    }
}

// The scale runs from -1 to 4, and -2 and 5 are the first values beyond it on either side. A value
// outside is shown as a bare number, so 4 gives "+4" but 5 gives "5", without the sign.
TEST(PregnancyInclude, AUrineValueOutsideTheScaleShowsItsNumber) {
    const std::pair<int, const char *> cases[] = {{-1, "Trace"}, {0, "Neg"}, {1, "+1"}, {4, "+4"},
                                                  {7, "7"},      {-2, "-2"}, {5, "5"}};
    for (const auto &[value, caption] : cases)
        EXPECT_EQ(UrineDipstickCaption(value), QLatin1String(caption)) << value;
}

/*
 * Builds the fixed artwork of the claim form on a report band: title, captions, relation words,
 * section letters and ruling. The layout is kept in millimetres, mostly in tables, and ArtIn
 * converts it to inches as each control is made. AddADAArtwork walks those tables and leaves the
 * creation of labels and rules to AdaLabel and AdaRule. The on/off switch lives behind
 * ADADrawArtwork; AddADAArtwork does not consult it, so that decision lies with the caller.
 */
#include "uADAArtwork.h"

#include "Report/QuickRpt.h"

#include <QString>

#include <string_view>
#include <tuple>

namespace {

// Millimetres to inches, the unit the controls are placed in: the full rule width of 203.2 mm
// becomes 8.0.
double ArtIn(double MM) {
    return MM / 25.4;
}

// Left, Top and Width are millimetres. Top is not the printed position: AddADAArtwork takes 3 mm
// off it, so "Provider ID" with Top 18.9 prints at 15.9. Text is read as Latin-1, so a character
// outside that set would come out as several wrong ones.
struct TAdaCaption {
    const char *Text;
    double Left;
    double Top;
    double Width;
};

// The box captions, in Arial 6 pt, each just above its box's data.
// clang-format off
const TAdaCaption AdaCaptions[] = {
    {"1. Dentist's pre-treatment estimate", 10.0, 8.3, 48.0},
    {"Dentist's statement of actual services", 10.0, 13.6, 48.0},
    {"Provider ID", 10.0, 18.9, 22.0},
    {"2. Medicaid Claim", 67.0, 8.6, 16.0},
    {"EPSDT", 67.0, 13.6, 16.0},
    {"Prior Authorization #", 84.9, 12.4, 22.0},
    {"Patient ID #", 70.0, 19.9, 14.0},
    {"3. Carrier name and Address", 108.0, 6.6, 60.0},
    {"4. Patient name (first, middle, last)", 5.3, 27.3, 62.0},
    {"5. Relation to insured", 77.3, 23.0, 30.0},
    {"6. Sex", 111.1, 26.3, 14.0}, {"M", 116.0, 31.0, 3.0}, {"F", 124.0, 31.0, 3.0},
    {"7. Patient birthdate", 130.2, 27.3, 28.0},
    {"8. If full time student, school / city", 163.0, 27.3, 38.0},
    {"9. Employee/subscriber name and mailing address", 8.5, 36.6, 60.0},
    {"10. Subscriber I.D. number", 75.9, 43.0, 31.0},
    {"11. Subscriber birthdate", 109.3, 43.0, 29.0},
    {"12. Employer name / address", 140.5, 36.6, 27.0},
    {"13. Group number", 168.8, 36.6, 30.0},
    {"14. Is patient covered by another plan of benefits?", 5.3, 52.0, 60.0},
    {"Dental?", 30.0, 56.7, 12.0}, {"Medical?", 30.0, 61.7, 12.0},
    {"Yes", 48.5, 56.7, 6.0}, {"No", 59.5, 56.7, 6.0},
    {"15-a. Name and address of carrier(s)", 68.8, 52.0, 42.0},
    {"15-b. Group no.(s)", 129.1, 55.3, 22.0},
    {"16. Name and address of other employer(s)", 154.5, 52.0, 42.0},
    {"17-A. Employee/subscriber name ", 5.3, 68.2, 62.0},
    {"17-B. Subscriber I.D. number", 74.1, 68.2, 30.0},
    {"17-C. Subscriber birthdate", 114.6, 68.2, 28.0},
    {"18. Relation to patient", 155.3, 66.0, 40.0},
    {"19. I have reviewed the following treatment plan and fees.", 3.2, 80.8, 96.0},
    {"Signed (Patient, or parent if minor)", 3.2, 87.4, 60.0}, {"Date", 77.0, 87.4, 20.0},
    {"20. I hereby authorize payment directly to the below named dental entity.", 108.2, 80.8, 92.0},
    {"Signed (Insured person)", 108.2, 87.4, 60.0}, {"Date", 175.4, 87.4, 20.0},
    {"21. Name of Billing Dentist or Dental Entity", 7.4, 97.0, 80.0},
    {"22. Address where payment should be remitted", 7.4, 105.2, 80.0},
    {"23. City, State, Zip", 7.4, 113.6, 80.0},
    {"24. Dentist Soc. Sec. or T.I.N.", 7.4, 122.2, 37.0},
    {"25. Dentist license no.", 46.8, 122.2, 30.0},
    {"26. Dentist phone no.", 78.8, 122.2, 26.0},
    {"No", 133.5, 97.0, 5.0}, {"Yes", 139.2, 97.0, 5.0},
    {"30. Occupational?", 108.2, 100.4, 24.0},
    {"31. Auto accident?", 108.2, 108.8, 24.0},
    {"32. Other accident?", 108.2, 117.3, 24.0},
    {"33. Initial prosthesis?", 108.2, 125.8, 24.0},
    {"34. Reason for replacement / Date of prior placement", 144.5, 127.5, 58.0},
    {"35. Orthodontics?", 108.2, 136.1, 24.0},
    {"Date placed / Months remaining", 150.0, 132.0, 50.0},
    {"27. First visit date", 5.8, 131.3, 28.0},
    {"28. Place of treatment", 35.7, 131.3, 26.0},
    {"Office", 35.0, 140.0, 7.0}, {"Hosp.", 41.0, 140.0, 7.0}, {"ECF", 47.8, 140.0, 6.0},
    {"Other", 53.6, 140.0, 7.0},
    {"29. Radiographs or models enclosed?", 71.0, 131.3, 40.0},
    {"No", 86.6, 140.0, 5.0}, {"Yes", 92.2, 140.0, 5.0}, {"How many?", 98.0, 140.0, 12.0},
    {"36. Identify missing teeth with \"X\"", 0.5, 143.5, 38.0},
    {"37. Examination and treatment plan - List in order from tooth no. 1 through tooth no. 32", 38.4, 145.0, 122.0},
    {"Tooth", 38.4, 148.4, 9.0}, {"Surface", 47.4, 148.4, 20.0},
    {"Description of service (including x-rays, prophylaxis, materials used)", 68.8, 148.4, 60.0},
    {"Date", 129.9, 148.4, 15.0}, {"Procedure", 145.3, 148.4, 15.0},
    {"Fee", 162.2, 148.4, 17.0},
    {"38. Remarks for unusual services", 2.1, 215.2, 80.0},
    {"39. I hereby certify that the procedures as indicated by date are in progress (for procedures that require multiple visits) or have been completed and that the fees submitted are the actual fees I have charged and intend to collect for those procedures.", 6.3, 230.0, 130.0},
    {"Signed (Treating Dentist)", 6.3, 242.4, 60.0}, {"License number", 88.1, 242.4, 27.0},
    {"Date", 118.8, 242.4, 22.0},
    {"40. Address where treatment was performed", 6.3, 255.9, 65.0},
    {"City", 75.1, 255.9, 40.0}, {"State", 117.5, 255.9, 8.0}, {"Zip", 126.5, 255.9, 17.0},
    {"41. Total Fee Charged", 142.0, 238.7, 20.0},
    {"42. Payment by other plan", 142.0, 244.0, 20.0}, {"Max. Allowable", 142.0, 249.1, 20.0},
    {"Deductible", 142.0, 253.6, 20.0}, {"Carrier %", 142.0, 258.3, 20.0},
    {"Carrier pays", 142.0, 262.0, 20.0}, {"Patient pays", 142.0, 266.3, 20.0},
};

// Horizontal rules (top, from, to) and vertical rules (left, from, to), millimetres.
const double AdaHorizontal[][3] = {
    {20.0, 0.0, 203.2}, {33.0, 0.0, 203.2}, {48.8, 0.0, 203.2}, {62.6, 0.0, 203.2},
    {76.4, 0.0, 203.2}, {93.4, 0.0, 203.2}, {101.8, 0.0, 203.2}, {110.3, 0.0, 203.2},
    {118.8, 0.0, 203.2}, {128.0, 0.0, 203.2}, {140.2, 0.0, 106.0}, {138.1, 106.0, 203.2}, {141.8, 38.4, 203.2},
    {150.6, 38.4, 180.0}, {211.9, 0.0, 203.2}, {226.6, 0.0, 203.2}, {251.9, 0.0, 141.0},
    {262.3, 0.0, 141.0},
};
// The two rules at 4.2 run along the right edge of the letter strips: 20.6 to 76.4 is 55.8 long
// and 93.4 to 138.1 is 44.7, the same tops and heights that AddADAArtwork gives to Strip. Move one
// and the other has to follow.
const double AdaVertical[][3] = {
    {4.2, 20.6, 76.4}, {4.2, 93.4, 138.1}, {60.0, 0.0, 20.0}, {106.0, 0.0, 33.0},
    {74.0, 20.0, 33.0}, {110.0, 20.0, 33.0}, {128.0, 20.0, 33.0}, {160.0, 20.0, 33.0},
    {73.0, 33.0, 48.8}, {107.0, 33.0, 48.8}, {138.0, 33.0, 48.8}, {167.0, 33.0, 48.8},
    {66.0, 48.8, 62.6}, {127.0, 48.8, 62.6}, {153.0, 48.8, 62.6}, {72.0, 62.6, 76.4},
    {112.0, 62.6, 76.4}, {150.0, 62.6, 76.4}, {105.0, 76.4, 93.4}, {106.0, 93.4, 140.2},
    {38.4, 140.2, 211.9}, {47.0, 141.8, 211.9}, {68.0, 141.8, 211.9}, {129.5, 141.8, 211.9},
    {145.0, 141.8, 211.9}, {162.0, 141.8, 211.9}, {180.0, 141.8, 211.9}, {141.0, 226.6, 269.3},
    {87.5, 243.0, 251.9}, {118.0, 243.0, 251.9}, {74.5, 251.9, 262.3}, {117.0, 251.9, 262.3},
    {126.0, 251.9, 262.3}, {33.0, 128.0, 140.2}, {70.0, 128.0, 140.2}, {45.0, 118.8, 128.0},
    {78.0, 118.8, 128.0},
};
// clang-format on

TQRLabel *AdaLabel(TQRCustomBand &Band, const QString &Text, double Left, double Top, double Width,
                   const char *Font, double Size, bool Bold) {
    // Left, Top and Width come in millimetres, Size in points. The caller gives the final
    // position; the 3 mm shift of the captions is not applied here.
    auto *Label = new TQRLabel(&Band);
    Label->Caption = Text;
    Label->Left = ArtIn(Left);
    Label->Top = ArtIn(Top);
    Label->Width = ArtIn(Width);
    // A point is about 0.35 mm, so 0.45 mm a point leaves a little room round one line of text: 6
    // pt gives 2.7 mm, 9 pt gives 4.05 mm.
    Label->Height = ArtIn(Size * 0.45);
    Label->Font()->SetName(QLatin1String(Font));
    Label->Font()->SetSize(Size);
    Label->Font()->SetStyle(Bold ? 1 : 0);
    // Only texts wider than 100 mm wrap, which in the caption table means box 37 (122 mm) and the
    // certification of box 39 (130 mm). They may also stretch, because the height set above is
    // enough for one line only. A caption of 100 mm or less stays on one line, so its width has to
    // hold the whole text.
    Label->WordWrap = Width > 100;
    Label->AutoStretch = Label->WordWrap;
    return Label;
}

// The direction follows from Width alone: above zero the rule is horizontal, otherwise vertical.
// Callers pass 0 for the dimension the rule does not have.
TQRShape *AdaRule(TQRCustomBand &Band, double Left, double Top, double Width, double Height) {
    auto *Rule = new TQRShape(&Band);
    Rule->Shape = Width > 0 ? TQRShapeType::qrsHorLine : TQRShapeType::qrsVertLine;
    Rule->Left = ArtIn(Left);
    Rule->Top = ArtIn(Top);
    Rule->Width = ArtIn(Width);
    Rule->Height = ArtIn(Height);
    Rule->PenWidth = 6;
    return Rule;
}

} // namespace

// Offsets are relative to the self box, so one layout serves both places on the form: with Column
// 15.0 "other" lies 15.0 to the right and 4.7 down, with 19.5 it lies 19.5 to the right. The words
// are string literals, so the pointers stay valid after the array is gone.
std::array<TADARelationBox, 4> ADARelationBoxes(double Column) {
    return {
        {{"self", 0.0, 0.0}, {"spouse", 0.0, 4.7}, {"child", Column, 0.0}, {"other", Column, 4.7}}};
}

// Returns a reference to one static value, so assigning to the result changes the setting for
// every later reader in the process. It starts switched on.
bool &ADADrawArtwork() {
    static bool Draw = true;
    return Draw;
}

// Every call creates a complete new set of controls and nothing looks for an earlier one, so call
// it once for a band; a second call would lay a duplicate set over the first.
void AddADAArtwork(TQRCustomBand &Band) {
    AdaLabel(Band, QStringLiteral("DENTAL CLAIM FORM"), 5.3, 0.0, 60.0, "Arial", 11, true);
    AdaLabel(Band, QStringLiteral("1994 Revision"), 0.5, 263.5, 30.0, "Arial", 10, true);
    // Taking 3 mm off lifts each caption clear of the data below it. The smallest Top in the table
    // is 6.6, so no caption ends up above the band's edge. The title and the revision line above
    // are placed as given, without the shift.
    for (const TAdaCaption &Caption : AdaCaptions)
        AdaLabel(Band, QLatin1String(Caption.Text), Caption.Left, Caption.Top - 3.0, Caption.Width,
                 "Arial", 6, false);
    // Each relation word stands to the right of its box.
    for (const auto &[Left, Top, Column] :
         {std::tuple(82.0, 26.3, 15.0), std::tuple(160.0, 69.7, 19.5)})
        for (const TADARelationBox &Box : ADARelationBoxes(Column))
            AdaLabel(Band, QLatin1String(Box.Word), Left + Box.Right, Top + Box.Down - 3.0,
                     Box.Word == std::string_view("spouse") ? 9.0 : 8.0, "Arial", 6, false);
    // The section words, a letter under the other, in two framed strips on the left edge.
    const auto Strip = [&Band](double Top, double Height, const QStringList &Words) {
        // The frame starts at the band's left edge and is 4.2 mm wide, which leaves room for a
        // letter label 3.2 mm wide set in by 0.5 mm.
        auto *Frame = new TQRShape(&Band);
        Frame->Shape = TQRShapeType::qrsRectangle;
        Frame->Left = 0;
        Frame->Top = ArtIn(Top);
        Frame->Width = ArtIn(4.2);
        Frame->Height = ArtIn(Height);
        Frame->PenWidth = 6;
        // Y runs on from one word to the next without a gap. BILLING and DENTIST make 14 letters,
        // so the last starts 13 x 3.2 = 41.6 mm below the top of a 44.7 mm frame. Nothing checks
        // the fit: a longer word needs a taller frame or a smaller step.
        double Y = Top;
        for (const QString &Word : Words)
            for (const QChar Letter : Word) {
                // A fixed-pitch font gives every letter the same width, so the letters line up
                // under each other without being centred.
                AdaLabel(Band, Letter, 0.5, Y, 3.2, "Courier New", 9, true);
                Y += 3.2;
            }
    };
    Strip(20.6, 55.8, {QStringLiteral("PATIENT"), QStringLiteral("COVERAGE")});
    Strip(93.4, 44.7, {QStringLiteral("BILLING"), QStringLiteral("DENTIST")});
    // Table order is top, from, to, while AdaRule wants left, top, width, height: {138.1, 106.0,
    // 203.2} becomes Left 106.0, Top 138.1, Width 97.2.
    for (const auto &H : AdaHorizontal)
        AdaRule(Band, H[1], H[0], H[2] - H[1], 0);
    // Here the order is left, from, to: {60.0, 0.0, 20.0} becomes Left 60.0, Top 0.0, Height 20.0.
    // The zero width is what makes AdaRule draw it upright.
    for (const auto &V : AdaVertical)
        AdaRule(Band, V[0], V[1], 0, V[2] - V[1]);
}

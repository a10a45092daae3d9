#pragma once

// The item types this program's own plug-in object contributes to, and what its items' objects
// note when they run: the program is offered to the plug-in manager as its only file.

#include "uZOLTDLLManager.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Variants.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace PlugInItemsTest {

// Toolbar items T1 "Open Chart" (order 20), T2 "Print" (10, a bitmap, shown with caption),
// T3 "Fax" (30, supports "PATIENTID"), T4 "Scan" (40, a bitmap narrower than an image).
inline constexpr char ToolbarType[] = "7A1C2E3F4B5D6A7C8E9F0A1B2C3D4E5F";
// Pages "Alpha" (order 1), "Beta" (2, made at once), "Not A Page" (3, an object that is no
// page), "Gamma" (4).
inline constexpr char PagesType[] = "1F2E3D4C5B6A79881726354453627180";
// Two pages titled "Same".
inline constexpr char SameTitleType[] = "2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A2A";

// "T1|custom data" for each run of a toolbar item.
QStringList &Runs();
// What the test pages did, in order: "Alpha init 7", "Alpha check", "Alpha save", "Alpha
// gone".
QStringList &PageLog();
// Titles of the test pages that answer invalid.
QStringList &InvalidPages();

// The program's plug-in object, for more items of a test's own.
TZOLTPlugInClientHelper *ProgramPlugIn();

// The program as the manager's only file.
inline void OfferProgram(TZOLTGlobals &Globals) {
    Globals.PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
}

// A page of the test types: notes what it is asked.
class TTestPage : public TZOLTEditorPlugInFrame {
public:
    TTestPage(TComponent *AOwner, const QString &ATitle)
        : TZOLTEditorPlugInFrame(AOwner)
        , Title(ATitle) {}
    ~TTestPage() override { PageLog() << Title + QStringLiteral(" gone"); }

    QString Title;

protected:
    bool DoCheckValidity() override {
        PageLog() << Title + QStringLiteral(" check");
        return !InvalidPages().contains(Title);
    }
    void DoInit(const Variant &KeyValue) override {
        PageLog() << Title + QStringLiteral(" init ") + VarToStr(KeyValue);
    }
    void DoSave() override { PageLog() << Title + QStringLiteral(" save"); }
};

} // namespace PlugInItemsTest

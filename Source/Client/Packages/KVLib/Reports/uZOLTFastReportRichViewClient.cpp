/*
 * Prints or faxes the contents of a rich-text editor through a one-band report built in code.
 * Print and Fax first store the editor and title with Take, then call the inherited method, which
 * comes back through BeforePrint to copy the document into the report's view.
 */
#include "uZOLTFastReportRichViewClient.h"

#include "Report/frxClass.h"
#include "Report/frxRichView.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

KV_DEFINE_CLASS(TZOLTFastReportRichViewClient, TZOLTFastReportClient)

namespace {
// The report's own unit: pixels at 96 to the inch.
constexpr double RichViewClientPixelsPerMm = 96 / 25.4;
} // namespace

TZOLTFastReportRichViewClient::TZOLTFastReportRichViewClient(TComponent *AOwner)
    : TZOLTFastReportClient(AOwner) {
    // Relies on the base constructor having added a page, since value(0) gives null for an empty
    // list.
    Page1 = frxReport->Pages().value(0);
    Page1->SetDefaults();
    MasterData = new TfrxMasterData(Page1);
    MasterData->SetName(QStringLiteral("MasterData"));
    MasterData->RowCount = 1;
    MasterData->Stretched = true;
    // Margins are read after SetDefaults. As an example, paper 215.9 mm wide with 10 mm margins
    // leaves 195.9 mm, or about 740 pixels.
    const double Width =
        (Page1->PaperWidth - Page1->LeftMargin - Page1->RightMargin) * RichViewClientPixelsPerMm;
    MasterData->Width = Width;
    // Only a starting height; the view and its band both stretch to the length of the text.
    MasterData->Height = 20;
    RichView = new TfrxRichViewView(MasterData);
    RichView->SetName(QStringLiteral("RichView"));
    RichView->Width = Width;
    RichView->Height = 20;
    RichView->AutoStretch = true;
}

TZOLTFastReportRichViewClient::~TZOLTFastReportRichViewClient() = default;

void TZOLTFastReportRichViewClient::Take(TRichViewEdit *ARichView, const QString &ReportTitle) {
    // Only the pointer is kept, so the editor must live until the print or fax has read it in
    // BeforePrint.
    FRichView = ARichView;
    // The report's name is what previews and fax subjects show: its title here.
    frxReport->Title = ReportTitle;
}

void TZOLTFastReportRichViewClient::Print(TRichViewEdit *ARichView, bool Preview,
                                          const QString &ReportTitle) {
    Take(ARichView, ReportTitle);
    TZOLTFastReportClient::Print(Preview);
}

void TZOLTFastReportRichViewClient::Fax(TRichViewEdit *ARichView, const QString &ReportTitle) {
    Take(ARichView, ReportTitle);
    TZOLTFastReportClient::Fax();
}

void TZOLTFastReportRichViewClient::BeforePrint() {
    TZOLTFastReportClient::BeforePrint();
    // Must match the name given to the view in the constructor.
    const QString Name = QStringLiteral("RichView");
    auto *View = dynamic_cast<TfrxRichViewView *>(FindReportComponent(Name));
    if (!View)
        throw EAssertionFailed(QStringLiteral("Component not TfrxRichViewView: ") + Name);
    if (!FRichView)
        throw EAssertionFailed(QStringLiteral("There is no document to print"));
    View->LoadFromBytes(FRichView->SaveRVF());
}

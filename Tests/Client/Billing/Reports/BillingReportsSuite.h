#pragma once

// What the billing reports' tests share: the suite's server and login, a main window for the
// options windows, the report items run as the host runs them, and the pages a run previews.

#include "BillingSuite.h"
#include "ReportCapture.h"
#include "WaitFor.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uPlugInIntfBilling.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTReportOptions.h"
#include "uZOLTBalloonHint.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"

#include <QFile>
#include <QStandardPaths>
#include <QProcess>
#include <QTest>

class TBillingReportsSuite : public TBillingSuite {
protected:
    void TearDown() override {
        for (TfrmZOLTReportOptions *Open = Last<TfrmZOLTReportOptions>(); Open;
             Open = Last<TfrmZOLTReportOptions>()) {
            Open->Close();
            FreeReleased();
        }
        Application().SetMainForm(nullptr);
        Main.reset();
        TBillingSuite::TearDown();
    }
    void LogInWithMainForm(bool Admin = true) {
        if (Admin)
            LogInAsAdmin();
        else
            LogInAsFrontDesk();
        Main.reset(TForm::CreateForm<TForm>(nullptr));
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1200, 800);
        Application().SetMainForm(Main.get());
        Main->Show();
        QApplication::setActiveWindow(Main.get());
    }
    // The item chosen from the host's report list.
    static void RunItem(const char *ItemID) {
        BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                     QLatin1String(ItemID), QString());
    }
    // The pages a click on Preview gives; none when the run stops.
    static QList<TRptDocument> PreviewClick(TKelButton *Preview, int Wait = 5000) {
        TReportCapture Capture;
        QTest::mouseClick(Preview, Qt::LeftButton);
        WaitFor([&] { return !Capture.Previews.isEmpty(); }, Wait);
        return Capture.Previews;
    }
    // The texts pdftotext reads from the PDF a click on Print writes.
    static QStringList PrintedTexts(TKelButton *Print) {
        TReportCapture Capture;
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        QTest::mouseClick(Print, Qt::LeftButton);
        if (!WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000))
            return {};
        return ReportPdfTexts(Capture.Printer.Files().first());
    }
    // The window's first balloon, empty when none shows.
    static QString Balloon(TfrmZOLTForm *Form) {
        if (Form->bhmZOLT->Count() == 0)
            return QString();
        TZOLTBalloonHintWindow *Hint = Form->bhmZOLT->Balloons(0);
        return Hint ? Hint->PrimaryMessage() : QString();
    }
    // PrintedTexts, the file also passing qpdf's structure check.
    static QStringList CheckedPrintedTexts(TKelButton *Print) {
        TReportCapture Capture;
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        QTest::mouseClick(Print, Qt::LeftButton);
        if (!WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000))
            return {};
        const QString File = Capture.Printer.Files().first();
        const QString Qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
        if (!Qpdf.isEmpty()) {
            QProcess Check;
            Check.start(Qpdf, {QStringLiteral("--check"), File});
            EXPECT_TRUE(Check.waitForFinished(30000) && Check.exitCode() == 0)
                << Check.readAllStandardOutput().toStdString();
        }
        return ReportPdfTexts(File);
    }
    static void Grab(QWidget *Window, const QString &Name) {
        Window->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/") + Name +
                            QStringLiteral(".png"));
    }

    // The rows of a period table, "|" between the fields: money with two decimals, dates as
    // yyyy-mm-dd.
    static QStringList Table(TMemDataSet &Data, const QStringList &Fields) {
        QStringList Result;
        for (Data.First(); !Data.Eof(); Data.Next()) {
            QStringList Row;
            for (const QString &Field : Fields) {
                TField *F = Data.FieldByName(Field);
                Row << (F->DataType() == TFieldType::ftCurrency ? F->AsCurrency().ToString(2)
                        : F->DataType() == TFieldType::ftDateTime
                            ? FormatDateTime(QStringLiteral("yyyy-mm-dd"), F->AsDateTime())
                            : F->AsString());
            }
            Result << Row.join(u'|');
        }
        return Result;
    }

    // The first page as a picture beside the test program, to be looked at.
    static void SavePage(const TRptDocument &Pages, const QString &Name) {
        if (!Pages.Pages.empty())
            RenderReportPageToImage(Pages.Pages.front(), 96)
                .save(QCoreApplication::applicationDirPath() + QStringLiteral("/") + Name +
                      QStringLiteral(".png"));
    }

    std::unique_ptr<TForm> Main;
};

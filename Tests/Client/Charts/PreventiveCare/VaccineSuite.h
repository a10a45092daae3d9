#pragma once

// What the vaccine windows' tests share: the demo practice on a local server with an open
// encounter of Linda's (7) of their own, the administrator's session with the vaccine rights and
// its action log noted, and a way to click grid rows and read what the server stored.

#include "ChartsSuite.h"

#include "RTL/DateTime.h"
#include "UI/DBGrid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cmath>

// The window as it shows, into pictures/ beside the program, to be looked at.
inline void SavePicture(QWidget *Window, const QString &Name) {
    const QString Folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
    QDir().mkpath(Folder);
    Window->grab().save(Folder + u'/' + Name + QStringLiteral(".png"));
}

// The session's action log is noted (TChartsNotingLogging::Entries).
class TVaccineSuite : public TChartsSuiteOf<TServerKeyGlobals<TChartsNotingGlobals>> {
protected:
    static inline const QString OwnEncounter = QStringLiteral("0E700000000000000000000000000001");
    static inline const QString Influenza = QStringLiteral("1E000000000000000000000000000001");
    static inline const QString Tetanus = QStringLiteral("1E000000000000000000000000000002");

    static void SetUpTestSuite() {
        TChartsSuiteOf::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuiteOf::SetUp();
        TChartsNotingLogging::Entries().clear();
        UseAdminSession({"Patients", "Encounters", "Vaccinations", "Vaccines", "VACCINELOT",
                         "VACCINEMANUFACTURER"});
        // Only the demo's own rows stay from test to test.
        for (const char *Sql : {
                 "DELETE FROM CHVACCINATIONVIS WHERE VACCINATIONVISID NOT LIKE '1D1%'",
                 "DELETE FROM CHVACCINATIONS WHERE VACCINATIONID NOT LIKE '1F%'",
                 "DELETE FROM CHVACCINEVIS WHERE VACCINESVISID NOT LIKE '1A%'",
                 "DELETE FROM CHVACCINELOTS WHERE VACCINELOTID NOT LIKE '1C1%'",
                 "DELETE FROM CHVACCINES WHERE VACCINEID NOT LIKE '1E%'",
                 "DELETE FROM CHVACCINEMANU WHERE VACCINEMANUID NOT LIKE '1B1%'",
                 "DELETE FROM ChEncntr WHERE EncounterID LIKE '0E7%'",
                 "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS, "
                 "TEMPLATETYPE, DOCTORID, LOCATIONID) VALUES "
                 "('0E700000000000000000000000000001', 7, 45000, 'N', 'S', 2, 1)",
             })
            Exec(QLatin1String(Sql));
    }

    static int Today() { return int(std::floor(Date().Value())); }

    // The row whose column shows Text, clicked; false when no row does.
    static bool ClickRowWith(TdxDBGrid *Grid, int Column, const QString &Text) {
        QAbstractItemModel *Model = Grid->model();
        for (int Row = 0; Row < Model->rowCount(); ++Row) {
            const QModelIndex Index = Model->index(Row, Column);
            if (Model->data(Index).toString() != Text)
                continue;
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                              Grid->visualRect(Index).center());
            return true;
        }
        return false;
    }
};
